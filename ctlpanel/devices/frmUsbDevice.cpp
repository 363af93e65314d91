/*
 * Lets the user pick a controller from a list and checks the choice before handing its line to the
 * Validated callback. selection_ holds the lines, the selected line and whether OK is allowed; the
 * widgets are redrawn from it, and clicks are passed back to it. Window activation and the link's
 * DevicesEnumerated callback both end in ShowList, which rebuilds the list under showingList_ so
 * that its own changes do not count as clicks. The dialog occupies DevicesEnumerated while it
 * lives, and clears it and closes the controller when destroyed.
 */
#include "ctlpanel/devices/frmUsbDevice.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "common/core/MessageBoxes.h"
#include "common/windows/Branding.h"
#include "common/windows/BusyPointer.h"
#include "common/windows/DesignFont.h"
#include "common/windows/ProgramIcon.h"
#include "common/windows/WindowFrame.h"
#include "common/windows/WindowPlacement.h"
#include "controller/link/ControllerDiscovery.h"

namespace ctlpanel::devices {

namespace {

// An arrow key chooses the line it lands on, as on the designed desktop, also
// when it cannot move: the toolkit would leave the only line merely current.
class DeviceList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // The base class handles the key first, so the code below sees the line where the move ended.
    // Selecting that line emits itemSelectionChanged, which reaches ListClicked just as a mouse
    // selection does.
    void keyPressEvent(QKeyEvent* event) override {
        QListWidget::keyPressEvent(event);
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // The keypad bit is masked out because the number pad's arrows carry it. With
                // Shift or Ctrl held, the toolkit's own selection rules stand. An empty list has
                // no current item.
                if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                    currentItem() != nullptr && !currentItem()->isSelected()) {
                    currentItem()->setSelected(true);
                }
                break;
            default:
                break;
        }
    }
};

}  // namespace

// link, common and record are kept by reference and must outlive the dialog; the destructor still
// uses link.
frmUsbDevice::frmUsbDevice(controller::link::ControllerLink& link, common::CommonContext& common,
                           const common::InstallRecord& record, const std::string& programTitle)
    : QDialog(nullptr),
      link_(link),
      common_(common),
      record_(record),
      programTitle_(programTitle),
      selection_(link) {
    setObjectName(QStringLiteral("frmUsbDevice"));
    // A close request is the way out, as Exit is.
    common::SetWindowFrame(*this, common::WindowFrame::FixedDialog, [this] { cmdExit->click(); });
    setWindowIcon(common::ProgramIcon());
    setFixedSize(common::TwipsRect(*this, 0, 0, 6645, 5445).size());

    Header = common::WindowHeader::AddTo(*this, common.VersionCaption);

    shpSelection = new QFrame(this);
    shpSelection->setObjectName(QStringLiteral("shpSelection"));
    shpSelection->setFrameStyle(QFrame::Box | QFrame::Plain);
    shpSelection->setGeometry(common::TwipsRect(*this, 480, 1380, 5595, 3195));

    fraSelection = new QGroupBox(QStringLiteral("  USB Device Selection "), this);
    fraSelection->setObjectName(QStringLiteral("fraSelection"));
    fraSelection->setGeometry(common::TwipsRect(*this, 720, 1620, 5115, 2715));
    fraSelection->setFont(common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    // Only the caption is magenta; the controls inside keep their colours.
    fraSelection->setStyleSheet(QStringLiteral("QGroupBox { color: #FF00FF; }"));

    lblSelect = new QLabel(QStringLiteral("Select a Touchscreen Controller:"), fraSelection);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    // Only the corner of the rectangle is used; adjustSize then fits the label to its text.
    lblSelect->move(common::TwipsRect(*this, 240, 420, 0, 0).topLeft());
    lblSelect->setStyleSheet(QStringLiteral("color: black;"));
    lblSelect->adjustSize();

    // The list is a child of the dialog, not of the frame, so its left edge of 960 is the frame's
    // 720 plus 240, in line with lblSelect at 240 inside the frame. It is created after the frame
    // and therefore stacks above it.
    lstDevices = new DeviceList(this);
    lstDevices->setObjectName(QStringLiteral("lstDevices"));
    lstDevices->setFont(common::DesignFont(QStringLiteral("MS Sans Serif"), 9.75, false));
    lstDevices->setGeometry(common::TwipsRect(*this, 960, 2340, 4635, 1740));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(common::TwipsRect(*this, 1620, 4680, 1215, 495));
    // Enter presses it whenever it is enabled.
    cmdOK->setDefault(true);
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(common::TwipsRect(*this, 3660, 4680, 1215, 495));

    // A selection made or undone by the keyboard or Ctrl+click counts as a
    // click. Focus alone only marks a line current, which chooses nothing.
    connect(lstDevices, &QListWidget::itemSelectionChanged, this, [this] {
        if (!showingList_)
            ListClicked();
    });
    // Clicking the line already selected changes no selection, so this signal is needed besides
    // the one above. A click on another line may store the same row twice.
    connect(lstDevices, &QListWidget::itemClicked, this, [this] { ListClicked(); });
    connect(lstDevices, &QListWidget::itemDoubleClicked, this, [this] {
        ListClicked();
        Validate();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Validate(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        if (ExitRequested)
            ExitRequested();
    });

    // While the dialog is hidden, device changes are not drawn; the next activation redraws the
    // list.
    link_.DevicesEnumerated = [this] {
        if (isVisible())
            ShowHidDevices();
    };
    Load();
}

// The callback captures this, so it is cleared before the controller is closed and the members go.
frmUsbDevice::~frmUsbDevice() {
    link_.DevicesEnumerated = nullptr;
    controller::link::CloseController(link_);
}

// A failed load only shows its message; construction goes on and the dialog can still be shown.
void frmUsbDevice::Load() {
    common::ApplyFormHeader(common_, record_, *this);
    std::string failure;
    if (!selection_.Load(failure)) {
        common_.Boxes.Show({programTitle_, failure, common::box::OkOnly});
    }
}

// QDialog's own version would hide the dialog with neither callback run.
void frmUsbDevice::reject() {}

// The base class sees the event first. Activation comes each time the window becomes the active
// one, not only on first showing, so the list is also redrawn when the user returns from another
// window.
bool frmUsbDevice::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) {
        Activate();
    }
    return handled;
}

void frmUsbDevice::Activate() {
    selection_.Activate();
    ShowList();
}

void frmUsbDevice::ShowHidDevices() {
    selection_.ShowHidDevices();
    ShowList();
}

// SelectedLine counts from 0 and is negative for none: 1 selects the second line, while -1 leaves
// no line current or selected. The flag must cover clear, fill and selection alike, or the passing
// empty selection would be stored as the user's choice.
void frmUsbDevice::ShowList() {
    const controller::link::DeviceListState& list = selection_.List();
    showingList_ = true;
    lstDevices->clear();
    for (const std::string& line : list.Lines) {
        lstDevices->addItem(QString::fromStdString(line));
    }
    lstDevices->setCurrentRow(list.SelectedLine);
    if (list.SelectedLine < 0) {
        lstDevices->clearSelection();
    }
    showingList_ = false;
    cmdOK->setEnabled(list.OkEnabled);
}

void frmUsbDevice::ListClicked() {
    // The line the list has selected, not the one clicked: a Ctrl+click on
    // the selected line leaves none.
    const auto selected = lstDevices->selectedItems();
    // Selecting the third line passes 2; no selection passes -1. The model then decides whether OK
    // is enabled.
    selection_.Click(selected.isEmpty() ? -1 : lstDevices->row(selected.first()));
    cmdOK->setEnabled(selection_.List().OkEnabled);
}

// A failure shows its reason and leaves the dialog open for another choice.
void frmUsbDevice::Validate() {
    const controller::link::DeviceSelection::Validation result = selection_.Validate();
    if (!result.Ok) {
        common::ShowErrorBox(common_.Boxes, result.Message,
                             controller::link::DeviceSelection::ValidateTitle);
        return;
    }
    common::BusyPointer busy(*this);
    // The line is taken before the dialog hides and the callback runs, so nothing they do to the
    // selection can alter what is reported.
    const std::string line = selection_.SelectedLine();
    hide();
    if (Validated) {
        Validated(line);
    }
}

}  // namespace ctlpanel::devices
