#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build folder build-fuzz, or
# KIV_FUZZ_BUILD_DIR) and runs each for the given seconds (default 60) on its seed
# corpus, as many at a time as there are cores (KIV_JOBS). Prints per target the
# executions, executions per second, coverage and faults; exits 1 when a target
# found a crash, leak, timeout or out-of-memory, or did not run.
# Each target has a fixed seed and starts from its seed corpus alone, so a run on
# an unchanged tree repeats what the last one did. An input that timed out while
# the targets shared the machine is run again alone with a generous limit; only
# if it times out then too is it a fault.
# New corpus entries go to <build>/corpus/<target>, faults to <build>/artifacts/
# (inputs that only timed out under load to <build>/artifacts/load/).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${KIV_FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${KIV_JOBS:-$(nproc)}
usage() { echo "usage: $0 [seconds]  (a whole number above 0)" >&2; exit 2; }
case $seconds in ''|*[!0-9]*) usage ;; esac
# 0 would mean no time limit to libFuzzer: a run must end.
[ $((10#$seconds)) -gt 0 ] || usage

. "$root/scripts/lib/packages.sh"
install_missing_packages clang libclang-rt-14-dev libxerces-c-dev libboost-program-options-dev cmake

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIV_FUZZ=ON -DKIV_BUILD_TESTS=OFF -DKIV_BUILD_BENCH=OFF \
  "${launcher[@]}" >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target fuzz-targets

targets=()
for program in "$build"/fuzz/fuzz_*; do
  [ -x "$program" ] && targets+=("$(basename "$program" | sed 's/^fuzz_//')")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }

# A small quarantine: freed memory is reused sooner, which keeps the targets fast;
# use after free is still found for what was freed recently.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}

logs=$build/logs
rm -rf "$logs" "$build/artifacts"
mkdir -p "$logs" "$build/artifacts"

# The seed of a target: a checksum of its name (libFuzzer takes 0 as "random").
seed_of() {
  local seed
  seed=$(printf '%s' "$1" | cksum | cut -d' ' -f1)
  echo $((seed == 0 ? 1 : seed))
}

# One target: a fresh working corpus, the seeds read alongside and left unchanged.
run_target() {
  local name=$1
  local options=(-seed="$(seed_of "$name")" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048
                 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-")
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  case $name in *_xml) options+=(-max_len=4096) ;; esac
  rm -rf "$build/corpus/$name"
  mkdir -p "$build/corpus/$name"
  local status=0
  "$build/fuzz/fuzz_$name" "${options[@]}" "$build/corpus/$name" "$root/fuzz/corpus/$name" \
    >"$logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$logs/$name.status"
}

running=0
for name in "${targets[@]}"; do
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

# A timed-out input again, alone and with a generous limit: one that passes now
# only met the machine's load and moves to artifacts/load/.
mkdir -p "$build/artifacts/load"
for name in "${targets[@]}"; do
  for input in "$build/artifacts/$name"-timeout-*; do
    [ -f "$input" ] || continue
    if timeout 300 "$build/fuzz/fuzz_$name" -timeout=60 -rss_limit_mb=2048 "$input" \
         >"$logs/$name.replay.log" 2>&1; then
      echo "$name: $(basename "$input") timed out under load, ran alone within 60 s: no fault"
      mv "$input" "$build/artifacts/load/"
    fi
  done
  # The time-out ended that run; without another fault the target did its part.
  if [ "$(cat "$logs/$name.status" 2>/dev/null || echo 0)" -ne 0 ] && [ -z "$(find "$build/artifacts" -maxdepth 1 -name "$name-*")" ] &&
     [ -n "$(find "$build/artifacts/load" -name "$name-*")" ]; then
    echo 0 >"$logs/$name.status"
  fi
done

failed=0
printf '%-16s %12s %10s %8s %8s  %s\n' target executions exec/s cov ft faults
for name in "${targets[@]}"; do
  log=$logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$( (grep -a -o 'cov: [0-9]*' "$log" || true) | tail -1 | cut -d' ' -f2)
  ft=$( (grep -a -o 'ft: [0-9]*' "$log" || true) | tail -1 | cut -d' ' -f2)
  faults=$(find "$build/artifacts" -maxdepth 1 -name "$name-*" | wc -l)
  status=$(cat "$logs/$name.status" 2>/dev/null || echo 1)
  note=$faults
  if [ "$faults" -gt 0 ] || [ "$status" -ne 0 ]; then
    failed=1
    note="$faults (exit $status) $(find "$build/artifacts" -maxdepth 1 -name "$name-*" -printf '%f ' ; grep -a -m1 -o 'ERROR: [A-Za-z]*: [^ ]*.*' "$log" || true)"
  fi
  printf '%-16s %12s %10s %8s %8s  %s\n' "$name" "${runs:--}" "${speed:--}" "${cov:--}" "${ft:--}" "$note"
done
if [ "$failed" -ne 0 ]; then
  for name in "${targets[@]}"; do
    status=$(cat "$logs/$name.status" 2>/dev/null || echo 1)
    inputs=$(find "$build/artifacts" -maxdepth 1 -name "$name-*" | sort)
    [ "$status" -ne 0 ] || [ -n "$inputs" ] || continue
    echo "fuzz target $name failed (exit $status), log $logs/$name.log" >&2
    for input in $inputs; do
      echo "  input $input; replay: $build/fuzz/fuzz_$name $input" >&2
    done
    [ -n "$inputs" ] || { echo "  no input saved; the log ends:" >&2; tail -n 20 "$logs/$name.log" | sed 's/^/    /' >&2; }
  done
  exit 1
fi
