#!/usr/bin/env bash
# scripts/check-skips on small ctest logs: a skip the list allows passes, any other fails,
# and a list line without its reason is refused.
set -euo pipefail
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/log" <<'LOG'
1/3 Test #1: Suite.Runs ...........................   Passed    0.00 sec
2/3 Test #2: Suite.SkipsForRoot ...................***Skipped   0.00 sec
3/3 Test #3: Made/Codec.Plays/2 ...................***Skipped   0.00 sec
LOG

failures=0
expect() {  # expect STATUS LIST_TEXT: check-skips on the log with that list ends with STATUS
  local want=$1 status=0
  printf '%s\n' "$2" >"$work/list"
  "$checker" "$work/list" "$work/log" >/dev/null 2>&1 || status=$?
  if [ "$status" -ne "$want" ]; then
    echo "FAILED: list [$2] gave $status, expected $want"
    failures=$((failures + 1))
  fi
}
both='Suite.SkipsForRoot   root writes anywhere
Made/Codec.Plays/2   no such encoder'
expect 0 "$both"
expect 0 "# a comment

$both"
expect 1 'Suite.SkipsForRoot   root writes anywhere'
expect 1 ''
expect 1 'Suite.Skips   a prefix of the name is not the name
Made/Codec.Plays/2   no such encoder'
expect 2 'Suite.SkipsForRoot
Made/Codec.Plays/2   no such encoder'

# A log with no skip passes whatever the list holds.
grep -v Skipped "$work/log" >"$work/clean"
printf '' >"$work/list"
"$checker" "$work/list" "$work/clean" || { echo "FAILED: a clean log was refused"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "check-skips: all cases passed"
exit "$failures"
