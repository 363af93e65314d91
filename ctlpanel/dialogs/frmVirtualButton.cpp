/*
 * Shows the settings held by model_ and passes the user's choices back to it. The constructor
 * builds the widgets, fills the lists, calls Load() and only then connects the signals. From there
 * on a handler hands one choice to the model and calls Refresh(). ShowModel() works in the other
 * direction: it copies selections, texts and enabled states out of the model, so the model and not
 * the widgets decides what is selected.
 */
#include "ctlpanel/dialogs/frmVirtualButton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

#include "common/windows/DesignFont.h"
#include "ctlpanel/context/ControlPanel.h"

namespace ctlpanel::dialogs {

namespace {

// QLocale() is the default locale, the system's unless the program sets another, so the mark is
// "," under a German locale and "." under a US one.
std::string UsersDecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

// Shows the chosen item, or the text of a value no item stands for.
void ShowChoice(QComboBox& list, int item, const std::string& text) {
    if (item >= 0) {
        list.setCurrentIndex(item);
    } else {
        // On an editable list setCurrentIndex(-1) also clears the edit field, so the text has to
        // be set after it.
        list.setCurrentIndex(-1);
        list.setEditText(QString::fromStdString(text));
    }
}

}  // namespace

// The base class is constructed before model_, and a base constructor cannot reach the Model() and
// ShowModel() overrides, so Load() belongs in this body, where both are available.
frmVirtualButton::frmVirtualButton(ctlpanel::ControlPanel& panel)
    : SettingsWindow(panel, "frmVirtualButton", 6645, 5445, 4680),
      model_(panel.Link, panel.Options, panel.VirtualButton, UsersDecimalSeparator()) {
    Frame1 = Frame("Frame1", "  Virtual Button Option  ", 480, 1320, 2760, 1980);
    for (int i = 1; i <= controller::settings::VirtualButtonModel::ModeCount; ++i) {
        // The array index is the mode number itself, hence the start at 1. Option 1 sits at 330
        // and each further one 390 lower, so option 4 starts at 1500 and ends at 1815, within the
        // frame's height of 1980.
        optVirtualButton[static_cast<std::size_t>(i)] =
            Option(Frame1, QStringLiteral("optVirtualButton_%1").arg(i), 150, 330 + (i - 1) * 390,
                   2490, 315);
    }

    Frame2 = Frame("Frame2", "  Right Button Function ", 3360, 1320, 2805, 1980);
    for (int i = 0; i < 2; ++i) {
        optRBFunction[static_cast<std::size_t>(i)] = Option(
            Frame2, QStringLiteral("optRBFunction_%1").arg(i), 150, 330 + i * 390, 2505, 315);
    }
    cboRBAutoMode = List(Frame2, "cboRBAutoMode",
                         controller::settings::VirtualButtonModel::AutoModeItem, 150, 1200, 2505);

    Frame3 = Frame("Frame3", "  Right Button Automatic Mode", 480, 3420, 5685, 900);
    // Labels are 255 high and lists 315, so a label starts 30 lower to share the list's centre
    // line: 420 + 157.5 and 450 + 127.5 both give 577.5.
    constexpr double row = 420, labelTop = row + 30, labelHeight = 255;
    lblRBAutoSTime = Label(Frame3, "lblRBAutoSTime", "Toggle On", 150, labelTop, 780, labelHeight);
    cboRBAutoSTime = List(Frame3, "cboRBAutoSTime", "1.5", 945, row, 675);
    lblRBAutoSTimeSec =
        Label(Frame3, "lblRBAutoSTimeSec", "Sec.", 1665, labelTop, 405, labelHeight);
    lblRBAutoETime =
        Label(Frame3, "lblRBAutoETime", "Toggle Off", 2130, labelTop, 810, labelHeight);
    cboRBAutoETime = List(Frame3, "cboRBAutoETime", "1.5", 2955, row, 675);
    lblRBAutoETimeSec =
        Label(Frame3, "lblRBAutoETimeSec", "Sec.", 3675, labelTop, 405, labelHeight);
    lblRBAutoBeep = Label(Frame3, "lblRBAutoBeep", "Beep", 4170, labelTop, 450, labelHeight);
    cboRBAutoBeep = List(Frame3, "cboRBAutoBeep", "Off", 4635, row, 900);

    // The items; the model has made the load's selections already.
    cboRBAutoMode->addItem(
        QString::fromLatin1(controller::settings::VirtualButtonModel::AutoModeItem));
    // Both time lists keep the model's order, because the handlers below pass the bare row index
    // to ChooseToggleOn() and ChooseToggleOff().
    for (const std::string& item : model_.TimeItems()) {
        cboRBAutoSTime->addItem(QString::fromStdString(item));
        cboRBAutoETime->addItem(QString::fromStdString(item));
    }
    for (const char* item : controller::settings::VirtualButtonModel::BeepItems) {
        cboRBAutoBeep->addItem(QString::fromLatin1(item));
    }

    // The lists must be filled by now, since ShowModel() selects rows by index. The signals are
    // not connected yet, so options set during the load do not come back to the model as choices
    // of the user.
    Load();

    for (int i = 1; i <= controller::settings::VirtualButtonModel::ModeCount; ++i) {
        connect(optVirtualButton[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) {
                    // Choosing one option also makes toggled fire for the one that goes off; only
                    // the one going on is a choice.
                    if (on) {
                        model_.ChooseMode(i);
                        Refresh();
                    }
                });
    }
    for (int i = 0; i < 2; ++i) {
        connect(optRBFunction[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) {
                    if (on) {
                        model_.ChooseFunction(i);
                        Refresh();
                    }
                });
    }
    // Only a choice from a list counts; typed text never reaches the model.
    connect(cboRBAutoMode, &QComboBox::activated, this, [this](int) {
        // The list has a single item, so the row index says nothing and is dropped.
        model_.ChooseAutoMode();
        Refresh();
    });
    // QComboBox emits activated for the user's action only, not for setCurrentIndex(), so
    // Refresh() can select a row again without calling this handler.
    connect(cboRBAutoSTime, &QComboBox::activated, this, [this](int item) {
        model_.ChooseToggleOn(item);
        Refresh();
    });
    connect(cboRBAutoETime, &QComboBox::activated, this, [this](int item) {
        model_.ChooseToggleOff(item);
        Refresh();
    });
    connect(cboRBAutoBeep, &QComboBox::activated, this, [this](int item) {
        model_.ChooseBeep(item);
        Refresh();
    });
}

// The initial text only fills the edit field and does not become an item. The box belongs to its
// parent, which deletes it.
QComboBox* frmVirtualButton::List(QWidget* parent, const char* name, const char* initial,
                                  double left, double top, double width) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // This creates the line edit, so it has to come before setCompleter() and the disconnect
    // below, which work on it.
    list->setEditable(true);
    // Typed text is never added as an item, nor completed into one.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
    // Qt also takes typed text that matches an item as that item's choice
    // when the field is left; here only the list chooses.
    QObject::disconnect(list->lineEdit(), &QLineEdit::editingFinished, list, nullptr);
    list->setFont(common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    list->setGeometry(Twips(left, top, width, 315));
    list->setEditText(QString::fromLatin1(initial));
    KeepPlainText(*list);
    return list;
}

void frmVirtualButton::ShowModel() {
    for (int i = 1; i <= controller::settings::VirtualButtonModel::ModeCount; ++i) {
        ShowOption(*optVirtualButton[static_cast<std::size_t>(i)], model_.ModeOption(i));
    }
    for (int i = 0; i < 2; ++i) {
        ShowOption(*optRBFunction[static_cast<std::size_t>(i)], model_.FunctionOption(i));
    }
    ShowChoice(*cboRBAutoMode, model_.AutoModeSelection(), "");
    ShowChoice(*cboRBAutoSTime, model_.ToggleOnSelection(), model_.ToggleOnText());
    ShowChoice(*cboRBAutoETime, model_.ToggleOffSelection(), model_.ToggleOffText());
    ShowChoice(*cboRBAutoBeep, model_.BeepSelection(), model_.BeepText());

    cboRBAutoMode->setEnabled(model_.AutoModeEnabled());
    // The element type is spelled out because labels and combo boxes have only QWidget in common
    // here. All of them follow one flag, so a caption greys together with its field.
    for (QWidget* timing : std::initializer_list<QWidget*>{
             lblRBAutoSTime, cboRBAutoSTime, lblRBAutoSTimeSec, lblRBAutoETime, cboRBAutoETime,
             lblRBAutoETimeSec, lblRBAutoBeep, cboRBAutoBeep}) {
        timing->setEnabled(model_.TimingEnabled());
    }
}

}  // namespace ctlpanel::dialogs
