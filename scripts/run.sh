#!/usr/bin/env bash
# Builds everything and runs the client (headless when there is no display). Until the start-up module is built
# the client writes its first log record, reports the missing module and stops; that end is reported, not failed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
status=0
build/default/client/ketrapoker "$@" || status=$?
if [ "$status" -eq 255 ] && grep -q "Could not create Startup game module" \
    "${XDG_DATA_HOME:-$HOME/.local/share}/ketrapoker/Poker_log.txt" 2>/dev/null; then
  echo "The client started and stopped: its start-up module is not built yet (see ${XDG_DATA_HOME:-$HOME/.local/share}/ketrapoker/Poker_log.txt)."
  exit 0
fi
exit "$status"
