/*
 * Keeps the settings of simulated controllers in a text file that several programs may share. A
 * FileKeeper ties one controller's key to a shared SimStateFile: writes and factory resets go down
 * to Store and Forget, and Check tells the controller what changed on disk. Store and Forget both
 * run through Update, which takes the lock, reads the file afresh, applies one change and replaces
 * the file whole. Parse and Serialise are the two directions of the text form and have to agree,
 * since an update parses what an earlier one serialised.
 */
#include "platform/sim/SimStateFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/files/LockFile.h"
#include "platform/files/ReadAll.h"
#include "platform/files/ReplaceFile.h"
#include "platform/files/Trim.h"
#include "platform/files/Writable.h"
#include "platform/sim/SimHexBytes.h"

namespace platform::sim {
namespace {

// Report bytes 0 and 1 stay out of the file, so a line holds two bytes fewer than a report: 36,
// for bytes 2 to 37.
constexpr std::size_t StoredLength = SimController::ReportLength - 2;

std::string ErrnoText(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

class FileKeeper : public SettingsKeeper {
public:
    FileKeeper(std::shared_ptr<SimStateFile> file, std::string key)
        : file_(std::move(file)), key_(std::move(key)) {}

    // Stores the changed range at once. Whether the lock, the parse or the replacement failed, the
    // caller gets the same EIO, and the detail goes to standard error only.
    int Written(const SimController::Configuration& held, std::size_t first,
                std::size_t last) override {
        std::string error;
        if (!file_->Store(key_, held, first, last, error)) {
            Say(error, "refuses the write");
            return EIO;
        }
        return 0;
    }
    // There is no result to return, so a Forget that fails is only told on standard error.
    void BackToFactory() override {
        std::string error;
        if (!file_->Forget(key_, error)) {
            Say(error, "is back to its factory settings only until the program ends");
        }
    }

    // Compares the file's stamp with the one last seen and parses only when it differs. Our own
    // writes do not update seen_, so the Check after one reads the file too and reports Written.
    Since Check(SimController::Configuration& kept) override {
        // Every write renames a new file into place: a stat tells whether to read.
        struct stat st {};
        // A failed stat leaves the zero stamp: a file that disappears counts as a change, one that
        // stays missing does not.
        Stamp now{};
        if (::stat(file_->Path().c_str(), &st) == 0) {
            now = {st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
        }
        if (seen_ && now == *seen_) {
            return Since::Nothing;
        }
        // Taken before the read: a file replaced in between gets another stamp and is read next
        // time. It is also kept when the read fails, so the same broken file is not parsed at each
        // Check.
        seen_ = now;
        SimStateFile::Entries entries;
        std::string error;
        if (!file_->Read(entries, error)) {
            return Since::Nothing;  // said when a write meets it
        }
        const auto entry = entries.find(key_);
        // The old flag is needed after the new one is set: a missing entry means BackToFactory
        // only if the last good read had it. A key that was never found gives Nothing.
        const bool had = stored_;
        stored_ = entry != entries.end();
        if (stored_) {
            kept = entry->second;
            return Since::Written;
        }
        return had ? Since::BackToFactory : Since::Nothing;
    }

private:
    // What tells one version of the file from the next. Inode numbers can be reused and two writes
    // can fall in one second, so no single field would do.
    struct Stamp {
        ino_t inode;
        time_t seconds;
        long nanoseconds;
        off_t size;
        bool operator==(const Stamp&) const = default;
    };

    void Say(const std::string& error, const char* consequence) const {
        std::fprintf(stderr, "simulated bus: %s, %s; the controller at %s %s\n",
                     file_->Path().c_str(), error.c_str(), key_.c_str(), consequence);
    }

    std::shared_ptr<SimStateFile> file_;
    std::string key_;
    // Empty until the first Check, which therefore reads even when the stamp is all zero.
    std::optional<Stamp> seen_;
    bool stored_ = false;  // the file had our entry when last read
};

}  // namespace

std::string SimStateFile::KeyOf(const std::string& port, int interface) {
    return interface == 0 ? port : port + ":" + std::to_string(interface);
}

// Builds the result aside and moves it into entries only after the last line, so a failure leaves
// the caller's entries as they were.
bool SimStateFile::Parse(const std::string& text, Entries& entries, std::string& error) {
    Entries parsed;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // A view into raw, which the next getline overwrites; what outlives the round is copied,
        // as key is.
        const std::string_view line = files::Trim(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            return fail("expected <port> = <report bytes 2 to 37 in hexadecimal>");
        }
        const std::string key(files::Trim(line.substr(0, eq)));
        if (key.empty() || key.find_first_of(" \t") != std::string::npos) {
            return fail("expected a port such as 1-1 before =");
        }
        std::vector<std::uint8_t> bytes;
        if (!ParseHexBytes(std::string(files::Trim(line.substr(eq + 1))), bytes) ||
            bytes.size() != StoredLength) {
            return fail(key + ": expected 36 bytes in hexadecimal (report bytes 2 to 37)");
        }
        // Zeroed first, so report bytes 0 and 1 are 0; the first byte of the text becomes report
        // byte 2.
        SimController::Configuration configuration{};
        std::copy(bytes.begin(), bytes.end(), configuration.begin() + 2);
        // emplace does not overwrite, so a second line for a key is an error instead of silently
        // winning.
        if (!parsed.emplace(key, configuration).second) {
            return fail(key + " is given twice");
        }
    }
    entries = std::move(parsed);
    return true;
}

// The map is sorted by key, so equal entries give equal text. Parse skips the two heading lines
// because of their "#".
std::string SimStateFile::Serialise(const Entries& entries) {
    std::string text =
        "# The settings the simulated controllers keep between runs, by port:\n"
        "# report bytes 2 to 37 in hexadecimal. Written by the programs.\n";
    for (const auto& [key, configuration] : entries) {
        text += key + " = " +
                HexText(std::vector<std::uint8_t>(configuration.begin() + 2, configuration.end())) +
                "\n";
    }
    return text;
}

bool SimStateFile::Read(Entries& entries, std::string& error) const {
    std::string text;
    if (const int failed = files::ReadWholeFile(path_, text); failed != 0) {
        error = ErrnoText("cannot read it", failed);
        return false;
    }
    return Parse(text, entries, error);
}

// Runs change on the entries just read, with the lock object alive until the return so that no
// other update slips in between read and replacement. A missing file passes the write check, since
// the first write creates it.
template <typename Change>
bool SimStateFile::Update(Change change, std::string& error) {
    // The lock is a file of its own: the state file is replaced, not rewritten.
    const files::LockFile lock(path_ + ".lock", files::LockOptions{});
    if (!lock.Held()) {
        error = ErrnoText("cannot lock it", lock.Error());
        return false;
    }
    // Writers killed before their rename leave temporaries; only under the
    // lock can they be told from a running writer's.
    files::RemoveDeadTemporaries(path_);
    // Kept as the registry keeps its files: no write bit means read-only for
    // root as well.
    if (const int refused = files::WritableError(path_); refused != 0 && refused != ENOENT) {
        error = ErrnoText("cannot write it", refused);
        return false;
    }
    // Read under the lock: another program's change since our start stays.
    Entries entries;
    // Stopping here is what keeps a file with a syntax error from being overwritten.
    if (!Read(entries, error)) {
        return false;
    }
    // change returns whether the entries differ; false is a success that leaves the file and its
    // stamp alone.
    if (!change(entries)) {
        return true;  // nothing to write
    }
    // A reader sees the old file or the new one.
    if (const int failed = files::ReplaceFile(path_, Serialise(entries), files::ReplaceOptions{});
        failed != 0) {
        error = ErrnoText("cannot write it", failed);
        return false;
    }
    return true;
}

// Both first and last are included and must be valid indexes of held, with first not above last.
bool SimStateFile::Store(const std::string& key, const SimController::Configuration& held,
                         std::size_t first, std::size_t last, std::string& error) {
    return Update(
        [&](Entries& entries) {
            // A new key takes all of held; for a known key this changes nothing and the copy below
            // brings in the range only. With first 4 and last 5, bytes 4 and 5 are replaced and
            // the rest stays as another program may have stored it.
            auto [entry, added] = entries.try_emplace(key, held);
            std::copy(held.begin() + static_cast<std::ptrdiff_t>(first),
                      held.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                      entry->second.begin() + static_cast<std::ptrdiff_t>(first));
            // Held may carry values in the two bytes that are not stored; zero matches what Parse
            // yields.
            entry->second[0] = entry->second[1] = 0;
            return true;
        },
        error);
}

// Erasing an unknown key removes 0 entries, so nothing is written and the call still succeeds.
bool SimStateFile::Forget(const std::string& key, std::string& error) {
    return Update([&](Entries& entries) { return entries.erase(key) != 0; }, error);
}

std::shared_ptr<SettingsKeeper> SimStateFile::KeeperFor(std::shared_ptr<SimStateFile> file,
                                                        const std::string& key) {
    // The keeper shares ownership, so the SimStateFile lives as long as a controller holds its
    // keeper.
    return std::make_shared<FileKeeper>(std::move(file), key);
}

}  // namespace platform::sim
