#!/usr/bin/env bash
# Times the corpus statistics of korvane-cli on the English corpus against
# the word count they build on: the plain word list, the word list with
# dispersion, n-grams, clusters around a frequent word and collocates with
# association measures.
#
#   bash bench/statistics_bench.sh BUILD_DIR [CORPUS_DIR]
#
# BUILD_DIR is a release build with korvane-cli; CORPUS_DIR defaults to
# /work/corpora/english (bench/english_corpus.py builds it). Each command runs
# twice after one warm-up run; the best CPU time (user + system) and wall
# time are reported, with the CPU time as a multiple of the plain word
# count's, the figure that holds whatever else the machine is doing.
set -euo pipefail

build=${1:?usage: bench/statistics_bench.sh BUILD_DIR [CORPUS_DIR]}
corpus=${2:-/work/corpora/english}
here=$(cd "$(dirname "$0")" && pwd)
cli="$build/korvane-cli"
[ -x "$cli" ] || { echo "No $cli; build the korvane-cli target first." >&2; exit 1; }
[ -d "$corpus" ] || { echo "No corpus in $corpus." >&2; exit 1; }

KORVANE_BENCH_LIB="$here" python3 - "$cli" "$corpus" <<'PY'
import glob, os, re, sys
sys.path.insert(0, os.environ["KORVANE_BENCH_LIB"])
from benchlib import measure

cli, corpus = sys.argv[1], sys.argv[2]
files = sorted(glob.glob(os.path.join(corpus, "*.txt")))
size = sum(os.path.getsize(f) for f in files)
base = [cli, "--ini", "/dev/null", "--quiet"]
cases = [
    ("info --count", ["info", "--count"]),
    ("wordlist", ["wordlist"]),
    ("wordlist --dispersion", ["wordlist", "--dispersion"]),
    ("ngrams --size 2-3 --min-freq 5", ["ngrams", "--size", "2-3", "--min-freq", "5"]),
    ("clusters the --size 2-4", ["clusters", "the", "--size", "2-4", "--min-freq", "5"]),
    ("collocates of --measures mi,t,ll,logdice", ["collocates", "of", "--span", "4", "--measures",
                                                  "mi,t,ll,logdice", "--min-freq", "5"]),
]
results = []
tokens = None
for name, args in cases:
    cpu, wall, out = measure(base + args + files, runs=2)
    if name == "info --count":
        tokens = int(re.match(r"([\d,]+) words", out).group(1).replace(",", ""))
    results.append((name, cpu, wall))
print(f"Statistics on {len(files)} texts of {corpus}, {size} bytes, {tokens} running words:")
print(f"  {'command':<42} {'CPU s':>7} {'wall s':>7} {'x count':>8}")
count_cpu = results[0][1]
for name, cpu, wall in results:
    print(f"  {name:<42} {cpu:7.2f} {wall:7.2f} {cpu / count_cpu:8.2f}")
PY
