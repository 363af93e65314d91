// The Linux hidraw backend on device trees that someone tampered with: what
// discovery does with each listed node must end, quickly, with every odd
// file refused, and write access only to real hidraw nodes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hid/LinuxHidBus.h"
#include "support/TempDir.h"
#include "support/hidraw/FakeSysfs.h"
#include "support/hidraw/HidrawNodes.h"

namespace {

namespace fs = std::filesystem;
using hidraw_emulation::FakeSysfs;
using hidraw_emulation::HidrawNodes;
using platform::hid::HidAttributes;
using platform::hid::HidHandle;
using platform::hid::HidInterface;
using platform::hid::InvalidHidHandle;
using platform::hid::OpenAccess;
using platform::sim::SimDevice;

// The symbolic name, such as ENOTTY, lets the expected transcripts be written as fixed text.
// strerrorname_np returns null for a number it does not know, and then the number is shown.
std::string ErrorName(std::uint32_t error) {
    const char* name = strerrorname_np(static_cast<int>(error));
    return name != nullptr ? name : "errno " + std::to_string(error);
}

// Stops at the first unit whose two bytes are both zero, or at the end of the buffer. A unit
// outside ASCII becomes '?', so an unexpected name still gives a readable line.
std::string AsciiOfUtf16Le(const std::uint8_t* buffer, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i + 1 < length && (buffer[i] != 0 || buffer[i + 1] != 0); i += 2) {
        text.push_back(buffer[i + 1] == 0 && buffer[i] < 0x80 ? static_cast<char>(buffer[i]) : '?');
    }
    return text;
}

// What discovery learns from each listed node, one line per node.
std::string ProbeBus(const platform::hid::LinuxHidRoots& roots) {
    const auto bus = platform::hid::MakeLinuxHidBus(roots);
    std::vector<HidInterface> interfaces;
    if (!bus->EnumerateInterfaces(interfaces)) {
        // Needs its own text because an empty transcript already has a meaning: enumeration worked
        // and listed no node.
        return "enumeration " + ErrorName(bus->LastError()) + "\n";
    }
    std::string transcript;
    for (const HidInterface& interface : interfaces) {
        transcript += fs::path(interface.DevicePath).filename().string() + ":";
        // Asks for write access, so that a file which is no hidraw node is tested against the
        // stronger kind of open.
        const HidHandle handle = bus->Open(interface.DevicePath, OpenAccess::Write);
        if (handle == InvalidHidHandle) {
            transcript += " open " + ErrorName(bus->LastError()) + "\n";
            continue;
        }
        HidAttributes attributes;
        // A failure here does not end the node's line. The product is still asked for, so one line
        // shows which of the two answers was refused.
        if (bus->GetAttributes(handle, attributes)) {
            char text[32];
            std::snprintf(text, sizeof text, " %04x:%04x v%04x", attributes.VendorID,
                          attributes.ProductID, attributes.VersionNumber);
            transcript += text;
        } else {
            transcript += " attributes " + ErrorName(bus->LastError());
        }
        std::uint8_t name[512] = {};
        if (bus->GetProductString(handle, name, sizeof name)) {
            transcript += " \"" + AsciiOfUtf16Le(name, sizeof name) + "\"";
        } else {
            transcript += " product " + ErrorName(bus->LastError());
        }
        bus->Close(handle);
        transcript += "\n";
    }
    return transcript;
}

// Runs work in a child process, so that a call that blocks for ever, or
// reads without end, is killed after the limit instead of hanging the suite.
std::string WithinLimit(const std::function<std::string()>& work, std::chrono::milliseconds limit) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        return "pipe failed";
    }
    const pid_t child = fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        close(channel[0]);
        const std::string result = work();
        std::size_t sent = 0;
        // write may take only part of the data, so the loop sends the rest from where it stopped.
        while (sent < result.size()) {
            const ssize_t n = write(channel[1], result.data() + sent, result.size() - sent);
            if (n <= 0) {
                _exit(3);
            }
            sent += static_cast<std::size_t>(n);
        }
        // _exit rather than exit: the child is a copy of the test program and must not flush its
        // copied output buffers or run its exit handlers.
        _exit(0);
    }
    // The parent must drop its copy of the write end. While it stayed open, read would never
    // report the end of the pipe and every probe would run into the limit.
    close(channel[1]);
    std::string result;
    bool ended = false;
    // Fixed once for the whole run. Each round waits only for the time left, so a child that sends
    // a little at a time cannot stretch the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{channel[0], POLLIN, 0};
        // The time left is checked first, because poll takes a negative timeout as no timeout at
        // all. A result of 0 from poll means that the limit passed without output.
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) == 0) {
            break;
        }
        char chunk[4096];
        const ssize_t n = read(channel[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // The pipe ends once the child is gone and its write end with it.
        if (n <= 0) {
            ended = true;
        } else {
            result.append(chunk, static_cast<std::size_t>(n));
        }
    }
    close(channel[0]);
    if (!ended) {
        // Has to come before waitpid, which would otherwise wait for a child that never ends.
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!ended) {
        return "still running after " + std::to_string(limit.count()) + " ms";
    }
    // A child that crashed or could not send everything may leave half a transcript, so its output
    // is dropped for a message that matches no expected text.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "probe died (status " + std::to_string(status) + ")";
    }
    return result;
}

void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// The old entry goes first because mkfifo fails on a name that exists. ASSERT_EQ leaves only this
// helper, so the caller has to check for a fatal failure itself.
void MakeFifo(const fs::path& path) {
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0) << path << ": " << std::strerror(errno);
}

// Removes the link itself, not what it leads to. The target is stored as given, so a relative one
// counts from the link's own folder.
void Relink(const fs::path& link, const fs::path& target) {
    fs::remove(link);
    fs::create_symlink(target, link);
}

// One controller in port 1-1: node 0 served by FUSE, its fake sysfs entries,
// and a plain dev folder whose hidraw0 leads to the served node, so that a
// case can put anything in its place.
class Tree {
public:
    // Null, with the reason, where FUSE cannot mount.
    static std::unique_ptr<Tree> Make(std::string& reason) {
        // The constructor is private, which rules out std::make_unique.
        std::unique_ptr<Tree> tree(new Tree);
        // Both folders must exist before the mount and the link below are made in them.
        fs::create_directories(tree->Nodes());
        fs::create_directories(tree->Dev());
        tree->nodes_ = HidrawNodes::Mount(tree->Nodes().string(), reason);
        if (!tree->nodes_) {
            return nullptr;
        }
        tree->nodes_->Add(0, tree->controller_);
        tree->sysfs_.Add(0, 1, tree->controller_);
        fs::create_symlink(tree->Nodes() / "hidraw0", tree->Dev() / "hidraw0");
        return tree;
    }

    fs::path Folder() const { return folder_.Path(); }
    fs::path Nodes() const { return folder_.Path() / "nodes"; }
    fs::path Dev() const { return folder_.Path() / "dev"; }
    FakeSysfs& Sysfs() { return sysfs_; }
    fs::path UsbDevice() const { return sysfs_.UsbDeviceFolder("1-1"); }

    // The node folder of a second tree elsewhere in the folder, deeper than
    // the sysfs root, with a controller of another release and name.
    fs::path Elsewhere() {
        // Built at the first call, so only the cases that lead out of the root have a second tree.
        if (!elsewhere_) {
            elsewhere_.emplace(folder_.Path() / "elsewhere/a/folder/deeper/than/the/root/sys");
            SimDevice stranger = controller_;
            stranger.Port = "1-9";
            // Release 0999 and the name "Stranger" differ from the controller's 0100 and "Touch
            // Controller", so a link followed out of the root would show in the transcript.
            stranger.Attributes.VersionNumber = 0x0999;
            stranger.ProductString = "Stranger";
            elsewhere_->Add(0, 9, stranger);
        }
        return elsewhere_->NodeFolder(0);
    }
    fs::path ElsewhereUsbDevice() {
        // Called for its effect: it makes sure that elsewhere_ holds a tree before the next line
        // uses it.
        Elsewhere();
        return elsewhere_->UsbDeviceFolder("1-9");
    }

    // The root is a parameter so that a test can pass a link to it; the dev folder stays the same.
    // A probe that has not ended after three seconds is reported as still running, which fails the
    // comparison with the expected transcript.
    std::string Probe(const fs::path& sysfsRoot) {
        const platform::hid::LinuxHidRoots roots{sysfsRoot.string(), Dev().string()};
        return WithinLimit([&] { return ProbeBus(roots); }, std::chrono::seconds(3));
    }
    std::string Probe() { return Probe(sysfs_.Root()); }

private:
    Tree() = default;

    SimDevice controller_;
    TempDir folder_;
    // Built from folder_, so it must stay declared after it.
    FakeSysfs sysfs_{folder_.Path() / "sys"};
    std::optional<FakeSysfs> elsewhere_;
    std::unique_ptr<HidrawNodes> nodes_;  // last, so it unmounts before the folder goes
};

// Where FUSE cannot mount: a failure where the environment requires it.
void SkipOrFail(const std::string& reason) {
    const char* require = std::getenv("TOUCHSCREEN_REQUIRE_FUSE");
    // Only the value "1" turns the skip into a failure; when the variable is unset or holds
    // anything else, the test is skipped.
    if (require != nullptr && std::string(require) == "1") {
        ADD_FAILURE() << reason;
    } else {
        // Returns from this function only, which is why the tests call it in a return statement.
        GTEST_SKIP() << reason;
    }
}

// The baseline for the tampered trees: the same setup with nothing changed must give the full
// line, or a refusal further down would prove nothing.
TEST(HostileTree, IntactTreeReadsTheController) {
    std::string reason;
    const auto tree = Tree::Make(reason);
    if (!tree) {
        return SkipOrFail(reason);
    }
    EXPECT_EQ(tree->Probe(), "hidraw0: 16fd:5453 v0100 \"Touch Controller\"\n");
}

// The root itself may be reached through a link (a setting may name one), so
// the check that the walk stays inside must resolve it too.
TEST(HostileTree, RootGivenThroughALinkStillReadsTheController) {
    std::string reason;
    const auto tree = Tree::Make(reason);
    if (!tree) {
        return SkipOrFail(reason);
    }
    const fs::path alias = tree->Folder() / "sys-alias";
    fs::create_directory_symlink(tree->Sysfs().Root(), alias);
    EXPECT_EQ(tree->Probe(alias), "hidraw0: 16fd:5453 v0100 \"Touch Controller\"\n");
}

// Sysfs writes relative links; absolute ones that name a place inside the
// root are followed too, also when the root is reached through a link.
TEST(HostileTree, AbsoluteLinksInsideTheRootStillReadTheController) {
    std::string reason;
    const auto tree = Tree::Make(reason);
    if (!tree) {
        return SkipOrFail(reason);
    }
    const fs::path nodeFolder = tree->Sysfs().NodeFolder(0);
    // Resolved while the original link is still in place; the Relink calls below replace it with
    // this absolute path.
    const fs::path hidDevice = fs::canonical(nodeFolder / "device");
    Relink(tree->Sysfs().ClassEntry(0), nodeFolder);
    Relink(nodeFolder / "device", hidDevice);
    const fs::path alias = tree->Folder() / "sys-alias";
    fs::create_directory_symlink(tree->Sysfs().Root(), alias);
    for (const fs::path& root : {tree->Sysfs().Root(), alias}) {
        EXPECT_EQ(tree->Probe(root), "hidraw0: 16fd:5453 v0100 \"Touch Controller\"\n") << root;
    }
}

// The expected text shows how far discovery got. "open ENOTTY" means that the node was listed but
// refused, and an empty transcript that it was not listed at all. A refused attribute costs only
// itself: the release then reads as v0000 and the product as an error, while the rest of the line
// stays. A product of 65536 letters is refused with EFBIG, not cut.
TEST(HostileTree, TamperedTreesAreRefusedQuickly) {
    const struct {
        const char* label;
        std::function<void(Tree&)> tamper;
        const char* expected;
    } cases[] = {
        {"a FIFO as the node", [](Tree& t) { MakeFifo(t.Dev() / "hidraw0"); },
         "hidraw0: open ENOTTY\n"},
        {"a regular file as the node",
         [](Tree& t) {
             // The entry is a link to the served node. Without removing it, WriteFile would write
             // through the link instead of making a regular file.
             fs::remove(t.Dev() / "hidraw0");
             WriteFile(t.Dev() / "hidraw0", "not a node\n");
         },
         "hidraw0: open ENOTTY\n"},
        {"a character device that is not hidraw as the node",
         [](Tree& t) { Relink(t.Dev() / "hidraw0", "/dev/zero"); }, "hidraw0: open ENOTTY\n"},
        {"a FIFO as the product", [](Tree& t) { MakeFifo(t.UsbDevice() / "product"); },
         "hidraw0: 16fd:5453 v0100 product EINVAL\n"},
        {"a FIFO as the release", [](Tree& t) { MakeFifo(t.UsbDevice() / "bcdDevice"); },
         "hidraw0: 16fd:5453 v0000 \"Touch Controller\"\n"},
        {"the product a link to /dev/zero",
         [](Tree& t) { Relink(t.UsbDevice() / "product", "/dev/zero"); },
         "hidraw0: 16fd:5453 v0100 product EINVAL\n"},
        {"the product a link to a file outside the root",
         [](Tree& t) { Relink(t.UsbDevice() / "product", t.ElsewhereUsbDevice() / "product"); },
         "hidraw0: 16fd:5453 v0100 product EINVAL\n"},
        {"the release a link to a file outside the root",
         [](Tree& t) { Relink(t.UsbDevice() / "bcdDevice", t.ElsewhereUsbDevice() / "bcdDevice"); },
         "hidraw0: 16fd:5453 v0000 \"Touch Controller\"\n"},
        {"the product a link to another attribute beside it",
         [](Tree& t) { Relink(t.UsbDevice() / "product", "idVendor"); },
         "hidraw0: 16fd:5453 v0100 product EINVAL\n"},
        {"the USB device folder a link to a folder outside the root",
         [](Tree& t) {
             const fs::path outside = t.Folder() / "outside";
             fs::create_directories(outside);
             // The folder is moved whole, so its files are still complete behind the link, and the
             // link alone is why the node is no longer listed.
             fs::rename(t.UsbDevice(), outside / "1-1");
             fs::create_directory_symlink(outside / "1-1", t.UsbDevice());
         },
         ""},
        // Sysfs has none there; the folders are opened without following any.
        {"the USB device folder a link to a folder inside the root",
         [](Tree& t) {
             const fs::path moved = t.Sysfs().Root() / "devices/moved";
             fs::rename(t.UsbDevice(), moved);
             fs::create_directory_symlink(moved, t.UsbDevice());
         },
         ""},
        {"a product longer than a page",
         [](Tree& t) { WriteFile(t.UsbDevice() / "product", std::string(1 << 16, 'A') + "\n"); },
         "hidraw0: 16fd:5453 v0100 product EFBIG\n"},
        {"the device link leaving the root",
         [](Tree& t) {
             // The node's device entry elsewhere is a link itself; canonical turns it into the
             // absolute path of the folder it leads to.
             Relink(t.Sysfs().NodeFolder(0) / "device", fs::canonical(t.Elsewhere() / "device"));
         },
         ""},
        {"the class entry leaving the root",
         [](Tree& t) { Relink(t.Sysfs().ClassEntry(0), t.Elsewhere()); }, ""},
        {"names with leading zeros beside hidraw0",
         [](Tree& t) {
             for (const char* name : {"hidraw00", "hidraw01"}) {
                 // The copied link text is relative and the new name is in the same folder, so it
                 // leads to the same device as hidraw0.
                 fs::create_symlink(fs::read_symlink(t.Sysfs().ClassEntry(0)),
                                    t.Sysfs().ClassEntry(0).parent_path() / name);
                 // With a dev entry for each name as well, only the leading zero is left as a
                 // reason to refuse them, and the transcript must hold a single line.
                 fs::create_symlink(t.Nodes() / "hidraw0", t.Dev() / name);
             }
         },
         "hidraw0: 16fd:5453 v0100 \"Touch Controller\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string reason;
        const auto tree = Tree::Make(reason);  // each case on a fresh tree
        if (!tree) {
            return SkipOrFail(reason);
        }
        c.tamper(*tree);
        // A failed assertion in MakeFifo ends only that helper. Going on would probe a tree that
        // was not changed as the label says.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(tree->Probe(), c.expected);
    }
}

}  // namespace
