#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

namespace common {

// The hourglass over one window for as long as the scope lasts; the window's
// own pointer comes back after, so scopes may nest.
class BusyPointer {
public:
    explicit BusyPointer(QWidget& window)
        : window_(window),
          hadPointer_(window.testAttribute(Qt::WA_SetCursor)),
          previous_(window.cursor()) {
        window_.setCursor(Qt::WaitCursor);
    }
    ~BusyPointer() {
        if (hadPointer_) {
            window_.setCursor(previous_);
        } else {
            window_.unsetCursor();
        }
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QWidget& window_;
    bool hadPointer_;
    QCursor previous_;
};

// The hourglass over every window of the program for as long as the scope lasts.
class Hourglass {
public:
    Hourglass() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace common
