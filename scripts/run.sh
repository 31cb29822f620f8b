#!/usr/bin/env bash
# Builds everything and runs the client. The client application does not exist yet: this builds the
# libraries and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [ -x build/default/client/ketrapoker ]; then
  exec build/default/client/ketrapoker "$@"
fi
echo "Built the shared utilities and the framework libraries; the client application does not exist yet, so there is nothing to run."
