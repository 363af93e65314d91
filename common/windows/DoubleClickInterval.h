#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <memory>
#include <string>

#include "platform/desktop/LiveDoubleClick.h"

namespace common {

// Makes the live double-click time the one this program's widgets go by.
void FollowDoubleClickTime(platform::desktop::LiveDoubleClick& live);

// Keeps following it while the program runs. Every change of the live
// settings replaces the session file, so the file and its folder are
// watched; a folder that does not exist yet is waited for from the nearest
// one above it that does.
class DoubleClickTimeFollower {
public:
    // sessionFile: where the live settings are kept; empty for none, and
    // then the time is followed once, now.
    DoubleClickTimeFollower(platform::desktop::LiveDoubleClick& live, std::string sessionFile);
    DoubleClickTimeFollower(const DoubleClickTimeFollower&) = delete;
    DoubleClickTimeFollower& operator=(const DoubleClickTimeFollower&) = delete;

private:
    void Follow();
    void Watch();

    platform::desktop::LiveDoubleClick& live_;
    std::string file_;
    QFileSystemWatcher watcher_;
};

// Starts following it at the program's first mouse press: no press before it
// can make a double-click, and reading the desktop's settings (GIO and its
// settings backend, megabytes) is then paid only by a run that is clicked.
class DoubleClickTimeFromFirstPress : public QObject {
public:
    DoubleClickTimeFromFirstPress(platform::desktop::LiveDoubleClick& live,
                                  std::string sessionFile);

    bool Following() const { return follower_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::desktop::LiveDoubleClick& live_;
    std::string file_;
    std::unique_ptr<DoubleClickTimeFollower> follower_;
};

}  // namespace common
