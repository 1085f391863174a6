#!/bin/sh
# Runs a test executable with a temp folder (TMPDIR) and a runtime folder (XDG_RUNTIME_DIR) of its own, and fails
# when it leaves anything in them or a mount under them: a test removes what it made and unmounts what it mounted,
# in the children of exit tests too. What was left goes afterwards, so the machine's temp folder stays as it was.
# Usage: own_folders_run.sh <test executable> [arguments...]; the executable's status, or 1 when it left something.
set -u
program=$1
shift
name=$(basename "$program")
if [ -n "${GTEST_TOTAL_SHARDS:-}" ]; then
  name="$name (shard $((${GTEST_SHARD_INDEX:-0} + 1)) of $GTEST_TOTAL_SHARDS)"
fi
base=$(mktemp -d "${TMPDIR:-/tmp}/sonavi-test-XXXXXX") || exit 1
mkdir -m 700 "$base/tmp" "$base/run" || exit 1

TMPDIR=$base/tmp XDG_RUNTIME_DIR=$base/run "$program" "$@"
status=$?

# Mount points under the folder, deepest first (a blank in a mount point reads \040 in the table).
mounts=$(awk -v base="$base/" 'index($5, base) == 1 { print length($5) " " $5 }' /proc/self/mountinfo |
         sort -rn | cut -d' ' -f2-)
left=0
if [ -n "$mounts" ]; then
  left=1
  echo "LEFT BEHIND: $name left these mounted under its temp or runtime folder:"
  echo "$mounts" | sed "s|^$base/|  |"
  echo "$mounts" | while IFS= read -r point; do umount -l "$(printf '%b' "$point")" 2>/dev/null; done
fi
for folder in tmp run; do
  entries=$(find "$base/$folder" -mindepth 1 -maxdepth 1 2>/dev/null | sort)
  [ -z "$entries" ] && continue
  left=1
  count=$(printf '%s\n' "$entries" | wc -l)
  files=$(find "$base/$folder" -mindepth 1 2>/dev/null | wc -l)
  what=$([ "$folder" = tmp ] && echo "temp folder (TMPDIR)" || echo "runtime folder (XDG_RUNTIME_DIR)")
  echo "LEFT BEHIND: $name left $count entries ($files files and folders in all) in its $what:"
  printf '%s\n' "$entries" | head -n 20 | sed "s|^$base/$folder/|  |"
  [ "$count" -gt 20 ] && echo "  ... and $((count - 20)) more"
done
rm -rf "$base"
if [ "$status" -eq 0 ] && [ "$left" -ne 0 ]; then
  echo "$name passed its tests but left the above behind"
  exit 1
fi
exit "$status"
