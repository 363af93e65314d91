#pragma once

#include <QEvent>
#include <QString>

namespace platform::notify {

// The interface class of HID device nodes, as notifications name it.
inline const QString HidInterfaceClass = QStringLiteral("hidraw");

// A device interface arrived or went away, or some other device event. It is
// posted to the registered window, so it arrives on the user-interface thread
// whether the window is shown or hidden.
class DeviceChangeEvent : public QEvent {
public:
    enum class Kind { Arrival, RemoveComplete, Other };

    DeviceChangeEvent(Kind kind, QString interfaceClass, QString name)
        : QEvent(EventType()),
          kind_(kind),
          interfaceClass_(std::move(interfaceClass)),
          name_(std::move(name)) {}

    static QEvent::Type EventType();

    Kind kind() const { return kind_; }
    const QString& interfaceClass() const { return interfaceClass_; }
    const QString& name() const { return name_; }

private:
    Kind kind_;
    QString interfaceClass_;
    QString name_;
};

}  // namespace platform::notify
