#!/usr/bin/env bash
# Runs a command (the test run: with_services.sh ctest --test-dir build ...)
# beside a private print scheduler (CUPS) and a private sound server
# (PulseAudio), started for it in a scratch folder of their own, and stops
# both when the command ends, however it ends (failure, Ctrl-C, a signal).
# Neither shares a socket, a folder or a setting with a scheduler or sound
# server of the machine's or the user's. If one cannot start, this says which
# and why, and fails.
#
# The command finds them through its environment:
#   CUPS_SERVER            the scheduler's socket (lp and lpstat use it)
#   CUPS_SERVERROOT        an empty client configuration (no lpoptions)
#   VX_TEST_PRINTER        the scheduler's printer, its default destination
#   VX_TEST_PRINTER_JOBS   where that printer leaves job N's data, as job-N
#   PULSE_SERVER           the sound server's socket
#   PULSE_COOKIE           the clients' cookie file, in the scratch folder
#   VX_TEST_SOUND_SINK     the sink whose sound is recorded (for PULSE_SINK;
#                          other programs play to the default sink)
#   VX_TEST_SOUND_MONITOR  the source that records what that sink plays
#   VX_TEST_SOUND_SERVER_PID  the sound server's process (a test may stop it
#                          for a while; it is continued before it is ended)
# PRINTER and LPDEST are removed, so that lp prints to the default.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 command [argument...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

# service_fail WHAT WHY LOG... says that a service cannot start and why, with
# the errors (or else the last lines) of each of its logs; returns 1.
service_fail() {
  echo "test services: $1 cannot start: $2" >&2
  local log
  for log in "${@:3}"; do
    if [ -s "$log" ]; then
      echo "  from $log:" >&2
      { grep -E '^E:? ' "$log" || tail -n 5 "$log"; } | tail -n 5 | sed 's/^/    /' >&2
    fi
  done
  return 1
}

source "$here/print_scheduler.sh"
source "$here/sound_server.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vx-services.XXXXXX")
print_scheduler_pid=""
sound_server_pid=""

stop_services() {
  local pid tries
  for pid in $print_scheduler_pid $sound_server_pid; do
    kill -CONT "$pid" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in $print_scheduler_pid $sound_server_pid; do
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 50 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${VX_SERVICES_KEEP:-}" ] || rm -rf "$scratch"
}
trap stop_services EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

start_print_scheduler "$scratch/cups" || exit 1
start_sound_server "$scratch/pulse" || exit 1
echo "test services: print scheduler on $scratch/cups/cups.sock," \
  "sound server on $scratch/pulse/native"

export CUPS_SERVER=$scratch/cups/cups.sock
export CUPS_SERVERROOT=$scratch/cups/client
export VX_TEST_PRINTER=vx-printer
export VX_TEST_PRINTER_JOBS=$scratch/cups/jobs
export PULSE_SERVER=unix:$scratch/pulse/native
export PULSE_COOKIE=$scratch/pulse/cookie
export VX_TEST_SOUND_SINK=vx_null
export VX_TEST_SOUND_MONITOR=vx_null.monitor
export VX_TEST_SOUND_SERVER_PID=$sound_server_pid
unset PRINTER LPDEST

status=0
"$@" || status=$?
exit $status
