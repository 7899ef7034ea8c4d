#!/usr/bin/env bash
# expect.sh LINE... -- COMMAND...: runs COMMAND and shows its output; fails
# unless it ends with status 0 and its output (CR LF line ends read as LF)
# holds a whole line matching each LINE, an extended regular expression.
set -uo pipefail
lines=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    lines+=("$1")
    shift
done
shift
output=$("$@")
status=$?
output=${output//$'\r'/}
printf '%s\n' "$output"
if [ $status -ne 0 ]; then
    echo "ended with status $status"
    exit 1
fi
for line in "${lines[@]}"; do
    if ! grep -Eqx -- "$line" <<<"$output"; then
        echo "no line matches: $line"
        exit 1
    fi
done
