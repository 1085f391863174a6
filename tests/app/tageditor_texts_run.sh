#!/usr/bin/env bash
# The program itself under Xvfb and openbox on a 1024x768 screen: a title in the archive whose file has a second
# name (a hard link) and whose path is 184 characters without a blank is opened in the tag editor and saved. The
# save asks nothing and writes the file in place: both names keep leading to it, and it holds the new tags.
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
  step="save of a file with two names"
  inode=$(stat -c %i "$title")
  before=$(md5sum <"$title")
  saved() { [ "$(md5sum <"$title")" != "$before" ]; }
  retrying 120 write_tags saved || fail "the tags were not written"
  # Written in place: both names still lead to the one file, which holds the new tags.
  [ "$(stat -c %i "$title")" = "$inode" ] || fail "the save gave the title a new file"
  [ "$(stat -c %h "$title")" = 2 ] || fail "the file lost its second name"
  cmp -s "$title" "$HOME/zweiter-Name.mp3" || fail "the second name keeps the old tags"
  ! find_window "Datei mit mehreren Namen" 100 || fail "a question about the other names came up"
  exit 0
fi

# ---- outside: the home folder and the virtual display ---------------------------------------------
program=${1:?usage: tageditor_texts_run.sh <sonavi binary>}
source "$(dirname "$(readlink -f "$0")")/../support/xvfb_outside.sh"
display_tools xdotool python3 xprop xwininfo openbox
run_inside "$0" "$program" -- SONAVI_SCREEN=1024x768
