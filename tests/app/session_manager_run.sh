#!/usr/bin/env bash
# The program itself started by an X session manager (xsm, from its .xsmstartup) under Xvfb with openbox, in a
# network namespace of its own. A first start without the manager makes the data folder; Player 1 then holds
# "Eins", "Zwei" and "Drei". Under the manager the program must run on after the manager's first request to save
# (the main window still up 10 s after the start); after the first row is deleted, a checkpoint must leave it
# running with the settings and the lists written; after the next row is deleted, the manager's shutdown must end
# it with status 0, the lists saved and the now-playing file saying it ended.
# xsm's buttons are found by its window tree, whatever its font: a font named as $2 (10x20, 5x7) is set for it
# through the display's resources.
# Usage: session_manager_run.sh <sonavi binary> [xsm's font]. Exit 77 (skipped) where Xvfb or a network namespace is
# missing.
set -euo pipefail

# ---- inside the virtual display -------------------------------------------------------------------
if [ "${1:-}" = "--inside" ]; then
  program=$2
  work=$3
  font=${4:-}
  step="window manager"
  app=""
  sm=""
  # fail, wait_for, wait_until(_ms), clock, find_window(_prefix), click_part, part_centre, pass_start_window,
  # start_window_manager, first_start_with_three_rows, player1_rows, delete_first_player1_row
  source "$(dirname "$0")/../support/x11_drive.sh"
  trap 'stop_run; [ -z "$sm" ] || kill "$sm" 2>/dev/null || true; window_thread_verdict' EXIT

  # xsm's answers to the program (xsm -verbose), counted in its log.
  saves_done() { grep -c "received SAVE YOURSELF DONE" "$work/xsm.log" || true; }
  saved_since() { (($(saves_done) > $1)); }
  program_ended() { [ -e "$work/app.status" ]; }
  # The program ends of itself only where the run expects it: its status then in $status.
  ended_status() {
    status=$(cat "$work/app.status")
    app=""
  }
  # A dialog of xsm's (Checkpoint, Shutdown): the session's name $2 where it has none yet, then its first button.
  # The save type and the interact style stay as xsm sets them ("Both", "Any"): a click would unset them.
  answer_save_dialog() {
    step="xsm's $1 dialog"
    wait_for 60 find_window "$1" 0 || fail "no dialog $1"
    local dialog=$window
    if [ -n "${2:-}" ]; then
      click_part "$dialog" 1 -1 # the name's field, right of its label
      xdotool type --delay 50 "$2"
    fi
    click_part "$dialog" -1 1 # Checkpoint or Shutdown, left of Help and Cancel
  }

  start_window_manager

  first_start_with_three_rows

  # The manager starts the program through a script that keeps its process id and, once it ends, its status.
  cat >"$work/session_program.sh" <<EOF
#!/usr/bin/env bash
# Not stdbuf's library, which reaches xsm's children: the address sanitizer's runtime must come first.
env -u LD_PRELOAD "$program" >>"$work/app.log" 2>&1 &
echo \$! >"$work/app.pid"
status=0
wait \$! || status=\$?
echo \$status >"$work/app.status"
EOF
  chmod +x "$work/session_program.sh"
  echo "$work/session_program.sh" >"$HOME/.xsmstartup"
  step="session manager"
  [ -z "$font" ] || echo "*font: $font" | xrdb -merge || fail "xrdb cannot set the font $font"
  stdbuf -oL xsm -verbose >"$work/xsm.log" 2>&1 &
  sm=$!
  has_pid() { [ -s "$work/app.pid" ]; }
  wait_until 30 has_pid || fail "xsm did not start the program"
  clock
  started=$now
  app=$(cat "$work/app.pid")
  pass_start_window "under the session manager"

  # The manager's first request to save has been answered; the program runs on, 10 s after its start as well.
  step="the session's first save"
  wait_for 30 saved_since 0 || fail "the program did not answer the session manager"
  grep -i "warning" "$work/xsm.log" || true # a font that xsm could not load
  clock
  wait_until_ms $((started + 10000 - now)) program_ended && fail "the program ended in the session"
  find_window Sonavi 700 || fail "the main window is gone"
  clock
  echo "under the session manager: main window up $(((now - started) / 1000)) s after the start"

  # A checkpoint saves the settings and the lists; the program runs on.
  step="checkpoint"
  delete_first_player1_row
  rm -f "$data/sonavi.ini"
  wait_for 20 find_window_prefix "xsm:" || fail "no window of xsm"
  xsm_window=$window
  before=$(saves_done)
  # Over the main window, which may cover it. Its buttons: Client List and Session Log, then Checkpoint and
  # Shutdown.
  xdotool windowactivate --sync "$xsm_window"
  click_part "$xsm_window" 2 1 # Checkpoint
  answer_save_dialog Checkpoint sonavi
  wait_for 30 saved_since "$before" || fail "the checkpoint did not end"
  [ -s "$data/sonavi.ini" ] || fail "the settings file was not written"
  rows=$(player1_rows)
  [ "$rows" = "Zwei,Drei" ] || fail "the playlist database holds $rows after the checkpoint"
  find_window Sonavi 700 || fail "the main window is gone after the checkpoint"
  echo "after the checkpoint: running, settings written, Player 1 $rows"

  # The manager's shutdown, with a checkpoint: the program saves and ends.
  step="shutdown"
  delete_first_player1_row
  rm -f "$data/meta.dat"
  before=$(saves_done)
  # Shutdown is a menu of two entries (a window without a name): pressed, its first entry "With Checkpoint",
  # released there.
  xdotool windowactivate --sync "$xsm_window"
  part_centre "$xsm_window" 2 2 # Shutdown
  window_ids=top_ids opening "the press on Shutdown" xdotool mousemove "$part_x" "$part_y" mousedown 1
  eval "$(xdotool getwindowgeometry --shell "$popup")"
  echo "xsm's menu under Shutdown: ${WIDTH}x$HEIGHT at $X,$Y"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) mouseup 1
  answer_save_dialog Shutdown
  wait_until 60 program_ended || fail "the program did not end at the session's end"
  ended_status
  clock
  echo "the session's end: status $status"
  ((status == 0)) || fail "the program ended with status $status"
  rows=$(player1_rows)
  [ "$rows" = "Drei" ] || fail "the playlist database holds $rows after the session's end"
  grep -q "beendet" "$data/meta.dat" 2>/dev/null || fail "the now-playing file does not say the program ended"
  exit 0
fi

# ---- outside: the home folder and the virtual display ---------------------------------------------
program=${1:?usage: session_manager_run.sh <sonavi binary>}
source "$(dirname "$(readlink -f "$0")")/../support/xvfb_outside.sh"
display_tools xdotool xprop xwininfo xrdb python3 openbox xsm iceauth unshare stdbuf
own_network
run_inside "$0" "$program" ${2:+"$2"}
