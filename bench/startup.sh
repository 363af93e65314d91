#!/usr/bin/env bash
# Start-up cost of ctlpanel (up to its device dialog) and of autoapply's
# normal start, against a minimal Qt Widgets program, on a private Xvfb.
#   bench/startup.sh [BUILD_DIR [ROUNDS [OPTION...]]]   (defaults: build/default, 21)
# OPTION: --quiet-ms Q (default 250), --settle-ms S (default 2000), --verbose.
# Prints the medians of the time to the first window's complete paint (its
# last drawing before Q ms without any) and of the peak memory S ms after that
# paint, and each program's median ratios to the minimal program.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/default}"
rounds="${2:-21}"
for program in bench/bench_startup bench/bench_minimal_window ctlpanel/ctlpanel \
               autoapply/autoapply touchscreen-install-record; do
    if [[ ! -x "$build/$program" ]]; then
        echo "missing $build/$program: build first (cmake --build --preset default)" >&2
        exit 1
    fi
done

world="$(mktemp -d)"
trap 'rm -rf "$world"' EXIT
mkdir -p "$world/session" "$world/data"
export TOUCHSCREEN_HID=sim
export TOUCHSCREEN_MACHINE_REGISTRY="$world/machine.reg"
export TOUCHSCREEN_USER_REGISTRY="$world/user.reg"
export TOUCHSCREEN_SESSION_DIR="$world/session"
export XDG_RUNTIME_DIR="$world/session"
export TOUCHSCREEN_BOXES="$world/boxes"
unset TOUCHSCREEN_SIM TOUCHSCREEN_SIM_LOG TOUCHSCREEN_SIM_CONTROL
# The record the install step writes.
"$build/touchscreen-install-record" "$TOUCHSCREEN_MACHINE_REGISTRY" "$world/data"

exec "$build/bench/bench_startup" --rounds "$rounds" "${@:3}" "$build/bench/bench_minimal_window" \
    "ctlpanel=$build/ctlpanel/ctlpanel" "autoapply=$build/autoapply/autoapply"
