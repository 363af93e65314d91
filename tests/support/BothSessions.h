#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/Xvfb.h"

// The parameters of an end-to-end suite that runs in both kinds of session:
//
//   INSTANTIATE_TEST_SUITE_P(Sessions, MyTest, BothSessions, SessionParamName);
inline const auto BothSessions =
    testing::Values(SessionKind::NoWindowManager, SessionKind::Openbox);

inline std::string SessionParamName(const testing::TestParamInfo<SessionKind>& info) {
    return SessionName(info.param);
}
