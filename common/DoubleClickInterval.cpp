#include "common/DoubleClickInterval.h"

#include <QApplication>

namespace common {

void FollowDoubleClickTime(platform::desktop::LiveDoubleClick& live) {
    QApplication::setDoubleClickInterval(live.GetDoubleClickTime());
}

}  // namespace common
