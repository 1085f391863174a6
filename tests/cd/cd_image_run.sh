#!/usr/bin/env bash
# The program itself over a disc image, under Xvfb with a fresh home, driven by mouse and keys. Scenarios:
#   rip       SONAVI_CD_IMAGES names a two-track CUE whose BIN has another name ("Album.cue" naming
#             "a-three.bin"): Player 2's CD mode plays track 1, the ripper rips track 1 with lame; the MP3
#             must exist and decode to the track's three seconds.
#   lone-bin  the image is a BIN without a CUE of its name,
#   lost-bin  a CUE whose BIN is missing: both are drives without a readable disc; "Ja" to the CD mode
#             brings "Keine CD im Laufwerk", the ripper says once "Kann CD nicht auslesen.", and the
#             program keeps running.
#   relative  as rip, started in the image's folder with a relative entry naming a TOC sheet whose FILE
#             names are relative.
# Usage: cd_image_run.sh <sonavi binary> [scenario]. Exit 77 (skipped) only where Xvfb is missing.
set -euo pipefail

# ---- inside the virtual display -------------------------------------------------------------------
if [ "${1:-}" = "--inside" ]; then
  program=$2
  work=$3
  scenario=$4
  step="start"
  app=""
  # fail, wait_for, find_window, windows_named, click, keys, main_window_or_answer, data_folder
  source "$(dirname "$0")/../support/x11_drive.sh"

  count_named() {
    windows_named "$1" || true
    echo "${#named[@]}"
  }
  gone() {
    windows_named "$1" || true
    [[ " ${named[*]} " != *" $2 "* ]]
  }
  mp3_done() {
    mp3=$(find "$data/Musik" -name '*.mp3' 2>/dev/null | head -n 1)
    [ -n "$mp3" ] && ! ls "$data"/.TRACK*.WAV >/dev/null 2>&1
  }

  start_program "first start"
  wait_for 10 data_folder || fail "no data folder"
  # A file of the user's under the name the rip's WAV is made after.
  printf 'RIFF des Benutzers' >"$data/TRACK1.WAV"

  step="Player 2's CD mode"
  keys "$main" alt+p a # Player > Audio CD starten
  wait_for 20 find_window Sonavi 250 "$main" || fail "no question to load the disc"
  question=$window
  click "$question" 49 -23 # "Ja"

  if [ "$scenario" = lone-bin ] || [ "$scenario" = lost-bin ]; then
    wait_for 20 gone Sonavi "$question" || fail "the question stays"
    wait_for 20 find_window Sonavi 250 "$main" || fail "no message that there is no disc"
    click "$window" 49 -23 # "OK"
    sleep 1
    kill -0 "$app" 2>/dev/null || fail "the program has ended"

    step="ripper"
    keys "$main" alt+s r # Sonavi > CD Ripper
    # The window shows first and reads the disc beside itself; the message follows the answer.
    wait_for 20 find_window "Sonavi CD-Ripper" 500 || fail "no ripper window"
    ripper=$window
    wait_for 20 find_window "Sonavi CD-Ripper" 100 "$ripper" || fail "no message that the disc cannot be read"
    sleep 1
    [ "$(count_named "Sonavi CD-Ripper")" -eq 2 ] ||
      fail "$(count_named "Sonavi CD-Ripper") windows instead of the ripper and one message"
    keys "$window" Return
    wait_for 20 gone "Sonavi CD-Ripper" "$window" || fail "the message stays"
    sleep 1
    [ "$(count_named "Sonavi CD-Ripper")" -eq 1 ] || fail "the message came again"
    kill -0 "$app" 2>/dev/null || fail "the program has ended"
    echo "$scenario: no disc in the CD mode, one message in the ripper, the program runs on"
    exit 0
  fi

  wait_for 20 gone Sonavi "$question" || fail "the question stays"
  sleep 1
  [ "$(count_named Sonavi)" -eq 1 ] || fail "a message instead of the disc (Keine CD im Laufwerk?)"
  wait_for 20 test -f "$data/Wiedergabeliste/default.mav" || fail "the playlists were not saved on entering"

  step="play"
  sleep 0.5
  click "$main" 495 179 # Player 2's first row, "Track 1"
  click "$main" 554 143 # Player 2's play button
  sleep 1

  step="ripper"
  keys "$main" alt+s r # Sonavi > CD Ripper
  wait_for 20 find_window "Sonavi CD-Ripper" 300 || fail "no ripper window"
  ripper=$window
  # The window reads the disc beside itself: its rows are clicked once they show (black text under the list's heads).
  tracks_listed() {
    screen_picture || return 1
    local x y
    read -r x y < <(xwininfo -id "$ripper" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      END { print x, y }')
    (($(python3 "$support_folder/xwd_boxes.py" lines "$work/screen.xwd" $((x + 80)) $((y + 192)) 480 48 0,0,0) > 0))
  }
  wait_for 20 tracks_listed || fail "the ripper lists no track"
  click "$ripper" 27 198 # the check box of row 1
  click "$ripper" 113 -31 # "Rippen"
  wait_for 90 mp3_done || fail "no MP3 in $data/Musik"

  step="decode"
  lame --quiet --decode "$mp3" "$work/decoded.wav" || fail "lame cannot decode $mp3"
  bytes=$(stat -c %s "$work/decoded.wav")
  # Three seconds of 44.1 kHz 16-bit stereo, give or take the encoder's padding.
  if [ "$bytes" -lt $((176400 * 29 / 10)) ] || [ "$bytes" -gt $((176400 * 32 / 10)) ]; then
    fail "the MP3 decodes to $bytes bytes, not three seconds"
  fi
  [ "$(cat "$data/TRACK1.WAV")" = "RIFF des Benutzers" ] || fail "the user's TRACK1.WAV was changed"
  echo "ripped and decoded: $(basename "$mp3") ($bytes bytes of PCM); the user's TRACK1.WAV stays"
  exit 0
fi

# ---- outside: the image, the home folder and the virtual display ---------------------------------
program=${1:?usage: cd_image_run.sh <sonavi binary> [scenario]}
scenario=${2:-rip}
self=$(readlink -f "$0")
source "$(dirname "$self")/../support/xvfb_outside.sh"
display_tools xdotool python3 lame ffmpeg
mkdir -p "$work/image"

# Six seconds of a 440 Hz tone as two audio tracks of three seconds (225 sectors each).
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=6" -ar 44100 -ac 2 -f s16le "$work/image/demo.bin"
cat >"$work/image/demo.cue" <<'CUE'
FILE "demo.bin" BINARY
  TRACK 01 AUDIO
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    INDEX 01 00:03:00
CUE

images="$work/image/demo.cue"
case "$scenario" in
  rip)
    mv "$work/image/demo.bin" "$work/image/a-three.bin"
    sed 's/"demo.bin"/"a-three.bin"/' "$work/image/demo.cue" >"$work/image/Album.cue"
    rm "$work/image/demo.cue"
    images="$work/image/Album.cue"
    ;;
  lone-bin)
    mv "$work/image/demo.bin" "$work/image/lone.bin"
    images="$work/image/lone.bin"
    ;;
  lost-bin) rm "$work/image/demo.bin" ;;
  relative)
    cat >"$work/image/demo.toc" <<'TOC'
CD_DA
TRACK AUDIO
FILE "demo.bin" 0 00:03:00
TRACK AUDIO
FILE "demo.bin" 00:03:00 00:03:00
TOC
    images="demo.toc"
    cd "$work/image"
    ;;
  *) echo "FAILED: unknown scenario $scenario"; exit 1 ;;
esac

run_inside "$self" "$program" "$scenario" -- SONAVI_CD_IMAGES="$images"
