#include "common/windows/DoubleClickInterval.h"

#include <QApplication>
#include <QEvent>
#include <filesystem>

namespace common {

void FollowDoubleClickTime(platform::desktop::LiveDoubleClick& live) {
    QApplication::setDoubleClickInterval(live.GetDoubleClickTime());
}

DoubleClickTimeFollower::DoubleClickTimeFollower(platform::desktop::LiveDoubleClick& live,
                                                 std::string sessionFile)
    : live_(live), file_(std::move(sessionFile)) {
    if (!file_.empty()) {
        QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, [this] { Follow(); });
        QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] { Follow(); });
    }
    Follow();
}

DoubleClickTimeFromFirstPress::DoubleClickTimeFromFirstPress(
    platform::desktop::LiveDoubleClick& live, std::string sessionFile)
    : live_(live), file_(std::move(sessionFile)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool DoubleClickTimeFromFirstPress::eventFilter(QObject* watched, QEvent* event) {
    // The toolkit judges a press against the interval live when it comes, so
    // the one set now holds for the next.
    if (!follower_ && (event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonDblClick)) {
        QCoreApplication::instance()->removeEventFilter(this);
        follower_ = std::make_unique<DoubleClickTimeFollower>(live_, file_);
    }
    return QObject::eventFilter(watched, event);
}

void DoubleClickTimeFollower::Follow() {
    // Watched first and read after, so that no change falls between the two.
    // A replaced file is a new one to watch, a new folder one to look into.
    if (!file_.empty()) {
        Watch();
    }
    FollowDoubleClickTime(live_);
}

void DoubleClickTimeFollower::Watch() {
    namespace fs = std::filesystem;
    std::error_code error;
    QStringList paths;
    if (fs::exists(file_, error)) {
        paths << QString::fromStdString(file_);
    }
    fs::path folder = fs::path(file_).parent_path();
    while (!folder.empty() && !fs::is_directory(folder, error) && folder != folder.parent_path()) {
        folder = folder.parent_path();
    }
    if (!folder.empty()) {
        paths << QString::fromStdString(folder.string());
    }
    // The folder being waited for may have appeared: what was watched above it goes.
    const QStringList watched = watcher_.files() + watcher_.directories();
    QStringList stale;
    for (const QString& path : watched) {
        if (!paths.contains(path)) {
            stale << path;
        }
    }
    if (!stale.isEmpty()) {
        watcher_.removePaths(stale);
    }
    QStringList added;
    for (const QString& path : paths) {
        if (!watched.contains(path)) {
            added << path;
        }
    }
    if (!added.isEmpty()) {
        watcher_.addPaths(added);
    }
}

}  // namespace common
