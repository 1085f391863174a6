#!/usr/bin/env bash
# Runs a command on a virtual display of its own (1280x1024, or the size in $SONAVI_SCREEN): the server picks a
# free display number itself (-displayfd), so that runs started side by side never share or race for one, as
# xvfb-run -a does.
# Usage: xvfb_run.sh <command> [arguments...]
set -uo pipefail
numberfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${SONAVI_SCREEN:-1280x1024}x24" -nolisten tcp 3>"$numberfile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$numberfile"' EXIT
# The number is written once the server takes connections; a server that cannot start ends. However long a busy
# machine takes, the test's own limit ends a hang.
while [ ! -s "$numberfile" ] && kill -0 "$server" 2>/dev/null; do
  sleep 0.1
done
number=$(head -n 1 "$numberfile")
if [ -z "$number" ]; then
  echo "FAILED: Xvfb did not start"
  exit 1
fi
DISPLAY=":$number" "$@"
