#!/usr/bin/env bash
# Compares the whole output of two builds of korvane-cli, case by case, for
# work on speed that must change no result.
#
#   bash bench/same_output.sh OLD_CLI NEW_CLI [ENGLISH_TEXT]
#
# The texts are made once under $KORVANE_SAME_DIR (default
# /tmp/korvane-same): 8 MB of generated text, the same wrapped in SGML-style
# tags with headings, a text with tags longer than the 255 bytes a hit looks
# back, the tagged sample with embedded part-of-speech tags (WordTag=1) and
# as tags found by a start string (WordTag=2). ENGLISH_TEXT, when given,
# adds its first 8 MB. Every search keeps all of its hits. Each build writes
# the program's own formats (--native: the code page) when it knows the
# option, and carriage returns are left out of the comparison, so that a
# build from before standard output followed the terminal compares with one
# from after. Prints "same" or "DIFF" a case and fails when any case differs.
set -euo pipefail

old=${1:?usage: bench/same_output.sh OLD_CLI NEW_CLI [ENGLISH_TEXT]}
new=${2:?usage: bench/same_output.sh OLD_CLI NEW_CLI [ENGLISH_TEXT]}
english=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
dir=${KORVANE_SAME_DIR:-/tmp/korvane-same}
mkdir -p "$dir"

if [ ! -f "$dir/gen8.txt" ]; then
  python3 "$here/gen_corpus.py" --size-mb 8 --files 1 --seed 3 --out "$dir/gen" >/dev/null
  mv "$dir/gen/text_000.txt" "$dir/gen8.txt"
  rmdir "$dir/gen"
fi
if [ ! -f "$dir/sgml.txt" ]; then
  head -c 3000000 "$dir/gen8.txt" | awk 'NR % 20 == 1 { print "<div n=\"" NR "\"><head>Part " NR "</head>" }
    { print "<s>" $0 "</s>" } NR % 20 == 0 { print "</div>" }' > "$dir/sgml.txt"
fi
if [ ! -f "$dir/longtags.txt" ]; then
  python3 - "$dir/longtags.txt" <<'PY'
import random, sys
r = random.Random(7)
words = "the of and cat dog house tree green river stone light".split()
out = []
for _ in range(30000):
    k = r.random()
    if k < 0.2:
        out.append("<note " + " ".join(r.choice(words + ["zebra"]) for _ in range(r.randint(20, 150))) + ">")
    elif k < 0.25:
        out.append("\r\n")
    else:
        out.append(" ".join(r.choice(words) if r.random() > 0.004 else "zebra" for _ in range(r.randint(1, 90))))
open(sys.argv[1], "w").write(" ".join(out))
PY
fi
if [ ! -f "$dir/tagged.txt" ]; then
  for _ in $(seq 3000); do cat "$here/../samples/tagged.txt"; done > "$dir/tagged.txt"
  sed 's/\([^ ]*\)_\([A-Z0-9]*\)/<w \2>\1/g' "$dir/tagged.txt" > "$dir/wtag.txt"
fi
texts=(gen8 sgml longtags)
if [ -n "$english" ]; then
  head -c 8000000 "$english" > "$dir/english8.txt"
  texts+=(english8)
fi

all=(--quiet --ini /dev/null --set ConcordanceConfiguration.MaximumHits=2147483647)
# The option that asks a build for its own formats on standard output, if it has one.
native_option() { if "$1" --native --version >/dev/null 2>&1; then echo --native; fi; }
old_native=$(native_option "$old")
new_native=$(native_option "$new")
embedded=(--set "Word Tag Settings.WordTag=1")
started=(--set "Word Tag Settings.WordTag=2" --set "Word Tag Settings.wTagStartsCount=1"
         --set "Word Tag Settings.wTagStarts0=<w")
differ=0
run() {  # NAME ARGS...
  local name=$1
  shift
  local a b
  a=$("$old" $old_native "${all[@]}" "$@" 2>&1 | tr -d '\r' | md5sum)
  b=$("$new" $new_native "${all[@]}" "$@" 2>&1 | tr -d '\r' | md5sum)
  if [ "$a" == "$b" ]; then
    echo "same  $name"
  else
    echo "DIFF  $name"
    differ=1
  fi
}

for t in "${texts[@]}"; do
  f="$dir/$t.txt"
  run "$t: the, sorted 4L..1L" search the --sort 4L,3L,2L,1L "$f"
  run "$t: of, sorted 1R..4R" search of --sort 1R,2R,3R,4R "$f"
  run "$t: two words, sorted 1L" search "of the" --sort 1L "$f"
  run "$t: wildcard th*" search 'th*' --sort 1R "$f"
  run "$t: the, within sentences" search the --sentence "$f"
  run "$t: the, tags suppressed" search the --suppress tags "$f"
  run "$t: rare words" search --count character "$f"
  run "$t: regex th[a-z]+" search --regex 'th[a-z]+' --sort 1R "$f"
  run "$t: regex numbers" search --regex '[0-9]+[.][0-9]+' "$f"
  run "$t: collocates of the" collocates the "$f"
  run "$t: advanced collocation" advcolloc of --span 4 "$f"
  run "$t: word list" wordlist "$f"
  run "$t: word count" info --count "$f"
done
run "longtags: zebra, sorted 1L 1R" search zebra --sort 1L,1R "$dir/longtags.txt"
run "longtags: regex" search --regex 'z[a-z]+ra' "$dir/longtags.txt"
run "tagged: the" "${embedded[@]}" search the --sort 1R "$dir/tagged.txt"
run "tagged: tag pattern the*" "${embedded[@]}" search --tag 'the*' "$dir/tagged.txt"
run "tagged: collocates" "${embedded[@]}" collocates the "$dir/tagged.txt"
run "tagged: word list" "${embedded[@]}" wordlist "$dir/tagged.txt"
run "start strings: the" "${started[@]}" search the --sort 1L "$dir/wtag.txt"
run "start strings: regex" "${started[@]}" search --regex 'd[a-z]+' "$dir/wtag.txt"
run "start strings: word list" "${started[@]}" wordlist "$dir/wtag.txt"
exit $differ
