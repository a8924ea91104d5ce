#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, runs every test.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KIV_TEST_BUILD_DIR:-$root/build-test}
jobs=${KIV_JOBS:-$(nproc)}

. "$root/scripts/lib/packages.sh"
install_missing_packages libxerces-c-dev libboost-program-options-dev libxml2-utils cmake g++ \
  googletest libgtest-dev libgmock-dev libbenchmark-dev

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKIV_SANITIZE=ON
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
# Whole-team process tests depend on scheduling; a test that fails is run once more.
ctest --output-on-failure -j "$jobs" --no-tests=error --repeat until-pass:2
