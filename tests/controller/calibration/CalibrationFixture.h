#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/core/MessageBoxes.h"
#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"
#include "platform/desktop/CursorCounter.h"
#include "platform/sim/SimBus.h"

// A box as the user met it, with whether the pointer could be seen.
struct SeenBox {
    common::BoxRequest Request;
    bool PointerVisible = false;
};

// Answers boxes from a queue, the default button once it is empty; a look
// may be taken at the screen while a box is up.
class QueuedAnswers : public common::BoxAnswerer {
public:
    QueuedAnswers(std::vector<SeenBox>& seen, std::deque<int>& answers,
                  std::function<bool()> pointerVisible,
                  std::function<void(const common::BoxRequest&)> onBox = {})
        : seen_(seen),
          answers_(answers),
          pointerVisible_(std::move(pointerVisible)),
          onBox_(std::move(onBox)) {}
    void Beep() override {}
    int Answer(const common::BoxRequest& request) override {
        seen_.push_back({request, pointerVisible_()});
        if (onBox_) {
            onBox_(request);
        }
        if (answers_.empty()) {
            return common::DefaultResult(request.Style);
        }
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

private:
    std::vector<SeenBox>& seen_;
    std::deque<int>& answers_;
    std::function<bool()> pointerVisible_;
    std::function<void(const common::BoxRequest&)> onBox_;
};

// The simulated bus with a get that fails now and then, as on a cable that
// drops a transfer: the request never reaches the controller.
class FlakyGets : public platform::hid::HidBus {
public:
    explicit FlakyGets(platform::sim::SimBus& bus) : bus_(bus) {}

    // Asked before every get; true fails that one with FailError.
    std::function<bool()> FailThisGet;
    std::uint32_t FailError = EIO;
    int Failed = 0;

    bool EnumerateInterfaces(std::vector<platform::hid::HidInterface>& interfaces) override {
        return Forwarded(bus_.EnumerateInterfaces(interfaces));
    }
    platform::hid::HidHandle Open(const std::string& path,
                                  platform::hid::OpenAccess access) override {
        own_ = false;
        return bus_.Open(path, access);
    }
    bool Close(platform::hid::HidHandle handle) override { return Forwarded(bus_.Close(handle)); }
    bool GetAttributes(platform::hid::HidHandle handle,
                       platform::hid::HidAttributes& attributes) override {
        return Forwarded(bus_.GetAttributes(handle, attributes));
    }
    bool GetProductString(platform::hid::HidHandle handle, std::uint8_t* buffer,
                          std::size_t length) override {
        return Forwarded(bus_.GetProductString(handle, buffer, length));
    }
    std::optional<std::size_t> GetFeature(platform::hid::HidHandle handle, std::uint8_t* buffer,
                                          std::size_t length) override {
        if (FailThisGet && FailThisGet()) {
            ++Failed;
            own_ = true;
            return std::nullopt;
        }
        own_ = false;
        return bus_.GetFeature(handle, buffer, length);
    }
    bool SetFeature(platform::hid::HidHandle handle, const std::uint8_t* buffer,
                    std::size_t length) override {
        return Forwarded(bus_.SetFeature(handle, buffer, length));
    }
    std::uint32_t LastError() const override { return own_ ? FailError : bus_.LastError(); }

private:
    bool Forwarded(bool result) {
        own_ = false;
        return result;
    }

    platform::sim::SimBus& bus_;
    bool own_ = false;
};

// One simulated controller, opened and read, as the main window leaves it.
class OpenController : public testing::Test {
protected:
    OpenController()
        : boxes(std::make_unique<QueuedAnswers>(seenBoxes, answers,
                                                [this] { return cursor.Visible(); })) {}

    void SetUp() override { Connect(); }

    void Connect() {
        bus.Plug(device);
        std::string failure;
        ASSERT_TRUE(controller::link::EnumerateControllers(link, failure)) << failure;
        link.Connection.SelectedIndex = 0;
        ASSERT_TRUE(controller::link::OpenController(link));
        ASSERT_TRUE(controller::link::ReadConfig(link));
        Firmware().ClearReceived();
    }

    platform::sim::SimController& Firmware() { return *device.Firmware; }

    // What the controller was sent, in order: "action N", or "write N" for
    // the configuration command N.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const auto& r : device.Firmware->Received()) {
            if (r.kind != platform::sim::ReceivedReport::Kind::Set || r.bytes.size() < 5) {
                continue;
            }
            if (r.bytes[1] == 129) {
                sent.push_back("action " + std::to_string(r.bytes[4]));
            } else {
                sent.push_back("write " + std::to_string(r.bytes[1]));
            }
        }
        return sent;
    }

    // The configuration bytes of the last write with the given command.
    std::vector<std::uint8_t> LastWrite(std::uint8_t command) const {
        std::vector<std::uint8_t> last;
        for (const auto& r : device.Firmware->Received()) {
            if (r.kind == platform::sim::ReceivedReport::Kind::Set && r.bytes.size() == 38 &&
                r.bytes[1] == command) {
                last = r.bytes;
            }
        }
        return last;
    }

    platform::sim::SimBus bus;
    FlakyGets flaky{bus};
    platform::sim::SimDevice device;
    controller::link::ControllerLink link{flaky};
    platform::desktop::CursorCounter cursor;
    std::vector<SeenBox> seenBoxes;
    std::deque<int> answers;
    common::MessageBoxes boxes;
};

// Touch scripts: each reading of a step is one status read.
namespace touch {

using platform::sim::TouchSample;

inline std::vector<TouchSample> Lifted(int reads = 1) {
    return {TouchSample{0, 0, false, reads, 1}};
}

// A finger on its way, then held still for three samples, enough to be
// accepted, then lifted.
inline std::vector<TouchSample> Tap(std::int16_t x, std::int16_t y) {
    return {TouchSample{0, 0, false, 1, 1}, TouchSample{x, y, true, 1, 1},
            TouchSample{x, y, true, 1, 1}, TouchSample{x, y, true, 1, 1},
            TouchSample{0, 0, false, 1, 1}};
}

inline std::vector<TouchSample> Join(std::initializer_list<std::vector<TouchSample>> parts) {
    std::vector<TouchSample> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace touch
