#!/usr/bin/env bash
# The main job on the simulated controller, in a registry of its own: nothing
# on this machine outside build/demo is read or changed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOUCHSCREEN_DEMO_BUILD:-$here/build/default}"
demo="${TOUCHSCREEN_DEMO_DIR:-$here/build/demo}"
mkdir -p "$demo/data" "$demo/session"

export TOUCHSCREEN_HID=sim
export TOUCHSCREEN_MACHINE_REGISTRY="$demo/machine.reg"
export TOUCHSCREEN_USER_REGISTRY="$demo/user.reg"
export TOUCHSCREEN_SESSION_DIR="$demo/session"
export TOUCHSCREEN_SIM_LOG="$demo/reports.log"
export TOUCHSCREEN_SIM_STATE="$demo/controllers.state"
: "${TOUCHSCREEN_SIM:=}"
export TOUCHSCREEN_SIM

# The installation record an installer would leave, written by the install
# step's own tool from packaging/install-record.reg; the programs only read it.
# A record left by an earlier demo with the style code written with spaces
# ("1 3 20 09 12", read by position as size 3) is replaced.
if grep -qs '"VenderStyle"="1 3 20 09 12"' "$TOUCHSCREEN_MACHINE_REGISTRY"; then
    rm -f "$TOUCHSCREEN_MACHINE_REGISTRY"
fi
"$build/touchscreen-install-record" "$TOUCHSCREEN_MACHINE_REGISTRY" "$demo/data"

export TOUCHSCREEN_SIM_CONTROL="$demo/control"

echo "== Simulated bus ${TOUCHSCREEN_SIM:-(built-in scenario: one controller, one keyboard)}"
for command in list show; do
    echo "\$ touchscreenctl $command"
    "$build/tools/touchscreenctl" "$command" || true
    echo
done

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "There is no display here for the control panel's windows. Run the demo in a"
    echo "desktop session, or on a virtual display (package xvfb):"
    echo "    xvfb-run -a ./run demo"
    echo "or look at pictures of every window instead (see docs/pictures.md)."
    exit 1
fi

echo "== Control panel (ctlpanel) on the simulated bus"
echo "While it runs, plug and pull a second controller from another terminal:"
echo "    scripts/simctl plug 1-3"
echo "    scripts/simctl unplug 1-3"
echo "Reports the simulated controllers receive: $TOUCHSCREEN_SIM_LOG"
exec "$build/ctlpanel/ctlpanel"
