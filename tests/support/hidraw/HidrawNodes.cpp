// Serves a flat folder of hidraw nodes over FUSE and answers their ioctls from simulated devices.
// Add and Remove change the set of nodes from the caller's thread while the callbacks read it on
// the server thread, so mutex_ guards both maps and the nodes in them. byName_ holds what is
// plugged in now and leads to an inode; byInode_ leads from there to the node and keeps removed
// ones. Callbacks gather their answer under the lock and reply after releasing it.
#define FUSE_USE_VERSION 312

#include "support/hidraw/HidrawNodes.h"

#include <fcntl.h>
#include <fuse_lowlevel.h>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "support/hidraw/FuseServer.h"

namespace hidraw_emulation {

// One plugging-in of a device. After Remove the node stays under its inode with the flag set, and
// the flag is never cleared.
struct HidrawNodes::Node {
    std::string name;
    platform::sim::SimDevice device;
    bool removed = false;
};

namespace {

// The feature ioctls carry the caller's buffer length inside the command number. For
// HIDIOCGFEATURE(64) this gives 64, while WithoutSize gives the same value as for
// HIDIOCGFEATURE(0), so one comparison covers every length.
constexpr unsigned SizeOf(unsigned cmd) {
    return (cmd >> _IOC_SIZESHIFT) & _IOC_SIZEMASK;
}
constexpr unsigned WithoutSize(unsigned cmd) {
    return cmd & ~static_cast<unsigned>(_IOC_SIZEMASK << _IOC_SIZESHIFT);
}

struct stat FileStat(std::uint64_t inode, mode_t mode) {
    struct stat st {};
    st.st_ino = inode;
    st.st_mode = mode;
    st.st_nlink = (mode & S_IFDIR) != 0 ? 2 : 1;
    return st;
}

}  // namespace

// The low-level operations; they run on the server thread only.
struct HidrawNodes::Callbacks {
    static HidrawNodes& Self(fuse_req_t req) {
        return *static_cast<HidrawNodes*>(fuse_req_userdata(req));
    }

    // Called with the mutex held.
    static bool Stat(HidrawNodes& self, std::uint64_t inode, struct stat& st) {
        if (inode == FUSE_ROOT_ID) {
            st = FileStat(inode, S_IFDIR | 0755);
            return true;
        }
        const auto it = self.byInode_.find(inode);
        if (it == self.byInode_.end() || it->second->removed) {
            return false;
        }
        st = FileStat(inode, S_IFREG | 0660);
        return true;
    }

    static void Lookup(fuse_req_t req, fuse_ino_t parent, const char* name) {
        HidrawNodes& self = Self(req);
        // Zero timeouts: a node removed between two lookups must not be found.
        fuse_entry_param entry{};
        // Only the root has children. Inode 0 stands for "not found" until a name matches. The
        // result of Stat needs no check, because Remove sets the flag and erases the name under
        // one lock.
        if (parent == FUSE_ROOT_ID) {
            std::lock_guard lock(self.mutex_);
            if (const auto it = self.byName_.find(name); it != self.byName_.end()) {
                entry.ino = it->second;
                Stat(self, entry.ino, entry.attr);
            }
        }
        if (entry.ino == 0) {
            fuse_reply_err(req, ENOENT);
            return;
        }
        fuse_reply_entry(req, &entry);
    }

    static void GetAttr(fuse_req_t req, fuse_ino_t inode, fuse_file_info*) {
        HidrawNodes& self = Self(req);
        struct stat st {};
        bool found = false;
        {
            std::lock_guard lock(self.mutex_);
            found = Stat(self, inode, st);
        }
        if (!found) {
            fuse_reply_err(req, ENOENT);
            return;
        }
        fuse_reply_attr(req, &st, 0.0);
    }

    static void ReadDir(fuse_req_t req, fuse_ino_t inode, size_t size, off_t offset,
                        fuse_file_info*) {
        if (inode != FUSE_ROOT_ID) {
            fuse_reply_err(req, ENOTDIR);
            return;
        }
        HidrawNodes& self = Self(req);
        std::vector<std::pair<std::string, std::uint64_t>> entries{{".", FUSE_ROOT_ID},
                                                                   {"..", FUSE_ROOT_ID}};
        {
            std::lock_guard lock(self.mutex_);
            for (const auto& [name, node] : self.byName_) {
                entries.emplace_back(name, node);
            }
        }
        std::vector<char> buffer(size);
        std::size_t used = 0;
        // The offset is the index of the next entry to list, and each entry carries its own index
        // plus one. If ".", ".." and one node fitted, the next call comes with offset 3 and
        // resumes there; at the end of the list the reply is empty, which ends the listing.
        for (std::size_t i = static_cast<std::size_t>(offset); i < entries.size(); ++i) {
            const struct stat st = FileStat(entries[i].second, i < 2 ? S_IFDIR : S_IFREG);
            const std::size_t need =
                fuse_add_direntry(req, buffer.data() + used, size - used, entries[i].first.c_str(),
                                  &st, static_cast<off_t>(i + 1));
            // fuse_add_direntry returns the size an entry needs even when it does not fit, and
            // then writes nothing, so the entry is left for the next call.
            if (need > size - used) {
                break;
            }
            used += need;
        }
        fuse_reply_buf(req, buffer.data(), used);
    }

    static void Open(fuse_req_t req, fuse_ino_t inode, fuse_file_info* fi) {
        HidrawNodes& self = Self(req);
        int error = 0;
        {
            std::lock_guard lock(self.mutex_);
            const auto it = self.byInode_.find(inode);
            if (it == self.byInode_.end() || it->second->removed) {
                // A removed node is gone for new opens, even when the inode is still known. Of the
                // faults, OpenError hits every open and comes first; OpenWriteError hits only
                // those that ask for write access, so a read-only open still succeeds.
                error = ENOENT;
            } else if (const auto& faults = it->second->device.Faults; faults.OpenError != 0) {
                error = faults.OpenError;
            } else if ((fi->flags & O_ACCMODE) != O_RDONLY && faults.OpenWriteError != 0) {
                error = faults.OpenWriteError;
            }
        }
        if (error != 0) {
            fuse_reply_err(req, error);
            return;
        }
        // The handle bypasses the page cache and refuses seeks.
        fi->direct_io = 1;
        fi->nonseekable = 1;
        fuse_reply_open(req, fi);
    }

    // Nothing is kept per handle, but the request still has to be answered.
    static void Release(fuse_req_t req, fuse_ino_t, fuse_file_info*) { fuse_reply_err(req, 0); }

    static void Ioctl(fuse_req_t req, fuse_ino_t inode, unsigned int cmd, void*, fuse_file_info*,
                      unsigned flags, const void* in, size_t inSize, size_t outSize) {
        HidrawNodes& self = Self(req);
        // Set for a 32-bit caller on a 64-bit kernel; such calls are refused.
        if ((flags & FUSE_IOCTL_COMPAT) != 0) {
            fuse_reply_err(req, ENOSYS);
            return;
        }
        // Held until the device has answered, so a Remove from another thread waits for a running
        // request instead of cutting into it.
        std::unique_lock lock(self.mutex_);
        const auto it = self.byInode_.find(inode);
        // The root folder has no entry in byInode_, so an ioctl on it ends here.
        if (it == self.byInode_.end()) {
            lock.unlock();
            fuse_reply_err(req, ENOTTY);
            return;
        }
        Node& node = *it->second;
        if (node.removed) {
            lock.unlock();
            fuse_reply_err(req, ENODEV);  // what an unplugged hidraw node answers
            return;
        }
        const auto& faults = node.device.Faults;
        if (cmd == HIDIOCGRAWINFO) {
            if (faults.AttributesError != 0) {
                lock.unlock();
                fuse_reply_err(req, faults.AttributesError);
                return;
            }
            hidraw_devinfo info{};
            info.bustype = BUS_USB;
            // The field is signed: an ID of 0x8000 or more turns negative but keeps its 16 bits.
            info.vendor = static_cast<__s16>(node.device.Attributes.VendorID);
            info.product = static_cast<__s16>(node.device.Attributes.ProductID);
            lock.unlock();
            fuse_reply_ioctl(req, 0, &info, sizeof info);
            return;
        }
        const bool get = WithoutSize(cmd) == WithoutSize(HIDIOCGFEATURE(0));
        const bool set = WithoutSize(cmd) == WithoutSize(HIDIOCSFEATURE(0));
        if (!get && !set) {
            lock.unlock();
            fuse_reply_err(req, ENOTTY);
            return;
        }
        const std::size_t length = SizeOf(cmd);
        // A length of zero is refused because the first byte must exist to hold the report ID. The
        // size inside the command must also match the data that came with it and, for a get, the
        // room for the answer.
        if (length == 0 || inSize != length || (get && outSize != length)) {
            lock.unlock();
            fuse_reply_err(req, EINVAL);
            return;
        }
        const auto* request = static_cast<const std::uint8_t*>(in);
        // The request data is const, so the firmware works on a copy, which for a get also becomes
        // the answer.
        std::vector<std::uint8_t> report(request, request + length);
        if (get) {
            // As hidraw does: only the report ID reaches the device, and only
            // the bytes it answers come back over the caller's buffer.
            std::fill(report.begin() + 1, report.end(), 0);
        }
        // An injected error comes before everything else, and the firmware is then not called at
        // all.
        int error = faults.FeatureError;
        if (error == 0 && !node.device.Firmware) {
            error = EPIPE;  // a device without the report stalls the request
        }
        std::size_t answered = 0;
        if (error == 0) {
            error = get ? node.device.Firmware->GetFeature(report.data(), length, answered)
                        : node.device.Firmware->SetFeature(report.data(), length);
        }
        // A short answer leaves the rest of the caller's buffer untouched.
        if (faults.ShortGet) {
            // The fault can only shorten an answer: with 64 bytes answered and a limit of 8, 8
            // come back, while a limit of 100 changes nothing. A set does not use the count.
            answered = std::min(answered, *faults.ShortGet);
        }
        lock.unlock();
        if (error != 0) {
            fuse_reply_err(req, error);
        } else if (get) {
            // The ioctl's result is the number of bytes answered, and just those are sent back.
            fuse_reply_ioctl(req, static_cast<int>(answered), report.data(), answered);
        } else {
            // A successful set reports the whole length, report ID included, and returns no data.
            fuse_reply_ioctl(req, static_cast<int>(length), nullptr, 0);
        }
    }
};

std::unique_ptr<HidrawNodes> HidrawNodes::Mount(const std::string& folder, std::string& error) {
    std::unique_ptr<HidrawNodes> nodes(new HidrawNodes);
    fuse_lowlevel_ops ops{};
    ops.lookup = Callbacks::Lookup;
    ops.getattr = Callbacks::GetAttr;
    ops.readdir = Callbacks::ReadDir;
    ops.open = Callbacks::Open;
    ops.release = Callbacks::Release;
    ops.ioctl = Callbacks::Ioctl;
    // The callbacks find this object through the raw pointer, which stays valid when the
    // unique_ptr is handed on. The folder starts out empty, and nodes can be added while it is
    // being served.
    nodes->server_ = FuseServer::Mount(folder, ops, nodes.get(), error);
    if (!nodes->server_) {
        return nullptr;
    }
    return nodes;
}

HidrawNodes::HidrawNodes() = default;

// Destroying the server joins its thread, so no callback can still be using the maps or the mutex
// when they go.
HidrawNodes::~HidrawNodes() {
    server_.reset();  // before the nodes it serves
}

void HidrawNodes::Add(unsigned number, const platform::sim::SimDevice& device) {
    const std::string name = "hidraw" + std::to_string(number);
    std::lock_guard lock(mutex_);
    if (byName_.count(name) != 0) {
        throw std::invalid_argument(name + " is already present");
    }
    // Each Add takes a fresh inode, also for a number used before. When hidraw0 is removed and
    // added again, old handles keep the removed node and get ENODEV, while new opens reach the new
    // device.
    const std::uint64_t inode = nextInode_++;
    byInode_[inode] = std::make_shared<Node>(Node{name, device, false});
    byName_[name] = inode;
}

// Throws for a number that is not plugged in, and so also for a second removal in a row.
void HidrawNodes::Remove(unsigned number) {
    const std::string name = "hidraw" + std::to_string(number);
    std::lock_guard lock(mutex_);
    const auto it = byName_.find(name);
    if (it == byName_.end()) {
        throw std::invalid_argument(name + " is not present");
    }
    // Kept by inode, so that handles still open on it learn it is gone.
    byInode_.at(it->second)->removed = true;
    byName_.erase(it);
}

}  // namespace hidraw_emulation
