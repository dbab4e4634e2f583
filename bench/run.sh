#!/usr/bin/env bash
# Times zorvanel-cli encrypt, decrypt and verify against md5sum on the same
# file of random bytes held in the page cache, next to the well-known tools
# that encrypt a file with a password, and reports peak memory. Then the same
# commands over a tree of 20,000 small files (bench/make_tree.py, a fixed
# seed, about 614 MB) against md5sum of every file of it, on all cores and on
# one, with peak memory when 16 files are forced side by side.
#
# Usage: bench/run.sh            (after a Release build, see docs/DEVELOPING.md)
# Environment:
#   ZORVANEL_CLI  the program to time   (default: build-release/src/cli/zorvanel-cli)
#   BENCH_OUT     where files go        (default: bench/out, ignored by git)
#   RUNS          timed runs per command, each paired with one md5sum run (default 5)
#   SIZE_MIB      size of the timed file in MiB (default 1024)
#   TOOLS         which rows to run     (default: "zorvanel age gpg 7z ccrypt openssl")
#   LARGE         1 to also measure memory on a file just under 2 GiB (default 1)
#   MICRO         the micro-benchmark program (default: build-release/bench/zorvanel_micro;
#                 built when Google Benchmark, Debian's libbenchmark-dev, is installed)
#   EACH_FORMULATION  1 to also time verify on one core with every page cipher
#                 formulation, named through ZORVANEL_PAGE_CIPHER (default 0)
#   BIG           0 to leave out the rows of the one large file (default 1)
#   TREE          0 to leave out the rows of the tree of small files (default 1)
#   TREE_FILES    files in the tree (default 20000)
#   BASELINE_CLI  another build of zorvanel-cli (an earlier version) timed on
#                 the tree beside this one, on all cores and on one, and on the
#                 file when TOOLS names "baseline" (default none)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
cli=${ZORVANEL_CLI:-$repo/build-release/src/cli/zorvanel-cli}
out=${BENCH_OUT:-$here/out}
runs=${RUNS:-5}
size_mib=${SIZE_MIB:-1024}
tools=${TOOLS:-"zorvanel age gpg 7z ccrypt openssl"}
large=${LARGE:-1}
micro=${MICRO:-$repo/build-release/bench/zorvanel_micro}
each_formulation=${EACH_FORMULATION:-0}
big=${BIG:-1}
tree_rows=${TREE:-1}
tree_files=${TREE_FILES:-20000}
baseline=${BASELINE_CLI:-}
# The largest content whose encrypted file still fits 32-bit signed positions:
# 72 bytes of header plus the content make 2^31 - 1 bytes.
large_bytes=2147483575
password=benchmark-password

if [[ ! -x $cli ]]; then
  echo "no program at $cli; build it first:" >&2
  echo "  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DZORVANEL_BUILD_QT=OFF && cmake --build build-release -j2" >&2
  exit 1
fi

mkdir -p "$out"
source_file=$out/random-${size_mib}m.bin
large_file=$out/random-large.bin
password_file=$out/password.txt
printf '%s\n' "$password" >"$password_file"
export GNUPGHOME=$out/gnupg
mkdir -p "$GNUPGHOME"
chmod 700 "$GNUPGHOME"

make_random_file() {  # path bytes
  local path=$1 bytes=$2
  if [[ ! -f $path || $(stat -c %s "$path") != "$bytes" ]]; then
    echo "making $path ($bytes random bytes)"
    head -c "$bytes" /dev/urandom >"$path.part"
    mv "$path.part" "$path"
  fi
}

# timed LABEL COMMAND...: sync so earlier write-back does not land on this
# command, then run it once; appends "nanoseconds peak-rss-kib cpu-seconds"
# (user + system, all threads) to LABEL's file.
timed() {
  local label=$1
  shift
  sync
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%M %U %S' -o "$out/rss.last" "$@"
  end=$(date +%s%N)
  echo "$((end - start)) $(tail -n 1 "$out/rss.last" | awk '{print $1, $2 + $3}')" >>"$out/times/$label"
}

median_seconds() {  # label
  awk '{print $1}' "$out/times/$1" | sort -n |
    awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m / 1e9}'
}

median_cpu() {  # label
  awk '{print $3}' "$out/times/$1" | sort -n |
    awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f", m}'
}

peak_mib() {  # label
  awk '$2 > m {m = $2} END {printf "%.1f", m / 1024}' "$out/times/$1"
}

# measure LABEL PREPARE COMMAND: RUNS times, alternating md5sum of the source
# with the command; PREPARE (not timed) removes the previous output.
measure() {
  local label=$1 prepare=$2 command=$3
  rm -f "$out/times/$label" "$out/times/$label.md5sum"
  for ((run = 1; run <= runs; run++)); do
    timed "$label.md5sum" md5sum "$source_file" >/dev/null
    eval "$prepare"
    timed "$label" bash -c "$command"
  done
  printf '%-32s %9s %10s %7s %8s %10s %8s\n' "$label" "$(median_seconds "$label")" \
    "$(median_seconds "$label.md5sum")" \
    "$(awk -v a="$(median_seconds "$label")" -v b="$(median_seconds "$label.md5sum")" 'BEGIN {printf "%.2f", a / b}')" \
    "$(awk -v s="$(median_seconds "$label")" -v n="$((size_mib * 1048576))" 'BEGIN {printf "%.0f", n / s / 1e6}')" \
    "$(peak_mib "$label")" "$(median_cpu "$label")"
}

same_content() {  # a b
  cmp -s "$1" "$2" || { echo "MISMATCH: $2 differs from $1" >&2; exit 1; }
}

# age asks for its passphrase on the terminal only; script(1) gives it one
# and the passphrase is typed into it. Its scrypt key derivation (about a
# second by design) is part of every run.
age_with_passphrase() {  # lines to type, age arguments...
  local typed=$1
  shift
  printf '%b' "$typed" | script -qec "age $*" /dev/null >/dev/null
}
export -f age_with_passphrase

echo "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores, $(uname -r)"
echo "$(grep -m1 'cpu family' /proc/cpuinfo | tr -s '\t ' ' '), $(grep -m1 '^model\s' /proc/cpuinfo | tr -s '\t ' ' ')"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

# The page cipher's formulations differ by processor: what this one chooses,
# then each one over 1 MiB of pages, and our MD5 against OpenSSL's (CPU time).
formulations=()
if [[ -x $micro ]]; then
  echo
  ZORVANEL_PAGE_CIPHER= "$micro" --page-lanes
  echo
  echo "micro-benchmarks (CPU time; page cipher over 1 MiB of whole pages, page words given;"
  echo "the strong format's secretstream sealing 1 MiB in chunks of the size given, BLAKE2b over 1 MiB):"
  "$micro" --benchmark_filter='^(PageLanes/|Md5Ours/1048576|Md5OpenSsl/1048576|ChoosePageLanes|SecretstreamChunks/|Blake2bHash)' \
    --benchmark_min_time=0.5 2>/dev/null |
    awk '/^(PageLanes|Md5|Choose|Secretstream|Blake2b)/ {rate = ""; for (k = 1; k <= NF; ++k) if ($k ~ /^bytes_per_second=/) rate = substr($k, 18);
         printf "  %-24s %10s %s %s\n", $1, $4, $5, rate}'
  mapfile -t formulations < <("$micro" --benchmark_list_tests=true --benchmark_filter='^PageLanes/' | sed 's|^PageLanes/||')
else
  echo "no micro-benchmarks at $micro (install libbenchmark-dev and rebuild): formulations not shown" >&2
fi

rm -rf "$out/times"
mkdir -p "$out/times"
enc=$out/bench.enc
dec=$out/bench.dec
src=$source_file
pw=$password_file
if [[ $big == 1 ]]; then
make_random_file "$source_file" $((size_mib * 1048576))
cat "$source_file" >/dev/null  # into the page cache

echo
echo "file: $size_mib MiB of random bytes in the page cache; median of $runs runs, each after sync,"
echo "alternating with md5sum of the same file; ratio = median / md5sum median of the same rows;"
echo "cpu s = median user + system time of all the command's threads"
echo
printf '%-32s %9s %10s %7s %8s %10s %8s\n' command seconds md5sum ratio MB/s "peak MiB" "cpu s"

for tool in $tools; do
  # The other tools are rows beside ours when installed (Debian: age, gpg,
  # p7zip-full, ccrypt, openssl); a missing one is named and left out.
  if [[ $tool == baseline ]]; then
    # An earlier build of ours beside this one (BASELINE_CLI), on the same file.
    if [[ -z $baseline ]]; then
      echo "(no BASELINE_CLI: the baseline rows are left out)"
      continue
    fi
    measure "baseline encrypt" "rm -f $enc" "$baseline encrypt -q -f -p $pw $src $enc"
    measure "baseline decrypt" "rm -f $dec" "$baseline decrypt -q -f -p $pw $enc $dec"
    same_content "$src" "$dec"
    measure "baseline verify" ":" "$baseline verify -q -p $pw $enc"
    measure "baseline verify, one core" ":" "taskset -c 0 $baseline verify -q -p $pw $enc"
    continue
  fi
  if [[ $tool != zorvanel ]] && ! command -v "$tool" >/dev/null; then
    echo "($tool is not installed: its rows are left out)"
    continue
  fi
  case $tool in
    zorvanel)
      measure "zorvanel-cli encrypt" "rm -f $enc" "$cli encrypt -q -f -p $pw $src $enc"
      # Over an existing file the output is flushed to disk before it takes
      # the name, so that a crash cannot cost the old file: the durable case.
      measure "zorvanel-cli encrypt, replacing" ":" "$cli encrypt -q -f -p $pw $src $enc"
      measure "zorvanel-cli decrypt" "rm -f $dec" "$cli decrypt -q -f -p $pw $enc $dec"
      same_content "$src" "$dec"
      measure "zorvanel-cli verify" ":" "$cli verify -q -p $pw $enc"
      # On one core the cipher can no longer hide behind MD5: what it costs.
      measure "zorvanel-cli verify, one core" ":" "taskset -c 0 $cli verify -q -p $pw $enc"
      # The strong format at its default cost (3 passes over 256 MiB), then
      # with the cheapest derivation the format allows (1 pass, 8 MiB: a few
      # milliseconds), which leaves the content's own cost; and the derivation
      # alone, on an empty file.
      cheap="ZORVANEL_TEST_ARGON2=1,8"
      measure "strong encrypt" "rm -f $enc" "$cli encrypt -q -f -s -p $pw $src $enc"
      measure "strong decrypt" "rm -f $dec" "$cli decrypt -q -f -p $pw $enc $dec"
      same_content "$src" "$dec"
      measure "strong verify" ":" "$cli verify -q -p $pw $enc"
      measure "strong encrypt, no derivation" "rm -f $enc" "$cheap $cli encrypt -q -f -s -p $pw $src $enc"
      measure "strong decrypt, no derivation" "rm -f $dec" "$cli decrypt -q -f -p $pw $enc $dec"
      same_content "$src" "$dec"
      measure "strong verify, no derivation" ":" "$cli verify -q -p $pw $enc"
      : >"$out/empty"
      measure "strong key derivation alone" "rm -f $out/empty.zvn" "$cli encrypt -q -f -s -p $pw $out/empty $out/empty.zvn"
      rm -f "$out/empty" "$out/empty.zvn"
      if [[ $each_formulation == 1 ]]; then
        for formulation in "${formulations[@]}"; do
          measure "verify, one core, $formulation" ":" \
            "ZORVANEL_PAGE_CIPHER=$formulation taskset -c 0 $cli verify -q -p $pw $enc"
        done
      fi
      ;;
    age)
      measure "age -p encrypt" "rm -f $enc" "age_with_passphrase '$password\n$password\n' -p -o $enc $src"
      measure "age -p decrypt" "rm -f $dec" "age_with_passphrase '$password\n' -d -o $dec $enc"
      same_content "$src" "$dec"
      ;;
    gpg)
      gpg_command="gpg --batch --yes --quiet --pinentry-mode loopback --passphrase-file $pw"
      measure "gpg -c encrypt" "rm -f $enc" "$gpg_command -c --compress-algo none -o $enc $src"
      measure "gpg decrypt" "rm -f $dec" "$gpg_command -d -o $dec $enc 2>/dev/null"
      same_content "$src" "$dec"
      ;;
    7z)
      measure "7z -mx=0 -p encrypt" "rm -f $enc.7z" "7z a -bd -mx=0 -p$password $enc.7z $src >/dev/null"
      measure "7z -p decrypt" "rm -f $dec" "7z x -bd -p$password -so $enc.7z >$dec"
      same_content "$src" "$dec"
      rm -f "$enc.7z"
      ;;
    ccrypt)
      measure "ccrypt encrypt" "rm -f $enc" "ccrypt -e -k $pw <$src >$enc"
      measure "ccrypt decrypt" "rm -f $dec" "ccrypt -d -k $pw <$enc >$dec"
      same_content "$src" "$dec"
      ;;
    openssl)
      openssl_command="openssl enc -aes-256-ctr -pbkdf2 -pass file:$pw"
      measure "openssl aes-256-ctr encrypt" "rm -f $enc" "$openssl_command -in $src -out $enc"
      measure "openssl aes-256-ctr decrypt" "rm -f $dec" "$openssl_command -d -in $enc -out $dec"
      same_content "$src" "$dec"
      ;;
    *) echo "unknown tool $tool" >&2; exit 1 ;;
  esac
  rm -f "$enc" "$dec"
done

cat "$out"/times/*.md5sum >"$out/times/all.md5sum"
echo "md5sum over all rows: median $(median_seconds all.md5sum) s, cpu $(median_cpu all.md5sum) s"
fi

# The tree of small files: every row against md5sum of every file of the
# tree, timed in the same way and alternating with it.
tree=$out/tree
tree_bytes=0

measure_tree() {  # label prepare command
  local label=$1 prepare=$2 command=$3
  rm -f "$out/times/$label" "$out/times/$label.md5sum"
  for ((run = 1; run <= runs; run++)); do
    timed "$label.md5sum" bash -c "find $tree -type f -print0 | xargs -0 md5sum >/dev/null"
    eval "$prepare"
    timed "$label" bash -c "$command"
  done
  printf '%-40s %8s %10s %7s %8s %10s %8s\n' "$label" "$(median_seconds "$label")" \
    "$(median_seconds "$label.md5sum")" \
    "$(awk -v a="$(median_seconds "$label")" -v b="$(median_seconds "$label.md5sum")" 'BEGIN {printf "%.2f", a / b}')" \
    "$(awk -v s="$(median_seconds "$label")" -v n="$tree_bytes" 'BEGIN {printf "%.0f", n / s / 1e6}')" \
    "$(peak_mib "$label")" "$(median_cpu "$label")"
}

# tree_rows_for LABEL-PREFIX PROGRAM PINNING: encrypt -t, decrypt -t and
# verify over the tree with one program, PINNING put before it (taskset).
tree_rows_for() {
  local prefix=$1 program=$2 pinning=$3
  local tenc=$out/tree.enc tdec=$out/tree.dec
  measure_tree "$prefix encrypt -t" "rm -rf $tenc" "$pinning $program encrypt -q -p $pw -t $tenc $tree"
  measure_tree "$prefix decrypt -t" "rm -rf $tdec" "$pinning $program decrypt -q -p $pw -t $tdec $tenc/tree"
  measure_tree "$prefix verify" ":" "$pinning $program verify -q -p $pw $tenc/tree"
}

# The same rows in the strong format: one key derivation for the whole run
# (default cost), and again for each of decrypt -t and verify.
strong_tree_rows() {  # program
  local program=$1 tenc=$out/tree.zvn tdec=$out/tree.zvn.dec
  measure_tree "strong encrypt -t" "rm -rf $tenc" "$program encrypt -q -s -p $pw -t $tenc $tree"
  measure_tree "strong decrypt -t" "rm -rf $tdec" "$program decrypt -q -p $pw -t $tdec $tenc/tree"
  measure_tree "strong verify" ":" "$program verify -q -p $pw $tenc/tree"
  rm -rf "$tenc" "$tdec"
}

# The decrypted tree holds the same bytes as the tree, file by file.
same_tree() {  # tree decrypted-tree
  (cd "$1" && find . -type f -print0 | xargs -0 md5sum) | sed 's| \./\(.*/\)\?\([^/]*\)$| ./\1已解密_\2|' | sort >"$out/tree.sums"
  (cd "$2" && find . -type f -print0 | xargs -0 md5sum) | sort >"$out/tree.back.sums"
  cmp -s "$out/tree.sums" "$out/tree.back.sums" || { echo "MISMATCH: $2 differs from $1" >&2; exit 1; }
}

if [[ $tree_rows == 1 ]]; then
  if [[ ! -f $out/tree.made || $(cat "$out/tree.made") != "$tree_files" ]]; then
    rm -rf "$tree" "$out/tree.made"
    echo
    echo "making $tree ($tree_files files)"
    python3 "$here/make_tree.py" "$tree" "$tree_files"
    echo "$tree_files" >"$out/tree.made"
  fi
  find "$tree" -type f -print0 | xargs -0 cat >/dev/null  # into the page cache
  tree_bytes=$(find "$tree" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
  echo
  echo "tree: $(find "$tree" -type f | wc -l) files, $tree_bytes bytes, in the page cache; median of $runs runs,"
  echo "each after sync and alternating with 'find tree -type f -print0 | xargs -0 md5sum';"
  echo "ratio = median / that md5sum's median; workers: one per core unless ZORVANEL_WORKERS says"
  echo
  printf '%-40s %8s %10s %7s %8s %10s %8s\n' command seconds md5sum ratio MB/s "peak MiB" "cpu s"
  tree_rows_for "zorvanel-cli" "$cli" ""
  same_tree "$tree" "$out/tree.dec/tree"
  tree_rows_for "zorvanel-cli one core," "$cli" "taskset -c 0"
  strong_tree_rows "$cli"
  if [[ -n $baseline ]]; then
    tree_rows_for "baseline" "$baseline" ""
    tree_rows_for "baseline one core," "$baseline" "taskset -c 0"
  fi
  measure_tree "cp -r (for scale)" "rm -rf $out/tree.copy" "cp -r $tree $out/tree.copy"
  rm -rf "$out/tree.copy"

  echo
  echo "peak memory with 16 files forced side by side (ZORVANEL_WORKERS=16, one run each):"
  rm -f "$out/times/w16-"*
  rm -rf "$out/tree.enc" "$out/tree.dec"
  timed "w16-encrypt" env ZORVANEL_WORKERS=16 "$cli" encrypt -q -p "$pw" -t "$out/tree.enc" "$tree"
  timed "w16-decrypt" env ZORVANEL_WORKERS=16 "$cli" decrypt -q -p "$pw" -t "$out/tree.dec" "$out/tree.enc/tree"
  timed "w16-verify" env ZORVANEL_WORKERS=16 "$cli" verify -q -p "$pw" "$out/tree.enc/tree"
  # Large files, each needing a whole ring of chunk buffers: the memory
  # budget lets only a few in at once. Eight links to one 64 MiB file.
  mkdir -p "$out/large-files"
  make_random_file "$out/large-64m.bin" $((64 << 20))
  for k in 1 2 3 4 5 6 7 8; do ln -f "$out/large-64m.bin" "$out/large-files/f$k.bin"; done
  rm -rf "$out/large-files.enc"
  timed "w16-large-encrypt" env ZORVANEL_WORKERS=16 "$cli" encrypt -q -p "$pw" -t "$out/large-files.enc" "$out/large-files"
  timed "w16-large-verify" env ZORVANEL_WORKERS=16 "$cli" verify -q -p "$pw" "$out/large-files.enc"
  for label in encrypt decrypt verify large-encrypt large-verify; do
    printf '  %-14s %8ss %8s MiB\n' "$label" "$(median_seconds "w16-$label")" "$(peak_mib "w16-$label")"
  done
  rm -rf "$out/large-files.enc" "$out/tree.enc" "$out/tree.dec"
  echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
fi

if [[ $large == 1 ]]; then
  echo
  echo "peak memory on a file of $large_bytes bytes (the largest content; one run each):"
  make_random_file "$large_file" "$large_bytes"
  cat "$large_file" >/dev/null
  rm -f "$out/times/large-"*
  timed "large-md5sum" md5sum "$large_file" >/dev/null
  timed "large-encrypt" "$cli" encrypt -q -f -p "$pw" "$large_file" "$enc"
  timed "large-decrypt" "$cli" decrypt -q -f -p "$pw" "$enc" "$dec"
  same_content "$large_file" "$dec"
  timed "large-verify" "$cli" verify -q -p "$pw" "$enc"
  # The strong format at its default cost: the derivation's 256 MiB plus the
  # blocks in flight, whatever the length.
  timed "large-strong-encrypt" "$cli" encrypt -q -f -s -p "$pw" "$large_file" "$enc"
  timed "large-strong-decrypt" "$cli" decrypt -q -f -p "$pw" "$enc" "$dec"
  same_content "$large_file" "$dec"
  timed "large-strong-verify" "$cli" verify -q -p "$pw" "$enc"
  for label in md5sum encrypt decrypt verify strong-encrypt strong-decrypt strong-verify; do
    printf '  %-15s %8ss %8s MiB\n' "$label" "$(median_seconds "large-$label")" "$(peak_mib "large-$label")"
  done
  rm -f "$enc" "$dec"
fi
