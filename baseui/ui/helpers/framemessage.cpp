#include "baseui/ui/helpers/framemessage.h"

#include <QCoreApplication>

FrameMessageEvent::FrameMessageEvent(int message_, qintptr wParam_, qintptr lParam_)
    : QEvent(EventType()), message(message_), wParam(wParam_), lParam(lParam_) {}

QEvent::Type FrameMessageEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

qintptr SendFrameMessage(QObject* target, int message, qintptr wParam, qintptr lParam) {
  if (!target) return 0;
  FrameMessageEvent event(message, wParam, lParam);
  QCoreApplication::sendEvent(target, &event);
  return event.result;
}

void PostFrameMessage(QObject* target, int message, qintptr wParam, qintptr lParam) {
  if (target) QCoreApplication::postEvent(target, new FrameMessageEvent(message, wParam, lParam));
}
