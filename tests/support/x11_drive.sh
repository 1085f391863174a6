# Helpers for driving the program under Xvfb with xdotool, sourced by the run scripts (sourcing sets the trap
# that ends the run's processes). They expect $app (the
# program's process id, or empty), $work (the run's folder, with app.log) and $step (what the run is doing).
#
# Waits do not poll on a short clock: every helper that waits for the screen (wait_for, wait_until,
# settled_frame) sleeps until the display changes and looks again then, or after half a second at the latest
# for what no event of the root window announces (a file, a process, a title). A run that waits with these helpers
# costs the machine next to nothing while it waits.
#
# Limits are what a quiet machine needs with room to spare, in seconds; each is stretched by $wait_scale
# ($SONAVI_WAIT_SCALE, 3 by default) so that a machine twice as busy as it has cores passes too. A limit ends a
# hang, it does not time the program.
wait_scale=${SONAVI_WAIT_SCALE:-3}

# At the end of the run, however it ends, the program, the window manager and the event listener go with it, and
# the run fails where the program looked at a user's file on its window's thread (the test build's check).
end_run() {
  stop_run
  window_thread_verdict
}
# SIGTERM lets the program save first: the run's folder goes only after it has ended (killed after 30 s).
stop_run() {
  if [ -n "${app:-}" ]; then
    kill "$app" 2>/dev/null || true
    local until=$((SECONDS + 30 * wait_scale))
    while ((SECONDS < until)) && kill -0 "$app" 2>/dev/null; do sleep 0.2; done
    kill -9 "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  fi
  if [ -n "${wm:-}" ]; then kill "$wm" 2>/dev/null || true; fi
  if [ -n "${display_events:-}" ]; then kill "$display_events" 2>/dev/null || true; fi
}
# The test build's program writes "window thread: <call> of a user's file <path>" and the caller's stack to its
# output for each such look; the run fails with them.
window_thread_verdict() {
  if grep -q "^window thread: " "$work/app.log" 2>/dev/null; then
    echo "FAILED: the program looked at a user's file on its window's thread:"
    grep -A 40 "^window thread: " "$work/app.log" | head -n 400
    trap - EXIT
    exit 1
  fi
}
trap end_run EXIT

# The display's changes, a line each: windows made, mapped, moved, ended below the root (frames, menus, the
# program's own windows) and the root's properties (the window manager's lists of windows).
mkfifo "$work/display_events"
stdbuf -oL xev -root -event substructure -event property 2>/dev/null |
  awk '/ event, serial / { print "."; fflush() }' >"$work/display_events" &
display_events=$!
exec {display_events_fd}<>"$work/display_events"

# The clock in milliseconds, in $now.
clock() {
  local microseconds=${EPOCHREALTIME/[.,]/}
  now=$((microseconds / 1000))
}
# Sleeps until the display changes or $1 milliseconds have passed; a burst of changes wakes it once.
sleep_until_change() {
  local timeout line
  printf -v timeout '%d.%03d' $(($1 / 1000)) $(($1 % 1000))
  if read -r -t "$timeout" -u "$display_events_fd" line; then
    read -r -t 0.05 -N 65536 -u "$display_events_fd" line || true
  fi
  return 0
}
# Forgets the changes so far: what comes next is news.
forget_changes() {
  local line
  read -r -t 0.001 -N 65536 -u "$display_events_fd" line || true
}
# Looks until the command succeeds, at most $1 seconds (stretched by $wait_scale): again at every change of the
# display, and every half second at the latest.
wait_until() {
  wait_until_ms $(($1 * 1000 * wait_scale)) "${@:2}"
}
# The same for exactly $1 milliseconds of the clock: a span the run watches, not a limit.
wait_until_ms() {
  local deadline left
  clock
  deadline=$((now + $1))
  shift
  while :; do
    forget_changes
    if "$@"; then return 0; fi
    clock
    left=$((deadline - now))
    ((left > 0)) || return 1
    sleep_until_change $((left < 500 ? left : 500))
  done
}
# As wait_until, and the run fails as soon as the program has ended.
wait_for() {
  wait_until "$1" command_while_running "${@:2}"
}
command_while_running() {
  if "$@"; then return 0; fi
  if [ -n "$app" ]; then kill -0 "$app" 2>/dev/null || fail "the program has ended"; fi
  return 1
}

# Starts a window manager that draws title bars, openbox or the one named by $1 (icewm, fluxbox), as $wm and waits
# until it runs.
start_window_manager() {
  local name=${1:-openbox}
  case "$name" in
    openbox) openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
    icewm)
      # Without its task bar, so that the whole screen is the windows' room as under the others.
      mkdir -p "$HOME/.icewm"
      echo "ShowTaskBar=0" >"$HOME/.icewm/preferences"
      icewm >"$work/wm.log" 2>&1 &
      ;;
    *) "$name" >"$work/wm.log" 2>&1 & ;;
  esac
  wm=$!
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
  wait_for 20 wm_running || fail "$name did not start"
}

support_folder=$(dirname "${BASH_SOURCE[0]}")

# A picture of what the screen shows, as an xwd dump in $1 ($work/screen.xwd by default): xwd_boxes.py reads it.
screen_picture() {
  python3 "$support_folder/screen_grab.py" "${1:-$work/screen.xwd}"
}

# Reports the failed step with a picture of the screen and the program's last lines, and ends the run.
fail() {
  echo "FAILED at step '$step': $*"
  screen_picture 2>/dev/null || true
  tail -n 20 "$work/app.log" 2>/dev/null || true
  exit 1
}

# The visible windows that have a class (the program's, not the window manager's frames), in the arrays $shown
# (their ids), $shown_name, $shown_width and $shown_height: one run of xdotool for all of them.
list_windows() {
  shown=() shown_name=() shown_width=() shown_height=()
  local listing lines count index
  listing=$(xdotool search --onlyvisible --class . getwindowgeometry --shell %@ getwindowname %@ 2>/dev/null) ||
    return 0
  # Six lines of geometry a window (WINDOW X Y WIDTH HEIGHT SCREEN), then a name a window.
  mapfile -t lines <<<"$listing"
  ((${#lines[@]} % 7 == 0)) || return 0
  count=$((${#lines[@]} / 7))
  for ((index = 0; index < count; index++)); do
    shown+=("${lines[index * 6]#WINDOW=}")
    shown_width+=("${lines[index * 6 + 3]#WIDTH=}")
    shown_height+=("${lines[index * 6 + 4]#HEIGHT=}")
    shown_name+=("${lines[count * 6 + index]}")
  done
}
# The visible windows named exactly $1, or with $2 = prefix whose name starts with $1, in the array $named.
windows_named() {
  named=()
  list_windows
  local index
  for index in "${!shown[@]}"; do
    if [ "${shown_name[index]}" = "$1" ] || { [ "${2:-}" = prefix ] && [[ ${shown_name[index]} == "$1"* ]]; }; then
      named+=("${shown[index]}")
    fi
  done
  ((${#named[@]} > 0))
}
# The visible window named exactly $1 that is at least $2 pixels wide and is not window $3, in $window.
find_window() {
  window=""
  list_windows
  local index
  for index in "${!shown[@]}"; do
    if [ "${shown_name[index]}" = "$1" ] && ((shown_width[index] >= $2)) && [ "${shown[index]}" != "${3:-}" ]; then
      window=${shown[index]}
      return 0
    fi
  done
  return 1
}
click() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local x=$2 y=$3
  ((x < 0)) && x=$((WIDTH + x))
  ((y < 0)) && y=$((HEIGHT + y))
  xdotool mousemove --window "$1" "$x" "$y" click 1
}
# Presses the keys in turn in window $1. Each key but the last opens a menu, a submenu or a window, and the next
# key goes only once that has shown; what the last key does the caller waits for.
keys() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  shift
  while (($# > 1)); do
    opening "the key $1" xdotool key "$1"
    shift
  done
  xdotool key "$1"
}
# The visible windows that have a class, an id a line: the program's.
visible_ids() {
  xdotool search --onlyvisible --class . 2>/dev/null || true
}
# The visible windows on the root, named or not: a menu of another toolkit's has neither name nor class.
top_ids() {
  xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null || true
}
# A window listed by $ids_of (see opening) that was not among $ids_before, in $popup.
new_window() {
  popup=""
  local w
  for w in $($ids_of); do
    [[ $'\n'$ids_before$'\n' == *$'\n'$w$'\n'* ]] || { popup=$w; return 0; }
  done
  return 1
}
# Runs the command after $1 (a key, a click) and waits until a window that was not shown before shows: a menu,
# a popup or a dialog of the program's, in $popup (with window_ids=top_ids before the call: any window on the
# root). The wait ends as soon as it shows; $1 names the action where nothing does.
opening() {
  local what=$1 ids_of=${window_ids:-visible_ids} ids_before
  shift
  ids_before=$($ids_of)
  "$@"
  wait_for 60 new_window || fail "nothing opened after $what"
}
# Runs the action $2 (a command) until the command after it succeeds, and looks again after each action for up to
# 10 s, at most $1 seconds in all (both stretched by $wait_scale): a window that is busy or still greyed loses a
# click or a key, so it is given again. Succeeds as soon as the command does, also after a look that ran out.
retrying() {
  local limit=$1 action=$2 deadline
  shift 2
  clock
  deadline=$((now + limit * 1000 * wait_scale))
  until "$@"; do
    clock
    ((now < deadline)) || return 1
    $action
    wait_for 10 "$@" && return 0
  done
  return 0
}
# Window $1 is no longer shown.
window_gone() {
  [[ $'\n'$(visible_ids)$'\n' != *$'\n'$1$'\n'* ]]
}
# Closes window $1 as its close box does (Alt+F4 to the window manager) and waits until it has gone; a window that
# refuses to close while it works is asked again. The key goes only while that window has the focus.
close_window() {
  close_key() { xdotool windowfocus --sync "$closing" 2>/dev/null && xdotool key alt+F4; }
  closing=$1
  retrying 120 close_key window_gone "$1"
}
# The main window answers: Sonavi's menu opens by the keyboard and closes again. The program has then handled every
# key and click sent before.
menu_answers() {
  opening "the key alt+s (Sonavi's menu)" keys "$main" alt+s
  xdotool key Escape
  wait_for 60 window_gone "$popup" || fail "Sonavi's menu stays open"
}
# Message boxes of the start ("No mixer found!" where there is no sound card) are answered with Enter.
main_window_or_answer() {
  find_window Sonavi 700 && return 0
  local index
  for index in "${!shown[@]}"; do
    if [ "${shown_name[index]}" = Sonavi ] && ((shown_width[index] < 400 && shown_height[index] < 150)); then
      xdotool windowfocus --sync "${shown[index]}" && xdotool key Return
    fi
  done
  return 1
}

# Starts $program (its output added to app.log), passes the start window with "Weiter" and answers the start's
# message boxes; the main window in $main, its process in $app. $1 names the start in the steps.
start_program() {
  "$program" >>"$work/app.log" 2>&1 &
  app=$!
  pass_start_window "$1"
}
# The same for a program started otherwise, as $app.
pass_start_window() {
  step="start window ($1)"
  wait_for 60 find_window "Sonavi Startoption Player-Auswahl" 100 || fail "no start window"
  click "$window" -76 -29 # "Weiter"
  step="main window ($1)"
  wait_for 60 main_window_or_answer || fail "no main window"
  main=$window
}

# The program's processor time so far, in ticks of 10 ms.
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
# The program idles: it uses less than half a processor over 3 s ($used ticks of it, printed with $1 naming the
# moment). The start's own work may still run when the look begins, on a busy machine all the more, so a busy span
# is followed by another, for at most $2 seconds (stretched by $wait_scale); a thread that spins keeps every span
# busy.
idles_within() {
  local start_ticks deadline
  clock
  deadline=$((now + $2 * 1000 * wait_scale))
  while :; do
    start_ticks=$(ticks)
    sleep 3
    used=$(($(ticks) - start_ticks))
    echo "processor time in 3 seconds with $1: $used ticks"
    ((used < 150)) && return 0
    clock
    ((now < deadline)) || return 1
  done
}

# ---- windows, frames and the program's start and end -------------------------------------------
# A visible window whose name starts with $1, in $window.
find_window_prefix() {
  window=""
  windows_named "$1" prefix || return 1
  window=${named[0]}
}
# The frame of client window $1 as "left top width height" in $frame, once the window manager has framed it.
frame_of() {
  local extents info line x y w h
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  [[ "$extents" == *=* ]] || return 1
  extents=${extents#*= }
  IFS=', ' read -r fl fr ft fb <<<"$extents"
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  while read -r line; do
    case $line in
      "Absolute upper-left X:"*) x=${line##*:} ;;
      "Absolute upper-left Y:"*) y=${line##*:} ;;
      "Width:"*) w=${line##*:} ;;
      "Height:"*) h=${line##*:} ;;
    esac
  done <<<"$info"
  frame="$((x - fl)) $((y - ft)) $((w + fl + fr)) $((h + ft + fb))"
  title_height=$ft
}
# The frame of window $1, once it has stood still for a second (at most ten seconds, stretched by $wait_scale). It
# is looked at again at every change of the display, so a move within that second starts the second anew.
settled_frame() {
  local last="" since deadline pause
  clock
  deadline=$((now + 10000 * wait_scale))
  since=$now
  while :; do
    forget_changes
    if frame_of "$1"; then
      clock
      if [ "$frame" != "$last" ]; then
        last=$frame
        since=$now
      elif ((now - since >= 1000)); then
        return 0
      fi
    fi
    clock
    ((now < deadline)) || return 1
    pause=$((since + 1000 - now))
    ((pause >= 50 && pause <= 500)) || pause=$((pause < 50 ? 50 : 500))
    sleep_until_change "$pause"
  done
}
# The window that appears after a click at $2,$3 in window $1 with mouse button $4 (1 if not given), in $popup.
popup_after_click() {
  opening "the click at $2,$3" xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}
# ---- windows the program does not draw (a session manager's) --------------------------------------
# Their parts (buttons, text fields) are child windows laid out by their own fonts, which differ between machines:
# a part is found by its place among the others, never by pixels measured on one machine.
# The centre, on the screen, of the part of window $1 in row $2 and column $3 (counted from 1, from the end when
# negative), in $part_x and $part_y. Parts are the child windows that have none of their own; a row holds those
# whose tops lie within the upper half of its first part. The window's tree goes to the log first, so that a
# failure shows where the parts were.
part_centre() {
  local tree parts rows row x y w h r=$2 c=$3
  tree=$(xwininfo -id "$1" -tree) || fail "window $1 is gone"
  [ "$1" = "${parts_logged:-}" ] || grep -v "^$" <<<"$tree"
  parts_logged=$1
  # "x y width height" of each part on the screen, a line each, top to bottom and left to right.
  parts=$(awk '
    function part() { if (id != "" && !parent) { split(size, d, /[x+]/); split(at, p, /[+]/); print p[2], p[3], d[1], d[2] } }
    /^ *0x[0-9a-f]+ / { part(); id = $1; size = $(NF - 1); at = $NF; parent = 0; next }
    /child(ren)?:$/ { parent = 1 }
    END { part() }' <<<"$tree" | sort -n -k2,2 -k1,1)
  # A line a row, its parts separated by ";".
  mapfile -t rows < <(awk '
    NR == 1 || $2 >= top + height / 2 { if (NR > 1) print line; top = $2; height = $4; line = $0; next }
    { line = line ";" $0 }
    END { if (NR) print line }' <<<"$parts")
  ((r < 0)) && r=$((${#rows[@]} + r + 1))
  ((r >= 1 && r <= ${#rows[@]})) || fail "window $1 has no row $2 of parts"
  mapfile -t row < <(tr ';' '\n' <<<"${rows[r - 1]}" | sort -n -k1,1)
  ((c < 0)) && c=$((${#row[@]} + c + 1))
  ((c >= 1 && c <= ${#row[@]})) || fail "window $1 has no part $3 in row $2"
  read -r x y w h <<<"${row[c - 1]}"
  part_x=$((x + w / 2)) part_y=$((y + h / 2))
}
# Clicks that part (see part_centre).
click_part() {
  part_centre "$@"
  xdotool mousemove "$part_x" "$part_y" click 1
}

# The playlist database that a first start makes, in $database, and the data folder that holds it in $data.
has_playlist_database() {
  database=$(find "$HOME" -path '*/Wiedergabeliste/default.mav' 2>/dev/null | head -n 1)
  [ -n "$database" ] && data=${database%/Wiedergabeliste/default.mav}
}
data_folder() {
  local archive
  archive=$(find "$HOME" -maxdepth 3 -type d -name CdArchiv 2>/dev/null | head -n 1)
  [ -n "$archive" ] && data=$(dirname "$archive")
}

# The program's own question box (no title bar of the window manager), about 313 x 153 pixels, in $window.
find_question() {
  window=""
  list_windows
  local index
  for index in "${!shown[@]}"; do
    if ((shown_width[index] > 280 && shown_width[index] < 350 && shown_height[index] > 130 &&
      shown_height[index] < 180)); then
      window=${shown[index]}
      return 0
    fi
  done
  return 1
}
end_program() {
  step="ending ($1)"
  keys "$main" alt+s b # Sonavi > Beenden
  wait_for 20 find_question || fail "no question whether to end"
  click "$window" 50 132 # "Ja"
  program_ended() { ! kill -0 "$app" 2>/dev/null; }
  wait_until 30 program_ended || fail "the program did not end"
  wait "$app" || true
  app=""
}
# SIGTERM; the program must end of itself within 30 s (stretched), with status 0.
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

# ---- Player 1's rows in the playlist database $database (see has_playlist_database) ---------------------
# The titles, comma-separated.
player1_rows() {
  python3 -c 'import sqlite3, sys
print(",".join(r[0] for r in sqlite3.connect(sys.argv[1]).execute("SELECT Titel FROM Player1")))' "$database"
}
# Player 1 holds "Eins", "Zwei" and "Drei" (empty files in the data folder) and nothing else.
store_three_rows() {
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
}
# A first start makes the data folder and its playlist database ($data, $database) and is ended by SIGTERM; then
# Player 1 holds the three rows of store_three_rows.
first_start_with_three_rows() {
  start_program "first start"
  step="data folder"
  wait_for 20 has_playlist_database || fail "no playlist database"
  sleep 2
  terminate_program "first start"
  store_three_rows
}
# Clicks Player 1's first row (under the column heads) in the main window and deletes it with the Delete key.
delete_first_player1_row() {
  xdotool mousemove --window "$main" 80 178 click 1
  xdotool key Delete
  menu_answers
}
# The archive in the data folder $data holds a title.
archive_has_rows() {
  python3 -c 'import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
sys.exit(0 if db.execute("SELECT count(*) FROM Daten").fetchone()[0] > 0 else 1)' "$data/Musikarchiv/default.mav" 2>/dev/null
}
# The import window $1 adds every title it lists to the archive ("Alle Auswählen", then "zum Musikarchiv
# hinzufügen"), and the archive holds them. Clicks that come while the window still reads its folder (greyed) are
# lost, so they are given again until the archive has its titles.
import_all_titles() {
  importing=$1
  select_and_import() {
    click "$importing" -50 -20  # "Alle Auswählen"
    click "$importing" -185 -20 # "zum Musikarchiv hinzufügen"
  }
  retrying 120 select_and_import archive_has_rows || fail "the archive holds no title after the import"
}
