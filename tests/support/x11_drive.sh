# Helpers for driving the program under Xvfb with xdotool, sourced by the run scripts (sourcing sets the trap
# that ends the run's processes). They expect $app (the
# program's process id, or empty), $work (the run's folder, with app.log) and $step (what the run is doing).

# At the end of the run, however it ends, the program and the window manager go with it. SIGTERM lets the program
# save first: the run's folder goes only after it has ended (killed after 30 s).
end_run() {
  if [ -n "${app:-}" ]; then
    kill "$app" 2>/dev/null || true
    local tries=300
    while ((tries-- > 0)) && kill -0 "$app" 2>/dev/null; do sleep 0.1; done
    kill -9 "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  fi
  if [ -n "${wm:-}" ]; then kill "$wm" 2>/dev/null || true; fi
}
trap end_run EXIT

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

# Polls (every 0.1 s) until the command succeeds, at most $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while ((tries-- > 0)); do
    if "$@"; then return 0; fi
    if [ -n "$app" ]; then kill -0 "$app" 2>/dev/null || fail "the program has ended"; fi
    sleep 0.1
  done
  return 1
}

# The visible window named exactly $1 that is at least $2 pixels wide and is not window $3, in $window.
find_window() {
  window=""
  local w geometry
  for w in $(xdotool search --onlyvisible --class . 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] || continue
    geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
    eval "$geometry"
    if [ "$WIDTH" -ge "$2" ] && [ "$w" != "${3:-}" ]; then window=$w; return 0; fi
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
keys() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  shift
  local k
  for k in "$@"; do xdotool key "$k"; sleep 0.3; done
}
# Message boxes of the start ("No mixer found!" where there is no sound card) are answered with Enter.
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

# Starts $program (its output added to app.log), passes the start window with "Weiter" and answers the start's
# message boxes; the main window in $main, its process in $app. $1 names the start in the steps.
start_program() {
  "$program" >>"$work/app.log" 2>&1 &
  app=$!
  step="start window ($1)"
  wait_for 60 find_window "Sonavi Startoption Player-Auswahl" 100 || fail "no start window"
  click "$window" -76 -29 # "Weiter"
  step="main window ($1)"
  wait_for 60 main_window_or_answer || fail "no main window"
  main=$window
}

# ---- windows, frames and the program's start and end -------------------------------------------
# A visible window whose name starts with $1, in $window.
find_window_prefix() {
  window=""
  local w
  for w in $(xdotool search --onlyvisible --class . 2>/dev/null); do
    case "$(xdotool getwindowname "$w" 2>/dev/null)" in "$1"*) window=$w; return 0 ;; esac
  done
  return 1
}
# The frame of client window $1 as "left top width height" in $frame, once the window manager has framed it.
frame_of() {
  local extents info x y w h
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  [[ "$extents" == *=* ]] || return 1
  extents=${extents#*= }
  IFS=', ' read -r fl fr ft fb <<<"$extents"
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  frame="$((x - fl)) $((y - ft)) $((w + fl + fr)) $((h + ft + fb))"
  title_height=$ft
}
# The frame of window $1, once it has stood still for a second.
settled_frame() {
  local last="" same=0 tries=100
  while ((tries-- > 0)); do
    if frame_of "$1"; then
      if [ "$frame" = "$last" ]; then
        ((++same >= 10)) && return 0
      else
        same=0
        last=$frame
      fi
    fi
    sleep 0.1
  done
  return 1
}
# The window that appears after a click at $2,$3 in window $1 with mouse button $4 (1 if not given), in $popup.
popup_after_click() {
  local before w
  before=$(xdotool search --onlyvisible --class . 2>/dev/null)
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
  new_popup() {
    popup=""
    for w in $(xdotool search --onlyvisible --class . 2>/dev/null); do
      grep -qx "$w" <<<"$before" || { popup=$w; return 0; }
    done
    return 1
  }
  wait_for 10 new_popup || fail "no menu after the click at $2,$3"
  sleep 0.5 # laid out and painted
}
data_folder() {
  local archive
  archive=$(find "$HOME" -maxdepth 3 -type d -name CdArchiv 2>/dev/null | head -n 1)
  [ -n "$archive" ] && data=$(dirname "$archive")
}

# The program's own question box (no title bar of the window manager), about 313 x 153 pixels, in $window.
find_question() {
  window=""
  local w geometry
  for w in $(xdotool search --onlyvisible --class . 2>/dev/null); do
    geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
    eval "$geometry"
    if ((WIDTH > 280 && WIDTH < 350 && HEIGHT > 130 && HEIGHT < 180)); then window=$w; return 0; fi
  done
  return 1
}
end_program() {
  step="ending ($1)"
  keys "$main" alt+s b # Sonavi > Beenden
  wait_for 20 find_question || fail "no question whether to end"
  click "$window" 50 132 # "Ja"
  local tries=300
  while ((tries-- > 0)) && kill -0 "$app" 2>/dev/null; do sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  wait "$app" || true
  app=""
}
