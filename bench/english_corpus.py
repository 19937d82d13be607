#!/usr/bin/env python3
"""Assembles a corpus of real English prose from installed Debian
documentation (reStructuredText, HTML, POD and plain text), with the markup
stripped, as four texts of about equal size in a single-byte code page.

    python3 bench/english_corpus.py OUT_DIR [--min-mb 200]

Install the documentation packages first (for example linux-doc-6.1,
python3.11-doc, postgresql-doc-15, perl-doc, rust-doc, openjdk-17-doc (its pages may lie under
openjdk-17-jre-headless), nodejs-doc,
python-django-doc, debian-handbook, git-doc). The corpus is for the
benchmarks only: keep it outside the repository."""
import argparse, gzip, html, os, re, subprocess, sys
from html.parser import HTMLParser

SOURCES = [
    "/usr/share/doc/linux-doc-6.1/Documentation",
    "/usr/share/doc/python3.11-doc/html/_sources",
    "/usr/share/doc/postgresql-doc-15/html",
    "/usr/share/perl/5.36/pod",
    "/usr/share/doc/rust-doc/html",
    "/usr/share/doc/openjdk-17-jdk/api",
    "/usr/share/doc/openjdk-17-jre-headless/api",
    "/usr/share/doc/nodejs/api",
    "/usr/share/doc/python-django-doc/html",
    "/usr/share/doc/debian-handbook/html/en-US",
    "/usr/share/doc/git-doc",
    "/usr/share/common-licenses",
]
SKIP_TAGS = {"script", "style", "pre", "nav", "head"}


class TextOf(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts, self.skip = [], 0

    def handle_starttag(self, tag, attrs):
        if tag in SKIP_TAGS:
            self.skip += 1
        elif tag in ("p", "br", "div", "li", "h1", "h2", "h3", "h4", "tr"):
            self.parts.append("\n")

    def handle_endtag(self, tag):
        if tag in SKIP_TAGS and self.skip:
            self.skip -= 1

    def handle_data(self, data):
        if not self.skip:
            self.parts.append(data)


def read(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        return f.read().decode("utf-8", errors="replace")


def plain(path):
    name = path[:-3] if path.endswith(".gz") else path
    if name.endswith((".html", ".htm")):
        parser = TextOf()
        parser.feed(read(path))
        text = "".join(parser.parts)
    elif name.endswith(".pod"):
        text = subprocess.run(["pod2text", path], capture_output=True).stdout.decode("utf-8", "replace")
    elif name.endswith((".rst", ".txt", ".md")) or os.path.basename(os.path.dirname(path)) == "common-licenses":
        text = read(path)
        text = re.sub(r"^\.\. .*$|^[=\-~^*#]{4,}$", "", text, flags=re.M)
        text = re.sub(r":\w+:`([^`]*)`|``([^`]*)``", lambda m: m.group(1) or m.group(2), text)
    else:
        return ""
    text = re.sub(r"[ \t]+", " ", text)
    return re.sub(r"\n{3,}", "\n\n", text).strip() + "\n\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--min-mb", type=int, default=200)
    args = ap.parse_args()
    texts = []
    for root in SOURCES:
        for folder, _, names in sorted(os.walk(root)):
            for name in sorted(names):
                texts.append(os.path.join(folder, name))
    chunks, total = [], 0
    for path in texts:
        body = plain(path)
        if body:
            data = body.replace("\r", "").encode("latin-1", errors="replace")
            chunks.append(data)
            total += len(data)
    if total < args.min_mb * 1e6:
        sys.exit(f"only {total / 1e6:.0f} MB of text found; install more documentation packages")
    os.makedirs(args.out, exist_ok=True)
    share, part, size, n = total / 4, [], 0, 0
    for data in chunks:
        part.append(data)
        size += len(data)
        if size >= share and n < 3:
            with open(os.path.join(args.out, f"english_{n}.txt"), "wb") as f:
                f.write(b"".join(part))
            part, size, n = [], 0, n + 1
    with open(os.path.join(args.out, f"english_{n}.txt"), "wb") as f:
        f.write(b"".join(part))
    print(f"{total} bytes in {n + 1} texts in {args.out}")


if __name__ == "__main__":
    main()
