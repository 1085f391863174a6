#!/usr/bin/env bash
# The run scripts' waiting helpers (tests/support/x11_drive.sh) succeed exactly when their check holds, also when
# the check holds only after a look that ran out, as looks do on a busy machine. No display is needed: without one
# the helpers look every half second.
set -uo pipefail
drive="${1:?usage: x11_drive_helpers.sh path/to/x11_drive.sh}"
work=$(mktemp -d)
app="" step="helpers"
SONAVI_WAIT_SCALE=1
source "$drive"
trap 'end_run; rm -rf "$work"' EXIT

failures=0
expect() {
  local what=$1 want=$2 got=$3
  [ "$got" = "$want" ] || { echo "FAILED: $what: $got, not $want"; failures=$((failures + 1)); }
}

# The check holds from its $holds_from-th call on; the action counts how often it was given.
check() { calls=$((calls + 1)); ((calls >= holds_from)); }
act() { actions=$((actions + 1)); }
# With looks=ran_out every look after an action runs out before the check holds.
eval "real_$(declare -f wait_for)"
wait_for() { [ "$looks" = ran_out ] && return 1; real_wait_for "$@"; }

# holds_from  looks    limit  status  actions
cases=(
  "1          wait     60     0       0"
  "2          wait     60     0       1"
  "2          ran_out  60     0       1"
  "4          ran_out  60     0       3"
  "999999999  ran_out  1      1       -"
)
for entry in "${cases[@]}"; do
  read -r holds_from looks limit status want_actions <<<"$entry"
  calls=0 actions=0 got=0
  retrying "$limit" act check || got=$?
  expect "retrying, the check holding from call $holds_from, looks that $looks" "$status" "$got"
  [ "$want_actions" = - ] || expect "actions, the check holding from call $holds_from ($looks)" "$want_actions" "$actions"
done

looks=wait
for entry in "3 1 0" "999999999 1 1"; do
  read -r holds_from limit status <<<"$entry"
  calls=0 got=0
  wait_until "$limit" check || got=$?
  expect "wait_until $limit, the check holding from call $holds_from" "$status" "$got"
done
calls=0 holds_from=2 got=0
wait_until_ms 0 check || got=$?
expect "wait_until_ms 0, the check holding from its second call" 1 "$got"

# idles_within: spans of 3 s (here without the wait) whose processor time is listed, the last one repeated. The look
# ends at the first quiet span (under 150 ticks), also after busy ones, and fails once the limit has passed.
ticks() { echo "$ticks_so_far"; }
sleep() {
  ticks_so_far=$((ticks_so_far + spans[span]))
  ((span + 1 < ${#spans[@]})) && span=$((span + 1))
}
# limit  status  spans
for entry in "0 0 10" "60 0 300 290 149" "0 1 300 10" "1 1 300"; do
  read -r limit status spans_listed <<<"$entry"
  read -r -a spans <<<"$spans_listed"
  ticks_so_far=0 span=0 got=0
  idles_within "spans of $spans_listed ticks" "$limit" >/dev/null || got=$?
  expect "idles_within $limit, spans of $spans_listed ticks" "$status" "$got"
done
unset -f ticks sleep

((failures == 0)) && echo "the waiting helpers succeed exactly when their check holds"
((failures == 0))
