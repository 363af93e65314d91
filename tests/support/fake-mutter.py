#!/usr/bin/python3
"""A mutter-shaped org.gnome.Mutter.DisplayConfig on the session bus.

mutter cannot run here (it needs a GPU session or its own headless backend
and a GNOME install), so this serves GetCurrentState as mutter's interface
declares it, for the layout named on the command line, until it is killed.
Prints "ready" once the name is owned.

  logical   two monitors in mutter's logical layout, one at scale 2, one
            turned; a third monitor that is off
  physical  the same two in the physical layout (device pixels)
  alike     two monitors with the same EDID names
"""
import sys

from gi.repository import Gio, GLib

XML = """
<node><interface name='org.gnome.Mutter.DisplayConfig'>
<method name='GetCurrentState'>
<arg name='serial' direction='out' type='u'/>
<arg name='monitors' direction='out' type='a((ssss)a(siiddada{sv})a{sv})'/>
<arg name='logical_monitors' direction='out' type='a(iiduba(ssss)a{sv})'/>
<arg name='properties' direction='out' type='a{sv}'/>
</method>
<signal name='MonitorsChanged'/>
</interface></node>
"""

CURRENT = {"is-current": GLib.Variant("b", True), "is-preferred": GLib.Variant("b", True)}


def monitor(names, width, height, mm=None, current=True):
    modes = [
        # A mode that is not current comes first, so the current one is looked for.
        ("640x480@60", 640, 480, 60.0, 1.0, [1.0], {}),
        ("%dx%d@60" % (width, height), width, height, 60.0, 1.0, [1.0, 2.0],
         CURRENT if current else {}),
    ]
    props = {"display-name": GLib.Variant("s", names[1] + " monitor")}
    if mm:
        props["width-mm"] = GLib.Variant("i", mm[0])
        props["height-mm"] = GLib.Variant("i", mm[1])
    return (names, modes, props)


def state(layout):
    lg = ("HDMI-1", "GSM", "LG ULTRAFINE", "904NTKF3B531")
    dell = ("DP-2", "DEL", "0xa0c4", "0x00000007")
    off = ("DP-3", "AOC", "0x2402", "0x00000001")
    if layout == "alike":
        first = ("HDMI-1", "GSM", "LG ULTRAFINE", "904NTKF3B531")
        second = ("DP-2", "GSM", "LG ULTRAFINE", "904NTKF3B531")
        monitors = [monitor(first, 1920, 1080), monitor(second, 1920, 1080)]
        logical = [(0, 0, 1.0, 0, True, [first], {}), (1920, 0, 1.0, 0, False, [second], {})]
        return (7, monitors, logical, {"layout-mode": GLib.Variant("u", 1)})
    monitors = [
        monitor(lg, 3840, 2160, (600, 340)),
        monitor(dell, 1920, 1080, (530, 300)),
        monitor(off, 1920, 1080, current=False),
    ]
    # The Dell, turned, is 1080 pixels wide at scale 1; the LG beside it.
    logical = [(0, 0, 1.0, 1, True, [dell], {}), (1080, 0, 2.0, 0, False, [lg], {})]
    mode = 2 if layout == "physical" else 1
    return (7, monitors, logical, {"layout-mode": GLib.Variant("u", mode)})


def main():
    layout = sys.argv[1] if len(sys.argv) > 1 else "logical"
    node = Gio.DBusNodeInfo.new_for_xml(XML)
    loop = GLib.MainLoop()

    def call(connection, sender, path, interface, method, parameters, invocation):
        invocation.return_value(GLib.Variant(
            "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})", state(layout)))

    def acquired(connection, name):
        print("ready", flush=True)

    def bus_acquired(connection, name):
        connection.register_object("/org/gnome/Mutter/DisplayConfig", node.interfaces[0], call,
                                   None, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.gnome.Mutter.DisplayConfig",
                     Gio.BusNameOwnerFlags.NONE, bus_acquired, acquired, lambda *a: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
