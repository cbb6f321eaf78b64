#!/usr/bin/env bash
# bench/run.sh [--build DIR] [--pairs N] [--find TEXT] [--no-window]:
# the benchmarks in one go, on the corpus (the machine's shared libraries,
# 512 MiB, made by bench/make_corpus.sh) and on the big file (8 copies of
# it, 4 GiB):
#   1. veldrin-scan -o and GNU strings on the corpus, in turns (A B A B ...):
#      each pair printed with its ratio; the target is met by their median;
#  1b. the same for 16-bit little-endian text: veldrin-scan -e l and
#      strings -e l;
#   2. veldrin-scan with 1 and with 2 threads, in turns;
#   3. the ceiling: reading the corpus (cat) and writing the listing (cp);
#   4. veldrin-scan on the big file: its time, its peak memory, and the time
#      to the first line through a pipe (| head -n 1);
#   5. the scan into the window's row store, Find and Export All on the big
#      file's rows (about 10 million);
#   6. the real window (bench/window_bench.sh), unless --no-window.
# DIR (default build/) is configured as a Release build when it is not yet.
# The page cache is warmed first; every figure is a median of N runs or
# pairs (5 unless told).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=build
pairs=5
# Find's text: on this machine's corpus it is in about one row in five.
find_text=re
window=1
readonly kMinLength=10

while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --pairs) pairs=$2; shift 2 ;;
    --find) find_text=$2; shift 2 ;;
    --no-window) window=0; shift ;;
    -h|--help) sed -n '2,21s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "run.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
cd "$root"
case $build in /*) ;; *) build=$root/$build ;; esac

source "$root/tools/setup.sh"
veldrin_install time binutils

veldrin_build "$build" -DCMAKE_BUILD_TYPE=Release --target veldrin-scan scan_store_bench >/dev/null
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
build_type=${build_type:-RelWithDebInfo}  # the top-level CMakeLists.txt's choice
scan=$build/cli/veldrin-scan
store_bench=$build/bench/scan_store_bench

corpus=$root/bench/out/corpus.bin
big=$root/bench/out/corpus-x8.bin
"$root/bench/make_big_file.sh" "$big"  # and the corpus
bench_name=run.sh
source "$root/bench/bench_lib.sh"
bench_scratch bench
load=$(cut -d' ' -f1-3 /proc/loadavg)
cat "$corpus" "$big" >/dev/null
bytes=$(stat -c %s "$corpus")
big_bytes=$(stat -c %s "$big")

# timed CMD...: runs CMD, its standard output to $out/timed.out; sets us
# (wall microseconds) and kib (peak memory).
timed() {
  local start
  now_us; start=$now
  /usr/bin/time -f %M -o "$out/timed.mem" "$@" >"$out/timed.out"
  now_us
  us=$((now - start))
  kib=$(tail -n 1 "$out/timed.mem")
}
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
mbs() { awk -v b="$1" -v us="$2" 'BEGIN { printf "%.0f", b / us }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() { if awk "BEGIN { exit !($1) }"; then echo PASS; else echo FAIL; fi; }
target() { printf '  %-68s %10s  %s\n' "$1" "$2" "$(verdict "$3")"; }

# pairs_of LABEL_A LABEL_B "CMD A" "CMD B": $pairs pairs, A then B, each
# printed with B's time over A's; sets a_median, b_median (microseconds)
# and ratio (the median of the pairs' ratios).
pairs_of() {
  local label_a=$1 label_b=$2 cmd_a=$3 cmd_b=$4 i a b r ratios="" as="" bs=""
  printf '  %-6s %12s %12s %10s\n' pair "$label_a" "$label_b" ratio
  for ((i = 1; i <= pairs; i++)); do
    timed sh -c "exec $cmd_a"; a=$us
    timed sh -c "exec $cmd_b"; b=$us
    r=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')
    ratios+="$r"$'\n' as+="$a"$'\n' bs+="$b"$'\n'
    printf '  %-6s %12s %12s %9sx\n' "$i" "$(secs "$a")" "$(secs "$b")" "$r"
  done
  a_median=$(printf '%s' "$as" | median)
  b_median=$(printf '%s' "$bs" | median)
  ratio=$(printf '%s' "$ratios" | median)
}

commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$root" diff-index --quiet HEAD -- 2>/dev/null || commit="$commit, with uncommitted changes"
echo "Source: $commit; build: $build ($build_type); $(nproc) processors"
echo "Corpus: $corpus, $bytes bytes ($(mib "$bytes") MiB); big file: 8 copies, $big_bytes bytes"
echo "Page cache warm; outputs written to $scratch; minimum length $kMinLength; medians of $pairs; MB = 10^6 bytes"
echo "Load average at the start: $load (other work on the machine slows the timings)"
echo

echo "1. The corpus: veldrin-scan -n $kMinLength CORPUS -o FILE (A) and strings -a -n $kMinLength -t x CORPUS > FILE (B)"
pairs_of veldrin-scan strings "'$scan' -n $kMinLength '$corpus' -o '$out/scan.txt'" \
  "strings -a -n $kMinLength -t x '$corpus' >'$out/strings.txt'"
scan_us=$a_median strings_us=$b_median strings_ratio=$ratio
echo "  median: veldrin-scan $(secs "$scan_us") s ($(mbs "$bytes" "$scan_us") MB/s)," \
  "strings $(secs "$strings_us") s ($(mbs "$bytes" "$strings_us") MB/s); ratio ${strings_ratio}x"
rows=$(wc -l <"$out/scan.txt")
echo "  rows: veldrin-scan $rows, strings $(wc -l <"$out/strings.txt") (strings' own rules differ)"
echo

echo "1b. 16-bit little-endian text: veldrin-scan -e l -n $kMinLength CORPUS -o FILE (A)" \
  "and strings -a -e l -n $kMinLength -t x CORPUS > FILE (B)"
pairs_of veldrin-scan strings "'$scan' -e l -n $kMinLength '$corpus' -o '$out/scan-l.txt'" \
  "strings -a -e l -n $kMinLength -t x '$corpus' >'$out/strings-l.txt'"
wide_ratio=$ratio
echo "  median: veldrin-scan $(secs "$a_median") s ($(mbs "$bytes" "$a_median") MB/s)," \
  "strings $(secs "$b_median") s ($(mbs "$bytes" "$b_median") MB/s); ratio ${wide_ratio}x"
echo "  rows: veldrin-scan $(wc -l <"$out/scan-l.txt"), strings $(wc -l <"$out/strings-l.txt") (strings' own rules differ)"
echo

echo "2. Threads: veldrin-scan -j 1 (A) and -j 2 (B) on the corpus"
pairs_of "-j 1" "-j 2" "'$scan' -j 1 -n $kMinLength '$corpus' -o '$out/j1.txt'" \
  "'$scan' -j 2 -n $kMinLength '$corpus' -o '$out/j2.txt'"
echo "  median: 1 thread $(secs "$a_median") s ($(mbs "$bytes" "$a_median") MB/s)," \
  "2 threads $(secs "$b_median") s ($(mbs "$bytes" "$b_median") MB/s); 2 threads take ${ratio}x the time of 1"
cmp -s "$out/j1.txt" "$out/scan.txt" && cmp -s "$out/j2.txt" "$out/scan.txt" &&
  echo "  same bytes with 1, 2 and all threads" || echo "  DIFFERENT bytes with 1 and 2 threads"
echo

echo "3. The ceiling: reading the corpus (cat CORPUS > /dev/null) and writing the listing (cp LISTING FILE)"
cat_times="" cp_times=""
for ((i = 0; i < pairs; i++)); do
  timed sh -c "exec cat '$corpus' >/dev/null"; cat_times+="$us"$'\n'
  timed sh -c "exec cp '$out/scan.txt' '$out/copy.txt'"; cp_times+="$us"$'\n'
done
cat_us=$(printf '%s' "$cat_times" | median)
cp_us=$(printf '%s' "$cp_times" | median)
ceiling=$(awk -v s="$strings_us" -v a="$cat_us" -v b="$cp_us" 'BEGIN { printf "%.1f", s / (a + b) }')
echo "  cat $(secs "$cat_us") s, cp of $(mib "$(stat -c %s "$out/scan.txt")") MiB $(secs "$cp_us") s:" \
  "strings' time over their sum is ${ceiling}x, the ceiling; veldrin-scan reaches ${strings_ratio}x" \
  "($(awk -v r="$strings_ratio" -v c="$ceiling" 'BEGIN { printf "%.0f", 100 * r / c }')%)"
echo

echo "4. The big file: veldrin-scan -n $kMinLength BIG -o FILE, and veldrin-scan BIG | head -n 1"
big_times="" big_kib=0 head_times=""
for ((i = 0; i < pairs; i++)); do
  timed "$scan" -n "$kMinLength" "$big" -o "$out/big.txt"
  big_times+="$us"$'\n'
  [ "$kib" -gt "$big_kib" ] && big_kib=$kib
  timed sh -c "'$scan' -n $kMinLength '$big' | head -n 1"
  head_times+="$us"$'\n'
done
big_us=$(printf '%s' "$big_times" | median)
head_us=$(printf '%s' "$head_times" | median)
big_rows=$(wc -l <"$out/big.txt")
echo "  $(secs "$big_us") s ($(mbs "$big_bytes" "$big_us") MB/s), $big_rows rows, peak memory $(mib $((big_kib * 1024))) MiB (highest of $pairs)"
echo "  first line through the pipe: $(secs "$head_us") s (the whole pipeline, to the end of both)"
echo

echo "5. The window's row store on the big file: the scan into it, Find \"$find_text\", Export All"
for ((i = 0; i < pairs; i++)); do
  "$store_bench" --find "$find_text" --export-all "$out/export_all.txt" "$big" >"$out/store.$i"
done
value() { sed -n "s/^$1=//p" "$2"; }
store_median() { for ((i = 0; i < pairs; i++)); do value "$1" "$out/store.$i"; done | median; }
store_rows=$(value rows "$out/store.0")
scan_s=$(store_median scan_seconds) find_s=$(store_median find_seconds) export_s=$(store_median export_all_seconds)
echo "  scan $scan_s s for $store_rows rows; store $(mib "$(value store_bytes "$out/store.0")") MiB," \
  "listed text $(mib "$(value listed_text_bytes "$out/store.0")") MiB"
echo "  Find: $find_s s, $(value find_rows "$out/store.0") rows selected ($(value find_fraction "$out/store.0") of them)"
echo "  Export All: $export_s s, $(value export_all_rows "$out/store.0") rows"
cmp -s "$out/export_all.txt" "$out/big.txt" && echo "  same bytes: Export All and veldrin-scan -o" ||
  echo "  DIFFERENT: Export All and veldrin-scan -o"
echo

echo "Targets"
target "veldrin-scan -o speed >= 20x GNU strings' (median of $pairs pairs)" "${strings_ratio}x" "$strings_ratio >= 20"
target "veldrin-scan -e l speed >= 10x GNU strings -e l's (median of $pairs pairs)" "${wide_ratio}x" "$wide_ratio >= 10"
target "veldrin-scan peak memory on the big file <= 32 MiB" "$(mib $((big_kib * 1024))) MiB" "$big_kib <= 32 * 1024"
target "veldrin-scan BIG | head -n 1 within 0.1 s" "$(secs "$head_us") s" "$head_us <= 100000"
target "Find on $store_rows rows < 0.2 s" "$find_s s" "$find_s < 0.2"
target "Export All of $store_rows rows < 1 s" "$export_s s" "$export_s < 1"

if [ "$window" = 1 ]; then
  echo
  echo "6. The window"
  "$root/bench/window_bench.sh" --build "$build" --corpus "$corpus" --big "$big" --pairs "$pairs"
fi
