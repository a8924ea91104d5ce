#!/usr/bin/env bash
# Builds when needed and starts the team against a running rcssserver.
#   scripts/start-team.sh [-h host] [-p port] [-t team]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KIV_BUILD_DIR:-$root/build}
host=localhost
port=6000
team=Velmora

while getopts "h:p:t:" opt; do
  case $opt in
    h) host=$OPTARG ;;
    p) port=$OPTARG ;;
    t) team=$OPTARG ;;
    *) echo "usage: $0 [-h host] [-p port] [-t team]" >&2; exit 1 ;;
  esac
done

if [ ! -x "$build/kiv-player" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIV_BUILD_TESTS=OFF -DKIV_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)" --target kiv-player

# The players look for their data relative to a working folder beside data/.
run_dir="$root/run"
mkdir -p "$run_dir"
[ -f "$run_dir/player.conf" ] || : > "$run_dir/player.conf"
cd "$run_dir"

pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill -INT "$pid" 2>/dev/null || true; done
  wait || true
}
trap stop_all INT TERM

"$build/kiv-player" -h "$host" -p "$port" -t "$team" &
pids+=($!)
wait
