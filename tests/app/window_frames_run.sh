#!/usr/bin/env bash
# The program itself under Xvfb with a window manager that draws title bars (openbox): on a fresh home it
# starts, is ended and started again three times, then opens the charts and the converter. The whole top edge of
# every frame (its title bar with the close box) must lie on the screen, and the main window's frame must come
# back where it was at every restart. Then, with the main window in the screen's bottom right corner and a title in
# the archive, the windows placed from it are opened with the mouse from its menus: each whole frame, the window
# manager's decoration included, must lie on the screen; so must the frame of the message that the headphones have no
# sound card, whose window stands at the screen's left edge.
# Usage: window_frames_run.sh <sonavi binary> [window manager: openbox (default), icewm or fluxbox]. Exit 77
# (skipped) only where Xvfb is missing.
set -euo pipefail

# ---- inside the virtual display -------------------------------------------------------------------
if [ "${1:-}" = "--inside" ]; then
  program=$2
  work=$3
  window_manager=${4:-openbox}
  step="window manager"
  app=""
  # fail, wait_for, find_window(_prefix), click, keys, start_window_manager, start_program, end_program,
  # settled_frame, popup_after_click, data_folder, close_window, import_all_titles
  source "$(dirname "$0")/../support/x11_drive.sh"

  # The whole top edge of window $1's frame, its title bar, lies on the 1280x1024 screen.
  check_on_screen() {
    settled_frame "$1" || fail "$2: the window manager gave no frame"
    local left top width height
    read -r left top width height <<<"$frame"
    echo "$2: frame $width x $height at $left,$top (title bar $title_height px)"
    ((title_height > 0)) || fail "$2: the window manager drew no title bar"
    if ((top < 0 || left < 0 || left + width > 1280 || top + title_height > 1024)); then
      fail "$2: the frame's top edge at $left,$top ($width wide) is not on the screen"
    fi
  }

  # The whole frame of window $1, its decoration included, lies on the 1280x1024 screen.
  check_whole_on_screen() {
    settled_frame "$1" || fail "$2: the window manager gave no frame"
    local left top width height
    read -r left top width height <<<"$frame"
    echo "$2: frame $width x $height at $left,$top"
    if ((top < 0 || left < 0 || left + width > 1280 || top + height > 1024)); then
      fail "$2: the frame at $left,$top ($width x $height) goes past the screen's edge"
    fi
  }
  # Opens menu $1 of the main window's menu bar (by its x in the window) and clicks the item $2 pixels below the
  # menu's top; the window named $3... opens: its whole frame must lie on the screen; it is closed again.
  open_placed() {
    step="$4"
    popup_after_click "$main" "$1" 9
    click "$popup" 60 "$2"
    placed_check "$3" "$4"
  }
  placed_check() {
    wait_for 20 find_window_prefix "$1" || fail "no window \"$1\""
    check_whole_on_screen "$window" "$2"
    placed=$window
  }
  close_placed() {
    close_window "$placed" || fail "the window stays open"
  }

  start_window_manager "$window_manager"

  start_program "first start"
  check_on_screen "$main" "main window, first start"
  # Moved by the window manager away from the corner, so that a frame placed by its inside shows.
  xdotool windowmove "$main" 120 80
  check_on_screen "$main" "main window, moved"
  frames=("$frame")
  wait_for 10 data_folder || fail "no data folder"
  end_program "first start"
  # A title for the archive, found by the import window in the data folder.
  cp "$(dirname "$program")/resource.mp3" "$data/Testband - Testlied.mp3"

  for run in 1 2 3; do
    start_program "restart $run"
    check_on_screen "$main" "main window, restart $run"
    frames+=("$frame")
    [ "$frame" = "${frames[0]}" ] || fail "the main window's frame moved from ${frames[0]} to $frame"
    if ((run < 3)); then end_program "restart $run"; fi
  done

  step="charts"
  keys "$main" alt+p c m # Player > Charts > Meine Sonavi Charts
  wait_for 20 find_window_prefix "Sonavi - Charts" || fail "no charts window"
  check_on_screen "$window" "charts"
  charts_frame=$frame
  read -r main_left main_top _ <<<"${frames[0]}"
  read -r charts_left charts_top _ <<<"$charts_frame"
  if ((charts_left != main_left || charts_top != main_top)); then
    fail "the charts' frame is at $charts_left,$charts_top, not at the main window's $main_left,$main_top"
  fi
  keys "$window" alt+F4

  step="converter"
  keys "$main" alt+s k # Sonavi > Datei konvertieren
  wait_for 20 find_window_prefix "Sonavi   Datei-Formatkonvertierung" || fail "no converter window"
  check_on_screen "$window" "converter"
  keys "$window" alt+F4

  # The main window in the bottom right corner; the windows placed from it must not go past the edges. Menu bar
  # titles and items are clicked where the design's fonts put them.
  step="main window in the bottom right corner"
  settled_frame "$main" || fail "the main window has no frame"
  read -r _ _ main_width main_height <<<"$frame"
  xdotool windowmove "$main" $((1280 - main_width)) $((1024 - main_height))
  settled_frame "$main" || fail "the main window has no frame"
  [ "$frame" = "$((1280 - main_width)) $((1024 - main_height)) $main_width $main_height" ] ||
    fail "the main window's frame is at $frame, not in the corner"
  sonavi_menu=31 archive_menu=100 player_menu=280 extras_menu=333

  open_placed "$archive_menu" 11 "Titel zum Musikarchiv hinzufügen" "import window"
  import_all_titles "$placed"
  close_placed

  open_placed "$archive_menu" 34 "Im Musikarchiv suchen" "search window"
  close_placed
  open_placed "$archive_menu" 56 "Auto DJ" "Auto DJ"
  close_placed
  open_placed "$archive_menu" 78 "Sonavi Wunschzettel" "wish list"
  close_placed
  open_placed "$archive_menu" 193 "Suche nach Doubletten" "duplicates window"
  close_placed
  open_placed "$extras_menu" 101 "Termin-Play (Jingle)" "Termin-Play"
  list=$placed
  step="Termin-Play's editor"
  popup_after_click "$list" 100 25 3 # row 1
  click "$popup" 60 56              # "Eigenschaften"
  wait_for 20 find_window "Termin-Play" 100 || fail "no editor \"Termin-Play\""
  check_whole_on_screen "$window" "Termin-Play's editor"
  click "$window" 522 35 # "Abbrechen": the editor is not closed by the window manager's close box
  editor_gone() { ! find_window "Termin-Play" 100; }
  wait_for 10 editor_gone || fail "the editor stays open"
  placed=$list
  close_placed
  open_placed "$extras_menu" 125 " Lyrics" "lyrics window"
  close_placed
  open_placed "$sonavi_menu" 58 "Sonavi Versionsabfrage" "version query"
  close_placed
  step="charts at the corner"
  popup_after_click "$main" "$player_menu" 9
  popup_after_click "$popup" 60 79 # "Charts"
  click "$popup" 60 11             # "Meine Sonavi Charts"
  placed_check "Sonavi - Charts" "charts at the corner"
  close_placed
  step="tag editor"
  click "$main" 135 334 # the archive's first row
  popup_after_click "$main" 135 334 3
  click "$popup" 80 125 # "Titel bearbeiten (ID3Tag editieren)"
  placed_check "MP3-Tag bearbeiten" "tag editor"
  sleep 2 # painted, for the screenshot kept with SONAVI_KEEP_SCREEN
  screen_picture 2>/dev/null || true
  close_placed
  step="headphones without a sound card"
  click "$main" 135 334
  popup_after_click "$main" 135 334 3
  click "$popup" 80 169 # "Titel mit Kopfhörer vorhören"
  wait_for 20 find_window Sonavi 300 "$main" || fail "no message that there is no second sound card"
  check_whole_on_screen "$window" "message without a second sound card"
  keys "$window" Return
  exit 0
fi

# ---- outside: the home folder and the virtual display ---------------------------------------------
program=${1:?usage: window_frames_run.sh <sonavi binary>}
source "$(dirname "$(readlink -f "$0")")/../support/xvfb_outside.sh"
window_manager=${2:-openbox}
display_tools xdotool python3 xprop xwininfo "$window_manager"
run_inside "$0" "$program" "$window_manager"
