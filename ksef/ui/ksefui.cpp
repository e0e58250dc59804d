#include "ksef/ui/ksefui.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefreply.h"

namespace {

constexpr int kHousekeepingMs = 15 * 60 * 1000;

}  // namespace

void InstallKsefUi() {
  SetKsefCtrlSource(
      [] { return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0; });
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // The timer fires only from the program's loop (inside dialogs too); the
  // housekeeping there ends idle sessions without a message.
  auto* timer = new QTimer(app);
  timer->setInterval(kHousekeepingMs);
  QObject::connect(timer, &QTimer::timeout, [] { KsefConnectionManager::Instance().Housekeep(); });
  timer->start();
  QObject::connect(app, &QCoreApplication::aboutToQuit,
                   [] { KsefConnectionManager::Instance().Close(); });
}
