#!/usr/bin/env bash
# Builds when needed and starts the team against a running simulation server:
# the goalie first and, once it has entered the field (at most 5 s), the ten
# field players. Stays in the foreground until the players have ended.
#
#   scripts/start-team.sh [-h host] [-p port] [-t team]      (localhost, 6000, Velmora)
#
# The players run in run/ (their player.conf is there, empty unless edited);
# each player's standard output goes to run/player-N.out (N 1 the goalie, 2 to
# 11 the field players), its standard error to this script's. SIGINT (Ctrl-C)
# or SIGTERM stops the team: SIGINT to every player, up to 5 s for them to
# leave the field, then SIGKILL for what is left.
#
# Environment: KIV_BUILD_DIR the build folder (default build/); KIV_PLAYER a
# kiv-player to run instead of building one; KIV_RUN_DIR the players' working
# folder; FORMATION_DIR, BEHAVIOR_DIR and LEARNING_DIR replace the team's data folders.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
host=localhost
port=6000
team=Velmora
formation=default.xml

usage() {
  echo "usage: $0 [-h host] [-p port] [-t team]" >&2
  exit 1
}

while getopts ":h:p:t:" opt; do
  case $opt in
    h) host=$OPTARG ;;
    p) port=$OPTARG ;;
    t) team=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] || usage

player=${KIV_PLAYER:-}
if [ -z "$player" ]; then
  build=${KIV_BUILD_DIR:-$root/build}
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIV_BUILD_TESTS=OFF -DKIV_BUILD_BENCH=OFF
  fi
  cmake --build "$build" -j "$(nproc)" --target kiv-player learning-data
  player=$build/kiv-player
fi
player=$(cd "$(dirname "$player")" && pwd)/$(basename "$player")

# The learned-dribbling files: installed ones in data/learning, else the build's.
if [ -z "${LEARNING_DIR:-}" ]; then
  if [ -f "$root/data/learning/dribbleStdSlow.vf" ]; then
    LEARNING_DIR=$root/data/learning
  else
    LEARNING_DIR=$(dirname "$player")/data/learning
  fi
fi
export FORMATION_DIR=${FORMATION_DIR:-$root/data/formations}
export BEHAVIOR_DIR=${BEHAVIOR_DIR:-$root/data/behavior}
export LEARNING_DIR

run_dir=${KIV_RUN_DIR:-$root/run}
mkdir -p "$run_dir"
run_dir=$(cd "$run_dir" && pwd)
[ -f "$run_dir/player.conf" ] || : > "$run_dir/player.conf"
cd "$run_dir"

pids=()

start_player() {
  local number=$1
  shift
  # A background command would ignore SIGINT; the players must not.
  (
    trap - INT
    exec "$player" -h "$host" -p "$port" -t "$team" -f "$formation" "$@" > "$run_dir/player-$number.out"
  ) &
  pids+=($!)
}

# The players that have not ended, by their process ids. A player that has
# ended but is not yet reaped still counts; the shell reaps its children while
# it waits for a foreground command (the sleep of the loops below).
running_players() {
  local pid
  for pid in "${pids[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then echo "$pid"; fi
  done
}

stop_all() {
  local status=$1
  trap '' INT TERM
  for pid in "${pids[@]}"; do
    kill -INT "$pid" 2>/dev/null || true
  done
  for _ in $(seq 50); do
    [ -n "$(running_players)" ] || break
    sleep 0.1
  done
  # SIGKILL only for a process that is still a child of this script: an id
  # whose player has ended may belong to another process by now.
  for pid in $(running_players); do
    if [ "$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$$" ]; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  done
  wait 2>/dev/null || true
  exit "$status"
}
trap 'stop_all 130' INT
trap 'stop_all 143' TERM

start_player 1 -g
for _ in $(seq 50); do
  grep -q "<< Effectors::connect: <-- (init " "$run_dir/player-1.out" 2>/dev/null && break
  [ -n "$(running_players)" ] || break
  sleep 0.1
done
for number in $(seq 2 11); do
  start_player "$number"
done

wait || true
