#!/usr/bin/env python3
"""korvane-cli --format tsv and --format json, read back by Python's csv and
json modules: for every command on the sample corpus the records hold the
values that the command's own format (--native) prints, both formats agree
value for value, and the JSON provenance names each text with its size and
SHA-256.

    python3 records_test.py KORVANE_CLI SAMPLES_FOLDER
"""
import csv
import hashlib
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

CLI = ""
SAMPLES = []

# Every word in the word lists, however rare.
ALL_WORDS = ["--set", "FrequencyConfiguration.MinimumFrequency=1"]

# A tracked tag and a page delimiter, so that every field of a search
# record has something to say on the play.
TAG_SETTINGS = [
    "--set", "Tag Settings.WatchedNamesCount=1",
    "--set", "Tag Settings.WatchedNames0=speaker",
    "--set", "Watched.speaker.TagStart=<sp>",
    "--set", "Watched.speaker.TagStop=</sp>",
    "--set", "Tag Settings.PageSeparator=<pb",
]


def run(args):
    with tempfile.TemporaryDirectory() as folder:
        ini = os.path.join(folder, "KORVANE.INI")
        open(ini, "w").close()
        done = subprocess.run([CLI, "--ini", ini, "--quiet"] + args, capture_output=True,
                              env=dict(os.environ, LC_ALL="C.UTF-8"))
    if done.returncode != 0:
        raise AssertionError(f"{args}: exit {done.returncode}: {done.stderr.decode(errors='replace')}")
    return done.stdout


def native_lines(args):
    text = run(["--native"] + args).decode("cp1252")
    assert "\n" not in text.replace("\r\n", ""), "the program's own format ends lines with CR LF"
    return text.split("\r\n")[:-1]


def tsv_records(args):
    out = run(["--format", "tsv"] + args)
    assert b"\r" not in out.replace(b'\r"', b""), "TSV ends lines with LF"
    rows = list(csv.reader(io.StringIO(out.decode("utf-8"), newline=""), delimiter="\t"))
    return [dict(zip(rows[0], row)) for row in rows[1:]]


def json_records(args):
    lines = run(["--format", "json"] + args).decode("utf-8").split("\n")
    assert lines[-1] == "", "JSON Lines end with LF"
    records = [json.loads(line) for line in lines[:-1]]
    assert "provenance" in records[0]
    return records[0]["provenance"], records[1:]


def records(args):
    """The records of both formats, checked to agree; the JSON ones."""
    tsv = tsv_records(args)
    provenance, jsons = json_records(args)
    assert len(tsv) == len(jsons), (len(tsv), len(jsons))
    for t, j in zip(tsv, jsons):
        assert list(t) == list(j), (list(t), list(j))
        for name, value in j.items():
            if value is None:
                assert t[name] == "", (name, t[name])
            elif isinstance(value, str):
                assert t[name] == value, (name, t[name], value)
            else:
                assert float(t[name]) == value, (name, t[name], value)
    return jsons


def decimal(text):
    """A native percentage or number as the records give it."""
    return float(text.rstrip("%"))


class RecordsTest(unittest.TestCase):
    def test_word_lists(self):
        for args in (ALL_WORDS + ["wordlist"], ALL_WORDS + ["wordlist", "--alpha"],
                     ["advcolloc", "the", "--span", "2"]):
            with self.subTest(args=args):
                native = [line.split("\t") for line in native_lines(args + SAMPLES)[2:]]
                got = records(args + SAMPLES)
                self.assertGreater(len(got), 2)
                self.assertEqual([(r["count"], r["percent"], r["word"]) for r in got],
                                 [(int(c), decimal(p), w) for c, p, w in native])

    def test_batch_frequencies(self):
        args = ALL_WORDS + ["batchfreq"] + SAMPLES
        native = [re.fullmatch(r" *(\d+): (\d+\.\d{4})% (.*)", line).groups() for line in native_lines(args)[2:]]
        got = records(args)
        self.assertEqual([(r["count"], r["percent"], r["word"]) for r in got],
                         [(int(c), decimal(p), w) for c, p, w in native])
        self.assertIn("crème", [r["word"] for r in got])

    def test_comparison(self):
        with tempfile.TemporaryDirectory() as folder:
            reference = os.path.join(folder, "harbour-words.txt")
            run(["-o", reference, "wordlist", SAMPLES[0]])
            args = ["compare", reference, "--sort", "LL desc,Current Word"] + SAMPLES
            native = [line.split("\t") for line in native_lines(args)[1:]]
            got = records(args)
        fields = ["current_count", "current_percent", "word", "reference_count", "reference_percent",
                  "percent_change", "ll"]
        self.assertEqual(list(got[0]), fields)
        self.assertEqual([[r[f] for f in fields] for r in got],
                         [[int(n[0]), decimal(n[1]), n[2], int(n[3]), decimal(n[4]), decimal(n[5]),
                           decimal(n[6])] for n in native])

    def test_collocates(self):
        lines = native_lines(["collocates", "the"] + SAMPLES)
        positions = lines[2].split("\t\t")
        native = []
        for rank, line in enumerate(lines[3:], 1):
            cells = line.split("\t")
            for slot, position in enumerate(positions):
                count, word = cells[2 * slot:2 * slot + 2]
                if count:
                    native.append((position, rank, int(count), word))
        got = records(["collocates", "the"] + SAMPLES)
        self.assertEqual(sorted((r["position"], r["rank"], r["count"], r["word"]) for r in got), sorted(native))
        self.assertEqual([r["position"] for r in got], sorted((r["position"] for r in got), key=positions.index))

    def test_distribution(self):
        native = [re.fullmatch(r"(.*?) *(\d+)", line).groups()
                  for line in native_lines(["distribution", "the"] + SAMPLES)[2:]]
        got = records(["distribution", "the"] + SAMPLES)
        self.assertEqual([(os.path.basename(r["text"]), r["hits"]) for r in got],
                         [(name, int(hits)) for name, hits in native])
        args = ["distribution", "the", "--scope", "corpus", "--step", "20"] + SAMPLES
        native = [tuple(int(n) for n in line.split()) for line in native_lines(args)[2:]]
        got = records(args)
        self.assertEqual([(r["percent"], r["line"], r["hits"]) for r in got], native)

    def test_tags_and_info(self):
        native = [line.split("\t") for line in native_lines(["tags"] + SAMPLES)[1:]]
        got = records(["tags"] + SAMPLES)
        self.assertEqual([[r["text"], r["lines"], r["pages"], r["words"]] for r in got],
                         [[n[0], int(n[1]), None if n[2] == "N/A" else int(n[2]), int(n[3])] for n in native])
        info = native_lines(["info", "--count"] + SAMPLES)
        got = records(["info", "--count"] + SAMPLES)
        self.assertTrue(info[0].startswith(f"{sum(r['words'] for r in got)} words, "), info[0])
        self.assertEqual(info[1], f" {len(got)} files in current corpus")
        self.assertEqual([r["bytes"] for r in got], [os.path.getsize(p) for p in SAMPLES])

    def test_search_lines(self):
        args = TAG_SETTINGS + ["search", "--context", "words:3", "--file-names", "--line-numbers",
                               "--page-numbers", "--tracked-tags", "the"] + SAMPLES
        native, record = [], {}
        for line in native_lines(args):
            information = re.fullmatch(r"(.*), (?:Line (\d+)|N/A), (?:Page (\d+)|N/A):", line)
            number = re.match(r" *\d+\. ", line)
            if information:
                record = {"text": information[1], "line": information[2], "page": information[3]}
            elif line.startswith("speaker: "):
                record["tag:speaker"] = line[len("speaker: "):]
            elif number:
                record["line text"] = line[number.end():].strip()
                native.append(record)
        got = records(args)
        self.assertEqual(len(got), len(native))
        self.assertEqual(list(got[0]), ["text", "line", "page", "position", "left", "hit", "right", "tag:speaker"])
        for r, n in zip(got, native):
            self.assertEqual(r["text"], n["text"])
            self.assertEqual(r["line"], int(n["line"]) if n["line"] else None)
            self.assertEqual(r["page"], int(n["page"]) if n["page"] else None)
            self.assertEqual(r["tag:speaker"] or "N/A", n["tag:speaker"])
            self.assertEqual((r["left"] + "[[" + r["hit"] + "]]" + r["right"]).strip(), n["line text"])
            self.assertEqual(r["hit"].lower(), "the")
        self.assertTrue(any('who="Hanne"' in (r["tag:speaker"] or "") for r in got))
        self.assertTrue(any(r["page"] == 2 for r in got))
        self.assertEqual(records(["search", "--count", "the"] + SAMPLES),
                         [{"hits": int(native_lines(["search", "--count", "the"] + SAMPLES)[0])}])

    def test_provenance(self):
        provenance, _ = json_records(["wordlist"] + SAMPLES)
        version = run(["--version"]).decode().split()[1]
        self.assertEqual((provenance["program"], provenance["version"], provenance["command"]),
                         ("korvane-cli", version, "wordlist"))
        self.assertEqual(provenance["arguments"][-len(SAMPLES):], SAMPLES)
        self.assertEqual(provenance["settings"]["FrequencyConfiguration.MinimumFrequency"], "3")
        texts = []
        for path in SAMPLES:
            with open(path, "rb") as text:
                texts.append({"name": os.path.abspath(path), "size": os.path.getsize(path),
                              "sha256": hashlib.sha256(text.read()).hexdigest()})
        self.assertEqual(provenance["texts"], texts)
        comments = run(["--format", "tsv", "--provenance", "wordlist"] + SAMPLES).decode().split("\n")
        self.assertEqual(comments[0], f"# korvane-cli {version}")
        self.assertTrue(comments[1].startswith("# command: korvane-cli "))
        header = next(i for i, line in enumerate(comments) if not line.startswith("#"))
        self.assertEqual(comments[header], "count\tpercent\tword")
        self.assertEqual([line.split("\t")[1:] for line in comments if line.startswith("# text: ")],
                         [[str(t["size"]), t["sha256"]] for t in provenance["texts"]])


if __name__ == "__main__":
    CLI = sys.argv[1]
    folder = sys.argv[2]
    SAMPLES = [os.path.join(folder, name) for name in ("harbour.txt", "letters.txt", "play.txt", "tagged.txt")]
    unittest.main(argv=sys.argv[:1])
