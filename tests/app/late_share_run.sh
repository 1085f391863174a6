#!/usr/bin/env bash
# The program itself under Xvfb with openbox, started in a folder on a share that answers late (lateshare: reads the
# test names wait until it lets them go, and the whole share stands still while the control file holds "/", as a
# share whose server is gone). The share holds a WAV of a minute whose second half is held, an MP3, a disc image (the
# ripper's drive), and two files without an extension whose every read is held (the home links to them). Player 1
# lists the WAV and the MP3, the archive another MP3. In each of two runs the program starts with the WAV on its command
# line (it plays), then: a click into the position bar's held second half; the converter (it shows the share), the
# share stopped and the source type switched to MP3, the share going on; the export window (its file list shows the
# home); an m3u of Player 1 saved in the home. The first run then walks with the share stopped, each step letting
# the share go on afterwards: a deck load by double click on a Player 1 row, the scan's next title, the playlist's
# "Eigenschaften" and "Abspielbarkeit prüfen", the archive's "Titel zum Player 1 hinzufügen", the tag editor's
# opening and its "Tag schreiben", "Lautstärke des Titel anpassen", the duplicates search, the export window and a rip
# of the disc image; it ends by "Ja" to the quit question with the share stopped. The second run ends by SIGTERM and
# SIGHUP. A third run opens the ripper and its "Free DB", stops the share while the lookup window opens the disc, and
# ends by SIGTERM; the start after it leaves no folder of that run's drives (the disc's sheet names a BIN of another
# name, so each drive has one). A last start plays a scheduled title on the share at the coming minute with the share
# stopped, and ends by SIGTERM just before its open's deadline. Throughout, the main window answers the window manager's ping within 2 s (the walk
# names every step that held it longer, and fails at its end), and the program ends within 5 s with status 0.
# Usage: late_share_run.sh <sonavi binary> <lateshare binary> <x11_ping binary>. Exit 77 (skipped) where Xvfb is
# missing or no FUSE file system can be mounted (neither root nor user mounts allowed).
set -euo pipefail

# ---- inside the virtual display -------------------------------------------------------------------
if [ "${1:-}" = "--inside" ]; then
  program=$2
  work=$3
  share=$4
  control=$5
  pinger=$6
  sonavi=$(readlink -f "$program")
  share_log="$(dirname "$control")/share.log"
  step="window manager"
  app=""
  # fail, wait_for, wait_until, find_window, click, keys, start_program, start_window_manager, clock, close_window,
  # find_question, has_playlist_database, opening
  source "$(dirname "$0")/../support/x11_drive.sh"

  # The longest wait for an answer to a ping of the main window, from the watcher's file.
  watch_pings() {
    "$pinger" "$main" "$work/ping" &
    watcher=$!
  }
  stop_watching() {
    if [ -n "${watcher:-}" ]; then kill "$watcher" 2>/dev/null || true; wait "$watcher" 2>/dev/null || true; fi
    watcher=""
  }
  # The main window answered every ping within 2 s so far; $1 names the step.
  answered() {
    local longest
    longest=$(cat "$work/ping" 2>/dev/null || echo 0)
    echo "longest wait for the main window's answer up to '$1': $longest ms"
    ((longest <= 2000)) || fail "the main window did not answer for $longest ms"
  }
  # Gives the window a few seconds to show whether it answers meanwhile.
  answers_for() {
    sleep "$1"
    answered "$2"
  }
  # However the run ends, the share answers again first: a program held in a read would not end before.
  trap 'stop_watching; : >"$control"; end_run' EXIT

  # Reads of these wait until the test ends: the files without an extension whole, the WAV's second half.
  wav_bytes=$(stat -c %s "$share/Lied.wav")
  printf 'LIESMICH\nNotizen\nLied.wav %d -\n' $((wav_bytes / 2)) >"$control"

  # The program starts in the share, and its home shows the share's files without an extension (links to them): the
  # export window opens on the home. The home itself stays off the share, as a stopped share holds every reader.
  ln -s "$share/LIESMICH" "$share/Notizen" "$HOME/"
  printf '#!/bin/sh\ncd "%s" && exec "%s" "$@"\n' "$share" "$sonavi" >"$work/in_share"
  chmod +x "$work/in_share"
  program="$work/in_share"

  start_window_manager
  # A first start makes the data folder and the playlist database; Player 1 then lists the share's titles.
  start_program "first start"
  step="data folder"
  wait_for 60 has_playlist_database || fail "no playlist database"
  sleep 2
  kill -TERM "$app"
  wait "$app" || true
  app=""
  python3 - "$database" "$share" <<'PY'
import sqlite3, sys
database, share = sys.argv[1:3]
db = sqlite3.connect(database)
db.execute("DELETE FROM Player1")
for title, name in (("Lied", "Lied.wav"), ("Lied MP3", "Lied.mp3")):
    db.execute("INSERT INTO Player1 (Titel, Interpret, Zeit, Pfad) VALUES (?, ?, ?, ?)",
               (title, "Band", "01:00", f"{share}/{name}"))
db.commit()
archive = sqlite3.connect(database.replace("/Wiedergabeliste/", "/Musikarchiv/"))
archive.execute("INSERT INTO Daten (Interpret, Titel, Pfad) VALUES (?, ?, ?)", ("Band", "Anderes", f"{share}/Anderes.mp3"))
archive.commit()
PY
  # From now on started with the WAV on the command line.
  printf '#!/bin/sh\nexec "%s" "%s"\n' "$work/in_share" "$share/Lied.wav" >"$work/with_wav"
  chmod +x "$work/with_wav"
  program="$work/with_wav"

  # The steps of a run up to its end; $1 names the run.
  run_steps() {
    start_program "$1"
    # The start's own stages are done once the menu answers; from then on the window answers throughout.
    menu_answers
    watch_pings
    answers_for 3 "the start with the WAV ($1)"

    step="seek into the held half ($1)"
    # Player 1's position bar (Frame1, Picture3, SPos in twips, below the menu bar), at four fifths of its width:
    # the middle button sets the bar to the place clicked.
    local bar_x=$(((120 + 70 + 120 + 3060 * 4 / 5) / 15)) bar_y=$(((50 + 240 + 1110 + 120) / 15))
    xdotool mousemove --window "$main" "$bar_x" "$((bar_y + menu_height))" click 2
    reached_held_half() { grep -q "^held Lied.wav" "$share_log"; }
    wait_for 30 reached_held_half || fail "the seek did not reach the held half"
    answers_for 3 "the seek ($1)"

    step="converter ($1)"
    keys "$main" alt+s k # Sonavi > Datei konvertieren
    wait_for 30 find_window "Sonavi   Datei-Formatkonvertierung" 300 || fail "no converter"
    converter=$window
    # The share is offered as a drive once it answers; chosen by its name in the closed source drive list.
    sleep 2
    click "$converter" 160 78 # Drive1
    sleep 0.5
    xdotool key Escape
    xdotool type --delay 20 "$share"
    answers_for 2 "the converter on the share ($1)"
    stop_share
    step="the source type switched on the stopped share ($1)"
    click "$converter" 147 410 # Combo1
    sleep 0.5
    xdotool key Down Return # "MP3"
    answers_for 3 "the type switch on the stopped share ($1)"
    go_on_share
    close_window "$converter"

    step="export window ($1)"
    xdotool mousemove --window "$main" 80 178 click 1 # Player 1's first row
    opening "a right click on Player 1" xdotool click 3
    xdotool key e Return # Titel Exportieren (the first item of the two with E)
    wait_for 30 find_window_prefix "Titel aus Wiedergabeliste" || fail "no export window"
    exporting=$window
    answers_for 3 "the export window on the home ($1)"
    close_window "$exporting"

    step="m3u ($1)"
    xdotool mousemove --window "$main" 80 178 click 1
    opening "a right click on Player 1" xdotool click 3
    window_ids=top_ids opening "Titel als Playliste (m3u) speichern" xdotool key e Down Down Return
    sleep 1
    rm -f "$share/Liste.m3u"
    xdotool type --delay 20 "$share/Liste.m3u"
    xdotool key Return
    m3u_written() { [ -s "$share/Liste.m3u" ]; }
    wait_for 60 m3u_written || fail "no m3u written"
    echo "m3u: $(tr '\n' ' ' <"$share/Liste.m3u")"
    answered "the m3u ($1)"
  }
  # The program ends within 5 s of $1 with status 0; then its process is gone.
  ends_in_time() {
    local started=$1 status=0
    program_ended() { ! kill -0 "$app" 2>/dev/null; }
    wait_until 30 program_ended || fail "the program did not end"
    clock
    echo "ended after $((now - started)) ms"
    ((now - started <= 5000)) || fail "the program took $((now - started)) ms to end"
    wait "$app" || status=$?
    app=""
    ((status == 0)) || fail "the program ended with status $status"
  }

  # The whole share stands still, as when its server is gone, and goes on again.
  stop_share() { printf '/\n' >>"$control"; }
  go_on_share() {
    grep -vx / "$control" >"$control.new" || true
    mv "$control.new" "$control"
  }
  # A message box of the program's shows, in $window: a window named "Sonavi" beside the main window, or one of the
  # program's own without a title bar.
  message_box() { find_window Sonavi 100 "$main" || find_question; }
  # The windows named (by the start of their names) that the step opens, once the share has gone on, are closed (one
  # that closed itself is not waited for long), and the main window answers again.
  settle_after() {
    local name box
    # The program's message boxes that the step left (named "Sonavi" beside the main window) are answered first.
    sleep 1
    for box in 1 2 3; do
      message_box || break
      keys "$window" Return
      sleep 0.5
    done
    for name in "$@"; do
      wait_for 3 find_window_prefix "$name" || continue
      while find_window_prefix "$name"; do close_window "$window"; done
    done
    menu_answers
  }
  held_steps=()
  # Runs the action after $2 with the share stopped and watches the main window's answers for $2 seconds more; then
  # the share goes on. A step that held the window for more than 2 s is noted, and the walk goes on.
  stopped_step() {
    local name=$1 seconds=$2 longest
    shift 2
    step="$name (share stopped)"
    stop_watching
    rm -f "$work/ping"
    watch_pings
    stop_share
    sleep 1.2 # the kernel's look-ups of the share's names are cached for a second
    "$@"
    sleep "$seconds"
    longest=$(cat "$work/ping" 2>/dev/null || echo 0)
    go_on_share
    echo "longest wait for the main window's answer in '$name' with the share stopped: $longest ms"
    if ((longest > 2000)); then held_steps+=("$name ($longest ms)"); fi
  }
  right_click_row() { # $1 $2: a row of the main window
    xdotool mousemove --window "$main" "$1" "$2" click 1
    opening "a right click at $1,$2" xdotool click 3
  }
  double_click_player1() { xdotool mousemove --window "$main" 80 178 click --repeat 2 --delay 80 1; }
  player1_menu() { right_click_row 80 178; xdotool key "$@"; }
  archive_menu() { right_click_row 135 334; xdotool key "$@"; }
  check_playability() {
    player1_menu p # Abspielbarkeit prüfen
    wait_for 20 find_window Sonavi 100 "$main" || fail "no question whether to mend errors"
    keys "$window" Return # "Ja"
  }
  # The archive's menu opens under the mouse, which may mark an item: its items are clicked.
  open_tag_editor() { right_click_row 135 334; click "$popup" 80 125; } # Titel bearbeiten (ID3Tag editieren)
  adjust_volume() { right_click_row 135 334; click "$popup" 80 142; } # Lautstärke des Titel anpassen
  write_tags() { click "$editor" 300 351; } # "Tag schreiben"
  start_duplicates_search() { click "$duplicates" 664 140; } # "Suche starten"
  rip_first_row() { click "$ripper" 113 -31; } # "Rippen"

  walk_stopped_share() {
    stopped_step "deck load by double click" 3 double_click_player1
    settle_after

    step="scan"
    player1_menu a # Titel anspielen (Scan-Funktion): the next title comes after six seconds
    stopped_step "the scan's next title" 8 true
    sleep 7 # the scan's last title ends
    settle_after

    stopped_step "playlist Eigenschaften" 3 player1_menu e e Return # the second item with E
    wait_for 30 message_box || fail "no playlist properties"
    settle_after

    stopped_step "Abspielbarkeit prüfen, Ja" 3 check_playability
    wait_for 30 message_box || fail "no result of the playability check"
    settle_after

    stopped_step "archive: Titel zum Player 1 hinzufügen" 3 archive_menu 1
    settle_after

    stopped_step "tag editor opening" 3 open_tag_editor
    # The editor is modal: the main window answers again once it has closed.
    wait_for 30 find_window_prefix "MP3-Tag bearbeiten" || fail "no tag editor"
    editor=$window
    sleep 1
    stopped_step "tag editor: Tag schreiben" 3 write_tags
    settle_after "MP3-Tag bearbeiten"

    stopped_step "Lautstärke des Titel anpassen" 3 adjust_volume
    settle_after "Lautstärke - Anpassung"

    step="duplicates window"
    popup_after_click "$main" 100 9 # "Musikarchiv"
    xdotool key Up Up Return        # Suche nach Doubletten
    wait_for 30 find_window "Suche nach Doubletten" 300 || fail "no duplicates window"
    duplicates=$window
    sleep 1
    stopped_step "duplicates: Suche starten" 3 start_duplicates_search
    settle_after "Suche nach Doubletten"

    stopped_step "export window" 3 player1_menu e Return # Titel Exportieren
    settle_after "Titel aus Wiedergabeliste"

    step="ripper window"
    keys "$main" alt+s r # Sonavi > CD Ripper
    wait_for 30 find_window "Sonavi CD-Ripper" 300 || fail "no ripper window"
    ripper=$window
    sleep 1
    click "$ripper" 27 198 # the check box of row 1
    stopped_step "rip of the disc image on the share" 3 rip_first_row
    settle_after "Sonavi CD-Ripper"

    stop_watching
    rm -f "$work/ping"
    watch_pings
    if ((${#held_steps[@]})); then
      echo "steps that held the main window with the share stopped: ${held_steps[*]}"
    else
      echo "no step held the main window with the share stopped"
    fi
  }

  menu_height=18
  run_steps "first run"
  walk_stopped_share
  step="quit by Ja with the share stopped (first run)"
  keys "$main" alt+s b # Sonavi > Beenden
  wait_for 20 find_question || fail "no question whether to end"
  answered "the quit question (first run)"
  stop_watching
  stop_share
  sleep 1.2
  clock
  click "$window" 50 132 # "Ja"
  ends_in_time "$now"
  go_on_share

  run_steps "second run"
  step="SIGTERM and SIGHUP (second run)"
  answered "before the signals (second run)"
  stop_watching
  clock
  kill -TERM "$app"
  sleep 0.2
  kill -HUP "$app" 2>/dev/null || true
  ends_in_time "$now"

  # The lookup window opens the disc with the share stopped: its open waits on the share, and SIGTERM ends the
  # program all the same, with the ripper and the lookup window open. The next start leaves no folder of the drives
  # of that run.
  step="ripper window (third run)"
  start_program "third run"
  menu_answers
  keys "$main" alt+s r # Sonavi > CD Ripper
  wait_for 30 find_window "Sonavi CD-Ripper" 300 || fail "no ripper window"
  ripper=$window
  sleep 2 # the drives and the disc are read beside the window
  step="Free DB with the share stopped (third run)"
  stop_share
  sleep 1.2
  click "$ripper" 425 134 # "Free DB"
  wait_for 20 find_window "Verbinden mit CDDB" 100 || fail "no lookup window"
  sleep 1
  ended=$app
  clock
  kill -TERM "$app"
  ends_in_time "$now"
  go_on_share
  step="the next start after the end with the share stopped"
  folders_of_the_end() { compgen -G "${TMPDIR:-/tmp}/sonavi-cue-$ended-*" >/dev/null; }
  no_folders_of_the_end() { ! folders_of_the_end; }
  if folders_of_the_end; then echo "the end left: $(compgen -G "${TMPDIR:-/tmp}/sonavi-cue-$ended-*")"; fi
  start_program "fourth start"
  menu_answers
  wait_for 30 no_folders_of_the_end || fail "the next start left the drive's folder of the run before"
  kill -TERM "$app"
  wait "$app" || true
  app=""

  # A scheduled title on the share, due at a coming minute, with the whole share stopped from just before that minute:
  # its open waits on the share until its deadline (5 s from the open, which the share's log shows). The end comes
  # $3 ms after the minute ($2 = minute) or before the deadline ($2 = deadline): by SIGTERM ($1 = term), or by the
  # close box and Return for "Ja" ($1 = close, Return then). The program ends within 5 s, with status 0, while the
  # share is still stopped.
  scheduled_end() {
    local how=$1 from=$2 offset=$3 target minute_ms before at screen_width screen_height
    sleep_ms() { if (($1 > 0)); then sleep "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"; fi; }
    step="scheduled title on the stopped share ($how, $offset ms from the $from)"
    [ -e "$share/Termin.mp3" ] || cp "$share/Lied.mp3" "$share/Termin.mp3"
    # Wide enough for the side panels, where the scheduled titles are played.
    printf '40,40,"%s",16500,9000,0,0,0,\r\n' "$data" >"$data/sonavi.dll"
    program="$work/in_share" start_program "scheduled title"
    menu_answers
    # The coming minute that leaves a few seconds for the share's stop before it.
    clock
    minute_ms=$(((now / 60000 + 1) * 60000))
    ((minute_ms - now >= 5000)) || minute_ms=$((minute_ms + 60000))
    target=$(date -d "@$((minute_ms / 1000))" +%H:%M)
    python3 - "$data/TerminPlayNeu.dll" "$share/Termin.mp3" "$target" <<'PY'
import struct, sys
path, title, time = sys.argv[1:4]
def text(value, width):
    return value.encode("utf-8")[:width].ljust(width, b" ")
records = b""
for number in range(1, 21):
    first = number == 1
    records += struct.pack("<h", number)
    records += b"".join(text("T\u00e4glich" if first and k == 0 else "", 12) for k in range(5))
    records += b"".join(text("", 12) for k in range(5))
    records += b"".join(text(time if first and k == 0 else "", 5) for k in range(5))
    records += text(title if first else "", 150) + struct.pack("<h", -1 if first else 0)
open(path, "wb").write(records)
PY
    # The pointer off the program's windows: a row's hover details would look at its file on the share.
    read -r screen_width screen_height < <(xdotool getdisplaygeometry)
    xdotool mousemove $((screen_width - 5)) $((screen_height - 5))
    clock
    sleep_ms $((minute_ms - 2500 - now))
    before=$(wc -l <"$share_log")
    stop_share
    # The open's first word to the share from its minute on (a look at the share's root, for one), looked for every
    # 10 ms: the deadline is 5 s from it.
    opened() { awk -v n="$before" 'NR > n && /^stopped / { found = 1 } END { exit !found }' "$share_log"; }
    while :; do
      clock
      if ((now < minute_ms)); then
        before=$(wc -l <"$share_log")
      elif opened; then
        break
      fi
      ((now < minute_ms + 10000)) || fail "the scheduled title was not opened"
      sleep 0.01
    done
    clock
    echo "the scheduled title's open waits from $((now - minute_ms)) ms after its minute"
    if [ "$from" = minute ]; then at=$((minute_ms + offset)); else at=$((now + 5000 - offset)); fi
    if [ "$how" = close ]; then
      clock
      sleep_ms $((at - 600 - now))
      xdotool windowfocus --sync "$main" 2>/dev/null || true
      xdotool key alt+F4
      wait_for 5 find_question || fail "no question whether to end"
    fi
    clock
    sleep_ms $((at - now))
    clock
    echo "the end at $((now - minute_ms)) ms after the minute"
    if [ "$how" = close ]; then xdotool key Return; else kill -TERM "$app"; fi
    ends_in_time "$now"
    grep -qx / "$control" || fail "the share went on before the end"
    go_on_share
  }
  scheduled_end term deadline 150

  step="the walk with the share stopped"
  ((${#held_steps[@]} == 0)) || fail "with the share stopped, the main window did not answer in: ${held_steps[*]}"
  exit 0
fi

# ---- outside: the share, the home folder and the virtual display ----------------------------------
program=${1:?usage: late_share_run.sh <sonavi binary> <lateshare binary> <x11_ping binary>}
lateshare=${2:?usage: late_share_run.sh <sonavi binary> <lateshare binary> <x11_ping binary>}
pinger=${3:?usage: late_share_run.sh <sonavi binary> <lateshare binary> <x11_ping binary>}
source "$(dirname "$(readlink -f "$0")")/../support/xvfb_outside.sh"
display_tools xdotool xprop python3 openbox ffmpeg lame

if [ ! -e /dev/fuse ]; then
  echo "SKIPPED: no /dev/fuse here, so no share that answers late can be mounted"
  exit 77
fi
if [ "$(id -u)" -ne 0 ] && ! command -v fusermount3 >/dev/null; then
  echo "SKIPPED: not root, and no fusermount3 for a user mount (scripts/install-deps installs fuse3)"
  exit 77
fi

# The share's own folders live apart from $work, which run_inside removes after a run.
outside=$(mktemp -d)
backing="$outside/backing"
share="$outside/share"
control="$outside/control"
mkdir -p "$backing" "$share"
: >"$control"
share_process=""
unmount_share() {
  if [ -n "$share_process" ]; then
    : >"$control"
    fusermount3 -u "$share" 2>/dev/null || umount -l "$share" 2>/dev/null || true
    local until=$((SECONDS + 10))
    while ((SECONDS < until)) && kill -0 "$share_process" 2>/dev/null; do sleep 0.1; done
    kill -9 "$share_process" 2>/dev/null || true
  fi
  if ! grep -q " $share " /proc/self/mounts; then rm -rf "$outside"; fi
}
trap unmount_share EXIT

ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=60" -ar 44100 -ac 2 "$backing/Lied.wav"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=660:duration=5" -ar 44100 -ac 2 "$outside/kurz.wav"
lame --quiet "$outside/kurz.wav" "$backing/Lied.mp3"
cp "$backing/Lied.mp3" "$backing/Anderes.mp3"
# The ripper's drive: two audio tracks of three seconds.
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=6" -ar 44100 -ac 2 -f s16le "$backing/Aufnahme.bin"
printf 'FILE "Aufnahme.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n' >"$backing/Album.cue"
printf '  TRACK 02 AUDIO\n    INDEX 01 00:03:00\n' >>"$backing/Album.cue"
printf 'Bitte zuerst lesen.\n' >"$backing/LIESMICH"
printf 'Einkaufen: Kabel\n' >"$backing/Notizen"

"$lateshare" "$backing" "$share" --control "$control" --log "$outside/share.log" >"$outside/mount.log" 2>&1 &
share_process=$!
mounted() { grep -q " $share fuse" /proc/self/mounts; }
for _ in $(seq 100); do
  mounted && break
  kill -0 "$share_process" 2>/dev/null || break
  sleep 0.1
done
if ! mounted; then
  echo "SKIPPED: the share could not be mounted here (neither root nor user mounts allowed?): $(cat "$outside/mount.log")"
  share_process=""
  exit 77
fi
status=0
(run_inside "$0" "$program" "$share" "$control" "$pinger" -- SONAVI_CD_IMAGES="$share/Album.cue") ||
  status=$?
echo "the share's held reads: $(grep -c '^held' "$outside/share.log" || true)"
exit "$status"
