#!/usr/bin/env bash
# The program itself under Xvfb with openbox, ended by SIGTERM as a logout or kill ends it. Player 1 holds three
# rows ("Eins", "Zwei", "Drei"); the first is clicked and deleted with the Delete key; then SIGTERM. The program
# must end of itself with status 0, its playlist database must hold "Zwei" and "Drei", the settings file and
# the now-playing file must have been written, and the next start must show the same two rows (they come back
# from the database and are saved again at its own SIGTERM, which comes while the quit question is open).
# Usage: quit_signal_run.sh <sonavi binary>. Exit 77 (skipped) only where Xvfb is missing.
set -euo pipefail

# ---- inside the virtual display -------------------------------------------------------------------
if [ "${1:-}" = "--inside" ]; then
  program=$2
  work=$3
  step="window manager"
  app=""
  # fail, wait_for, start_program, start_window_manager, first_start_with_three_rows, terminate_program,
  # player1_rows, delete_first_player1_row
  source "$(dirname "$0")/../support/x11_drive.sh"

  start_window_manager

  first_start_with_three_rows
  rm -f "$data/sonavi.ini" "$data/meta.dat"

  start_program "three rows"
  step="delete the first row"
  sleep 2
  delete_first_player1_row
  terminate_program "after the deletion"
  step="saved at SIGTERM"
  rows=$(player1_rows)
  echo "Player 1 after SIGTERM: $rows"
  [ "$rows" = "Zwei,Drei" ] || fail "the playlist database holds $rows"
  [ -s "$data/sonavi.ini" ] || fail "the settings file was not written"
  grep -q "beendet" "$data/meta.dat" 2>/dev/null || fail "the now-playing file does not say the program ended"

  start_program "the next start"
  sleep 2
  step="the quit question"
  keys "$main" alt+s b # Sonavi > Beenden
  wait_for 20 find_question || fail "no question whether to end"
  terminate_program "the quit question open"
  step="the next start"
  rows=$(player1_rows)
  [ "$rows" = "Zwei,Drei" ] || fail "the next start saved $rows"
  exit 0
fi

# ---- outside: the home folder and the virtual display ---------------------------------------------
program=${1:?usage: quit_signal_run.sh <sonavi binary>}
source "$(dirname "$(readlink -f "$0")")/../support/xvfb_outside.sh"
display_tools xdotool xprop python3 openbox
run_inside "$0" "$program"
