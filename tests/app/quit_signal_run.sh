#!/usr/bin/env bash
# The program itself under Xvfb with openbox, ended by SIGTERM as a logout or kill ends it. Player 1 holds three
# rows ("Eins", "Zwei", "Drei"); the first is clicked and deleted with the Delete key; then SIGTERM. The program
# must end of itself with status 0, its playlist database must hold "Zwei" and "Drei", the settings file and
# the now-playing file must have been written, and the next start must show the same two rows (they come back
# from the database and are saved again at its own SIGTERM).
# Usage: quit_signal_run.sh <sonavi binary>. Exit 77 (skipped) only where Xvfb is missing.
set -euo pipefail

# ---- inside the virtual display -------------------------------------------------------------------
if [ "${1:-}" = "--inside" ]; then
  program=$2
  work=$3
  step="window manager"
  app=""
  wm=""
  end_run() {
    if [ -n "$app" ]; then kill -9 "$app" 2>/dev/null || true; fi
    if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  }
  trap end_run EXIT
  fail() {
    echo "FAILED at step '$step': $*"
    tail -n 20 "$work/app.log" 2>/dev/null || true
    exit 1
  }
  # Polls (every 0.1 s) until the command succeeds, at most $1 seconds.
  wait_for() {
    local tries=$(($1 * 10))
    shift
    while ((tries-- > 0)); do
      if "$@"; then return 0; fi
      if [ -n "$app" ]; then kill -0 "$app" 2>/dev/null || fail "the program has ended"; fi
      sleep 0.1
    done
    return 1
  }
  # The visible window named exactly $1 that is at least $2 pixels wide, in $window.
  find_window() {
    window=""
    local w geometry
    for w in $(xdotool search --onlyvisible --class . 2>/dev/null); do
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] || continue
      geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
      eval "$geometry"
      if [ "$WIDTH" -ge "$2" ]; then window=$w; return 0; fi
    done
    return 1
  }
  # The main window; the start's small message boxes ("No mixer found!" without a sound card) get Enter.
  main_window_or_answer() {
    find_window Sonavi 700 && return 0
    local w geometry
    for w in $(xdotool search --onlyvisible --class . 2>/dev/null); do
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Sonavi ] || continue
      geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
      eval "$geometry"
      if [ "$WIDTH" -lt 400 ] && [ "$HEIGHT" -lt 150 ]; then
        xdotool windowfocus --sync "$w" && xdotool key Return
      fi
    done
    return 1
  }
  # Starts the program past its start window ("Weiter"); the main window in $main, the process in $app.
  start_program() {
    "$program" >>"$work/app.log" 2>&1 &
    app=$!
    step="start window ($1)"
    wait_for 60 find_window "Sonavi Startoption Player-Auswahl" 100 || fail "no start window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH - 76)) $((HEIGHT - 29)) click 1
    step="main window ($1)"
    wait_for 60 main_window_or_answer || fail "no main window"
    main=$window
  }
  # SIGTERM; the program must end of itself within 30 s, with status 0.
  terminate_program() {
    step="SIGTERM ($1)"
    kill -TERM "$app"
    local tries=300
    while ((tries-- > 0)) && kill -0 "$app" 2>/dev/null; do sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "the program did not end after SIGTERM"
    local status=0
    wait "$app" || status=$?
    app=""
    ((status == 0)) || fail "the program ended with status $status"
  }
  player1_rows() {
    python3 -c 'import sqlite3, sys
print(",".join(r[0] for r in sqlite3.connect(sys.argv[1]).execute("SELECT Titel FROM Player1")))' "$database"
  }

  openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm=$!
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
  wait_for 20 wm_running || fail "openbox did not start"

  # A first start makes the data folder and its playlist database; its SIGTERM ends it as well.
  start_program "first start"
  step="data folder"
  database=""
  has_database() {
    database=$(find "$HOME" -path '*/Wiedergabeliste/default.mav' 2>/dev/null | head -n 1)
    [ -n "$database" ]
  }
  wait_for 20 has_database || fail "no playlist database"
  sleep 2
  terminate_program "first start"
  data=${database%/Wiedergabeliste/default.mav}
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
  terminate_program "the next start"
  step="the next start"
  rows=$(player1_rows)
  [ "$rows" = "Zwei,Drei" ] || fail "the next start saved $rows"
  exit 0
fi

# ---- outside: the home folder and the virtual display ---------------------------------------------
program=${1:?usage: quit_signal_run.sh <sonavi binary>}
if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (scripts/install-deps installs it)"
  exit 77
fi
for tool in xdotool xprop python3 openbox; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done
work=$(mktemp -d)
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
script=$(readlink -f "$0")
# A display of its own: the server picks a free number itself (-displayfd).
numberfile="$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberfile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$numberfile" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
number=$(head -n 1 "$numberfile")
[ -n "$number" ] || { echo "FAILED: Xvfb did not start"; exit 1; }
status=0
env -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_DOCUMENTS_DIR \
  -u SESSION_MANAGER DISPLAY=":$number" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb \
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" "$script" --inside "$program" "$work" || status=$?
if [ "$status" -eq 0 ]; then
  rm -rf "$work"
else
  echo "kept for a look: $work (app.log)"
fi
exit "$status"
