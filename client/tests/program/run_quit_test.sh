#!/usr/bin/env bash
# The client in a window on a private X desktop (Xvfb and openbox), started by scripts/run.sh against its own
# sandbox, quit each way a player quits: the window's close then the quit box's OK, the close twice (repeated, the
# close racing the lobby's own work), at the login page and in the lobby, and with a table open. Every run ends by
# itself within a few seconds with status 0, its log ending on the client's last line after the sandbox connections
# were closed, and nothing a sanitizer reports on standard error. Closing goes through the window manager (alt+F4),
# as a player's would. Arguments: the build folder, then optionally the times the close-twice case runs (10).
set -euo pipefail

root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "$1" && pwd)
repeats=${2:-10}
work="$build/run-quit-test"
rm -rf "$work"
mkdir -p "$work/client" "$work/desktop"
# A ThreadSanitizer build's client runs without address randomisation, which its shadow memory needs.
if grep -q '^KTV_SANITIZE:[A-Z]*=thread$' "$build/CMakeCache.txt" 2>/dev/null; then
  printf '#!/bin/sh\nexec setarch "$(uname -m)" -R "%s" "$@"\n' "$build/client/ketrapoker" >"$work/client/ketrapoker"
  chmod +x "$work/client/ketrapoker"
else
  ln -s "$build/client/ketrapoker" "$work/client/ketrapoker"
fi
unset STANDIN_BACKEND
export ALSOFT_DRIVERS=null
# A sanitizer build's reports go to standard error and fail the run; the process's status stays the client's.
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}exitcode=0"
# Seconds a run may take to end once the player quit (a sanitizer build is slower).
end_seconds=${KTV_QUIT_END_SECONDS:-20}

xvfb="" openbox="" run=""
cleanup() {
  [ -z "$run" ] || { kill -TERM "$run" 2>/dev/null || true; wait "$run" 2>/dev/null || true; }
  [ -z "$openbox" ] || kill "$openbox" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "run_quit_test: $*" >&2
  # A checker's report is shown whole from its first warning: its first frames say where the fault is.
  if [ -f "$work/run.out" ] && grep -q 'WARNING: \(Thread\|Address\|Leak\)Sanitizer\|ERROR: \(Address\|Leak\)Sanitizer' "$work/run.out"; then
    echo "--- run.sh's output from the checker's first report:" >&2
    sed -n '/\(WARNING\|ERROR\): [A-Za-z]*Sanitizer/,$p' "$work/run.out" | head -n 400 >&2
  elif [ -f "$work/run.out" ]; then
    echo "--- run.sh's output:" >&2; tail -n 30 "$work/run.out" >&2
  fi
  [ ! -f "$log" ] || { echo "--- the end of the client's log:" >&2; tail -n 20 "$log" >&2; }
  exit 1
}

for tool in Xvfb openbox xdotool xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/desktop/display" >"$work/desktop/xvfb.out" 2>&1 &
xvfb=$!
deadline=$(($(date +%s) + 10))
until [ -s "$work/desktop/display" ]; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "Xvfb gave no display within 10 s"
  sleep 0.05
done
export DISPLAY=":$(tr -d '\n' <"$work/desktop/display")"
HOME="$work/desktop" openbox >"$work/desktop/openbox.out" 2>&1 &
openbox=$!

log="$work/run/home/data/ketrapoker/Poker_log.txt"
client="" window=""
# Waits up to $2 seconds until the condition $1 holds; the run must go on meanwhile.
wait_for() {
  local deadline=$(($(date +%s) + $2))
  until eval "$1"; do
    # The condition is looked at once more after the run's end: what it waits for may have come just before.
    kill -0 "$run" 2>/dev/null || { eval "$1" && return 0; fail "the run ended before: $1"; }
    [ "$(date +%s)" -lt "$deadline" ] || fail "not within $2 s: $1"
    sleep 0.05
  done
}
logged() { grep -q "\] $1" "$log" 2>/dev/null; }
# Starts a run with the run.sh arguments given and waits for its client's window with the lobby's first view.
start() {
  rm -rf "$work/run"
  "$root/scripts/run.sh" --no-build --build-dir "$work" "$@" >"$work/run.out" 2>&1 &
  run=$!
  wait_for 'client=$(pgrep -P "$run" -x ketrapoker)' 60
  wait_for 'logged "Lobby shown"' 90
  # The lobby's window is the client's first; a table's comes later.
  wait_for 'window=$(xdotool search --onlyvisible --pid "$client" 2>/dev/null | sort -n | head -n 1) && [ -n "$window" ]' 30
  # A key reaches the window only once the window manager has taken it over (framed it and set its state): a
  # window still being mapped under load would let the first alt+F4 go nowhere.
  wait_for 'xprop -id "$window" _NET_FRAME_EXTENTS WM_STATE 2>/dev/null | grep -q "^_NET_FRAME_EXTENTS.* = " &&
            xprop -id "$window" WM_STATE 2>/dev/null | grep -q "Normal"' 30
}
# A digest of the window's pixels around where the quit box puts its OK: 122 pixels left of the window's middle,
# 100 below it.
ok_patch() {
  python3 - "$window" <<'PY'
import hashlib, subprocess, struct, sys
shot = subprocess.run(['xwd', '-id', sys.argv[1], '-silent'], capture_output=True)
if shot.returncode != 0:
    print('no window')
    sys.exit()
data = shot.stdout
field = lambda i: struct.unpack('>I', data[4 * i:4 * i + 4])[0]
header, width, height, bpp, line, colours = field(0), field(4), field(5), field(11), field(12), field(19)
start, step = header + colours * 12, bpp // 8
cx, cy = width // 2 - 122, height // 2 + 100
patch = b''.join(data[start + y * line + max(cx - 30, 0) * step:start + y * line + min(cx + 30, width) * step]
                 for y in range(max(cy - 12, 0), min(cy + 12, height)))
print(hashlib.sha1(patch).hexdigest())
PY
}
# Gives the client's window the focus. xdotool's wait for the activation reads the window that has the focus meanwhile,
# and ends on an X error when that window goes away under it (a box just closed): it is asked again, within 20 s.
activate() {
  local deadline=$(($(date +%s) + 20))
  until timeout 20 xdotool windowactivate --sync "$window" 2>/dev/null; do
    kill -0 "$client" 2>/dev/null || return 0
    [ "$(date +%s)" -lt "$deadline" ] || fail "the client's window $window could not be given the focus"
    sleep 0.2
  done
  wait_for '[ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]' 20
}
# The window system's close of the client's window, as the player's alt+F4, once the window has the focus.
close() {
  # A client that already quit (a close pressed again above) has no window to close: its end is checked next.
  kill -0 "$client" 2>/dev/null || return 0
  unboxed=$(ok_patch)
  activate
  xdotool key --clearmodifiers alt+F4
}
# The application menu's Quit, by its key.
menu_quit() {
  unboxed=$(ok_patch)
  activate
  xdotool key --clearmodifiers ctrl+q
}
# Whether the pixels around the OK differ from the window's before the quit and stayed the same in the last three
# looks, 0.3 s apart (a caret's blink or the box's own showing would change them).
box_still() {
  local now
  # A client that ended meanwhile has nothing to click: its end is checked next.
  kill -0 "$client" 2>/dev/null || return 0
  now=$(ok_patch)
  if [ "$now" != "no window" ] && [ "$now" != "$unboxed" ] && [ "$now" = "$shown" ]; then same=$((same + 1)); else same=0; fi
  shown=$now
  [ "$same" -ge 2 ] || { sleep 0.3; false; }
}
# The quit box's OK, where the box puts it, clicked once the box is drawn there and still (as a player sees it).
press_ok() {
  local width height shown="" same=0
  wait_for 'box_still' 20
  kill -0 "$client" 2>/dev/null || return 0
  width=$(xwininfo -id "$window" | sed -n 's/^ *Width: //p')
  height=$(xwininfo -id "$window" | sed -n 's/^ *Height: //p')
  xdotool mousemove --window "$window" $((width / 2 - 122)) $((height / 2 + 100))
  sleep 0.2
  xdotool click 1
}
# The run ends by itself within the allowance, cleanly: status 0, the last line, the connections closed first.
expect_end() {
  local what=$1 deadline=$(($(date +%s) + end_seconds)) status=0
  while kill -0 "$client" 2>/dev/null; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "$what: the client was still running $end_seconds s after the quit"
    sleep 0.05
  done
  wait "$run" || status=$?
  run=""
  [ "$status" -eq 0 ] || fail "$what: the run ended with status $status"
  local last
  last=$(tr -d '\r' <"$log" | sed '/^$/d' | tail -n 1)
  case "$last" in *"] Client exiting with status 0") ;; *) fail "$what: the log's last line is: $last" ;; esac
  logged "Application terminating" || fail "$what: the client did not end through its termination"
  if logged "User logged in"; then
    logged "\[master\] Disconnecting" || fail "$what: the master connection was not closed"
  fi
  ! grep -qE "WARNING: ThreadSanitizer|ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:" "$work/run.out" ||
    fail "$what: a sanitizer reported"
  echo "run_quit_test: $what: ended cleanly"
}
# Waits until the player's (the sandbox's first user's) request ACTION has reached the run's sandbox.
received() {
  python3 - "$work/run/sandbox/state.json" "$1" <<'PY'
import http.client, json, ssl, sys, time, urllib.error, urllib.parse, urllib.request
state_file, action = sys.argv[1:3]
with open(state_file) as f:
    state = json.load(f)
context = ssl.create_default_context(cafile=state['caFile'])
deadline = time.monotonic() + 60
# A wait the server drops unanswered (it closes idle connections as it likes) is asked again until the deadline.
while True:
    left = int((deadline - time.monotonic()) * 1000)
    if left <= 0:
        sys.exit(1)
    query = urllib.parse.urlencode({'action': action, 'from': state['users'][0]['jid'], 'min': 1, 'timeoutMs': left})
    request = urllib.request.Request(state['httpsBase'] + '/_sandbox/game/requests?' + query,
                                     headers={'X-Sandbox-Token': state['controlToken']})
    try:
        with urllib.request.urlopen(request, context=context, timeout=left / 1000 + 10) as answer:
            sys.exit(0 if json.load(answer)['requests'] else 1)
    except urllib.error.HTTPError as error:
        print('run_quit_test: the sandbox refused the wait for', action, '(' + str(error) + ')', file=sys.stderr)
        sys.exit(1)
    except (http.client.RemoteDisconnected, ConnectionError, urllib.error.URLError) as error:
        print('run_quit_test: the wait for', action, 'was dropped (' + str(error) + '), asked again', file=sys.stderr)
        time.sleep(0.5)
PY
}
in_lobby() { wait_for 'logged "User logged in"' 60; wait_for 'logged "Start-up finished"' 60; }
# A window manager busy with other work may drop the close's key itself: with no box asked for within a few
# seconds the player closes once more (a second close while the box is up quits, which ends the run as well).
quit_box_shown() {
  local deadline=$(($(date +%s) + 8))
  while ! logged "Quit asked" && [ "$(date +%s)" -lt "$deadline" ]; do sleep 0.05; done
  if ! logged "Quit asked" && kill -0 "$client" 2>/dev/null; then
    echo "run_quit_test: no quit box 8 s after the close, closed again" >&2
    xdotool key --clearmodifiers alt+F4
  fi
  wait_for 'logged "Quit asked"' 20
}

# At the login page (no ticket): the close asks, OK ends the client.
start --ticket ""
close
quit_box_shown
press_ok
expect_end "login page, close then OK"

start --ticket ""
close
quit_box_shown
close
expect_end "login page, close twice"

# In the lobby, logged in.
start
in_lobby
close
quit_box_shown
press_ok
expect_end "lobby, close then OK"

start
in_lobby
menu_quit
quit_box_shown
press_ok
expect_end "lobby, the menu's quit then OK"

for i in $(seq 1 "$repeats"); do
  start
  in_lobby
  close
  quit_box_shown
  close
  expect_end "lobby, close twice ($i of $repeats)"
done

# With a cash table open by the client's link.
start "ketrapoker://table?id=7101"
in_lobby
received jointables || fail "the table link joined no table"
close
quit_box_shown
press_ok
expect_end "table open, close then OK"

start "ketrapoker://table?id=7101"
in_lobby
received jointables || fail "the table link joined no table"
close
quit_box_shown
close
expect_end "table open, close twice"
echo "run_quit_test: passed"
