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
  # fail, wait_for, wait_until, start_program, start_window_manager
  source "$(dirname "$0")/../support/x11_drive.sh"
  # SIGTERM; the program must end of itself within 30 s, with status 0.
  terminate_program() {
    step="SIGTERM ($1)"
    kill -TERM "$app"
    program_ended() { ! kill -0 "$app" 2>/dev/null; }
    wait_until 30 program_ended || fail "the program did not end after SIGTERM"
    local status=0
    wait "$app" || status=$?
    app=""
    ((status == 0)) || fail "the program ended with status $status"
  }
  player1_rows() {
    python3 -c 'import sqlite3, sys
print(",".join(r[0] for r in sqlite3.connect(sys.argv[1]).execute("SELECT Titel FROM Player1")))' "$database"
  }

  start_window_manager

  # A first start makes the data folder and its playlist database; its SIGTERM ends it as well.
  start_program "first start"
  step="data folder"
  wait_for 20 has_playlist_database || fail "no playlist database"
  sleep 2
  terminate_program "first start"
  python3 - "$database" "$data" <<'EOF'
import sqlite3, sys
database, data = sys.argv[1:3]
db = sqlite3.connect(database)
db.execute("DELETE FROM Player1")
for title in ("Eins", "Zwei", "Drei"):
    song = f"{data}/{title}.mp3"
    open(song, "wb").close()
    db.execute("INSERT INTO Player1 (Titel, Interpret, Zeit, Pfad) VALUES (?, ?, ?, ?)", (title, "Band", "03:00", song))
db.commit()
EOF
  [ "$(player1_rows)" = "Eins,Zwei,Drei" ] || fail "the prepared rows are not in the database"
  rm -f "$data/sonavi.ini" "$data/meta.dat"

  start_program "three rows"
  step="delete the first row"
  sleep 2
  # Player 1's list: its first row, under the column heads.
  xdotool mousemove --window "$main" 80 178 click 1
  sleep 0.5
  xdotool key Delete
  sleep 1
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
