#include "common/core/FileExists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <filesystem>
#include <vector>

namespace common {

bool FileExists(const std::string& path) {
    std::string opened = path;
    if (!opened.empty() && opened.back() == '/') {
        opened.pop_back();
    }
    if (opened.empty()) {
        return false;
    }
    // Non-blocking, so a pipe without a writer cannot hold the program up.
    const int fd = ::open(opened.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool ok = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    ::close(fd);
    return ok;
}

std::string VendorFilePath(const std::string& installPath, const std::string& name) {
    std::string written = installPath + "/" + name;
    std::error_code error;
    if (std::filesystem::exists(written, error)) {
        return written;
    }
    const QString wanted = QString::fromStdString(name);
    std::vector<std::string> matches;
    for (std::filesystem::directory_iterator it(installPath, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (QString::fromStdString(entry).compare(wanted, Qt::CaseInsensitive) == 0) {
            matches.push_back(entry);
        }
    }
    if (matches.empty()) {
        return written;
    }
    // Several spellings of one name: the same one every run.
    std::sort(matches.begin(), matches.end());
    return installPath + "/" + matches.front();
}

}  // namespace common
