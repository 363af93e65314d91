#!/usr/bin/env bash
# The real touchscreenctl on the simulated bus, where the output cannot be
# written: a full device, a file size limit. Each must fail with the system's
# reason and leave an earlier export as it was.
#   output-failures.sh TOUCHSCREENCTL
set -uo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TOUCHSCREEN_HID=sim
unset TOUCHSCREEN_SIM TOUCHSCREEN_SIM_STATE TOUCHSCREEN_SIM_LOG TOUCHSCREEN_SIM_CONTROL
failures=0

expect() {  # expect NAME STATUS REASON ACTUAL_STATUS STDERR
    if [[ "$4" != "$2" || "$5" != *"$3"* ]]; then
        echo "FAIL $1: status $4 (expected $2), stderr: $5"
        failures=$((failures + 1))
    else
        echo "ok   $1"
    fi
}

for command in list show export; do
    err="$("$program" "$command" 2>&1 >/dev/full)"
    expect "$command > /dev/full" 1 "cannot write the output: No space left on device" $? "$err"
done

printf 'an earlier export\n' > "$work/old.conf"
err="$(ulimit -f 0; "$program" export "$work/old.conf" 2>&1)"
expect "export under ulimit -f 0" 1 "old.conf: cannot write the file: File too large" $? "$err"
if [[ "$(cat "$work/old.conf")" != "an earlier export" ]]; then
    echo "FAIL the earlier export was changed: $(cat "$work/old.conf")"
    failures=$((failures + 1))
fi
if [[ "$(ls -A "$work")" != "old.conf" ]]; then
    echo "FAIL files left beside it: $(ls -A "$work")"
    failures=$((failures + 1))
fi

err="$("$program" export "$work/new.conf" 2>&1)"
expect "export to a new file" 0 "" $? "$err"
grep -q '^sound = ' "$work/new.conf" || { echo "FAIL new.conf holds no setting"; failures=$((failures + 1)); }

exit $((failures > 0))
