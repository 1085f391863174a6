#!/usr/bin/env bash
# The program itself under Xvfb with the option that shows a row's tags in the hover box ([Mixer] ID3WL, stored
# as "2") and a playlist row whose "Interpret - Titel" wraps (30 x "M", 20 x "W"). The mouse moves over the row in
# Player 1's list (the first move only notes that the pointer came in, the next one shows the box, in Player 2's
# half): the box must appear without a scroll bar, as tall as its wrapped lines, "Kommentar:" its last line inside
# it, and the program must go on answering (idle, and a menu opens).
# Usage: hover_box_run.sh <sonavi binary>. Exit 77 (skipped) only where Xvfb is missing.
set -euo pipefail

# ---- inside the virtual display -------------------------------------------------------------------
if [ "${1:-}" = "--inside" ]; then
  program=$2
  work=$3
  step="window manager"
  app=""
  here=$(dirname "$0")
  # fail, wait_for, find_window, keys, start_program, start_window_manager, menu_answers, idles_within
  source "$here/../support/x11_drive.sh"
  boxes="$here/../support/xwd_boxes.py"
  stop_program() {
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
  }
  # The hover box in the screen's picture: "left top width height lines gap edge" in $box (empty without one).
  hover_box() {
    screen_picture
    box=$(python3 "$boxes" box "$work/screen.xwd" 0,0,64 192,192,255)
    [ -n "$box" ]
  }

  start_window_manager

  # A first start makes the data folder, its settings and its playlist database.
  start_program "first start"
  step="data folder"
  wait_for 20 has_playlist_database || fail "no playlist database"
  sleep 2
  stop_program
  song="$data/hover.mp3"
  : >"$song"
  # The row in Player 1's table; the option in the settings, where each character of a value is stored one code up
  # ("1" as "2").
  python3 - "$database" "$data/sonavi.ini" "$song" <<'EOF'
import sqlite3, sys, os
database, ini, song = sys.argv[1:4]
db = sqlite3.connect(database)
db.execute("DELETE FROM Player1")
db.execute("INSERT INTO Player1 (Titel, Interpret, Zeit, Pfad) VALUES (?, ?, ?, ?)",
           ("W" * 20, "M" * 30, "03:00", song))
db.commit()
lines = open(ini, encoding="utf-8", errors="surrogateescape").read().splitlines() if os.path.exists(ini) else []
out, section, done = [], None, False
for line in lines:
    if line.startswith("["):
        if section == "[mixer]" and not done:
            out.append("ID3WL=2")
            done = True
        section = line.strip().lower()
    elif section == "[mixer]" and line.split("=")[0].strip().lower() == "id3wl":
        line, done = "ID3WL=2", True
    out.append(line)
if not done:
    if section != "[mixer]":
        out.append("[Mixer]")
    out.append("ID3WL=2")
open(ini, "w", encoding="utf-8", errors="surrogateescape").write("\n".join(out) + "\n")
EOF

  start_program "with the row"
  step="hover box"
  sleep 2
  hover_box && fail "a hover box shows before the mouse is over the list: $box"
  # Player 1's list: its first row, under the column heads.
  for dx in 0 4 8 12; do
    xdotool mousemove --window "$main" $((80 + dx)) 178
    sleep 0.3
  done
  wait_for 120 hover_box || fail "no hover box appeared"
  read -r left top width height lines gap edge <<<"$box"
  echo "hover box: ${width}x$height at $left,$top; $lines lines of text, $gap rows below the last; $edge pixels of a scroll bar"
  python3 "$boxes" png "$work/screen.xwd" "$work/screen.png"
  ((edge == 0)) || fail "the box shows a scroll bar"
  # The row wraps to two lines or more; a blank line; Album, Jahr, Stil, Bewertung, Kommentar.
  ((lines >= 7)) || fail "the box shows $lines lines of text"
  ((gap >= 1)) || fail "the box's last line is cut"

  step="answering"
  idles_within "the box shown" 20 || fail "the program used $used ticks of processor time in 3 seconds"
  menu_answers
  exit 0
fi

# ---- outside: the home folder and the virtual display ---------------------------------------------
program=${1:?usage: hover_box_run.sh <sonavi binary>}
source "$(dirname "$(readlink -f "$0")")/../support/xvfb_outside.sh"
display_tools xdotool python3 openbox
run_inside "$0" "$program"
