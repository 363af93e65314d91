/*
 * Opens the sleep time dialog on a controller whose byte 15 is preset and checks what the dialog
 * shows and sends. The stored byte counts steps of ten seconds, and both labels are derived from
 * it. Moving the bar updates the labels at once, while the Apply button is decided only on
 * release, by comparing with the stored value. Only a real change leads to a report.
 */
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "DialogWindowFixture.h"
#include "ctlpanel/dialogs/frmSleepTime.h"

using namespace dialog_windows_test;
using ctlpanel::dialogs::frmSleepTime;

namespace {

class SleepTimeWindowTest : public DialogWindowTest {
protected:
    frmSleepTime* OpenWith(std::uint8_t stored) {
        StartWith({{15, stored}});
        return Open<frmSleepTime>(main->cmdSleepTime);
    }
};

TEST_F(SleepTimeWindowTest, TheLabelsShowTheStoredValueAtLoad) {
    struct Case {
        std::uint8_t stored;
        int position;
        const char* seconds;
        const char* timer;
    };
    // A stored 15 gives 15 x 10 = 150 seconds, shown as 2 min. 30 sec. The bar ends at 30, so a
    // stored 200 puts the thumb at 30, yet the labels still tell the stored 2000 seconds.
    const std::vector<Case> cases = {
        {15, 15, " 150", "Power Down When Idle  2 Min.  30 Sec."},
        {0, 0, " 0", "Disable Power Down Function"},
        {30, 30, " 300", "Power Down When Idle  5 Min. "},
        {200, 30, " 2000", "Power Down When Idle  33 Min.  20 Sec."},  // beyond the bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.stored));
        // Each round needs a fresh start, so the previous window, panel and simulated device go
        // before OpenWith sets up the next byte.
        main.reset();
        panel.reset();
        bus.Unplug("1-1", 0);
        frmSleepTime* w = OpenWith(c.stored);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->hscSleepTime->value(), c.position);
        EXPECT_EQ(w->lblST->text().toStdString(), c.seconds);
        EXPECT_EQ(w->lblSS->text().toStdString(), c.timer);
        EXPECT_FALSE(w->cmdApply->isEnabled());
        EXPECT_EQ(TextColour(w->lblSS), QColor(0, 0, 255));
        EXPECT_TRUE(w->lblSS->font().bold());
        EXPECT_EQ(w->Label1[3]->text(), "0");
        EXPECT_EQ(w->Label1[4]->text(), "300");
        EXPECT_EQ(w->Label1[1]->text(), "Short");
        EXPECT_EQ(w->Label1[2]->text(), "Long");
        w->cmdOK->click();
        QApplication::processEvents();
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(SleepTimeWindowTest, ApplyIsDecidedWhenTheThumbIsReleased) {
    frmSleepTime* w = OpenWith(15);
    ASSERT_NE(w, nullptr);
    QScrollBar* bar = w->hscSleepTime;
    // setSliderDown stands in for holding the thumb, and passing false emits sliderReleased, the
    // moment at which Apply is decided.
    bar->setSliderDown(true);
    bar->setValue(24);
    EXPECT_EQ(w->lblST->text(), " 240");
    EXPECT_EQ(w->lblSS->text(), "Power Down When Idle  4 Min. ");
    EXPECT_FALSE(w->cmdApply->isEnabled());
    bar->setValue(15);
    bar->setSliderDown(false);
    EXPECT_EQ(w->lblST->text(), " 150");
    EXPECT_FALSE(w->cmdApply->isEnabled());  // away and back

    bar->setSliderDown(true);
    bar->setValue(3);
    EXPECT_FALSE(w->cmdApply->isEnabled());
    bar->setSliderDown(false);
    EXPECT_TRUE(w->cmdApply->isEnabled());
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], AsReadWith(2, {{15, 3}}));
    EXPECT_EQ(main->lblSleepTime->text(), w->lblSS->text());
    EXPECT_EQ(main->lblSleepTime->text(), "Power Down When Idle  30 Sec.");
}

}  // namespace
