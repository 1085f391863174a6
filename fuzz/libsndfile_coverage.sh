#!/usr/bin/env bash
# Runs fuzz_audio against a libsndfile of its own, built from the Debian source with coverage and AddressSanitizer,
# so that the search steers inside libsndfile too (the system's copy is invisible to it). The codecs libsndfile
# links (FLAC, Ogg, Vorbis, Opus, mpg123, LAME) stay the system's. At the end it prints the executions, the
# coverage and the slowest inputs.
#   fuzz/libsndfile_coverage.sh [SECONDS] [extra libFuzzer options]      (default 900 s)
# Installs what it needs through apt (and a deb-src entry for the Debian archive that serves libsndfile1). Everything
# it builds and finds goes under build/fuzz-sndfile: the corpus starts afresh from fuzz/seeds/audio on each run, a
# crashing or slow input lands in build/fuzz-sndfile/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-900}"
shift $(( $# >= 1 ? 1 : 0 ))

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
lock_wait=(-o "DPkg::Lock::Timeout=${SONAVI_APT_LOCK_TIMEOUT:-600}")

version=$(apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9]*\)$/\1/p' | head -1)
scripts/install-deps clang "libclang-rt-${version}-dev" dpkg-dev python3 \
  libflac-dev libogg-dev libvorbis-dev libopus-dev libmpg123-dev libmp3lame-dev

# A deb-src entry beside each entry of the sources that serves libsndfile1, with the same archive, suites and key.
sources=/etc/apt/sources.list.d/sonavi-deb-src
if ! apt-cache showsrc libsndfile 2>/dev/null | grep -q '^Package: libsndfile$'; then
  uris=$(apt-cache policy libsndfile1 | awk '$2 ~ /^[a-z+]+:\/\// { sub(/\/$/, "", $2); print $2 }' | sort -u)
  [ -n "$uris" ] || { echo "libsndfile_coverage: no package source serves libsndfile1" >&2; exit 1; }
  # The files of one format but ours, each ending in a blank line.
  listed() { for f in "$@"; do if [ -e "$f" ] && [ "${f#"$sources"}" = "$f" ]; then cat "$f"; echo; fi; done; }
  deb822=$(listed /etc/apt/sources.list.d/*.sources | awk -v uris="$uris" '
      BEGIN { RS = ""; n = split(uris, u, "\n"); for (i = 1; i <= n; i++) want[u[i]] = 1 }
      {
        binary = 0; serves = 0; off = 0; out = ""
        m = split($0, lines, "\n")
        for (i = 1; i <= m; i++) {
          line = lines[i]
          if (line ~ /^#/) continue
          if (line ~ /^Types:/) { binary = line ~ /[: \t]deb([ \t]|$)/; line = "Types: deb-src" }
          if (line ~ /^Enabled:[ \t]*[Nn]o/) off = 1
          if (line ~ /^URIs:/) {
            k = split(line, w, /[ \t]+/)
            for (j = 2; j <= k; j++) { x = w[j]; sub(/\/$/, "", x); if (x in want) serves = 1 }
          }
          out = out line "\n"
        }
        if (binary && serves && !off) printf "%s\n", out
      }')
  oneline=$(listed /etc/apt/sources.list /etc/apt/sources.list.d/*.list | awk -v uris="$uris" '
      BEGIN { n = split(uris, u, "\n"); for (i = 1; i <= n; i++) want[u[i]] = 1 }
      $1 == "deb" {
        rest = $0; sub(/^[ \t]*deb[ \t]+/, "", rest)
        line = rest; sub(/^\[[^]]*\][ \t]*/, "", line)
        split(line, w, /[ \t]+/); x = w[1]; sub(/\/$/, "", x)
        if (x in want) print "deb-src " rest
      }')
  [ -n "$deb822$oneline" ] || { echo "libsndfile_coverage: found no entry for $uris to add deb-src to" >&2; exit 1; }
  if [ -n "$deb822" ]; then printf '%s\n' "$deb822" | $SUDO tee "$sources.sources" >/dev/null; fi
  if [ -n "$oneline" ]; then printf '%s\n' "$oneline" | $SUDO tee "$sources.list" >/dev/null; fi
  echo "libsndfile_coverage: added deb-src for $uris"
  $SUDO apt-get "${lock_wait[@]}" update -qq
fi

build=build/fuzz-sndfile
sndfile="$PWD/$build/libsndfile"
export CCACHE_DIR="${CCACHE_DIR:-/var/cache/sonavi-ccache}" CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
jobs="${SONAVI_JOBS:-2}"

# The source of the libsndfile1 apt would install, with Debian's patches applied.
package=$(apt-cache policy libsndfile1 | sed -n 's/^ *Candidate: *//p')
download="$sndfile/source-$package"
if ! ls "$download"/libsndfile-*/CMakeLists.txt >/dev/null 2>&1; then
  rm -rf "$download"
  mkdir -p "$download"
  (cd "$download" && apt-get source -qq "libsndfile1=$package")
fi
source_dir=$(find "$download" -mindepth 1 -maxdepth 1 -type d -name 'libsndfile-*' | head -1)

# Instrumented as the project's code is, but for UBSan: libsndfile's own undefined shifts would stop every run.
cmake -S "$source_dir" -B "$sndfile/build" -G Ninja -Wno-dev \
  -DCMAKE_C_COMPILER=clang -DCMAKE_C_COMPILER_LAUNCHER=ccache \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" \
  -DBUILD_SHARED_LIBS=ON -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF \
  -DENABLE_PACKAGE_CONFIG=OFF -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON \
  -DCMAKE_INSTALL_PREFIX="$sndfile/install" -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
# Without a codec's development files libsndfile quietly leaves the codec out: then it would not read what the
# system's copy reads.
for feature in HAVE_EXTERNAL_XIPH_LIBS HAVE_MPEG; do
  if ! grep -q "^#define $feature 1" "$sndfile/build/src/config.h"; then
    echo "libsndfile_coverage: libsndfile was configured without $feature" >&2
    exit 1
  fi
done
cmake --build "$sndfile/build" -j "$jobs"
cmake --install "$sndfile/build" >/dev/null

# The program compiles against the system's sndfile.h: it must be the very header of the copy it links.
if ! cmp -s /usr/include/sndfile.h "$sndfile/install/include/sndfile.h"; then
  echo "libsndfile_coverage: the built libsndfile's sndfile.h differs from the system's" >&2
  exit 1
fi
# The fuzz preset in a folder of its own, whose targets link the instrumented copy.
cmake --preset fuzz -B "$build" -DSONAVI_FUZZ_SNDFILE="$sndfile/install" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_audio
program="$build/fuzz/fuzz_audio"
linked=$(ldd "$program" | awk '$1 ~ /^libsndfile\.so/ { print $3 }')
if [ -z "$linked" ] || [ "$(realpath "$linked")" != "$(realpath "$sndfile/install/lib/libsndfile.so.1")" ]; then
  echo "libsndfile_coverage: $program loads libsndfile from '$linked', not from $sndfile/install" >&2
  exit 1
fi
echo "fuzz_audio loads $linked"

corpus="$build/corpus/audio"
rm -rf "$corpus"
mkdir -p "$corpus" "$build/crashes"
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
log="$build/audio.log"
echo "fuzz_audio with an instrumented libsndfile: ${seconds} s"
status=0
"$program" "$corpus" fuzz/seeds/audio -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="$build/crashes/audio-" -print_final_stats=1 -report_slow_units=1 "$@" 2>&1 |
  tee "$log" || status=$?

# Every input of the corpus and the seeds once more, each timed on its own.
mapfile -t inputs < <(find "$corpus" fuzz/seeds/audio -type f | sort)
times="$build/audio-times.log"
"$program" -runs=1 -timeout=10 "${inputs[@]}" >"$times" 2>&1 || true

echo
echo "== fuzz_audio with an instrumented libsndfile, ${seconds} s =="
grep -oE '^INFO: Loaded [0-9]+ modules +\([0-9]+ inline 8-bit counters\)' "$log" | head -1 || true
grep -E '^#[0-9]+[[:space:]]+INITED' "$log" | tail -1 | sed 's/^/seeds:  /' || true
grep -E '^#[0-9]+[[:space:]].*cov: ' "$log" | tail -1 | sed 's/^/last:   /' || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|slowest_unit_time_sec|peak_rss_mb)' \
  "$log" || true
echo "corpus: $(find "$corpus" -type f | wc -l) inputs in $corpus"
echo "slowest inputs, each run once on its own (ms):"
sed -n 's/^Executed \(.*\) in \([0-9]*\) ms$/\2 \1/p' "$times" | sort -rn | head -5 | sed 's/^/  /'
slow=$(sed -n 's/.*Test unit written to \(.*slow-unit-.*\)$/\1/p' "$log")
if [ -n "$slow" ]; then printf 'inputs that took a second or more while fuzzing:\n%s\n' "$slow"; fi
if [ "$status" -ne 0 ]; then
  echo "fuzz_audio stopped with status $status: the input is in $build/crashes/"
fi
exit "$status"
