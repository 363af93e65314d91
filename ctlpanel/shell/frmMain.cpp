/*
 * Runs the main window as the hub of the program: whatever it opens takes its place on the screen
 * while it hides. Load has to follow construction; it ends by putting up the device dialog, and
 * the main window first appears when that dialog reports a controller through Validated. From then
 * on the summary lines are rebuilt from the shared link's configuration at each activation.
 * Settings, callbacks and the connection live in the ControlPanel reference, which must outlive
 * the window. Unload takes this window's hooks out of it again, on closing or on destruction,
 * whichever comes first.
 */
#include "ctlpanel/shell/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <cstdio>

#include "common/core/FileExists.h"
#include "common/core/MessageBoxes.h"
#include "common/core/RunningInstance.h"
#include "common/windows/Branding.h"
#include "common/windows/BusyPointer.h"
#include "common/windows/DesignFont.h"
#include "common/windows/MainWindow.h"
#include "common/windows/ProgramIcon.h"
#include "common/windows/WindowFrame.h"
#include "common/windows/WindowPlacement.h"
#include "common/windows/frmAbout.h"
#include "common/windows/frmSupport.h"
#include "controller/link/ControllerDiscovery.h"
#include "ctlpanel/devices/frmUsbDevice.h"
#include "ctlpanel/monitors/MonitorFinder.h"
#include "ctlpanel/shell/MainWindowRules.h"
#include "ctlpanel/shell/PanelMonitor.h"
#include "platform/notify/DeviceChangeEvent.h"

namespace ctlpanel::shell {

namespace {

// Name of the dynamic property that Place writes and CloseUpLayout reads; a control without it is
// not moved.
constexpr char DesignedTwips[] = "designedTwips";

// Places a control at its designed place in twips, remembered so that
// closing up the layout moves it by whole rows.
template <typename Control>
Control* Place(QWidget& window, Control* control, const char* name, double left, double top,
               double width, double height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(common::TwipsRect(window, left, top, width, height));
    // Kept as doubles in twips, because the pixel geometry set above is already rounded and could
    // not give the designed place back.
    control->setProperty(DesignedTwips, QRectF(left, top, width, height));
    return control;
}

QPushButton* Button(QWidget& window, const char* name, const char* caption, double left, double top,
                    double width = 1695, double height = 435) {
    return Place(window, new QPushButton(QString::fromUtf8(caption), &window), name, left, top,
                 width, height);
}

QFrame* Box(QWidget& window, const char* name, double left, double top, double width) {
    auto* box = Place(window, new QFrame(&window), name, left, top, width, 435);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A child frame does not fill its own background, so the white set in the palette would not
    // show without this.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    box->setPalette(palette);
    return box;
}

QLabel* Summary(QWidget& window, const char* name, const char* designed, double left, double top) {
    auto* label = new QLabel(QString::fromUtf8(designed), &window);
    label->setTextFormat(Qt::PlainText);
    label->setFont(common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    // The zero width marks the control as a label for CloseUpLayout. adjustSize has to come after,
    // as Place has just set the label's size to nothing.
    Place(window, label, name, left, top, 0, 0);
    label->adjustSize();
    return label;
}

}  // namespace

frmMain::frmMain(ControlPanel& panel) : QWidget(nullptr, Qt::Dialog), panel_(panel) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(common::ProgramIcon());
    setFixedSize(common::TwipsRect(*this, 0, 0, 6645, DesignedHeight).size());
    panel_.Common.VersionCaption = common::ConsoleVersionCaption;
    Header = common::WindowHeader::AddTo(*this, common::ConsoleVersionCaption);

    // As designed: a serial-port row on top and a mouse-speed row above power save.
    cmdSerialPort = Button(*this, "cmdSerialPort", "&Serial Port", 480, 1500);
    // Shares the place of the serial-port button, so just one of the two may be visible;
    // CloseUpLayout makes the exchange.
    cmdUsbDevice = Button(*this, "cmdUsbDevice", "&USB Device", 480, 1500);
    cmdUsbDevice->hide();
    shpUsingDevice = Box(*this, "shpUsingDevice", 2280, 1500, 3855);
    lblUsingDevice =
        Summary(*this, "lblUsingDevice", "COM?, Port=????h, IRQ=??, ????? BPS", 2400, 1620);
    cmdVirtualButton = Button(*this, "cmdVirtualButton", "&Virtual Button", 480, 2100);
    shpVirtualButton = Box(*this, "shpVirtualButton", 2280, 2100, 3855);
    lblVirtualButton = Summary(*this, "lblVirtualButton", "Drag Drop Mode", 2400, 2220);
    cmdFeedbackSound = Button(*this, "cmdFeedbackSound", "&Feedback Sound", 480, 2700);
    shpFeedbackSound = Box(*this, "shpFeedbackSound", 2280, 2700, 3855);
    lblFeedbackSound = Summary(*this, "lblFeedbackSound", "Silence", 2400, 2820);
    cmdMouseSpeed = Button(*this, "cmdMouseSpeed", "&Mouse Speed", 480, 3300);
    shpMouseSpeed = Box(*this, "shpMouseSpeed", 2280, 3300, 3855);
    lblMouseSpeed = Summary(*this, "lblMouseSpeed", "Mouse Speed", 2400, 3420);
    cmdSleepTime = Button(*this, "cmdSleepTime", "&Power Save", 480, 3900);
    shpSleepTime = Box(*this, "shpSleepTime", 2280, 3900, 3855);
    lblSleepTime = Summary(*this, "lblSleepTime", "Disable Power Down Function", 2400, 4020);
    cmdCalibration = Button(*this, "cmdCalibration", "&Calibration", 480, 4500);
    shpCalibration = Box(*this, "shpCalibration", 2280, 4500, 1695);
    cboCalibration = Place(*this, new QComboBox(this), "cboCalibration", 2340, 4560, 1600, 315);
    cboCalibration->setFont(common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    cmdSupport = Button(*this, "cmdSupport", "S&upport", 4080, 4500, 975);
    cmdExit = Button(*this, "cmdExit", "E&xit", 5160, 4500, 975);
    for (QLabel* label :
         {lblUsingDevice, lblVirtualButton, lblFeedbackSound, lblMouseSpeed, lblSleepTime}) {
        label->raise();  // in front of its box
    }

    // Each window gives the keyboard back to the button that opened it, as it
    // would have it after a click; a shortcut leaves the focus where it was.
    const auto opens = [this](QPushButton* button, auto open) {
        // The button and the action are copied into the slot, as the helper's arguments are gone
        // by the time of a click.
        connect(button, &QPushButton::clicked, this, [button, open] {
            button->setFocus(Qt::OtherFocusReason);
            open();
        });
    };
    opens(cmdUsbDevice, [this] { ShowDeviceDialog(); });
    opens(cmdVirtualButton, [this] { OpenPanelWindow(PanelWindow::VirtualButton); });
    opens(cmdFeedbackSound, [this] { OpenPanelWindow(PanelWindow::FeedbackSound); });
    opens(cmdSleepTime, [this] { OpenPanelWindow(PanelWindow::SleepTime); });
    opens(cmdCalibration, [this] { OpenPanelWindow(PanelWindow::Calibration); });
    opens(cmdSupport, [this] { OpenSupport(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
    // The filter sees a press before the button does, so the test gesture can be taken out without
    // also counting as Exit.
    cmdExit->installEventFilter(this);
    // A close request is the way out, as Exit is.
    common::SetWindowFrame(*this, common::WindowFrame::FixedDialog, [this] { cmdExit->click(); });
    Header.imgIcon->installEventFilter(this);
}

frmMain::~frmMain() {
    // Covers a window destroyed without a close event; after a close the call finds unloaded_ set
    // and does nothing.
    Unload();
}

bool frmMain::Load() {
    const QString caption = QString::fromStdString(ProgramTitle);
    setWindowTitle(caption);
    Header.lblSystem->setText(common::ConsoleVersionCaption +
                              QString::fromStdString(ProgramVersion));
    Header.lblSystem->adjustSize();

    if (panel_.PreviousInstance) {
        // The window's own handle goes along with the title, because by now this window bears that
        // same title.
        const auto own = static_cast<platform::desktop::WindowId>(winId());
        const platform::desktop::WindowId running =
            common::FindRunningInstance(panel_.Windows, own, ProgramTitle);
        if (running != 0) {
            panel_.Windows.BringToFront(running);
        } else {
            // An instance is running but no window of it was found, so the user is asked to look
            // for it. Either way this start ends with false.
            common::ShowErrorBox(panel_.Common.Boxes,
                                 "Application is running!\r\rPlease find and select the running "
                                 "window from Taskbar.",
                                 ProgramTitle);
        }
        return false;
    }

    CloseUpLayout();

    bool loaded = false;
    {
        // The inner block destroys the busy pointer before the error box below can come up.
        common::BusyPointer busy(*this);
        loaded = common::LoadInstallRecord(panel_.Install);
    }
    if (!loaded) {
        // The box is the designed one and names nothing; whoever reads the
        // log learns which value to mend.
        std::fprintf(stderr, "%s: %s\n", "ctlpanel", panel_.Install.RecordProblem.c_str());
        common::ShowErrorBox(panel_.Common.Boxes, "Fail to load data from Register File!",
                             ProgramTitle);
        return false;
    }
    // Set after both early returns, so a start that fails puts no pointer to this window into the
    // panel.
    panel_.Common.Main.Window = this;
    panel_.Summary = this;
    common::LoadMainHeader(panel_.Common, panel_.Install.Record, *this);

    const SupportButton support =
        ChooseSupportButton(panel_.Install.Record.InstallPath, common::FileExists);
    cmdSupport->setText(QString::fromStdString(support.Caption));
    cmdSupport->setEnabled(support.Enabled);
    // Kept for OpenSupport, which looks for the file again when the button is clicked.
    panel_.Common.SupportPicturePath = support.SupportPicturePath;

    {
        common::BusyPointer busy(*this);
        controller::settings::FillOptionTexts(panel_.Options);
        const bool read = common::ReadCalibrationMode(panel_.Install);
        // The mode doubles as the combo box index below. With two entries, 0 selects mode 1 and 1
        // selects mode 2, so the value is passed through this check before it is used.
        panel_.Install.CalibrationMode =
            UsableCalibrationMode(read, panel_.Install.CalibrationMode);
        cboCalibration->addItem(QStringLiteral(" 4 points, mode 1"));
        cboCalibration->addItem(QStringLiteral(" 4 points, mode 2"));
        cboCalibration->setCurrentIndex(panel_.Install.CalibrationMode);
        // Chosen once by the program, as a user would: the mode is written back at every start.
        CalibrationChosen(panel_.Install.CalibrationMode);
        // The activated signal comes from a user's choice and not from setCurrentIndex, which is
        // why CalibrationChosen is called directly above.
        connect(cboCalibration, &QComboBox::activated, this,
                [this](int index) { CalibrationChosen(index); });
        common::CenterForm(*this);
        common::CenterIcon(*this);
    }

    // In place before the registration, so that a failure reported while registering already
    // reaches the user.
    panel_.Arrival.EnumerationFailed = [this](const std::string& text) {
        panel_.Common.Boxes.Show({ProgramTitle, text, common::box::OkOnly});
    };
    panel_.Arrival.RegisterDeviceArrival(this);
    // The calibration, the drawing test and the dialogs find out for
    // themselves that the controller went; the choice of another waits
    // until they have closed.
    panel_.Common.Main.ShowInstead = [this] { return LeaveLostController(); };
    // The main window has not been shown yet; it stays hidden until the dialog calls Validated.
    ShowDeviceDialog();
    return true;
}

void frmMain::CloseUpLayout() {
    for (QWidget* unused : std::initializer_list<QWidget*>{cmdSerialPort, cmdMouseSpeed,
                                                           shpMouseSpeed, lblMouseSpeed}) {
        unused->hide();
        unused->setEnabled(false);
    }
    cmdUsbDevice->show();
    // Visits direct children alone, since Place gives each control this window as its parent.
    // Children without the property were not put there by Place and keep their position.
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant designed = control->property(DesignedTwips);
        if (!designed.isValid()) {
            continue;
        }
        // Starts from the designed twips and not from the present geometry, so rounding does not
        // build up and a control is not shifted on top of an earlier shift.
        const QRectF twips = designed.toRectF();
        const QRect pixels = common::TwipsRect(*this, twips.left(), ClosedUpTop(twips.top()),
                                               twips.width(), twips.height());
        if (twips.width() == 0) {
            control->move(pixels.topLeft());  // a label keeps the size of its text
        } else {
            control->setGeometry(pixels);
        }
    }
    setFixedSize(common::TwipsRect(*this, 0, 0, 6645, LoadedHeight).size());
}

bool frmMain::event(QEvent* e) {
    // The base class handles the event first, and its answer is returned whatever the branches
    // below do.
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate) {
        // Activation comes each time the window gets the focus back, so settings changed in a
        // dialog show up here without the dialog having to report them.
        Activate();
    } else if (e->type() == platform::notify::DeviceChangeEvent::EventType() && isVisible()) {
        // The enumeration has run by now; while another window is up the
        // main window is hidden and waits for it to close.
        LeaveLostController();
    }
    return handled;
}

void frmMain::SetSummary(QLabel& label, const std::string& caption) {
    label.setText(QString::fromStdString(controller::settings::LabelText(caption)));
    label.adjustSize();
}

void frmMain::ShowSummary(const char* labelName, const std::string& caption) {
    // Looks the label up by the object name that Place gave it, so those names are part of the
    // contract with callers. A name that matches no label is ignored. Text set here on the button,
    // sound or sleep line lasts until the next Activate rewrites it.
    if (auto* label = findChild<QLabel*>(QString::fromLatin1(labelName))) {
        SetSummary(*label, caption);
    }
}

void frmMain::Activate() {
    // Reads the link's copy of the configuration and sends nothing from here. The device line is
    // not rebuilt, because its text arrives with Validated.
    const controller::link::ControllerConfig& c = panel_.Link.Config;
    SetSummary(*lblVirtualButton,
               controller::settings::VirtualButtonText(
                   panel_.Options, c.ButtonMode, c.RightButtonFunction, c.RightButtonAuto[0]));
    SetSummary(*lblFeedbackSound,
               controller::settings::FeedbackSoundText(panel_.Options, c.FeedbackSound));
    SetSummary(*lblSleepTime, controller::settings::PowerDownText(c.PowerDownTime));
}

bool frmMain::eventFilter(QObject* watched, QEvent* e) {
    if (watched == cmdExit && e->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(e);
        if (IsTestGesture(press->button(), press->modifiers())) {
            // The press is swallowed by returning true, so the button never gets the focus from it
            // and has to be given it here.
            cmdExit->setFocus(Qt::MouseFocusReason);
            OpenPanelWindow(PanelWindow::TouchTest);
            return true;
        }
    }
    if (watched == Header.imgIcon && e->type() == QEvent::MouseButtonDblClick) {
        OpenAbout();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void frmMain::closeEvent(QCloseEvent* e) {
    Unload();
    e->accept();
    // Quits outright because the device dialog's exit request closes this window while it is
    // hidden; the end of the program then does not depend on which other windows are still open.
    QCoreApplication::quit();
}

void frmMain::Unload() {
    if (unloaded_) {
        return;
    }
    // Set before the teardown, so a call that comes back here during it returns at once and
    // LeaveLostController refuses to open the dialog again.
    unloaded_ = true;
    panel_.Common.Main.ShowInstead = nullptr;
    panel_.Summary = nullptr;
    // Notifications stop before the dialog and its connection go, so none arrives for a window
    // that is half taken down.
    panel_.Arrival.UnregisterDeviceArrival();
    usbDevice_.reset();  // closes the connection
}

void frmMain::ShowInstead(QWidget* window) {
    common::BusyPointer busy(*this);
    // The new window is shown before this one hides, so the program is not left without a visible
    // window in between.
    window->show();
    window->activateWindow();
    hide();
}

void frmMain::ShowDeviceDialog() {
    // Made on first use and then kept until Unload, unlike the other windows, which are deleted on
    // closing. Later calls show the same dialog again, with the callbacks set here still in place.
    if (!usbDevice_) {
        usbDevice_ = std::make_unique<ctlpanel::devices::frmUsbDevice>(
            panel_.Link, panel_.Common, panel_.Install.Record, ProgramTitle);
        usbDevice_->Validated = [this](const std::string& line) { Validated(line); };
        usbDevice_->ExitRequested = [this] { close(); };
    }
    ShowInstead(usbDevice_.get());
}

bool frmMain::LeaveLostController() {
    // False tells the caller that nothing was replaced: the window is shutting down or the
    // controller is still there. True means the device dialog has taken the main window's place.
    if (unloaded_ || ControllerStillInUse(panel_.Link)) {
        return false;
    }
    // The dead connection is closed first, so the dialog comes up with no controller held open.
    controller::link::CloseController(panel_.Link);
    ShowDeviceDialog();
    // The removal's own enumeration may not have come yet, as the box that
    // said the controller had gone can come first; the dialog, up now,
    // shows the list this one finds.
    std::string failure;
    if (!controller::link::EnumerateControllers(panel_.Link, failure)) {
        panel_.Common.Boxes.Show({ProgramTitle, failure, common::box::OkOnly});
    }
    return true;
}

void frmMain::Validated(const std::string& line) {
    SetSummary(*lblUsingDevice, line);
    show();
    activateWindow();
    // The first showing too: USB Device, the first button, opened the dialog
    // the window comes back from.
    cmdUsbDevice->setFocus(Qt::ActiveWindowFocusReason);
    // Called directly too, so the lines match the newly chosen controller even if the window
    // system sends no activation.
    Activate();
}

void frmMain::OpenPanelWindow(PanelWindow which) {
    PanelScreen where;
    if (CoversThePanel(which)) {
        where = LookUpPanelScreen(panel_);
    }
    // For a dialog the lookup is skipped and this is still empty, so it opens at once. A
    // full-screen window also goes straight on when no monitor has to be found by touch; otherwise
    // the finder runs first.
    if (where.ToTouch.empty()) {
        OpenPanelWindowOn(which, where.Screen);
        return;
    }
    // The panel's monitor first, with one touch; the window then opens on it.
    auto* finder = new monitors::MonitorFinder(panel_.Link, panel_.Common, where.ToTouch,
                                               which == PanelWindow::Calibration
                                                   ? QStringLiteral("TouchScreen Calibration")
                                                   : QStringLiteral("TouchScreen Test"));
    finder->Ended = [this, finder, which](QScreen* monitor) {
        // This runs inside the finder's own callback, so deleting it at once would destroy the
        // function being executed; deleteLater waits for the event loop.
        finder->deleteLater();
        if (monitor == nullptr) {
            // The finder ended without a monitor. The main window was hidden when the finder
            // started, so it has to be brought back here.
            common::ReturnToMain(panel_.Common.Main);
            return;
        }
        KeepPanelScreen(panel_, *monitor);
        OpenPanelWindowOn(which, monitor);
    };
    finder->Start();
    hide();
}

void frmMain::OpenPanelWindowOn(PanelWindow which, QScreen* monitor) {
    // Loading the window is part of opening it.
    common::BusyPointer busy(*this);
    QWidget* window = CreatePanelWindow(panel_, which, monitor);
    // No pointer to the window is kept here, so it has to delete itself on closing; the next click
    // makes a new one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    ShowInstead(window);
}

void frmMain::OpenSupport() {
    // Checked at the click and not just at the start, so a picture removed since Load leads to the
    // About window instead.
    if (common::FileExists(panel_.Common.SupportPicturePath)) {
        auto* support = new common::frmSupport(panel_.Common);
        support->setAttribute(Qt::WA_DeleteOnClose);
        ShowInstead(support);
    } else {
        OpenAbout();
    }
}

void frmMain::OpenAbout() {
    auto* about = new common::frmAbout(panel_.Common, panel_.Install.Record);
    about->setAttribute(Qt::WA_DeleteOnClose);
    ShowInstead(about);
}

void frmMain::CalibrationChosen(int index) {
    // The combo box index is stored as the mode without translation: choosing the second entry
    // stores 1. It goes into the record first because the write takes its value from there, and
    // the next calibration window is given the same field.
    panel_.Install.CalibrationMode = index;
    common::WriteCalibrationMode(panel_.Install);
}

}  // namespace ctlpanel::shell
