#!/usr/bin/env bash
# Builds when needed and starts the team against a running simulation server:
# the goalie first and, once it has entered the field (at most 5 s), the ten
# field players, then, once all eleven have entered (at most 10 s), the online
# coach. Stays in the foreground until the players have ended, then ends the
# coach (SIGINT, up to 5 s, then SIGKILL) and exits.
#
#   scripts/start-team.sh [-h host] [-p port] [-P coach-port] [-t team]
#                                     (localhost, 6000, the port + 2, Velmora)
#
# The players run in run/ (their player.conf is there, empty unless edited);
# each player's standard output goes to run/player-N.out (N 1 the goalie, 2 to
# 11 the field players), its standard error to this script's. The coach runs
# in run/coach/, whose coach.conf gets the online-coach port (its other lines
# are kept); its output goes to run/coach.out. A coach that cannot connect
# ends on its own; the players go on. SIGINT (Ctrl-C) or SIGTERM stops the
# team: SIGINT to every player and the coach, up to 5 s for the players to
# leave the field, then SIGKILL for what is left.
#
# Environment: KIV_BUILD_DIR the build folder (default build/); KIV_PLAYER a
# kiv-player to run instead of building one; KIV_COACH a coach to run (default:
# the one built, or the coach next to KIV_PLAYER); KIV_RUN_DIR the players'
# working folder; FORMATION_DIR, BEHAVIOR_DIR and LEARNING_DIR replace the
# team's data folders.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
host=localhost
port=6000
coach_port=
team=Velmora
formation=default.xml

usage() {
  echo "usage: $0 [-h host] [-p port] [-P coach-port] [-t team]" >&2
  exit 1
}

while getopts ":h:p:P:t:" opt; do
  case $opt in
    h) host=$OPTARG ;;
    p) port=$OPTARG ;;
    P) coach_port=$OPTARG ;;
    t) team=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] || usage
[[ $port =~ ^[0-9]+$ ]] || usage
[ -n "$coach_port" ] || coach_port=$((10#$port + 2))
[[ $coach_port =~ ^[0-9]+$ ]] || usage

player=${KIV_PLAYER:-}
if [ -z "$player" ]; then
  build=${KIV_BUILD_DIR:-$root/build}
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKIV_BUILD_TESTS=OFF -DKIV_BUILD_BENCH=OFF
  fi
  cmake --build "$build" -j "$(nproc)" --target kiv-player learning-data coach
  player=$build/kiv-player
fi
player=$(cd "$(dirname "$player")" && pwd)/$(basename "$player")
coach=${KIV_COACH:-$(dirname "$player")/coach}
[ ! -e "$coach" ] || coach=$(cd "$(dirname "$coach")" && pwd)/$(basename "$coach")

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
coach_pid=

# The waits below run no command in the foreground: when a foreground child
# that got the same Ctrl-C ends normally, bash takes the signal as handled by
# it and skips its own trap, and the team would not be stopped.
nap() {
  sleep "$1" &
  wait $! || true
}

# The player's output shows that it entered the field.
entered() {
  local line
  [ -f "$1" ] || return 1
  while IFS= read -r line || [ -n "$line" ]; do
    [[ $line == *"<< Effectors::connect: <-- (init "* ]] && return 0
  done < "$1"
  return 1
}

any_player_running() {
  local pid
  for pid in "${pids[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then return 0; fi
  done
  return 1
}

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

# The online coach, last: once the eleven players have entered the field (at
# most 10 s), in its own folder with the online-coach port in its coach.conf.
start_coach() {
  local number count attempt
  for ((attempt = 0; attempt < 100; attempt++)); do
    count=0
    for ((number = 1; number <= 11; number++)); do
      if entered "$run_dir/player-$number.out"; then count=$((count + 1)); fi
    done
    [ "$count" -lt 11 ] || break
    any_player_running || return 0
    nap 0.1
  done
  if [ ! -f "$coach" ] || [ ! -x "$coach" ]; then
    echo "$0: no coach program at $coach; the team plays without its coach"
    return 0
  fi
  local folder=$run_dir/coach
  mkdir -p "$folder"
  {
    if [ -f "$folder/coach.conf" ]; then
      grep -Ev '^[[:space:]]*olcoach_port([[:space:]:]|$)' "$folder/coach.conf" || true
    fi
    echo "olcoach_port $coach_port"
  } > "$folder/coach.conf.new"
  mv "$folder/coach.conf.new" "$folder/coach.conf"
  (
    trap - INT
    cd "$folder"
    exec "$coach" -team "$team" -host "$host" > "$run_dir/coach.out" 2>&1
  ) &
  coach_pid=$!
}

# The given processes that have not ended. One that has ended but is not yet
# reaped still counts; the shell reaps its children while it waits (the naps of
# the loops below).
running() {
  local pid
  for pid in "$@"; do
    if kill -0 "$pid" 2>/dev/null; then echo "$pid"; fi
  done
}

# Whether a process is still a child of this script: an id whose process has
# ended may belong to another process by now.
is_child() {
  [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ]
}

# SIGINT to the given processes, up to 5 s for them to end, then SIGKILL for
# what is left and still a child of this script.
end_processes() {
  local pid
  for pid in "$@"; do
    kill -INT "$pid" 2>/dev/null || true
  done
  for _ in $(seq 50); do
    [ -n "$(running "$@")" ] || break
    sleep 0.1
  done
  for pid in $(running "$@"); do
    if is_child "$pid"; then kill -KILL "$pid" 2>/dev/null || true; fi
  done
}

stop_all() {
  local status=$1
  trap '' INT TERM
  # shellcheck disable=SC2086 # an empty coach id is no argument
  end_processes "${pids[@]}" $coach_pid
  wait 2>/dev/null || true
  exit "$status"
}
trap 'stop_all 130' INT
trap 'stop_all 143' TERM

start_player 1 -g
for ((attempt = 0; attempt < 50; attempt++)); do
  entered "$run_dir/player-1.out" && break
  any_player_running || break
  nap 0.1
done
for ((number = 2; number <= 11; number++)); do
  start_player "$number"
done
start_coach

# Neither a command substitution nor a foreground sleep here: bash 5.2 can
# fail to parse a command substitution that a Ctrl-C interrupts ("interrupt
# trap: unexpected EOF"), and the team would not be stopped.
while any_player_running; do
  nap 0.1
done
# Every player has ended: the coach has nobody left to coach, and without a
# server it would wait out its own time-out.
if [ -n "$coach_pid" ] && is_child "$coach_pid"; then
  end_processes "$coach_pid"
fi
wait 2>/dev/null || true
