#!/usr/bin/env bash
# Times the regular-expression rows of bench/compare.sh on their own:
# korvane-cli search --regex --count against LC_ALL=C grep -o -E -i, pattern
# by pattern, and optionally an older korvane-cli beside the current one.
#
#   bash bench/regex_search_bench.sh CORPUS_DIR [BUILD_DIR] [OLD_CLI]
#
# CORPUS_DIR holds the texts (*.txt); BUILD_DIR (default build/release) is a
# release build with korvane-cli; OLD_CLI, when given, is another korvane-cli
# (say a copy of the binary before a change) timed on the same patterns.
# RARE_WORD (default "captain") is the literal pattern. Times are CPU seconds
# (user + system), the best of three runs after a warm-up, with every
# command's output read through a pipe; the ratio is ours over grep's.
set -euo pipefail

corpus=${1:?usage: bench/regex_search_bench.sh CORPUS_DIR [BUILD_DIR] [OLD_CLI]}
build=${2:-build/release}
old=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
cli="$build/korvane-cli"
[ -x "$cli" ] || { echo "No $cli; build the korvane-cli target first." >&2; exit 1; }

KORVANE_BENCH_LIB="$here" python3 - "$cli" "$corpus" "${RARE_WORD:-captain}" "$old" <<'PY'
import glob, os, sys
sys.path.insert(0, os.environ["KORVANE_BENCH_LIB"])
from benchlib import measure

cli, corpus, rare, old = sys.argv[1:5]
files = sorted(glob.glob(os.path.join(corpus, "*.txt")))
if not files:
    sys.exit(f"No *.txt texts in {corpus}")
size = sum(os.path.getsize(f) for f in files)
patterns = [rare, "(hack|crack)(er|ing)", "[a-z]+ment", r"\bre[a-z]*ed\b", "[0-9]+[.][0-9]+"]


def search(binary, pattern):
    return [binary, "--ini", "/dev/null", "--quiet", "search", "--max-hits", "2147483647", "--regex",
            "--count", pattern] + files


def grep_o(pattern):
    # grep's status 1 says "no match", which is an answer here, not a failure.
    return ["sh", "-c", 'LC_ALL=C grep -o -E -i "$0" "$@"; [ $? -le 1 ]', pattern] + files


print(f"Regular expressions, ignore case, on {len(files)} texts, {size / 1e6:.0f} MB (CPU seconds):")
header = f"  {'pattern':<24} {'hits':>8} {'ours':>7}" + (f" {'old':>7}" if old else "") + f" {'grep':>7} {'ratio':>6}"
print(header)
totals = [0.0, 0.0, 0.0]
for pattern in patterns:
    ours, _, count = measure(search(cli, pattern))
    before = measure(search(old, pattern))[0] if old else 0.0
    grep, _, _ = measure(grep_o(pattern))
    totals = [totals[0] + ours, totals[1] + before, totals[2] + grep]
    print(f"  {pattern:<24} {count.strip():>8} {ours:7.2f}" + (f" {before:7.2f}" if old else "") +
          f" {grep:7.2f} {ours / grep:6.2f}")
print(f"  {'all five':<24} {'':>8} {totals[0]:7.2f}" + (f" {totals[1]:7.2f}" if old else "") +
      f" {totals[2]:7.2f} {totals[0] / totals[2]:6.2f}")
PY
