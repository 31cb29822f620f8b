#!/usr/bin/python3
"""Stops a sandbox once the process that owns it has gone: a test killed at its time-out, or one that crashed,
leaves no servers behind. Usage: owner_watch.py OWNER_PID STATE_DIR SERVICES_PID. The watch ends by itself when
the sandbox of STATE_DIR is stopped or replaced (its services process is no longer SERVICES_PID)."""

import os
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import launcher  # noqa: E402

POLL_SECONDS = 0.5


def same_sandbox(state_dir, services_pid):
    state = launcher.read_state(state_dir)
    return state is not None and state.get('status') == 'running' and \
        state.get('pids', {}).get('services') == services_pid


def main():
    if len(sys.argv) != 4:
        return 2
    owner_pid, state_dir, services_pid = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    while same_sandbox(state_dir, services_pid):
        if not launcher.process_alive(owner_pid):
            # Checked again under the sandbox's lock: a stop or a new start may have come in between.
            with launcher.locked(state_dir):
                if same_sandbox(state_dir, services_pid):
                    launcher.stop_recorded(state_dir)
            return 0
        time.sleep(POLL_SECONDS)
    return 0


if __name__ == '__main__':
    sys.exit(main())
