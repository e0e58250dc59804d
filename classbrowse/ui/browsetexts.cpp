/*
 * Supplies the texts, template sizes and message boxes that depend on the layout. Warnings go
 * through ShowMessage, which puts the layout's caption on the box.
 */
#include "classbrowse/ui/browsetexts.h"

#include <string>

namespace classbrowse {

QString MainCaption(Layout layout) {
  return layout == Layout::kCn2020 ? Utf8("CN - Nomenklatura Scalona") : Utf8("PKWiU 2008");
}

QSize MainTemplate(Layout layout) { return layout == Layout::kCn2020 ? QSize(529, 352) : QSize(529, 273); }

int ShowMessage(QWidget* parent, Layout layout, QMessageBox::Icon icon, const QString& text,
                QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, MainCaption(layout), text, buttons, parent);
  return box.exec();
}

void WarnCodeNotFound(QWidget* parent, Layout layout, const std::string& code) {
  // The length is passed along, so the code is taken whole rather than up to a first zero.
  ShowMessage(parent, layout, QMessageBox::Warning,
              Utf8("Nie znaleziono symbolu \"") + QString::fromUtf8(code.data(), static_cast<int>(code.size())) +
                  QLatin1Char('"'));
}

}  // namespace classbrowse
