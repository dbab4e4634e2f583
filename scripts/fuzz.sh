#!/bin/sh
# The long fuzz: builds the libFuzzer programs with clang (AddressSanitizer and
# UBSan on all of Zorvanel's own code) and runs each target in turn for RUNS
# executions, niced, one at a time. Any crash, leak, sanitizer report, broken
# property or allocation above the limit stops that target with its input saved
# under the build folder; the script then exits non-zero.
#
#   scripts/fuzz.sh [RUNS] [TARGET...]     RUNS defaults to 10000000
#
# Targets: payload_reader payload_password record_reads password_cipher
#          command_line output_namer (all by default).
# BUILD=folder chooses the build folder (default build/fuzz); FUZZ_SECONDS=n
# stops each target after n seconds even if RUNS were not reached.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/fuzz}
runs=${1:-10000000}
[ $# -gt 0 ] && shift
targets=${*:-payload_reader payload_password record_reads password_cipher command_line output_namer}

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVANEL_SANITIZE=ON -DZORVANEL_LIBFUZZER=ON -DZORVANEL_BUILD_QT=OFF >/dev/null
for target in $targets; do
  cmake --build "$build" -j2 --target "fuzz_$target" >/dev/null
done

# Readers of encrypted files need room for a page boundary (4096) and more.
max_len_of() {
  case $1 in
    payload_reader|payload_password|record_reads) echo 6000 ;;
    *) echo 4096 ;;
  esac
}

failed=0
for target in $targets; do
  corpus=$build/fuzz-corpus/$target
  artifacts=$build/fuzz-artifacts
  log=$build/fuzz-$target.log
  mkdir -p "$corpus" "$artifacts"
  started=$(date +%s)
  # -malloc_limit_mb: a single allocation above 64 MiB is a finding, so a stored
  # length can never make a reader allocate what the input does not hold.
  if nice -n 10 "$build/tests/fuzz/fuzz_$target" -runs="$runs" -max_len="$(max_len_of "$target")" \
       -rss_limit_mb=1024 -malloc_limit_mb=64 -timeout=30 -print_final_stats=1 \
       -max_total_time="${FUZZ_SECONDS:-0}" \
       -artifact_prefix="$artifacts/$target-" "$corpus" "$root/tests/fuzz/corpus/$target" \
       >"$log" 2>&1; then
    result=clean
  else
    result="FAILED (see $log)"
    failed=1
  fi
  seconds=$(( $(date +%s) - started ))
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$target: ${executed:-?} executions in ${seconds}s, $result"
done
exit $failed
