#!/usr/bin/env bash
# The program itself under Xvfb and openbox on a 1024x768 screen: a title in the archive whose file has a second
# name (a hard link) and whose path is 184 characters without a blank is opened in the tag editor and saved. The
# question "Datei mit mehreren Namen" must come up with its whole frame on the screen and wrap the path (the box no
# wider than half the screen, at most 500 pixels, and room for the icon) with its lines of text drawn; "Nein" leaves
# the file unwritten.
# Usage: tageditor_texts_run.sh <sonavi binary>. Exit 77 (skipped) only where Xvfb is missing.
set -euo pipefail

# ---- inside the virtual display -------------------------------------------------------------------
if [ "${1:-}" = "--inside" ]; then
  program=$2
  work=$3
  step="window manager"
  app=""
  # fail, wait_for, find_window(_prefix), click, keys, start_window_manager, start_program, end_program,
  # settled_frame, popup_after_click, data_folder, import_all_titles, close_window, retrying
  source "$(dirname "$0")/../support/x11_drive.sh"
  read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')

  start_window_manager
  start_program "first start"
  wait_for 10 data_folder || fail "no data folder"
  end_program "first start"

  # The title's folder is named so that its path is 184 characters; the import window starts in it.
  name=Testband-Testlied.mp3
  long=$(printf 'x%.0s' $(seq $((184 - ${#HOME} - 2 - ${#name}))))
  mkdir "$HOME/$long"
  title="$HOME/$long/$name"
  cp "$(dirname "$program")/resource.mp3" "$title"
  ln "$title" "$HOME/zweiter-Name.mp3"
  ((${#title} == 184)) || fail "the path has ${#title} characters"
  state="$data/sonavi.dll"
  [ -f "$state" ] || fail "no window state file"
  awk -F, -v OFS=, -v folder="$HOME/$long/" '{ $3 = "\"" folder "\"" } 1' "$state" >"$state.new"
  mv "$state.new" "$state"

  start_program "with the title's folder"
  step="import window"
  popup_after_click "$main" 100 9 # "Musikarchiv"
  click "$popup" 60 11            # "Titel zum Musikarchiv hinzufügen"
  wait_for 20 find_window_prefix "Titel zum Musikarchiv hinzufügen" || fail "no import window"
  import_all_titles "$window"
  close_window "$window" || fail "the import window stays open"

  step="tag editor"
  click "$main" 135 334 # the archive's first row
  popup_after_click "$main" 135 334 3
  click "$popup" 80 125 # "Titel bearbeiten (ID3Tag editieren)"
  wait_for 20 find_window_prefix "MP3-Tag bearbeiten" || fail "no tag editor"
  editor=$window
  # Given again while the editor still reads the title (greyed).
  write_tags() { click "$editor" 300 351; } # "Tag schreiben"
  step="question about the other names"
  retrying 120 write_tags find_window "Datei mit mehreren Namen" 100 || fail "no question about the other names"
  question=$window
  settled_frame "$question" || fail "the window manager gave the question no frame"
  read -r left top width height <<<"$frame"
  echo "question: frame $width x $height at $left,$top on a $screen_width x $screen_height screen"
  if ((left < 0 || top < 0 || left + width > screen_width || top + height > screen_height)); then
    fail "the question's frame at $left,$top ($width x $height) goes past the screen's edge"
  fi
  # Unwrapped, the path alone would widen the box to the whole screen.
  half=$((screen_width / 2 < 500 ? screen_width / 2 : 500))
  ((width <= half + 100)) || fail "the question is $width pixels wide: the path is not wrapped"
  # The path's 184 characters take several lines above the question's own text.
  ((height > width / 3)) || fail "the question is only $height pixels tall for $width wide"
  # What the user reads: the question's inside on the screen holds the wrapped path and the question in black
  # lines of text (the frame's title and borders lie outside it). It is looked at again until it is drawn.
  read -r inside < <(xwininfo -id "$question" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
  drawn() {
    screen_picture || fail "no picture of the screen"
    # shellcheck disable=SC2086 # left, top, width and height
    lines=$(python3 "$support_folder/xwd_boxes.py" lines "$work/screen.xwd" $inside 0,0,0)
    ((lines >= 4))
  }
  wait_for 10 drawn || fail "the question shows $lines lines of text: its inside is not drawn"
  echo "question: $lines lines of text"
  keys "$question" Escape # "Nein"
  question_gone() { ! find_window "Datei mit mehreren Namen" 100; }
  wait_for 10 question_gone || fail "the question stays open"
  find_window_prefix "MP3-Tag bearbeiten" || fail "the editor closed after \"Nein\""
  [ "$(stat -c %h "$title")" = 2 ] || fail "the file lost its second name after \"Nein\""
  exit 0
fi

# ---- outside: the home folder and the virtual display ---------------------------------------------
program=${1:?usage: tageditor_texts_run.sh <sonavi binary>}
source "$(dirname "$(readlink -f "$0")")/../support/xvfb_outside.sh"
display_tools xdotool python3 xprop xwininfo openbox
run_inside "$0" "$program" -- SONAVI_SCREEN=1024x768
