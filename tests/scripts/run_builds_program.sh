#!/usr/bin/env bash
# scripts/run builds what the program needs and starts it; the benchmarks of the release preset are left to whoever
# builds them. cmake and the program are stand-ins here that record how they were called.
set -euo pipefail
script="${1:?usage: run_builds_program.sh path/to/scripts/run}"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/bin" "$tree/build/release/src"
cp "$script" "$tree/scripts/run"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps"
cat >"$tree/bin/cmake" <<'STUB'
#!/bin/sh
echo "cmake $*" >>"$RUN_LOG"
STUB
cat >"$tree/build/release/src/sonavi" <<'STUB'
#!/bin/sh
echo "sonavi started $*" >>"$RUN_LOG"
STUB
chmod +x "$tree/scripts/"* "$tree/bin/cmake" "$tree/build/release/src/sonavi"
export RUN_LOG="$tree/run.log"
DISPLAY=:99 PATH="$tree/bin:$PATH" "$tree/scripts/run" --probe >/dev/null 2>&1 || { echo "scripts/run failed:"; cat "$RUN_LOG"; exit 1; }
builds=$(grep -- "--build" "$RUN_LOG" || true)
[ -n "$builds" ] || { echo "scripts/run builds nothing:"; cat "$RUN_LOG"; exit 1; }
while read -r line; do
  grep -q -- "--target sonavi\b" <<<"$line" || { echo "a build of more than the program: $line"; exit 1; }
done <<<"$builds"
grep -q "^sonavi started --probe" "$RUN_LOG" || { echo "the program was not started:"; cat "$RUN_LOG"; exit 1; }
echo "scripts/run builds the program alone and starts it"
