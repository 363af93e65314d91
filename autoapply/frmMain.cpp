/*
 * Builds the dialog that shows, edits and tests the double-click settings. The constructor creates
 * the widgets; Load must follow, as it reads the settings and then either fills the editor or cuts
 * the window down to its header. Moving a bar rewrites its caption and decides anew whether Apply
 * is enabled, comparing the bars and the live values shown with the settings in program_. Apply
 * copies the bars into program_, applies them and rereads the live values. OK, Cancel, Esc and a
 * close request all lead to End, which hides the window and emits Ended.
 */
#include "autoapply/frmMain.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <cstdio>

#include "autoapply/Editor.h"
#include "common/core/RunningInstance.h"
#include "common/windows/Branding.h"
#include "common/windows/BusyPointer.h"
#include "common/windows/DesignFont.h"
#include "common/windows/DoubleClickInterval.h"
#include "common/windows/HorizontalScrollBar.h"
#include "common/windows/ProgramIcon.h"
#include "common/windows/WindowFrame.h"
#include "common/windows/WindowPlacement.h"
#include "common/windows/frmAbout.h"

namespace autoapply {

using namespace platform::desktop;

namespace {

const QColor TestOffColour(250, 250, 250);
const QColor TestOnColour(0, 0, 255);

void SetColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

// Set explicitly, since a frame's colours pass to what it holds.
void KeepDefaultText(QWidget& widget) {
    // Taken from the application's palette and not from the widget's own, which may already carry
    // the frame's colour.
    const QPalette standard = QApplication::palette(&widget);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        SetColour(widget, role, standard.color(role));
    }
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    if (name != nullptr) {
        label->setObjectName(QLatin1String(name));
    }
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setFont(common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Buttons in a dialog are auto-default unless told otherwise, and the focused one would take
    // Enter; with this off, Enter goes to the default button, cmdOK.
    button->setAutoDefault(false);
    return button;
}

// The number a System Information label shows.
std::int32_t Shown(const QLabel* label) {
    // The labels themselves hold the last live values read, so a comparison needs no new query to
    // the desktop. Text that is no number would read as 0.
    return label->text().toInt();
}

QPixmap DrawTestPicture(bool on) {
    QPixmap picture(32, 32);
    // The ground stays transparent so that the test area's colour shows around the lamp.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A lamp: dark when off, lit with rays when on.
    p.setPen(QPen(QColor(64, 64, 64), 1.5));
    p.setBrush(on ? QColor(255, 220, 0) : QColor(160, 160, 160));
    p.drawEllipse(QRectF(9, 4, 14, 14));
    p.setBrush(QColor(96, 96, 96));
    p.drawRect(QRectF(12, 19, 8, 6));
    p.drawLine(QPointF(12, 27), QPointF(20, 27));
    if (on) {
        p.setPen(QPen(QColor(255, 160, 0), 2));
        p.drawLine(QPointF(3, 11), QPointF(6, 11));
        p.drawLine(QPointF(26, 11), QPointF(29, 11));
        p.drawLine(QPointF(16, 0), QPointF(16, 2));
        p.drawLine(QPointF(6, 3), QPointF(8, 5));
        p.drawLine(QPointF(26, 3), QPointF(24, 5));
    }
    return picture;
}

}  // namespace

QPixmap TestPictureOff() {
    return DrawTestPicture(false);
}

QPixmap TestPictureOn() {
    return DrawTestPicture(true);
}

TestPicture::TestPicture(LiveDoubleClick& live, QWidget* parent) : QLabel(parent), live_(live) {
    // The pictures are 32 pixels wide while the widgets are sized in twips, so the picture is
    // stretched to fit.
    setScaledContents(true);
}

void TestPicture::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->globalPosition().toPoint();
    // Other buttons never reach the judge, so a right press between two left ones does not break
    // the pair. Each picture has its own judge: once a double-click has switched the pictures, it
    // takes two fresh presses on the other one to switch back.
    if (event->button() == Qt::LeftButton &&
        judge_.Press(static_cast<std::int64_t>(event->timestamp()), at.x(), at.y(), live_)) {
        emit DoubleClicked();
    }
    event->accept();
}

void TestPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt hands the second press of its own double-click over as this event
    // alone; it is still a press for the live rule to judge.
    mousePressEvent(event);
}

frmMain::frmMain(Autoapply& program, TopLevelWindows& windows, bool previousInstance)
    : QDialog(nullptr, Qt::Tool),
      program_(program),
      windows_(windows),
      previousInstance_(previousInstance) {
    setObjectName(QStringLiteral("frmMain"));
    // A close request is a Cancel.
    common::SetWindowFrame(*this, common::WindowFrame::FixedDialog, [this] { reject(); });
    setWindowTitle(QStringLiteral("MAIN"));
    setWindowIcon(common::ProgramIcon());
    setModal(false);
    // This is the editor's full size; Load cuts the height to 2025 twips on a normal start.
    setFixedSize(common::TwipsRect(*this, 0, 0, 6495, 5295).size());
    Header = common::WindowHeader::AddTo(*this, common::AutoloadVersionCaption,
                                         common::HeaderPlacement::AutoapplyMain);
    // The icon's events come to this dialog only through the filter; eventFilter opens the About
    // window on a double-click.
    Header.imgIcon->installEventFilter(this);
    BuildEditor();
}

void frmMain::BuildEditor() {
    const auto rect = [this](double left, double top, double width, double height) {
        return common::TwipsRect(*this, left, top, width, height);
    };

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(rect(120, 1260, 6255, 3240));

    Frame1 = new QGroupBox(QStringLiteral("  Double Click Configuration"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAlignment(Qt::AlignLeft);
    SetColour(*Frame1, QPalette::WindowText, QColor(255, 0, 255));
    Frame1->setGeometry(rect(240, 1380, 3855, 2940));

    // Bar and Caption refer to the member pointers, so assigning through a row sets hscTT, lblTT
    // and the others, even though the rows themselves are const.
    struct Row {
        QScrollBar*& Bar;
        QLabel*& Caption;
        const char* BarName;
        const char* CaptionName;
        QString Initial;
        BarRange Range;
    };
    const Row rows[] = {
        {hscTT, lblTT, "hscTT", "lblTT", QStringLiteral("Speed: 500"), SpeedBar},
        {hscWW, lblWW, "hscWW", "lblWW", QStringLiteral("Width: 32"), SizeBar},
        {hscHH, lblHH, "hscHH", "lblHH", QStringLiteral("Height: 32"), SizeBar},
    };
    const int initial[] = {500, 32, 32};
    for (int r = 0; r < 3; ++r) {
        const Row& row = rows[r];
        // The rows stand 840 twips apart, with tops at 300, 1140 and 1980; each bar lies 255 below
        // its captions.
        const double top = 300 + r * 840;
        QLabel* low = MakeLabel(Frame1, nullptr, QString::number(row.Range.Minimum), Qt::AlignLeft);
        low->setGeometry(rect(120, top, 600, 240));
        QLabel* high =
            MakeLabel(Frame1, nullptr, QString::number(row.Range.Maximum), Qt::AlignRight);
        high->setGeometry(rect(2895, top, 840, 240));
        // Only the frame's caption is magenta, not what the frame holds.
        KeepDefaultText(*low);
        KeepDefaultText(*high);
        // Each row numbers its two ends in turn: row 1 has Label1_2 for the minimum and Label1_3
        // for the maximum, and the array uses the same indexes.
        low->setObjectName(QStringLiteral("Label1_%1").arg(2 * r));
        high->setObjectName(QStringLiteral("Label1_%1").arg(2 * r + 1));
        Label1[2 * static_cast<std::size_t>(r)] = low;
        Label1[2 * static_cast<std::size_t>(r) + 1] = high;

        row.Caption = MakeLabel(Frame1, row.CaptionName, row.Initial, Qt::AlignHCenter);
        row.Caption->setFont(common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
        SetColour(*row.Caption, QPalette::WindowText, QColor(0, 0, 255));
        row.Caption->setGeometry(rect(720, top, 2175, 240));

        row.Bar = new common::HorizontalScrollBar(Frame1);
        KeepDefaultText(*row.Bar);
        row.Bar->setObjectName(QLatin1String(row.BarName));
        // The range must come before the value, because a scroll bar clamps to the range it has:
        // under Qt's default of 0 to 99, a speed of 500 would be cut to 99 and then raised to 100
        // by the new range.
        row.Bar->setRange(row.Range.Minimum, row.Range.Maximum);
        row.Bar->setPageStep(row.Range.LargeChange);
        row.Bar->setSingleStep(row.Range.SmallChange);
        row.Bar->setValue(initial[r]);
        row.Bar->setGeometry(rect(120, top + 255, 3615, 255));
    }
    // Connected only after the bars have their starting values. The handlers call
    // UpdateApplyState, which uses the System Information labels and cmdApply, and those pointers
    // are still null at this point.
    connect(hscTT, &QScrollBar::valueChanged, this, [this](int value) {
        lblTT->setText(QStringLiteral("Speed: ") + QString::number(value));
        UpdateApplyState();
    });
    connect(hscWW, &QScrollBar::valueChanged, this, [this](int value) {
        lblWW->setText(QStringLiteral("Width: ") + QString::number(value));
        UpdateApplyState();
    });
    connect(hscHH, &QScrollBar::valueChanged, this, [this](int value) {
        // The label's text after a change, as it has always read.
        lblHH->setText(QStringLiteral("Hight: ") + QString::number(value));
        UpdateApplyState();
    });

    Frame2 = new QGroupBox(QStringLiteral(" System Information"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(rect(4215, 1380, 2040, 1380));
    const char* names[] = {"lblSiTT", "lblSiWW", "lblSiHH"};
    const QString captions[] = {QStringLiteral("Speed:"), QStringLiteral("Width:"),
                                QStringLiteral("Height:")};
    // Starting texts only; in edit mode Load replaces them with the live values through
    // ShowLiveSettings.
    const QString values[] = {QStringLiteral("500"), QStringLiteral("32"), QStringLiteral("32")};
    // Pointers to the members let the loop store each new label in its own field.
    QLabel** targets[] = {&lblSiTT, &lblSiWW, &lblSiHH};
    for (int i = 0; i < 3; ++i) {
        const double top = 360 + i * 300;
        MakeLabel(Frame2, nullptr, captions[i], Qt::AlignLeft)
            ->setGeometry(rect(120, top, 900, 240));
        *targets[i] = MakeLabel(Frame2, names[i], values[i], Qt::AlignRight);
        (*targets[i])->setGeometry(rect(1020, top, 900, 240));
    }

    Frame4 = new QGroupBox(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(rect(4215, 2880, 2040, 1440));
    picTest = new QLabel(Frame4);
    picTest->setObjectName(QStringLiteral("picTest"));
    picTest->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the label would not paint its own background, and the colour that ShowTestState
    // sets would not be seen.
    picTest->setAutoFillBackground(true);
    picTest->setGeometry(rect(630, 330, 780, 780));
    imgOFF = new TestPicture(program_.Live, picTest);
    imgOFF->setObjectName(QStringLiteral("imgOFF"));
    imgOFF->setPixmap(TestPictureOff());
    imgOFF->resize(rect(0, 0, 480, 480).size());
    imgON = new TestPicture(program_.Live, picTest);
    imgON->setObjectName(QStringLiteral("imgON"));
    imgON->setPixmap(TestPictureOn());
    imgON->resize(rect(0, 0, 480, 480).size());
    imgON->hide();
    imgON->setEnabled(false);
    connect(imgOFF, &TestPicture::DoubleClicked, this, [this] { ShowTestState(true); });
    connect(imgON, &TestPicture::DoubleClicked, this, [this] { ShowTestState(false); });

    cmdCandel = MakeButton(this, "cmdCandel", QStringLiteral("&Cancel"));
    cmdCandel->setGeometry(rect(1560, 4620, 1215, 495));
    cmdOK = MakeButton(this, "cmdOK", QStringLiteral("&OK"));
    cmdOK->setGeometry(rect(2880, 4620, 1215, 495));
    cmdOK->setDefault(true);
    cmdApply = MakeButton(this, "cmdApply", QStringLiteral("&Apply"));
    cmdApply->setGeometry(rect(4200, 4620, 1215, 495));
    cmdApply->setEnabled(false);

    connect(cmdCandel, &QPushButton::clicked, this, &frmMain::End);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Tied to the button's state, so that OK straight after Apply does not apply the same
        // settings a second time.
        if (cmdApply->isEnabled()) {
            Apply();
        }
        End();
    });
    connect(cmdApply, &QPushButton::clicked, this, &frmMain::Apply);
}

bool frmMain::Load() {
    const QString title = QString::fromStdString(program_.Title);
    setWindowTitle(title);
    // The version is appended to the text already there, so Load may run only once for a window; a
    // second call would show it twice.
    Header.lblSystem->setText(Header.lblSystem->text() + QLatin1String(ProgramVersion));
    Header.lblSystem->adjustSize();
    program_.Common.VersionCaption = common::AutoloadVersionCaption;
    program_.Common.Main.Window = this;

    if (previousInstance_) {
        // Load runs before the window is shown; winId creates the native window if there is none
        // yet.
        const WindowId own = static_cast<WindowId>(winId());
        const WindowId earlier = common::FindRunningInstance(windows_, own, program_.Title);
        if (earlier != 0) {
            windows_.BringToFront(earlier);
        } else {
            common::ShowErrorBox(program_.Common.Boxes,
                                 "Application is running!\r\rPlease find and select the running "
                                 "window from Taskbar.",
                                 program_.Title);
        }
        // Start turns this false into exit code 0, since an earlier instance is running; the
        // failed load below gives 1.
        return false;
    }

    bool loaded = false;
    {
        // The block destroys this hourglass before the failure box below can open; the later one
        // lasts until Load returns.
        common::Hourglass busy;
        loaded = common::LoadInstallRecord(program_.Install);
    }
    if (!loaded) {
        // The box is the designed one and names nothing; whoever reads the
        // log learns which value to mend.
        std::fprintf(stderr, "%s: %s\n", "autoapply", program_.Install.RecordProblem.c_str());
        common::ShowErrorBox(program_.Common.Boxes, "Fail to load data from Register File!",
                             program_.Title);
        return false;
    }
    common::Hourglass busy;
    if (!LoadDoubleClick(program_)) {
        // A failed load may have filled some of the fields already. All three go back to 500, 32
        // and 32, so that read values and defaults are not mixed.
        program_.Settings = DoubleClickSettings{};
    }

    if (program_.EditMode) {
        // A normal start follows the time once it has applied it; reading
        // the desktop's settings here would only delay the window.
        common::FollowDoubleClickTime(program_.Live);
        const QRect inner = picTest->contentsRect();
        // With an inner width of 50 and a picture of 32, the picture starts 9 pixels from the
        // inner edge. Both pictures get the same spot, so switching them does not shift the lamp.
        const QPoint at(inner.left() + (inner.width() - imgOFF->width()) / 2,
                        inner.top() + (inner.height() - imgOFF->height()) / 2);
        imgOFF->move(at);
        imgON->move(at);
        ShowTestState(false);
        // The labels must hold the live values before the bars move, because each change of a bar
        // compares against them in UpdateApplyState.
        ShowLiveSettings();
        // A stored speed of 950 puts the bar at 900; the change signal then runs UpdateApplyState,
        // which finds 900 against 950 and enables Apply.
        hscTT->setValue(BarPosition(program_.Settings.Speed, SpeedBar));
        hscWW->setValue(BarPosition(program_.Settings.Width, SizeBar));
        hscHH->setValue(BarPosition(program_.Settings.Height, SizeBar));
    } else {
        // Frame4 and the buttons need no hiding, as their tops at 2880 and 4620 twips lie below
        // the new edge. Shape1, Frame1 and Frame2 begin above it, at 1260 and 1380, and would
        // still show in part.
        setFixedHeight(common::TwipsRect(*this, 0, 0, 0, 2025).height());
        Shape1->hide();
        Frame1->hide();
        Frame2->hide();
    }

    common::LoadMainHeader(program_.Common, program_.Install.Record, *this);
    // Centring comes after the height is settled; done earlier, it would have the tall form's size
    // to work with.
    common::CenterForm(*this);
    common::CenterIcon(*this);
    return true;
}

void frmMain::ShowLiveSettings() {
    // Asked from the desktop each time and not copied from the bars, so after Apply the labels
    // show what is really in force, even when only part of the change was taken.
    lblSiTT->setText(QString::number(program_.Live.GetDoubleClickTime()));
    lblSiWW->setText(QString::number(program_.Live.GetSystemMetrics(SM_CXDOUBLECLK)));
    lblSiHH->setText(QString::number(program_.Live.GetSystemMetrics(SM_CYDOUBLECLK)));
}

void frmMain::UpdateApplyState() {
    // The values follow the field order of DoubleClickSettings: speed, width, height. With 500,
    // 32, 32 both stored and live, moving the speed bar to 400 enables Apply and moving it back to
    // 500 disables it again.
    const DoubleClickSettings bars{hscTT->value(), hscWW->value(), hscHH->value()};
    const DoubleClickSettings live{Shown(lblSiTT), Shown(lblSiWW), Shown(lblSiHH)};
    cmdApply->setEnabled(ApplyEnabled(program_.Settings, bars, live));
}

void frmMain::Apply() {
    common::Hourglass busy;
    // Must be set before ApplyDoubleClick, which takes its values from program_.Settings and knows
    // nothing of the bars.
    program_.Settings = DoubleClickSettings{hscTT->value(), hscWW->value(), hscHH->value()};
    ApplyDoubleClick(program_);
    ShowLiveSettings();
    // The bars and the stored settings now agree; the next movement of a bar runs the full
    // comparison again.
    cmdApply->setEnabled(false);
}

void frmMain::ShowTestState(bool on) {
    // The two pictures lie on the same spot, so one is shown and enabled while the other is
    // neither; presses then go to the one in view.
    imgOFF->setVisible(!on);
    imgOFF->setEnabled(!on);
    imgON->setVisible(on);
    imgON->setEnabled(on);
    SetColour(*picTest, QPalette::Window, on ? TestOnColour : TestOffColour);
}

bool frmMain::TestAreaOn() const {
    // The enabled state is asked and not the visibility, because a child of a hidden window counts
    // as not visible whatever its own setting.
    return imgON->isEnabled();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Header.imgIcon && event->type() == QEvent::MouseButtonDblClick) {
        OpenAbout();
        // Returning true stops the event here, so the icon does not handle it as well; everything
        // else takes the dialog's usual way.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmMain::OpenAbout() {
    common::Hourglass busy;
    hide();
    auto* about = new common::frmAbout(program_.Common, program_.Install.Record);
    // No pointer to the dialog is kept here, so it has to delete itself when it is closed.
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->show();
    // The keyboard left with this window; without a window manager nobody
    // would give it to the dialog.
    about->activateWindow();
}

void frmMain::reject() {
    // Esc is Cancel.
    End();
}

void frmMain::End() {
    // Hidden, not destroyed: the window is still owned by the Started value in main, which queues
    // the application's quit on Ended and so lets this handler return first.
    hide();
    emit Ended();
}

}  // namespace autoapply
