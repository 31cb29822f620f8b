#!/usr/bin/env bash
# Builds everything and runs the client against a private local sandbox serving the default world
# (sandbox/world/default.json), logged in with a test ticket: headless without a display, in a window with one.
# The client's folders (configuration, data, cache, runtime) are kept under the build folder, apart from the
# user's. --operator FILE runs it against another operator and starts no sandbox. --smoke runs it until it has
# logged in and asked the world for the lobby's lists, ends it with SIGTERM and succeeds only on a clean end.
# The exit status is the client's (with --smoke, 0 only when every step passed).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  cat <<'EOF'
usage: scripts/run.sh [options] [--] [client arguments...]
  --operator FILE   run against the operator profile FILE; no sandbox is started
  --ticket TICKET   the platform ticket to log in with (default T1 with the sandbox, none with --operator)
  --smoke           wait for the login, end the client with SIGTERM, and check that it ended cleanly
  --no-build        run what the build folder holds, without building
  --build-dir DIR   the build folder (default build/default)
  -h, --help        this text
Client arguments (a "ketrapoker:" link, for instance) are handed to the client after the ticket. While another
run.sh uses the same folder, the arguments are handed to its running client instead.
EOF
}

die() { echo "run.sh: $*" >&2; exit 2; }

operator="" ticket="" ticket_given=0 smoke=0 build=1 build_dir="$root/build/default" build_dir_given=0
client_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --operator) [ $# -ge 2 ] || die "--operator needs a file"; operator=$2; shift 2 ;;
    --ticket) [ $# -ge 2 ] || die "--ticket needs a value"; ticket=$2; ticket_given=1; shift 2 ;;
    --smoke) smoke=1; shift ;;
    --no-build) build=0; shift ;;
    --build-dir) [ $# -ge 2 ] || die "--build-dir needs a folder"; build_dir=$2; build_dir_given=1; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    --) shift; client_args+=("$@"); break ;;
    -*) usage >&2; die "unknown option $1" ;;
    *) client_args+=("$1"); shift ;;
  esac
done
case "$ticket" in *[[:space:]\&=]*) die "a ticket has no blanks, '&' or '='" ;; esac
if [ -n "$operator" ]; then
  if [ ! -f "$operator" ] || [ ! -r "$operator" ]; then die "the operator profile $operator is not a readable file"; fi
  operator=$(cd "$(dirname "$operator")" && pwd)/$(basename "$operator")
  # A profile may hold the monitor password.
  if [ -n "$(find "$operator" -maxdepth 0 -perm /044)" ]; then
    echo "run.sh: warning: other users can read $operator (chmod 600 it)" >&2
  fi
  [ "$smoke" -eq 0 ] || [ -n "$ticket" ] || die "--smoke with --operator needs --ticket"
elif [ "$ticket_given" -eq 0 ]; then
  ticket=T1
fi

# A sandbox run builds a test build: the only kind that trusts the sandbox's update-signing test key.
test_build=()
[ -n "$operator" ] || test_build=(-DKTV_TEST_BUILD=ON)
# What a run needs: the client with its bundle (a dependency of the client) and the updater it hands updates to.
run_targets=(ketrapoker ketrapoker-updater)
if [ "$build" -eq 1 ]; then
  if [ "$build_dir_given" -eq 0 ]; then
    (cd "$root" && cmake --preset default "${test_build[@]}" >/dev/null &&
      cmake --build --preset default -j "$(nproc)" --target "${run_targets[@]}")
  else
    [ ${#test_build[@]} -eq 0 ] || cmake "${test_build[@]}" "$build_dir" >/dev/null
    cmake --build "$build_dir" -j "$(nproc)" --target "${run_targets[@]}"
  fi
fi
build_dir=$(cd "$build_dir" 2>/dev/null && pwd) || die "no build folder $build_dir"
client="$build_dir/client/ketrapoker"
[ -x "$client" ] || die "no client in $build_dir (build it first, or leave out --no-build)"

# The client's own folders, apart from the user's: one set for the sandbox, one for other operators, and one of
# each for smoke runs, so that a smoke run (the test suite's) never meets a run at the desk.
run_dir="$build_dir/run"
[ -z "$operator" ] || run_dir="$build_dir/run-operator"
[ "$smoke" -eq 0 ] || run_dir="$run_dir-smoke"
mkdir -p "$run_dir"
chmod 700 "$run_dir"
# One run per folder: a second would stop this one's sandbox and share its files. A second run with client
# arguments (a link) hands them to the first run's client instead, through the client's single-instance lock.
exec {lock_fd}>"$run_dir/lock"
if ! flock -n "$lock_fd"; then
  [ "$smoke" -eq 0 ] && [ ${#client_args[@]} -gt 0 ] || die "another run.sh uses $run_dir"
  forward_runtime=$(cat "$run_dir/runtime-dir" 2>/dev/null) || die "another run.sh uses $run_dir and has no client yet"
  # A client that takes the instance lock here would run beside the other run's sandbox: only a running one is used.
  forward_lock="$forward_runtime/ketrapoker/instance.lock"
  if [ ! -f "$forward_lock" ] || flock -n "$forward_lock" true 2>/dev/null; then
    die "another run.sh uses $run_dir and its client does not run"
  fi
  exec env XDG_CONFIG_HOME="$run_dir/home/config" XDG_DATA_HOME="$run_dir/home/data" \
    XDG_CACHE_HOME="$run_dir/home/cache" XDG_RUNTIME_DIR="$forward_runtime" "$client" "${client_args[@]}"
fi

home="$run_dir/home"
if [ "$smoke" -eq 1 ]; then rm -rf "$home"; fi # each smoke run starts from nothing and reads only its own log
mkdir -p "$home/config" "$home/data" "$home/cache"
# The runtime folder holds the single-instance socket, whose whole path must fit in a socket address (107 bytes).
runtime="$home/rt" socket_tail="/ketrapoker/instance.sock"
temp_runtime=""
if [ $((${#runtime} + ${#socket_tail})) -gt 107 ]; then
  temp_runtime=$(mktemp -d "${TMPDIR:-/tmp}/ktv-rt.XXXXXX")
  runtime=$temp_runtime
fi
mkdir -p "$runtime"
chmod 700 "$runtime"
# Where a second run with a link finds this run's client.
printf '%s\n' "$runtime" >"$run_dir/runtime-dir"

sandbox_dir="$run_dir/sandbox"
sandbox_started=0
client_pid=""
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  [ -z "$client_pid" ] || stop_client 30 || true
  # sandbox/stop ends exactly the processes its start recorded, by PID.
  if [ "$sandbox_started" -eq 1 ]; then
    "$root/sandbox/stop" --state-dir "$sandbox_dir" >/dev/null || echo "run.sh: the sandbox did not stop" >&2
  fi
  [ -z "$temp_runtime" ] || rm -rf "$temp_runtime"
  exit "$status"
}
trap cleanup EXIT
# A client started in the background of a script ignores SIGINT, so both signals reach it as SIGTERM (which it
# takes as SIGINT: a clean end, and a second one ends it at once).
signalled=""
hand_on() {
  signalled=$1
  [ -n "$client_pid" ] || exit $((128 + $2))
  kill -TERM "$client_pid" 2>/dev/null || true
}
trap 'hand_on INT 2' INT
trap 'hand_on TERM 15' TERM

if [ -z "$operator" ]; then
  sandbox_started=1
  # In the background, so that a signal meanwhile ends the script at once (its stop waits for the start's lock).
  # The bundle's content-validation manifests (where the build made them) are served, so the start-up checks the
  # bundle as it would live.
  content=()
  [ ! -d "$build_dir/client/contentval" ] || content=(--content-dir "$build_dir/client/contentval")
  # The default world: cash tables, sit-and-go queues and a tournament for the lobby (sandbox/world/).
  # The build's bundle tree is the operator's CDN, where the file cache finds the table's decks, avatars and
  # backgrounds.
  "$root/sandbox/start" --state-dir "$sandbox_dir" "${content[@]}" --cdn-dir "$build_dir/client" \
    --world "$root/sandbox/world/default.json" &
  wait $! || exit 1
  operator="$run_dir/operator.json"
  # The profile names the sandbox's CA, which this client trusts besides the system store (which stays as it is),
  # and its monitor password: readable by the user only. Then the game service's default answers to a client and
  # to the tables manager's login round (the world answers the lobby's lists ahead of them), the lobby's
  # unread operator messages (the mailbox shows 3), a back-office banner for the lobby's carousel, a week of daily
  # specials around today (each day's at the Birch table, 12:00 to 23:00 UTC) and the player's casino games.
  python3 - "$sandbox_dir/state.json" "$operator" "$root/sandbox/profiles/client-default.json" \
    "$root/sandbox/profiles/tables-default.json" "$root/sandbox/profiles/lobby-default.json" \
    "$root/sandbox/profiles/banners-default.json" "$root/sandbox/profiles/dailyspecials-default.json" \
    "$root/sandbox/profiles/casino-default.json" <<'EOF'
import json, os, ssl, sys, urllib.request
state_file, profile_file = sys.argv[1:3]
with open(state_file) as f:
    state = json.load(f)
base = state['httpsBase']
profile = {'name': 'Local sandbox (run.sh)', 'configServiceBase': base, 'reachabilityUrl': base + '/ping',
           'caFile': state['caFile'], 'monitorPassword': state['monitorPassword']}
temp = profile_file + '.new'
fd = os.open(temp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
with os.fdopen(fd, 'w') as f:
    os.fchmod(f.fileno(), 0o600)
    json.dump(profile, f, indent=1)
    f.write('\n')
os.replace(temp, profile_file)
context = ssl.create_default_context(cafile=state['caFile'])
for rules_file in sys.argv[3:]:
    with open(rules_file, 'rb') as f:
        rules = f.read()
    # A file of "routes" adds HTTPS routes (the lobby's back-office banners), a player's ("playerid") seeds the
    # casino; the others are game rules.
    opening = rules.decode('utf-8', 'replace')[:32]
    control = ('/_sandbox/http/routes' if '"routes"' in opening else
               '/_sandbox/casino/seed' if '"playerid"' in opening else '/_sandbox/game/rules')
    request = urllib.request.Request(base + control, data=rules, method='POST',
                                     headers={'X-Sandbox-Token': state['controlToken'],
                                              'Content-Type': 'application/json'})
    with urllib.request.urlopen(request, context=context, timeout=10) as answer:
        answer.read()
EOF
fi

export KTV_OPERATOR_FILE="$operator"
# Wayland and the sound server are found through the user's runtime folder, which the client no longer sees.
if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
  case "${WAYLAND_DISPLAY:-}" in "" | /*) ;; *) export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ;; esac
  [ -n "${PULSE_SERVER:-}" ] || [ ! -S "$XDG_RUNTIME_DIR/pulse/native" ] ||
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  [ -n "${PIPEWIRE_RUNTIME_DIR:-}" ] || export PIPEWIRE_RUNTIME_DIR="$XDG_RUNTIME_DIR"
fi
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$runtime"
# An ASan build of the client would report the XMPP library's own leaks at exit; the user's options come after.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-gloox.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [ "$smoke" -eq 1 ]; then
  export STANDIN_BACKEND="${STANDIN_BACKEND:-headless}" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
fi
arguments=()
[ -z "$ticket" ] || arguments+=("ticket=$ticket")
arguments+=("${client_args[@]}")
log="$XDG_DATA_HOME/ketrapoker/Poker_log.txt"

# Waits for the client, also across the signals this script hands on to it (a wait they interrupt is waited
# again; the shell keeps the status of a child that ended meanwhile); sets client_status.
wait_client() {
  while :; do
    signalled=""
    if wait "$client_pid"; then client_status=0; else client_status=$?; fi
    [ -n "$signalled" ] || break
  done
  client_pid=""
}
# Ends the client with SIGTERM, and with SIGKILL when it is still there after $1 seconds; sets client_status.
stop_client() {
  local deadline=$(($(date +%s) + $1))
  kill -TERM "$client_pid" 2>/dev/null || true
  while kill -0 "$client_pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do sleep 0.1; done
  kill -KILL "$client_pid" 2>/dev/null || true
  wait_client
}

echo "run.sh: the client's log is $log"
started=$(date +%s%N)
"$client" "${arguments[@]}" &
client_pid=$!
if [ "$smoke" -eq 0 ]; then
  wait_client
  exit "$client_status"
fi

# The smoke run: the logged-in line, then a clean end on SIGTERM with the last line written.
fail() {
  echo "run.sh --smoke: $*" >&2
  if [ -f "$log" ]; then echo "--- the end of $log:" >&2; tail -n 40 "$log" >&2; fi
  [ "$sandbox_started" -eq 0 ] || echo "--- the sandbox's logs: $sandbox_dir/run/" >&2
  exit 1
}
deadline=$(($(date +%s) + ${KTV_SMOKE_SECONDS:-120}))
# The login, the start-up's end and the lobby shown: a client ended while its start-up module still finishes is
# another test.
until grep -q "\] User logged in" "$log" 2>/dev/null && grep -q "\] Start-up finished" "$log" &&
  grep -q "\] Lobby shown" "$log"; do
  kill -0 "$client_pid" 2>/dev/null || { wait_client; fail "the client ended (status $client_status) before logging in"; }
  [ "$(date +%s)" -lt "$deadline" ] || fail "no login within ${KTV_SMOKE_SECONDS:-120} s"
  sleep 0.1
done
echo "run.sh --smoke: logged in $((($(date +%s%N) - started) / 1000000)) ms after the start"
# The real lobby shows, never the stand-in that came before it.
! grep -q "Lobby stand-in shown" "$log" || fail "the lobby stand-in was shown instead of the lobby"
# The lobby made its banner carousel over the client's banners service (the static banner's frame is a test's).
! grep -q 'The lobby view of "lobbyPromoBannersCarouselContainer" is not created' "$log" ||
  fail "the lobby's banner carousel was not created"
# Every start-up request of the default sandbox is answered: a 404 means the run lacks something it serves.
! grep -q "HTTP 404" "$log" || fail "a start-up request was answered 404"
# The lobby's lists were asked of the sandbox's world (the game service records every request), and its
# carousel asked the back-office banner server for its banners; the client asked for the player's casino games.
if [ "$sandbox_started" -eq 1 ]; then
  python3 - "$sandbox_dir/state.json" <<'EOF' || fail "the client did not ask the world for the lobby's lists"
import json, ssl, sys, urllib.request
with open(sys.argv[1]) as f:
    state = json.load(f)
context = ssl.create_default_context(cafile=state['caFile'])
for action in ('getcashgames', 'getsngs', 'refreshSNGQueues'):
    request = urllib.request.Request('%s/_sandbox/game/requests?action=%s&min=1&timeoutMs=30000' % (
        state['httpsBase'], action), headers={'X-Sandbox-Token': state['controlToken']})
    with urllib.request.urlopen(request, context=context, timeout=40) as answer:
        if not json.load(answer)['requests']:
            sys.exit('run.sh --smoke: no %s request reached the sandbox' % action)
request = urllib.request.Request('%s/_sandbox/http/requests?method=GET&path=/promo/banners&min=1&timeoutMs=30000' % (
    state['httpsBase']), headers={'X-Sandbox-Token': state['controlToken']})
with urllib.request.urlopen(request, context=context, timeout=40) as answer:
    if not json.load(answer)['requests']:
        sys.exit('run.sh --smoke: the lobby did not ask for its back-office banners')
request = urllib.request.Request(
    '%s/_sandbox/http/requests?method=POST&path=/poker/token/getcipgamelist&min=1&timeoutMs=30000' % (
        state['httpsBase']), headers={'X-Sandbox-Token': state['controlToken']})
with urllib.request.urlopen(request, context=context, timeout=40) as answer:
    if not json.load(answer)['requests']:
        sys.exit('run.sh --smoke: the client did not ask for its casino games')
EOF
fi
stop_client "${KTV_SMOKE_END_SECONDS:-60}"
[ "$client_status" -eq 0 ] || fail "the client ended with status $client_status after SIGTERM"
last=$(tr -d '\r' <"$log" | sed '/^$/d' | tail -n 1)
case "$last" in
  *"] Client exiting with status 0") ;;
  *) fail "the log's last line is not the client's last line: $last" ;;
esac
echo "run.sh --smoke: passed"
