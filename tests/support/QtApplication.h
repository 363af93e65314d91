#pragma once

#include <QApplication>

// One application object for the whole test program, made on first use.
inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "touchscreen_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's test input devices outlive any static teardown order.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
