#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every text of a shown window that does not fit where it is drawn, measured
// with the font metrics of the widget that draws it: a label's text in the
// label, in the widget that holds it and in the box drawn behind it; a
// button's or an option's text inside the style's contents rectangle; each
// entry of a drop-down list in its edit field and of a list in a row; a
// group's title on its frame. One line per text that does not fit, naming
// the widget, the text, the size it needs and the room it has.
QStringList TextsThatDoNotFit(const QWidget& window);
