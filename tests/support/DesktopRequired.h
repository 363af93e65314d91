#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/Xvfb.h"

// Whether the test has the X server, and the window manager on it, that it
// needs (a DesktopSession, an XorgDummy: anything with Ready and Failure). Where the session could
// not be set up the test is skipped; with TOUCHSCREEN_REQUIRE_DESKTOP=1 (CI) it fails instead,
// since a skip there would let the desktop tests pass without running. The caller returns when it
// is false.
template <class Session>
bool HaveDesktop(const Session& session) {
    if (session.Ready()) {
        return true;
    }
    const char* required = std::getenv("TOUCHSCREEN_REQUIRE_DESKTOP");
    if (required != nullptr && std::string(required) == "1") {
        [&] { FAIL() << session.Failure() << " (TOUCHSCREEN_REQUIRE_DESKTOP=1)"; }();
    } else {
        [&] { GTEST_SKIP() << session.Failure(); }();
    }
    return false;
}
