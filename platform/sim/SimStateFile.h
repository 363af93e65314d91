#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/sim/SimController.h"

namespace platform::sim {

// The settings of a simulated bus's controllers, kept between runs as a real
// controller keeps them itself: one line per controller, "<key> = <report
// bytes 2 to 37 in hex>", keyed by port ("1-1", or "1-1:2" for interface 2).
// Every change is written to a temporary file that is renamed over the old
// one, under a lock beside it, after reading the file again, so that two
// programs on one bus keep each other's changes. A file that cannot be
// parsed is never written.
class SimStateFile {
public:
    using Entries = std::map<std::string, SimController::Configuration>;

    explicit SimStateFile(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    // The entries on disk now; a missing file has none. False with "line N:
    // ..." in error when the file cannot be parsed or read.
    bool Read(Entries& entries, std::string& error) const;
    // Bytes first to last of held become the stored ones under key; the
    // entry's other bytes stay as stored, or are taken from held when the
    // key is new.
    bool Store(const std::string& key, const SimController::Configuration& held, std::size_t first,
               std::size_t last, std::string& error);
    bool Forget(const std::string& key, std::string& error);

    static std::string KeyOf(const std::string& port, int interface);

    static bool Parse(const std::string& text, Entries& entries, std::string& error);
    static std::string Serialise(const Entries& entries);

    // A keeper that writes the controller at key to this file; a failed write
    // is said on standard error, since the controller has taken the change.
    static std::shared_ptr<SettingsKeeper> KeeperFor(std::shared_ptr<SimStateFile> file,
                                                     const std::string& key);

private:
    template <typename Change>
    bool Update(Change change, std::string& error);

    std::string path_;
};

}  // namespace platform::sim
