#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

// The program's own window messages (WM_USER + n, numbers fixed across the
// program) as events: a query or notice with two parameters and a result,
// sent synchronously to one window (the answer comes back in result) or posted.
inline constexpr int WM_USER = 1024;

class FrameMessageEvent : public QEvent {
 public:
  FrameMessageEvent(int message, qintptr wParam, qintptr lParam);
  static QEvent::Type EventType();

  int message;
  qintptr wParam;
  qintptr lParam;
  // Set by the window that handles it; 0 means not answered.
  qintptr result = 0;
};

// Sends the message to the window and returns its answer (0 when unhandled).
qintptr SendFrameMessage(QObject* target, int message, qintptr wParam = 0, qintptr lParam = 0);
// Posts it; handled after the current work has finished.
void PostFrameMessage(QObject* target, int message, qintptr wParam = 0, qintptr lParam = 0);
