#pragma once

#include <QMessageBox>
#include <QSize>
#include <QString>
#include <string>

#include "classbrowse/layout.h"

class QWidget;

namespace classbrowse {

// Every text the library hands to Qt is made on the heap: a literal's data
// would go with the library when it is unloaded, while Qt may keep a copy
// (its font caches keep the family name, a caller may keep a title).
inline QString Utf8(const char* utf8) { return QString::fromUtf8(utf8); }

// The caption of the main dialog, also the title of the library's messages.
QString MainCaption(Layout layout);
// The main dialog's size in dialog units.
QSize MainTemplate(Layout layout);

// A message in Qt's standard box under the library's title; the button the
// user pressed.
int ShowMessage(QWidget* parent, Layout layout, QMessageBox::Icon icon, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// "Nie znaleziono symbolu "<code>"" with the warning icon.
void WarnCodeNotFound(QWidget* parent, Layout layout, const std::string& code);

}  // namespace classbrowse
