#!/usr/bin/env bash
# scripts/run.sh started a second time while a run goes on: with a link it hands the link to the running client and
# ends with the client's 0, starting nothing of its own; without arguments it is refused as before; the first run then
# ends cleanly on SIGTERM. The runs use a build folder of their own (a link to this build's client), so that a run
# at the desk is never met. Argument: the build folder.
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

status=0
"$root/scripts/run.sh" --no-build --build-dir "$work" "ketrapoker://lobby?from=second" >"$work/second.out" 2>&1 ||
  status=$?
[ "$status" -eq 0 ] || fail "the second run with a link ended with $status"
! grep -q "another run.sh" "$work/second.out" || fail "the second run with a link was refused"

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
