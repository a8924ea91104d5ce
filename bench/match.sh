#!/usr/bin/env bash
# Plays measured synchronous matches of the team against the real simulation
# server and prints their figures. Not a test: 6000 cycles take minutes.
#
#   bench/match.sh [-n matches] [-o standing|baseline|self|sparring] [-c cycles] [-k]
#                                          (1, standing, 6000)
#
# Our team (scripts/start-team.sh with its coach, on a snapshot of data/) plays
# on the left against
#   standing  eleven clients that only stand (standing-team),
#   baseline  our player and coach on the behaviour files and formation the
#             team started from (tests/fixtures/baseline-behavior and
#             tests/fixtures/baseline-formations),
#   self      the team itself,
#   sparring  the sparring opponent beside the repository (../shared/opponent,
#             started with its own start script and coach as team Sparring).
# Each match: CYCLES cycles (a multiple of 20) in two halves, as in a real
# game, so the players' stamina capacity lasts (one long half exhausts it and
# the team stands still near its end), on the server of
# KIV_RCSSSERVER or ../shared/server/rcssserver, in synchronous mode, with its
# own HOME, a random high port base and the logs in the match's folder. After
# each match and for all of them together it prints goals, possession, ball in
# each half, completed passes, shots on goal and kicks of both sides, and each
# player's CPU time per cycle (mean, 99th percentile); see match-figures.
# The match folders are removed at the end unless -k keeps them.
#
# Environment: KIV_BENCH_BUILD_DIR the build folder (default build-rel/,
# configured as a Release build when new); KIV_BUILD_JOBS parallel build jobs
# (3).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
matches=1
opponent=standing
cycles=6000
keep=false

usage() {
  echo "usage: $0 [-n matches] [-o standing|baseline|self|sparring] [-c cycles] [-k]" >&2
  exit 1
}

while getopts ":n:o:c:k" opt; do
  case $opt in
    n) matches=$OPTARG ;;
    o) opponent=$OPTARG ;;
    c) cycles=$OPTARG ;;
    k) keep=true ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] || usage
[[ $matches =~ ^[1-9][0-9]*$ ]] || usage
[[ $cycles =~ ^[1-9][0-9]*0$ ]] && [ $((cycles % 20)) -eq 0 ] || usage
case $opponent in standing | baseline | self | sparring) ;; *) usage ;; esac
sparring_start=$(cd "$root/.." && pwd)/shared/opponent/start
if [ "$opponent" = sparring ] && [ ! -x "$sparring_start" ]; then
  echo "$0: no sparring opponent: $sparring_start is missing" >&2
  exit 1
fi

build=${KIV_BENCH_BUILD_DIR:-$root/build-rel}
# A folder configured before the measuring programs existed learns of them
# only when configured again.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
else
  cmake -S "$root" -B "$build" > /dev/null
fi
if ! cmake --build "$build" -j "${KIV_BUILD_JOBS:-3}" \
  --target kiv-player coach learning-data kivplayerprobe standing-team bench-server match-figures \
  > "$build/match-build.log" 2>&1; then
  tail -30 "$build/match-build.log" >&2
  exit 1
fi
tools=$build/tests

work=$(mktemp -d "${TMPDIR:-/tmp}/kiv-match.XXXXXX")
pids=()

# Stops what this script started and is still running, by process id: SIGTERM
# (background commands of a script ignore SIGINT), up to 6 s to end (a team
# script gives its players and coach 5 s), then SIGKILL.
stop_all() {
  local pid running
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2> /dev/null || true; done
  for _ in $(seq 60); do
    running=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2> /dev/null && running=1; done
    [ "$running" -eq 0 ] && break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
}
finish() {
  stop_all
  if $keep; then echo "match folders kept in $work"; else rm -rf "$work"; fi
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A snapshot of a team's data as the players read it: behaviour files with
# their resolver, formations, both schemas (for "../../schema/..."), empty pp/.
snapshot() {
  local behavior=$1 formations=$2 target=$3
  mkdir -p "$target"
  cp -rL "$behavior" "$target/behavior"
  cp -rL "$formations" "$target/formations"
  cp -rL "$root/data/schema" "$target/schema"
  rm -rf "$target/behavior/pp" "$target/formations/pp"
  mkdir -p "$target/behavior/pp" "$target/formations/pp"
}

# Waits until FILE holds TEXT (fixed string), at most SECONDS; false after that.
await_text() {
  local file=$1 text=$2 seconds=$3
  for _ in $(seq $((seconds * 10))); do
    grep -qF -- "$text" "$file" 2> /dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Every player of a team folder has read its behaviour file.
team_ready() {
  local folder=$1 slot
  for slot in $(seq 11); do
    awk '/^Parsing behavior in /{b=1} b && / successful/{ok=1} END{exit !ok}' \
      "$folder/player-$slot.out" 2> /dev/null || return 1
  done
}

# Every player of a team folder takes part in the synchronous cycle.
team_in_synch() {
  local folder=$1 slot
  for slot in $(seq 11); do
    grep -qF "Receipt for synch_see -> OK" "$folder/player-$slot.err" 2> /dev/null || return 1
  done
}

# Every player of a team folder has ended (its probe report says how).
team_ended() {
  local folder=$1 slot
  for slot in $(seq 11); do
    grep -qE '^(exit|signal) ' "$folder/player-$slot.probe" 2> /dev/null || return 1
  done
}

await() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Starts scripts/start-team.sh with every player under the probe.
start_team() {
  local folder=$1 team=$2 data=$3 port=$4 home=$5
  mkdir -p "$folder"
  (
    cd "$folder"
    exec env KIV_PLAYER="$tools/kivplayerprobe" KIV_PROBE_PLAYER="$build/kiv-player" KIV_COACH="$build/coach" \
      KIV_RUN_DIR="$folder" HOME="$home" LEARNING_DIR="$build/data/learning" \
      BEHAVIOR_DIR="$data/behavior" FORMATION_DIR="$data/formations" \
      "$root/scripts/start-team.sh" -h 127.0.0.1 -p "$port" -P $((port + 2)) -t "$team" \
      > "$folder/script.out" 2> "$folder/script.err"
  ) &
  pids+=($!)
}

# Every one of NAMES of the sparring team (numbers, Coach) takes part in the
# synchronous cycle: the server's command log shows its "(done)".
sparring_in_synch() {
  local log=$1 name
  shift
  for name in "$@"; do
    grep -qE "Recv Sparring_$name: .*\(done\)" "$log" 2> /dev/null || return 1
  done
}

error_lines() {
  cat "$1"/player-*.err 2> /dev/null | grep -c '^EE' || true
}

# Starts the server and both teams of match NUMBER and waits until they are
# ready; sets match_folder and server_pid. Status 1 when the server did not
# start, 2 when the sparring team did not join completely: on a loaded
# machine its coach can ask to join before its players are on the field,
# which the server refuses.
set_up_match() {
  local number=$1
  local match=$work/match-$number
  match_folder=$match
  mkdir -p "$match/server" "$match/home" "$match/ours" "$match/opp"
  snapshot "$root/data/behavior" "$root/data/formations" "$match/data-ours"
  local runs=(-r "$match/ours")
  case $opponent in baseline | self) runs+=(-r "$match/opp") ;; esac
  "$tools/bench-server" -d "$match/server" -c "$cycles" "${runs[@]}" > "$match/server.out" 2>&1 &
  server_pid=$!
  pids+=($server_pid)
  if ! await_text "$match/server/port" "" 60 || [ ! -s "$match/server/port" ]; then
    echo "match $number: the server did not start:" >&2
    cat "$match/server.out" >&2
    return 1
  fi
  local port
  port=$(cat "$match/server/port")

  start_team "$match/ours" Velmora "$match/data-ours" "$port" "$match/home"
  # The first team on the field plays on the left.
  await_text "$match/ours/player-1.out" "<< Effectors::connect: <-- (init " 60 ||
    echo "match $number: our goalie did not enter the field" >&2
  case $opponent in
    standing)
      "$tools/standing-team" -h 127.0.0.1 -p "$port" -t Standing > "$match/opp/standing.out" 2>&1 &
      pids+=($!)
      ;;
    baseline)
      snapshot "$root/tests/fixtures/baseline-behavior" "$root/tests/fixtures/baseline-formations" \
        "$match/data-opp"
      start_team "$match/opp" Baseline "$match/data-opp" "$port" "$match/home"
      ;;
    self)
      start_team "$match/opp" Rival "$match/data-ours" "$port" "$match/home"
      ;;
    sparring)
      (cd "$match/opp" && exec env HOME="$match/home" "$sparring_start" -h 127.0.0.1 -p "$port" \
        -P $((port + 2)) -t Sparring > "$match/opp/sparring.out" 2>&1) &
      pids+=($!)
      ;;
  esac

  await 300 team_ready "$match/ours" || echo "match $number: not all our players are ready" >&2
  if [ "$opponent" = standing ]; then
    await_text "$match/opp/standing.out" "ready" 60 || echo "match $number: the standing team is not ready" >&2
  elif [ "$opponent" = sparring ]; then
    local log=$match/server/logs/rcssserver.rcl
    await 120 sparring_in_synch "$log" $(seq 11) || return 2
    await 20 sparring_in_synch "$log" Coach || return 2
  else
    await 300 team_ready "$match/opp" || echo "match $number: not all opponents are ready" >&2
  fi
  # A player that has just asked for synch_see misses its first think.
  await 20 team_in_synch "$match/ours" || true
  case $opponent in baseline | self) await 20 team_in_synch "$match/opp" || true ;; esac
  # The online coach chooses the player types before kick-off (a search of up to
  # seven seconds from its start); the server refuses them once the ball is in play.
  await_text "$match/ours/coach.out" "Change Player 10 to Type" 30 ||
    echo "match $number: our coach has not chosen the player types" >&2
  case $opponent in
    baseline | self)
      await_text "$match/opp/coach.out" "Change Player 10 to Type" 30 ||
        echo "match $number: the opponents' coach has not chosen the player types" >&2
      ;;
  esac
}

play_match() {
  local number=$1 attempt status
  for attempt in 1 2 3; do
    status=0
    set_up_match "$number" || status=$?
    [ "$status" -eq 0 ] && break
    stop_all
    pids=()
    [ "$status" -eq 2 ] && [ "$attempt" -lt 3 ] || return 1
    echo "match $number: the sparring team did not join completely; starting the match again" >&2
    rm -rf "$work/match-$number"
  done
  local match=$match_folder
  kill -USR1 "$server_pid"
  wait "$server_pid" || echo "match $number: the server ended abnormally: $(tail -3 "$match/server.out")" >&2

  # The players leave after time_over (the coaches wait for the server to go
  # silent: they are stopped with the scripts); at most a minute.
  await 60 team_ended "$match/ours" || true
  case $opponent in baseline | self) await 60 team_ended "$match/opp" || true ;; esac
  stop_all
  pids=()

  echo "== match $number of $matches: Velmora vs $opponent, $cycles cycles"
  "$tools/match-figures" "$match/server" || true
  case $opponent in
    baseline | self) echo "error lines: ours $(error_lines "$match/ours"), opponent $(error_lines "$match/opp")" ;;
    *) echo "error lines: ours $(error_lines "$match/ours")" ;;
  esac
  echo
}

for number in $(seq "$matches"); do
  play_match "$number"
done
if [ "$matches" -gt 1 ]; then
  echo "== all $matches matches: Velmora vs $opponent, $cycles cycles"
  folders=()
  for number in $(seq "$matches"); do folders+=("$work/match-$number/server"); done
  "$tools/match-figures" "${folders[@]}" || true
fi
