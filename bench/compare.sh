#!/usr/bin/env bash
# Runs each kind of work of korvane-cli against a peer tool on the same
# texts, side by side in one run, and prints one table with the ratios.
#
#   bash bench/compare.sh CORPUS_DIR [BUILD_DIR]
#
# CORPUS_DIR holds the texts (*.txt); BUILD_DIR (default build/release) is a
# release build with korvane-cli and the benchmarks. RARE_WORD (default
# "captain") is the rare word of the first row and the literal among the
# regular expressions. Times are CPU seconds (user + system), the best of three
# runs after a warm-up, with every command's output read through a pipe. The
# peers: ripgrep (rg) for words, GNU grep in the C locale for regular
# expressions, wc -w for the word count.
set -euo pipefail

corpus=${1:?usage: bench/compare.sh CORPUS_DIR [BUILD_DIR]}
build=${2:-build/release}
here=$(cd "$(dirname "$0")" && pwd)
cli="$build/korvane-cli"
[ -x "$cli" ] || { echo "No $cli; build the korvane-cli target first." >&2; exit 1; }
command -v rg >/dev/null || { echo "ripgrep (rg) is needed for the comparison." >&2; exit 1; }

KORVANE_BENCH_LIB="$here" python3 - "$cli" "$corpus" "$build" "${RARE_WORD:-captain}" <<'PY'
import glob, os, re, subprocess, sys
sys.path.insert(0, os.environ["KORVANE_BENCH_LIB"])
from benchlib import measure

cli, corpus, build, rare = sys.argv[1:5]
files = sorted(glob.glob(os.path.join(corpus, "*.txt")))
if not files:
    sys.exit(f"No *.txt texts in {corpus}")
size = sum(os.path.getsize(f) for f in files)
base = [cli, "--ini", "/dev/null", "--quiet"]
search = base + ["search", "--max-hits", "2147483647"]
rows = []


def row(work, ours, peer, peer_name, note=""):
    ours_cpu, _, ours_out = measure(ours)
    peer_cpu, _, peer_out = measure(peer) if peer else (None, None, "")
    rows.append((work, ours_cpu, peer_name, peer_cpu, note))
    return ours_out, peer_out


def lines_total(out):
    return sum(int(line.rsplit(":", 1)[-1]) for line in out.split())


def peak_kib(argv):
    r = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, check=True)
    return int(r.stderr.split()[-1])


def no_match_ok(argv):
    # Status 1 of rg and grep says "no match", which is an answer here, not a
    # failure.
    return ["sh", "-c", '"$0" "$@"; [ $? -le 1 ]'] + argv


word_hits = {}
for name, word in (("one rare word", rare), ("a common word", "the")):
    out, peer = row(f"{name}: {word} (--count)", search + ["--count", word] + files,
                    no_match_ok(["rg", "-c", "-w", "-i", word] + files), f"rg -c -w -i {word}")
    word_hits[word] = int(out)
    rows[-1] = rows[-1][:4] + (f"{out.strip()} hits, rg {lines_total(peer)} lines",)

# Every line of "the" written, five words of context each side, counted by
# wc -l, against ripgrep printing the lines that hold the word.
def counted_lines(argv):
    return ["sh", "-c", '"$0" "$@" | wc -l'] + argv


out, peer = row("every line of the (--context words:5)",
                counted_lines(search + ["--context", "words:5", "the"] + files),
                counted_lines(["rg", "-w", "-i", "the"] + files), "rg -w -i the | wc -l")
rows[-1] = rows[-1][:4] + (f"{out.strip()} lines, rg {peer.strip()} lines",)

patterns = [
    ("literal", rare),
    ("alternation", "(hack|crack)(er|ing)"),
    ("class with repeat", "[a-z]+ment"),
    ("word boundary", r"\bre[a-z]*ed\b"),
    ("no literal", "[0-9]+[.][0-9]+"),
]


def grep_o(pattern):
    return no_match_ok(["env", "LC_ALL=C", "grep", "-o", "-E", "-i", pattern] + files)


regex_ours = regex_peer = 0.0
for name, pattern in patterns:
    out, peer = row(f"regex {name}: {pattern}", search + ["--regex", "--count", pattern] + files,
                    grep_o(pattern), "LC_ALL=C grep -o -E -i")
    rows[-1] = rows[-1][:4] + (f"{out.strip()} hits, grep {len(peer.splitlines())}+ matches",)
    regex_ours += rows[-1][1]
    regex_peer += rows[-1][3]
rows.append(("regex, all five patterns", regex_ours, "LC_ALL=C grep -o -E -i", regex_peer, ""))

out, _ = row("word list (info --count)", base + ["info", "--count"] + files, ["wc", "-w"] + files, "wc -w")
m = re.match(r"([\d,]+) words, ([\d,]+) types", out)
tokens = int(m.group(1).replace(",", ""))
rows[-1] = rows[-1][:4] + (f"{tokens / rows[-1][1] / 1e6:.1f} M words/s, {m.group(2)} types",)

# Stored hits: the peak memory of a search that keeps its hits, above the same
# search that only counts them, on the first texts up to about 50 MB.
sample, sample_size = [], 0
for f in files:
    if sample_size >= 50e6:
        break
    sample.append(f)
    sample_size += os.path.getsize(f)
kept = peak_kib(search + ["--limit", "1", "the"] + sample)
counted = peak_kib(search + ["--count", "the"] + sample)
hits = int(subprocess.run(search + ["--count", "the"] + sample, capture_output=True, check=True).stdout)
whole = peak_kib(search + ["--limit", "1", "the"] + files)
# The issue's yardstick: a search that stops after storing 1.5 million hits.
capped = 1500000
capped_kib = peak_kib(base + ["search", "--max-hits", str(capped), "--limit", "1", "the"] + files)
capped_hits = min(capped, word_hits["the"])

sort_bench = os.path.join(build, "bench", "sort_bench")
sort_s = None
if os.access(sort_bench, os.X_OK):
    r = subprocess.run([sort_bench, "--benchmark_filter=BM_SortPrecomputedKeys", "--benchmark_format=json"],
                       capture_output=True, check=True, text=True)
    import json
    b = json.loads(r.stdout)["benchmarks"][0]
    sort_s = b["cpu_time"] / {"ns": 1e9, "us": 1e6, "ms": 1e3, "s": 1}[b["time_unit"]]

print(f"Korvane against its peers on {len(files)} texts, {size} bytes ({size / 1e6:.0f} MB), CPU seconds:")
print(f"  {'work':<44} {'korvane':>8} {'peer':>8} {'ratio':>6}  peer command; notes")
for work, ours, peer_name, peer, note in rows:
    ratio = f"{ours / peer:6.2f}" if peer else "     -"
    peer_s = f"{peer:8.2f}" if peer is not None else "       -"
    print(f"  {work:<44} {ours:8.2f} {peer_s} {ratio}  {peer_name}; {note}")
print(f"  stored hits: {(kept - counted) * 1024 / max(hits, 1):.0f} bytes a hit above the counting run "
      f"({hits} hits of 'the' in {sample_size / 1e6:.0f} MB); peak of storing every 'the': {whole / 1024:.0f} MiB")
print(f"  peak memory of a search that stores {capped_hits} hits of 'the': {capped_kib / 1024:.0f} MiB")
if sort_s is not None:
    print(f"  sorting 1 million hits by 1R then 1L (sort_bench): {sort_s:.2f} s")
print("  (ratio: korvane's CPU time over the peer's; lower is better)")
PY
