#!/usr/bin/env bash
# bench/make_big_file.sh [PATH]: makes the big file of the benchmarks, 8
# copies of the corpus (4 GiB, about 10 million rows), at PATH (default
# bench/out/corpus-x8.bin), making the corpus first (make_corpus.sh). A file
# already there of the right size is kept as it is.
set -euo pipefail

readonly kCopies=8
here=$(cd "$(dirname "$0")" && pwd)
corpus=$here/out/corpus.bin
out=${1:-$here/out/corpus-x$kCopies.bin}

"$here/make_corpus.sh" "$corpus"
if [ -f "$out" ] && [ "$(stat -c %s "$out")" -eq $(($(stat -c %s "$corpus") * kCopies)) ]; then
  exit 0
fi
for ((i = 0; i < kCopies; i++)); do cat "$corpus"; done >"$out.part"
mv "$out.part" "$out"
