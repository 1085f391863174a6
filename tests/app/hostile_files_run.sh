#!/usr/bin/env bash
# The program itself under Xvfb with openbox, started with files that once held its window or a worker for good:
# a named pipe called .mp3 (nobody writes to it), then an Ogg Vorbis of three seconds followed by 20 MB of fake page
# headers, each on its command line; SONAVI_CD_IMAGES names a CUE sheet whose BIN is missing and, as the second
# drive, a CUE sheet that is a named pipe. Each time the main window comes up, a menu opens and closes by the
# keyboard, no thread waits in the open of a pipe, and the program idles. With the pipe, "Audio CD starten" reads
# the drives and says that there is no disc. A start with a good MP3 is the comparison: the start times are told,
# not judged.
# Usage: hostile_files_run.sh <sonavi binary>. Exit 77 (skipped) only where Xvfb is missing.
set -euo pipefail

# ---- inside the virtual display -------------------------------------------------------------------
if [ "${1:-}" = "--inside" ]; then
  program=$2
  work=$3
  step="window manager"
  app=""
  # fail, wait_for, find_window, click, keys, start_program, start_window_manager, clock, menu_answers, idles_within
  source "$(dirname "$0")/../support/x11_drive.sh"
  sonavi=$program

  visible_windows() { visible_ids | wc -l; }
  as_before() { (($(visible_windows) == before)); }
  # A thread of the program that waits in the open of a named pipe for a writer.
  waits_on_pipe() { grep -qx wait_for_partner /proc/"$app"/task/*/wchan 2>/dev/null; }
  gone() {
    windows_named Sonavi || true
    [[ " ${named[*]} " != *" $1 "* ]]
  }

  # Starts the program with $1 on its command line; the time from the start to the main window in $start_ms.
  start_with() {
    printf '#!/bin/sh\nexec "%s" "%s"\n' "$sonavi" "$1" >"$work/with_file"
    chmod +x "$work/with_file"
    program="$work/with_file"
    clock
    local started=$now
    start_program "${1##*/} on the command line"
    clock
    start_ms=$((now - started))
    echo "main window with ${1##*/} on the command line after $start_ms ms"
  }
  # The main window answers: Sonavi's menu opens and closes by the keyboard.
  answers() {
    step="answering ($1)"
    before=$(visible_windows)
    menu_answers
    wait_for 60 as_before || fail "a window stays open"
  }
  # Once the start's own work is done, the program idles at a fraction of one processor, and no thread waits on
  # a pipe.
  idles() {
    step="idling ($1)"
    sleep 2
    waits_on_pipe && fail "a thread waits in the open of a pipe"
    idles_within "$1" 20 || fail "the program used $used ticks of processor time in 3 seconds"
    waits_on_pipe && fail "a thread waits in the open of a pipe"
    return 0
  }
  end_app() {
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
  }

  start_window_manager

  start_with "$work/Rohr.mp3"
  answers Rohr.mp3
  step="Audio CD starten"
  keys "$main" alt+p a # Player > Audio CD starten
  wait_for 20 find_window Sonavi 250 "$main" || fail "no question to load the disc"
  question=$window
  click "$question" 49 -23 # "Ja"
  wait_for 20 gone "$question" || fail "the question stays"
  wait_for 20 find_window Sonavi 250 "$main" || fail "no message that there is no disc"
  click "$window" 49 -23 # "OK"
  answers "Rohr.mp3, after the CD mode"
  idles Rohr.mp3
  pipe_ms=$start_ms
  end_app

  start_with "$work/Falsche_Seiten.ogg"
  answers Falsche_Seiten.ogg
  idles Falsche_Seiten.ogg
  ogg_ms=$start_ms
  end_app

  start_with "$work/Gut.mp3"
  answers Gut.mp3
  idles Gut.mp3
  echo "start to main window: pipe $pipe_ms ms, fake-page Ogg $ogg_ms ms, good MP3 $start_ms ms"
  exit 0
fi

# ---- outside: the files, the home folder and the virtual display ----------------------------------
program=${1:?usage: hostile_files_run.sh <sonavi binary>}
source "$(dirname "$(readlink -f "$0")")/../support/xvfb_outside.sh"
display_tools xdotool python3 xprop openbox ffmpeg lame oggenc

ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=3" -ar 44100 -ac 2 "$work/ton.wav"
lame --quiet "$work/ton.wav" "$work/Gut.mp3"
oggenc --quiet -o "$work/Falsche_Seiten.ogg" "$work/ton.wav"
# Page headers of 282 bytes: "OggS", 255 segments of 255 bytes that are not there, a wrong checksum.
python3 - "$work/Falsche_Seiten.ogg" <<'EOF'
import struct, sys
page = b"OggS\0\0" + bytes(8) + struct.pack("<III", 0x5EED, 1, 0xBADC0DE) + bytes([255]) + bytes([255]) * 255
with open(sys.argv[1], "ab") as f:
    f.write(page * (20_000_000 // len(page)))
EOF
mkfifo "$work/Rohr.mp3" "$work/Rohr.cue"
cat >"$work/Leer.cue" <<'CUE'
FILE "Leer.bin" BINARY
  TRACK 01 AUDIO
    INDEX 01 00:00:00
CUE

run_inside "$0" "$program" -- SONAVI_CD_IMAGES="$work/Leer.cue:$work/Rohr.cue"
