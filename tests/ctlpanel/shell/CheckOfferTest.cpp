// The check's offer of the mapping, on a scripted desktop of two monitors:
// the panel is kept on the check's monitor and mapped onto it, and the
// result says so, with the desktop's own calibration found on the device.

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "ControlPanelFixture.h"
#include "ctlpanel/check/frmCheck.h"
#include "ctlpanel/shell/AccuracyCheckWindow.h"
#include "support/FakeDesktop.h"

namespace {

namespace desktop = platform::desktop;
using controller::check::Advice;
using ctlpanel::check::frmCheck;

class CheckOfferTest : public ControlPanelTest {
protected:
    void SetUp() override {
        WriteRecord();
        bus.Plug(Controller("1-1"));
        ASSERT_TRUE(StartOn(0));
        // The offscreen screen "Test" on the right of another monitor.
        desktop::DesktopLayout layout{2048, 768, {}};
        for (const auto& [connector, x] : {std::pair{"Left", 0}, {"Test", 1024}}) {
            desktop::Monitor monitor;
            monitor.Connector = connector;
            monitor.X = x;
            monitor.Width = 1024;
            monitor.Height = 768;
            layout.Monitors.push_back(monitor);
        }
        state.Layout = layout;
        fake.Monitors = std::make_unique<FakeMonitorSource>(state);
        fake.Mapper = std::make_unique<FakePanelMapper>(state);
        panel->Desktop = &fake;
        ASSERT_TRUE(panel->Monitors.Write("1-1", desktop::IdentityOf(layout.Monitors[0])));
    }
    void TearDown() override { panel->Desktop = nullptr; }

    // The check's result with this advice, its offers made as the program
    // makes them.
    std::unique_ptr<frmCheck> ResultWith(Advice advice) {
        QScreen& screen = *QGuiApplication::primaryScreen();
        auto window =
            std::make_unique<frmCheck>(panel->Link, screen, controller::check::PassMark{});
        ctlpanel::shell::OfferRemedies(*panel, *window, screen,
                                       [this](const auto&) { ++finished; });
        controller::check::CheckResult result;
        result.Advise = advice;
        window->show();
        window->ShowResult(result);
        return window;
    }

    static QPushButton* Offer(frmCheck& window) {
        return window.findChild<QPushButton*>(QStringLiteral("cmdOffer"));
    }

    FakeDesktopState state;
    desktop::Desktop fake;
    int finished = 0;
};

TEST_F(CheckOfferTest, MKeepsTheChecksMonitorAndMapsThePanelOntoIt) {
    desktop::MappedDevice device;
    device.Name = "Touch Controller";
    device.Id = 11;
    device.DesktopCalibration = desktop::Matrix{1.1f, 0, 0, 0, 1, 0, 0, 0, 1};
    state.Devices = {device};
    const auto window = ResultWith(Advice::MapToMonitor);
    ASSERT_TRUE(Offer(*window)->isVisible());
    EXPECT_TRUE(Offer(*window)->text().contains(QStringLiteral("Map the panel")));
    EXPECT_TRUE(state.MappedOnto.empty());

    QTest::keyClick(window.get(), Qt::Key_M);
    EXPECT_EQ(state.MappedOnto, std::vector<std::string>{"Test"});
    EXPECT_EQ(state.MappedPorts, std::vector<std::string>{"1-1"});
    ASSERT_TRUE(panel->Monitors.Read("1-1"));
    EXPECT_EQ(panel->Monitors.Read("1-1")->Connector, "Test");
    const std::vector<std::string>& lines = window->MappingLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "The panel is mapped onto Test.");
    EXPECT_NE(lines[1].find("applied twice"), std::string::npos) << lines[1];
    // Taken once; the result stays until Close.
    EXPECT_FALSE(Offer(*window)->isVisible());
    QTest::keyClick(window.get(), Qt::Key_M);
    EXPECT_EQ(state.MappedOnto.size(), 1u);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(finished, 0);
}

TEST_F(CheckOfferTest, AFailedMappingIsSaidOnTheResult) {
    state.RefuseMap = true;
    const auto window = ResultWith(Advice::MapToMonitor);
    Offer(*window)->click();
    ASSERT_FALSE(window->MappingLines().empty());
    EXPECT_EQ(window->MappingLines().front(), "The mapping failed.");
    EXPECT_EQ(window->MappingLines().back(), state.MapError);
}

// Where the controller misses, M maps nothing; where nothing is wrong,
// nothing is offered.
TEST_F(CheckOfferTest, OnlyTheAdvisedRemedyIsOffered) {
    const auto calibrate = ResultWith(Advice::Calibrate);
    ASSERT_TRUE(Offer(*calibrate)->isVisible());
    EXPECT_TRUE(Offer(*calibrate)->text().contains(QStringLiteral("Calibrate again")));
    QTest::keyClick(calibrate.get(), Qt::Key_M);
    EXPECT_TRUE(state.MappedOnto.empty());
    EXPECT_TRUE(calibrate->isVisible());

    const auto none = ResultWith(Advice::None);
    EXPECT_FALSE(Offer(*none)->isVisible());
    QTest::keyClick(none.get(), Qt::Key_M);
    QTest::keyClick(none.get(), Qt::Key_C);
    EXPECT_TRUE(state.MappedOnto.empty());
    EXPECT_TRUE(none->isVisible());
}

}  // namespace
