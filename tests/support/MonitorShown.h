#pragma once

#include "platform/desktop/Monitor.h"

// A monitor as the desktop lays it out, without an EDID.
inline platform::desktop::Monitor MonitorShown(
    const char* connector, int x, int y, int width, int height,
    platform::desktop::Rotation turn = platform::desktop::Rotation::Normal, bool reflectX = false,
    bool reflectY = false, bool primary = false) {
    platform::desktop::Monitor m;
    m.Connector = connector;
    m.X = x;
    m.Y = y;
    m.Width = width;
    m.Height = height;
    m.Turn = turn;
    m.ReflectX = reflectX;
    m.ReflectY = reflectY;
    m.Primary = primary;
    return m;
}
