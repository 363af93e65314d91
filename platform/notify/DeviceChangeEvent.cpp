/*
 * Registers one Qt event type on first use and returns it ever after.
 */
#include "platform/notify/DeviceChangeEvent.h"

namespace platform::notify {

QEvent::Type DeviceChangeEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace platform::notify
