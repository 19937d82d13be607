#!/usr/bin/env bash
# Times what korvane-cli's output forms cost on top of the work: the same
# concordance and word list written in the program's own format (--native),
# for the terminal (the locale's charset, here UTF-8, with LF line ends),
# and as records for scripts (--format tsv, --format json, whose first
# record reads every text once for its SHA-256).
#
#   bash bench/output_bench.sh BUILD_DIR     (a release build with korvane-cli)
#
# The corpus (200 MiB in 20 texts) is the one search_bench.sh generates under
# BUILD_DIR/bench-data/search200. Each command runs three times after one
# warm-up run; the best CPU time (user + system) is reported with its ratio
# to the native form of the same command.
set -euo pipefail

build=${1:?usage: bench/output_bench.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
cli="$build/korvane-cli"
corpus="$build/bench-data/search200"
[ -x "$cli" ] || { echo "No $cli; build the korvane-cli target first." >&2; exit 1; }

LC_ALL=C.UTF-8 KORVANE_BENCH_LIB="$here" python3 - "$cli" "$corpus" <<'EOF'
import os, sys
sys.path.insert(0, os.environ["KORVANE_BENCH_LIB"])
from benchlib import corpus_files, measure

cli, corpus = sys.argv[1], sys.argv[2]
files = corpus_files(corpus)
size = sum(os.path.getsize(f) for f in files)
base = [cli, "--ini", "/dev/null", "--quiet", "--set", "ConcordanceConfiguration.MaximumHits=2147483647"]
commands = [
    ("search captain", ["search", "--context", "words:6", "captain"]),
    ("wordlist", ["wordlist"]),
]
forms = [("native", ["--native"]), ("terminal", []), ("tsv", ["--format", "tsv"]), ("json", ["--format", "json"])]
print(f"Output forms on {len(files)} texts, {size} bytes; best CPU seconds and the ratio to --native:")
print(f"  {'command':<16} {'form':<9} {'CPU s':>7} {'ratio':>6}")
for name, argv in commands:
    native = None
    for form, options in forms:
        cpu, _, _ = measure(base + options + argv + files)
        native = native or cpu
        print(f"  {name:<16} {form:<9} {cpu:7.2f} {cpu / native:6.2f}")
EOF
