/*
 * Polls Qt's active modal widget every 5 ms and hands a window that has settled at the front to
 * the next queued step. A new window is first a candidate; after 30 ms as such it becomes the
 * front one, its text is recorded and its step leaves the queue. The step is called through a
 * QPointer, so a window destroyed in the meantime is passed over.
 */
#include "classbrowse/ui/tests/modalscript.h"

#include <QApplication>
#include <QMessageBox>

namespace classbrowse_test {

ModalScript::ModalScript(std::deque<Step> steps) : steps_(std::move(steps)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start(5);
}

ModalScript::~ModalScript() { timer_.stop(); }

void ModalScript::Poll() {
  QWidget* window = QApplication::activeModalWidget();
  if (window != front_ && front_ && frontSince_.isValid()) frontSince_.invalidate();
  if (!window) {
    front_ = nullptr;
    candidate_ = nullptr;
    return;
  }
  if (window == front_) {
    // The clock is invalidated before closing, so a window that refuses to close is counted once.
    if (frontSince_.isValid() && frontSince_.elapsed() > 20000) {
      ++timeouts_;
      frontSince_.invalidate();
      window->close();
    }
    return;
  }
  if (candidate_ != window) {
    candidate_ = window;
    candidateSince_.start();
    return;
  }
  if (candidateSince_.elapsed() < 30) return;
  front_ = window;
  frontSince_.start();
  seen_.push_back(WindowText(*window));
  QPointer<QWidget> guard(window);
  if (steps_.empty()) {
    ++unexpected_;
    QTimer::singleShot(0, window, [guard] {
      if (guard) guard->close();
    });
    return;
  }
  Step step = std::move(steps_.front());
  steps_.pop_front();
  // In a timer of its own, so a step that opens another modal window does not
  // hold up the polling.
  QTimer::singleShot(0, window, [guard, step] {
    if (guard) step(*guard);
  });
}

QString WindowText(QWidget& window) {
  if (auto* box = qobject_cast<QMessageBox*>(&window)) return box->text();
  return window.windowTitle();
}

}  // namespace classbrowse_test
