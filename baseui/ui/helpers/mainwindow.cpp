#include "baseui/ui/helpers/mainwindow.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget>& MainWindowRef() {
  static QPointer<QWidget> window;
  return window;
}
}  // namespace

void SetMainWindow(QWidget* window) { MainWindowRef() = window; }
QWidget* GetMainWindow() { return MainWindowRef().data(); }
