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

((failures == 0)) && echo "the waiting helpers succeed exactly when their check holds"
((failures == 0))
