/*
 * Measures the text of a visible window and its visible descendants without painting anything. The
 * entry point walks the widgets, a dispatcher picks a routine by widget class, and that routine
 * rebuilds the rectangle the text gets, measures the text in the font it is drawn with and
 * compares the two. Results gather in one Findings object passed by reference through the whole
 * walk. Geometry is read as it stands at the call, so the window has to be shown and laid out
 * beforehand.
 */
#include "TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

namespace {

// Builds "window/widget", with the class name standing in for an empty object name. A top-level
// widget is its own window() and gets no prefix.
QString Name(const QWidget& widget) {
    QString name = widget.objectName().isEmpty()
                       ? QString::fromLatin1(widget.metaObject()->className())
                       : widget.objectName();
    const QWidget* window = widget.window();
    if (window != &widget) {
        name.prepend(window->objectName().isEmpty()
                         ? QString::fromLatin1(window->metaObject()->className()) + '/'
                         : window->objectName() + '/');
    }
    return name;
}

QString Size(QSize size) {
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// Collects the report lines in the order of the walk. The two tests are independent, so one label
// can add a line for its size and others for its position.
struct Findings {
    QStringList Lines;

    // needed must fit in room; what says which text of which widget it is.
    void Fits(const QWidget& widget, const QString& what, QSize needed, QSize room) {
        if (needed.width() > room.width() || needed.height() > room.height()) {
            // All four strings go into one arg call, which fills the places in a single pass, so a
            // text that itself contains "%3" is not taken for a placeholder.
            Lines << QStringLiteral("%1 %2 needs %3, has %4")
                         .arg(Name(widget), what, Size(needed), Size(room));
        }
    }

    // drawn, in the coordinates of holder, must lie inside room.
    void Inside(const QWidget& widget, const QString& what, const QRect& drawn,
                const QWidget& holder, const QRect& room) {
        if (!room.contains(drawn)) {
            Lines << QStringLiteral("%1 %2 drawn at %3,%4 %5 runs past %6 (%7,%8 %9)")
                         .arg(Name(widget), what)
                         .arg(drawn.x())
                         .arg(drawn.y())
                         .arg(Size(drawn.size()), Name(holder))
                         .arg(room.x())
                         .arg(room.y())
                         .arg(Size(room.size()));
        }
    }
};

// The room a text takes: its advance, and for each line the font's ascent
// and descent on the pixel grid, with the line spacing between lines.
QSize TextSize(const QFont& font, int flags, const QString& text, int wrapWidth = -1) {
    const QFontMetrics fm(font);
    // A negative wrapWidth means no wrapping. Otherwise the very tall rectangle leaves the height
    // open, so that only the width decides where lines break.
    const QSize laidOut = wrapWidth < 0 ? fm.size(flags, text)
                                        : fm.boundingRect(QRect(0, 0, wrapWidth, 1 << 20),
                                                          flags | Qt::TextWordWrap, text)
                                              .size();
    // The line count is recovered from the laid-out height and is at least 1. With a font height
    // of 13 and a spacing of 14, a laid-out height of 28 gives 2 lines and a result of 14 + 13 =
    // 27.
    const int lines = qMax(1, qRound(laidOut.height() / QFontMetricsF(font).lineSpacing()));
    return {laidOut.width(), (lines - 1) * fm.lineSpacing() + fm.height()};
}

QString Quoted(const QString& text) {
    return '"' + text + '"';
}

// The part of a widget a child's text may use: inside the holder's frame.
QRect RoomOf(const QWidget& holder) {
    if (const auto* frame = qobject_cast<const QFrame*>(&holder)) {
        return frame->contentsRect();
    }
    return holder.rect();
}

// A plain frame is a box drawn behind the widgets stacked over it.
bool IsBox(const QWidget& widget) {
    // Comparing the meta-object asks for QFrame itself. A qobject_cast would also accept QLabel
    // and QListWidget, which derive from QFrame, and treat them as boxes.
    return widget.metaObject() == &QFrame::staticMetaObject &&
           static_cast<const QFrame&>(widget).frameShape() != QFrame::NoFrame;
}

// Tests a label's text up to three ways: its size against the label's own room, then its position
// against the parent and against each box behind it. The later tests matter for a label that is
// large enough for its text but placed too near an edge.
void CheckLabel(const QLabel& label, Findings& findings) {
    const QString text = label.text();
    if (text.isEmpty() || (label.pixmap().isNull() == false)) {
        return;
    }
    const QFontMetrics fm(label.font());
    QRect room = label.contentsRect();
    room.adjust(label.margin(), label.margin(), -label.margin(), -label.margin());
    // The indent is taken on the side the text is aligned to.
    const int indent = label.indent() >= 0      ? label.indent()
                       : label.frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2
                                                : 0;
    // Turns leading and trailing alignment into real left and right for the layout direction, so
    // the indent comes off the correct side. The result is marked absolute, so alignedRect below
    // does not mirror it again.
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    room.adjust(align & Qt::AlignLeft ? indent : 0, align & Qt::AlignTop ? indent : 0,
                align & Qt::AlignRight ? -indent : 0, align & Qt::AlignBottom ? -indent : 0);
    QSize needed;
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label.font());
        // A QTextDocument has a margin of its own by default, which would be counted as part of
        // the text.
        document.setDocumentMargin(0);
        document.setHtml(text);
        // The width must be set before measuring, because both the ideal width and the height
        // depend on where the lines break.
        if (label.wordWrap()) {
            document.setTextWidth(room.width());
        }
        needed = QSize(qCeil(document.idealWidth()), qCeil(document.size().height()));
    } else {
        // Only a label with a buddy turns "&" into a mnemonic. Without one the ampersand is drawn
        // and has to be counted in the width.
        needed = TextSize(label.font(), label.buddy() != nullptr ? Qt::TextShowMnemonic : 0, text,
                          label.wordWrap() ? room.width() : -1);
    }
    findings.Fits(label, Quoted(text), needed, room.size());

    // Where the text lands, and what holds it there.
    const QRect drawn = QStyle::alignedRect(label.layoutDirection(), align, needed, room);
    const QWidget* parent = label.parentWidget();
    if (parent == nullptr) {
        return;
    }
    // The parent's rectangle and the siblings' geometry are in the parent's coordinates, so the
    // text is moved there from the label's own.
    const QRect inParent = drawn.translated(label.pos());
    findings.Inside(label, Quoted(text), inParent, *parent, RoomOf(*parent));
    // A box behind the label: a sibling under it that holds the text's start.
    const QObjectList& siblings = parent->children();
    // Children are kept in stacking order, lowest first, so the siblings before the label are the
    // ones under it. The const_cast only matches the list's element type for the search.
    const qsizetype own = siblings.indexOf(const_cast<QLabel*>(&label));
    for (qsizetype i = 0; i < own; ++i) {
        const auto* box = qobject_cast<const QWidget*>(siblings.at(i));
        // Children need not be widgets, hence the null test. Only the text's top left corner picks
        // a box, since a text that runs out of its box still starts inside it.
        if (box == nullptr || !box->isVisible() || !IsBox(*box) ||
            !box->geometry().contains(inParent.topLeft())) {
            continue;
        }
        const QRect boxRoom = RoomOf(*box).translated(box->pos());
        findings.Inside(label, Quoted(text), inParent, *box, boxRoom);
    }
}

// Fills the style option by hand from public getters, because the buttons' own initStyleOption is
// protected. Flags that can change the contents rectangle have to be copied here.
void CheckButton(const QAbstractButton& button, Findings& findings) {
    const QString text = button.text();
    if (text.isEmpty()) {
        return;
    }
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    // Buttons that are neither radio buttons nor check boxes keep the push button rectangle.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->autoDefault()) {
            option.features |= QStyleOptionButton::AutoDefaultButton;
        }
        if (push->isDefault()) {
            option.features |= QStyleOptionButton::DefaultButton;
        }
        if (push->isFlat()) {
            option.features |= QStyleOptionButton::Flat;
        }
    } else if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
        contents = QStyle::SE_CheckBoxContents;
    }
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    // The mnemonic flag drops the ampersand from the width, so "&OK" is measured as "OK".
    QSize needed = TextSize(button.font(), Qt::TextShowMnemonic, text);
    if (!option.icon.isNull()) {
        // Icon and text share the contents rectangle side by side, so the icon's width and a 4
        // pixel gap are added to the text's.
        needed.rwidth() += option.iconSize.width() + 4;
    }
    findings.Fits(button, Quoted(text), needed, room.size());
}

// Measures every entry and not just the current one, because each can be chosen and then has to
// fit the field.
void CheckComboBox(const QComboBox& combo, Findings& findings) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    // The style draws the current entry one pixel in from either side of the field.
    const QRect field =
        combo.style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo)
            .adjusted(1, 0, -1, 0);
    for (int i = 0; i < combo.count(); ++i) {
        const QString text = combo.itemText(i);
        findings.Fits(combo, QStringLiteral("entry %1 %2").arg(i).arg(Quoted(text)),
                      TextSize(combo.font(), Qt::TextSingleLine, text), field.size());
    }
}

void CheckList(const QListWidget& list, Findings& findings) {
    // Item views keep this much free on either side of an entry's text.
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem* item = list.item(i);
        const QVariant font = item->data(Qt::FontRole);
        // An entry may carry its own font, which then replaces the list's.
        const QFont itemFont = font.isValid() ? font.value<QFont>() : list.font();
        const QRect row = list.visualItemRect(item);
        // A row can be wider than the visible part of the list, so the smaller width counts. With
        // a row of 250, a viewport of 78 and a margin of 3, the room is 78 - 6 = 72.
        const QSize room(qMin(row.width(), list.viewport()->width()) - 2 * margin, row.height());
        findings.Fits(list, QStringLiteral("entry %1 %2").arg(i).arg(Quoted(item->text())),
                      TextSize(itemFont, Qt::TextSingleLine, item->text()), room);
    }
}

void CheckGroupBox(const QGroupBox& group, Findings& findings) {
    if (group.title().isEmpty()) {
        return;
    }
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group.alignment();
    // The check box takes space beside the title and can shift it, so the style must know of it
    // before it places the label.
    if (group.isCheckable()) {
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    }
    // The rectangle comes back in the group's own coordinates, which is why the group is also
    // passed as the holder.
    const QRect title = group.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &group);
    // The style sizes the title to its text; it must stay on the frame.
    findings.Inside(group, QStringLiteral("title ") + Quoted(group.title()), title, group,
                    group.rect());
}

// Subclasses match too, as qobject_cast accepts them. A widget of none of these classes adds
// nothing.
void Check(const QWidget& widget, Findings& findings) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        CheckLabel(*label, findings);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        CheckButton(*button, findings);
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        CheckComboBox(*combo, findings);
    } else if (const auto* list = qobject_cast<const QListWidget*>(&widget)) {
        CheckList(*list, findings);
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        CheckGroupBox(*group, findings);
    }
}

}  // namespace

// Returns an empty list for a hidden window, so an empty result alone does not prove that anything
// was measured.
QStringList TextsThatDoNotFit(const QWidget& window) {
    Findings findings;
    if (!window.isVisible()) {
        return findings.Lines;
    }
    Check(window, findings);
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // findChildren goes through all levels and also returns dialogs owned by this window.
        // Those are windows themselves and need a call of their own.
        if (widget->isVisible() && !widget->isWindow()) {
            Check(*widget, findings);
        }
    }
    return findings.Lines;
}
