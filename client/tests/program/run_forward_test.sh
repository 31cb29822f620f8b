#!/usr/bin/env bash
# scripts/run.sh started a second time while a run goes on: with a link it hands the link to the running client and
# ends with the client's 0, starting nothing of its own, and the running client carries the link out once (its log
# says so), its effect reaching the run's sandbox where it has one (a table joined, the cashier's page asked for);
# without arguments it is refused as before; the first run then ends cleanly on SIGTERM. The runs use a build folder
# of their own (a link to this build's client), so that a run at the desk is never met. Argument: the build folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "$1" && pwd)
work="$build/run-forward-test"
rm -rf "$work"
mkdir -p "$work/client"
ln -s "$build/client/ketrapoker" "$work/client/ketrapoker"
export STANDIN_BACKEND=headless ALSOFT_DRIVERS=null

fail() {
  echo "run_forward_test: $*" >&2
  for f in "$work"/*.out; do echo "--- $f:" >&2; tail -n 20 "$f" >&2; done
  exit 1
}

"$root/scripts/run.sh" --no-build --build-dir "$work" >"$work/first.out" 2>&1 &
first=$!
trap 'kill -TERM "$first" 2>/dev/null || true; wait "$first" 2>/dev/null || true' EXIT

# The first run's client listens once its socket is there (in the runtime folder the run names, else its own).
socket() { echo "$(cat "$work/run/runtime-dir" 2>/dev/null || echo "$work/run/home/rt")/ketrapoker/instance.sock"; }
deadline=$(($(date +%s) + 120))
until [ -S "$(socket)" ]; do
  kill -0 "$first" 2>/dev/null || fail "the first run ended before its client listened"
  [ "$(date +%s)" -lt "$deadline" ] || fail "the first run's client did not listen within 120 s"
  sleep 0.1
done

log="$work/run/home/data/ketrapoker/Poker_log.txt"
# How many times the running client carried out the configured link NAME with message ID (at once, or after the
# login when it came before).
carried() {
  local now held
  now=$(grep -cF "Link \"$1\" opened (message $2)" "$log" 2>/dev/null || true)
  held=$(grep -cF "A held link opened after the login (message $2)" "$log" 2>/dev/null || true)
  echo $((${now:-0} + ${held:-0}))
}
# Hands LINK over with a second run.sh; it must end with 0 and not be refused.
forward() {
  local status=0
  "$root/scripts/run.sh" --no-build --build-dir "$work" "$1" >"$work/second.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "the second run with $1 ended with $status"
  ! grep -q "another run.sh" "$work/second.out" || fail "the second run with $1 was refused"
}
# Waits until the link NAME with message ID was carried out COUNT times.
wait_carried() {
  local deadline=$(($(date +%s) + 120))
  until [ "$(carried "$1" "$2")" -ge "$3" ]; do
    kill -0 "$first" 2>/dev/null || fail "the first run ended before it opened the link $1"
    [ "$(date +%s)" -lt "$deadline" ] || fail "the running client did not open the link $1 (message $2) within 120 s"
    sleep 0.1
  done
}

# The parameters of what the player (ticket T1: the sandbox's first user) sent the run's sandbox as ACTION, one JSON
# line each, once there are at least MIN of them (waiting up to 60 s).
received() {
  python3 - "$work/run/sandbox/state.json" "$1" "$2" <<'PY'
import json, ssl, sys, urllib.parse, urllib.request
state_file, action, least = sys.argv[1:4]
with open(state_file) as f:
    state = json.load(f)
query = urllib.parse.urlencode({'action': action, 'from': state['users'][0]['jid'], 'min': least,
                                'timeoutMs': 60000})
request = urllib.request.Request(state['httpsBase'] + '/_sandbox/game/requests?' + query,
                                 headers={'X-Sandbox-Token': state['controlToken']})
with urllib.request.urlopen(request, context=ssl.create_default_context(cafile=state['caFile']), timeout=70) as answer:
    for record in json.load(answer)['requests']:
        print(json.dumps(json.loads(record['body']).get('params'), sort_keys=True))
PY
}

# The lobby's link, one with an escaped blank and a second link inside a value (one link, one action: the lobby), then
# the welcome screen's: each is carried out in the running client, once.
forward "ketrapoker://lobby?from=second"
wait_carried lobby 110197 1
forward "ketrapoker://lobby?tab=a%20ketrapoker://welcome"
wait_carried lobby 110197 2
forward "ketrapoker://welcome"
wait_carried welcome 210290 1
[ "$(carried welcome 210290)" -eq 1 ] || fail "a link inside another link's value was carried out"
[ "$(carried lobby 110197)" -eq 2 ] || fail "a link was carried out more than once"

# A cash table of the world by its game id: the client joins that game; a link whose id is not a plain number joins
# nothing. The tournament's link brings the lobby up (there is no tournament lobby to show yet). The cashier's link
# asks the server for the cashier's page; a link id that is not configured asks for nothing. Each happens once.
forward "ketrapoker://table?id=7101"
wait_carried table 111192 1
joins=$(received jointables 1)
grep -q '^{"games": \[7101\], "instance": "[^"]\+"}$' <<<"$joins" || fail "the table link joined $joins"
forward "ketrapoker://table?id=07101"
wait_carried table 111192 2
grep -qF "A cash table link without a usable game id was not opened" "$log" || fail "a table link's bad id was taken"
forward "ketrapoker://tournament?id=7301"
wait_carried tournament 110206 1
forward "ketrapoker://link?id=elsewhere"
forward "ketrapoker://link?id=cashier"
wait_carried link 209200 1
asked=$(received getdeeplink 1)
[ "$asked" = '{"clientid": "", "trackingid": "", "view": "cashier"}' ] || fail "the cashier link asked for $asked"
joins=$(received jointables 1)
[ "$(wc -l <<<"$joins")" -eq 1 ] || fail "the table links joined $joins"
for expected in "table 111192 2" "tournament 110206 1" "link 209200 1"; do
  read -r name id times <<<"$expected"
  [ "$(carried "$name" "$id")" -eq "$times" ] || fail "the link $name was carried out $(carried "$name" "$id") times"
done

status=0
"$root/scripts/run.sh" --no-build --build-dir "$work" >"$work/third.out" 2>&1 || status=$?
[ "$status" -eq 2 ] && grep -q "another run.sh uses" "$work/third.out" ||
  fail "a second run without arguments was not refused (status $status)"

kill -0 "$first" 2>/dev/null || fail "the first run ended while links were handed to it"
trap - EXIT
kill -TERM "$first"
status=0
wait "$first" || status=$?
[ "$status" -eq 0 ] || fail "the first run ended with $status after SIGTERM"
echo "run_forward_test: passed"
