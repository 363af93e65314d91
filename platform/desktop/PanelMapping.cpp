#include "platform/desktop/PanelMapping.h"

namespace platform::desktop {

Matrix IdentityMatrix() {
    return {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

Matrix MatrixOnto(const Monitor& monitor, int desktopWidth, int desktopHeight) {
    if (desktopWidth <= 0 || desktopHeight <= 0 || monitor.Width <= 0 || monitor.Height <= 0) {
        return IdentityMatrix();
    }
    // The panel lies on the monitor's own picture, before RandR turns it. A
    // device point (u, v) of [0, 1] lands at (a, b) of the monitor's shown
    // rectangle: a = au * u + av * v + a1, and so b. The server turns the
    // picture first and reflects the turned one, so the same order here.
    double au = 1, av = 0, a1 = 0;
    double bu = 0, bv = 1, b1 = 0;
    switch (monitor.Turn) {
        case Rotation::Normal:
            break;
        case Rotation::Left:  // a = 1 - v, b = u
            au = 0, av = -1, a1 = 1;
            bu = 1, bv = 0, b1 = 0;
            break;
        case Rotation::Inverted:  // a = 1 - u, b = 1 - v
            au = -1, av = 0, a1 = 1;
            bu = 0, bv = -1, b1 = 1;
            break;
        case Rotation::Right:  // a = v, b = 1 - u
            au = 0, av = 1, a1 = 0;
            bu = -1, bv = 0, b1 = 1;
            break;
    }
    if (monitor.ReflectX) {
        au = -au, av = -av, a1 = 1 - a1;
    }
    if (monitor.ReflectY) {
        bu = -bu, bv = -bv, b1 = 1 - b1;
    }
    // Then onto the desktop, in fractions of its size.
    const double sx = static_cast<double>(monitor.Width) / desktopWidth;
    const double sy = static_cast<double>(monitor.Height) / desktopHeight;
    const double tx = static_cast<double>(monitor.X) / desktopWidth;
    const double ty = static_cast<double>(monitor.Y) / desktopHeight;
    const auto f = [](double value) { return static_cast<float>(value); };
    return {f(sx * au), f(sx * av), f(sx * a1 + tx),  //
            f(sy * bu), f(sy * bv), f(sy * b1 + ty),  //
            0,          0,          1};
}

}  // namespace platform::desktop
