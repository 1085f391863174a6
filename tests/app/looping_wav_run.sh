#!/usr/bin/env bash
# The program itself under Xvfb, started with a file on its command line whose chunk list runs backwards, on
# which libsndfile loops for ever: a WAV of 37 bytes (a list of size FFFFFFFFh holding a sub-chunk of size
# FFFFFFF0h), then an IFF 8SVX file of 25 bytes named as an MP3 (an ANNO chunk of size -8). Each time the
# main window comes up, the deck refuses the file (no stream holds it open) and the program goes on answering.
# Usage: looping_wav_run.sh <sonavi binary>. Exit 77 (skipped) only where Xvfb is missing.
set -euo pipefail

# ---- inside the virtual display -------------------------------------------------------------------
if [ "${1:-}" = "--inside" ]; then
  program=$2
  work=$3
  step="window manager"
  app=""
  # fail, wait_for, find_window, keys, start_program, start_window_manager, menu_answers, idles_within
  source "$(dirname "$0")/../support/x11_drive.sh"
  # The file held open by a stream: its decoder opens it without close-on-exec (the tag reading with).
  stream_holds_file() {
    local f flags
    for f in $(find "/proc/$app/fd" -lname "$wav" 2>/dev/null); do
      flags=$(sed -n 's/^flags:[[:space:]]*//p' "/proc/$app/fdinfo/${f##*/}" 2>/dev/null) || continue
      [ -n "$flags" ] && (((8#$flags & 8#2000000) == 0)) && return 0
    done
    return 1
  }
  # Starts the program with the file $wav of $1 bytes and checks that it refuses the file and answers.
  refuses_and_answers() {
    [ "$(stat -c %s "$wav")" = "$1" ] || fail "the file is not the $1 bytes meant"
    # start_program starts $program as it is: here with the file named.
    printf '#!/bin/sh\nexec "%s" "%s"\n' "$sonavi" "$wav" >"$work/with_file"
    chmod +x "$work/with_file"
    program="$work/with_file"
    start_program "${wav##*/} on the command line"
    step="the deck's stream (${wav##*/})"
    for _ in $(seq 30); do
      stream_holds_file && fail "a stream holds the file"
      sleep 0.1
    done
    # libsndfile's loop would keep a thread busy: once the start's own work is done, the program idles at a
    # fraction of one processor.
    idles_within "${wav##*/}" 20 || fail "the program used $used ticks of processor time in 3 seconds"
    step="answering (${wav##*/})"
    menu_answers
  }
  sonavi=$program

  start_window_manager

  wav="$work/home/Schleife.wav"
  printf 'RIFF\x80\x02\x00\x00WAVELIST\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xffI\xc2RT\xf0\xff\xff\xffa' >"$wav"
  refuses_and_answers 37
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""

  wav="$work/home/Schleife.mp3"
  printf 'FORM\0\0\0\x118SVXANNO\xff\xff\xff\xf8aaaaa' >"$wav"
  refuses_and_answers 25
  screen_picture 2>/dev/null || true
  exit 0
fi

# ---- outside: the home folder and the virtual display ---------------------------------------------
program=${1:?usage: looping_wav_run.sh <sonavi binary>}
source "$(dirname "$(readlink -f "$0")")/../support/xvfb_outside.sh"
display_tools xdotool python3 xprop openbox
run_inside "$0" "$program"
