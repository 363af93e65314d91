/*
 * Reads text commands from a named pipe and carries them out on the simulated bus. Open makes or
 * reuses the pipe; each ReadAvailable then empties it into pending_, cuts off whole lines and
 * passes them to Apply, which keeps no state of its own. An unfinished line waits in pending_ for
 * the next call.
 */
#include "platform/sim/SimControlPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string_view>

#include "platform/files/Trim.h"
#include "platform/sim/SimScenario.h"

namespace platform::sim {

SimControlPipe::SimControlPipe(SimBus& bus, std::string fifoPath)
    : bus_(bus), path_(std::move(fifoPath)) {}

SimControlPipe::~SimControlPipe() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool SimControlPipe::Open(std::string& error) {
    // A pipe left from an earlier run is reused, as nothing here removes it; the stat below then
    // weeds out an ordinary file of that name.
    if (::mkfifo(path_.c_str(), 0600) != 0 && errno != EEXIST) {
        error = "cannot make " + path_ + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
        error = path_ + " exists and is not a named pipe";
        return false;
    }
    // Read and write, so the pipe never reports end-of-file when a writer leaves.
    fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot open " + path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool SimControlPipe::ReadAvailable() {
    char chunk[512];
    ssize_t n;
    // The descriptor does not block, so the loop ends when the pipe is empty instead of waiting
    // for a writer.
    while ((n = ::read(fd_, chunk, sizeof chunk)) > 0) {
        pending_.append(chunk, static_cast<std::size_t>(n));
    }
    bool applied = false;
    std::size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
        // Apply stands left of the ||, so it runs for every line even after one has succeeded.
        applied = Apply(bus_, pending_.substr(0, end)) || applied;
        pending_.erase(0, end + 1);
    }
    if (pending_.size() > 4096) {
        pending_.clear();  // no line is that long; drop what cannot be a command
    }
    return applied;
}

bool SimControlPipe::Apply(SimBus& bus, const std::string& line) {
    std::istringstream in(line);
    std::string verb, port;
    in >> verb >> port;
    if (port.empty()) {
        return false;
    }
    int interface = 0;
    std::string word;
    std::streampos afterPort = in.tellg();
    if (in >> word) {
        char* end = nullptr;
        // Only a whole number from 0 to 255 is an interface; any other word is put back. "plug p 2
        // Panel" gives interface 2 and product "Panel", while "plug p Panel 2" gives interface 0
        // and product "Panel 2".
        const long n = std::strtol(word.c_str(), &end, 10);
        if (*end == '\0' && n >= 0 && n < 256) {
            interface = static_cast<int>(n);
        } else {
            in.clear();
            in.seekg(afterPort);
        }
    }
    if (verb == "unplug") {
        return bus.Unplug(port, interface);
    }
    if (verb == "reset") {
        const SimDevice* device = bus.Find(port, interface);
        if (device == nullptr || !device->Firmware) {
            return false;
        }
        device->Firmware->ResetToFactory();
        return true;
    }
    if (verb == "flaw") {
        const SimDevice* device = bus.Find(port, interface);
        std::string setting;
        std::getline(in >> std::ws, setting);
        const std::size_t eq = setting.find('=');
        if (device == nullptr || !device->Firmware || eq == std::string::npos) {
            return false;
        }
        const std::string_view text(setting);
        // A copy, so a mistake leaves the panel as it was.
        PanelFlaws flaws = device->Firmware->Flaws();
        std::string why;
        if (!ApplyPanelFlaw(flaws, std::string(files::Trim(text.substr(0, eq))),
                            std::string(files::Trim(text.substr(eq + 1))), why)) {
            return false;
        }
        // Setting a flaw also restarts the noise from its seed, even when the key has nothing to
        // do with noise.
        device->Firmware->SetFlaws(flaws);
        return true;
    }
    if (verb != "plug") {
        return false;
    }
    SimDevice device;
    device.Firmware->SetTransferTime(SimController::DefaultTransferTime);
    device.Port = port;
    device.Interface = interface;
    std::string product;
    std::getline(in >> std::ws, product);
    if (!product.empty()) {
        device.ProductString = product;
    }
    bus.Plug(std::move(device));
    return true;
}

}  // namespace platform::sim
