#pragma once

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <utility>
#include <vector>

#include "ctlpanel/shell/ControlPanelFixture.h"
#include "platform/sim/SimController.h"

namespace dialog_windows_test {

using Bytes = std::vector<std::uint8_t>;

inline const QColor Black(0, 0, 0);
inline const QColor Teal(0, 128, 128);
inline const QColor Magenta(255, 0, 255);

// The control panel with one validated controller whose factory settings
// have the given bytes changed; the main window is up.
class DialogWindowTest : public ControlPanelTest {
protected:
    ~DialogWindowTest() override {
        for (const QPointer<QWidget>& window : opened_) {
            delete window.data();
        }
    }

    void StartWith(const ByteChanges& changes = {}) {
        const platform::sim::SimDevice device = Controller("1-1", changes);
        firmware_ = device.Firmware;
        asRead_ = firmware_->CurrentConfiguration();
        bus.Plug(device);
        WriteRecord();
        ASSERT_TRUE(StartOn(0));
        firmware_->ClearReceived();
    }

    // Clicks the main window's button and gives the window it opened.
    template <typename Window>
    Window* Open(QPushButton* button) {
        button->click();
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<Window*>(w);
            if (window != nullptr && window->isVisible()) {
                opened_.emplace_back(window);
                return window;
            }
        }
        ADD_FAILURE() << "no window opened by " << button->objectName().toStdString();
        return nullptr;
    }

    // The configuration and action reports sent since the start.
    std::vector<Bytes> Sent() const {
        std::vector<Bytes> sent;
        for (const auto& r : firmware_->Received()) {
            if (r.kind == platform::sim::ReceivedReport::Kind::Set) {
                sent.push_back(r.bytes);
            }
        }
        return sent;
    }

    // The configuration as read, sent back with a command and changed bytes.
    Bytes AsReadWith(std::uint8_t command, const ByteChanges& changes) const {
        Bytes expected(asRead_.begin(), asRead_.end());
        expected[0] = 0;
        expected[1] = command;
        for (auto [at, value] : changes) {
            expected[at] = value;
        }
        return expected;
    }

    // Closed, and perhaps deleted already.
    template <typename Window>
    static bool Closed(const QPointer<Window>& window) {
        return window.isNull() || !window->isVisible();
    }

    static QColor TextColour(const QWidget* widget) {
        return widget->palette().color(QPalette::WindowText);
    }

private:
    platform::sim::SimController::Configuration asRead_{};
    std::shared_ptr<platform::sim::SimController> firmware_;
    std::vector<QPointer<QWidget>> opened_;
};

}  // namespace dialog_windows_test
