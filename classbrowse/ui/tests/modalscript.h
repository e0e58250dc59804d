#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

namespace classbrowse_test {

// Answers the modal windows as a user would: each time a window comes to the
// front as the application's active modal widget (a dialog opening, or again
// after a window over it closed) and stays there a moment, the next step is
// called with it. A message a dialog shows as it opens so comes before the
// dialog. It sees the windows of a library loaded apart as well, since it
// asks Qt, not a seam of the program. A window with no step left is closed
// (counted in unexpected()); one a step left at the front is closed after a
// while (counted in timeouts()).
class ModalScript {
 public:
  using Step = std::function<void(QWidget&)>;

  explicit ModalScript(std::deque<Step> steps = {});
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  void Push(Step step) { steps_.push_back(std::move(step)); }
  // The title of each window come to the front; for a message box its text.
  const std::vector<QString>& seen() const { return seen_; }
  std::size_t left() const { return steps_.size(); }
  int unexpected() const { return unexpected_; }
  int timeouts() const { return timeouts_; }

 private:
  void Poll();

  QTimer timer_;
  QPointer<QWidget> candidate_;
  QElapsedTimer candidateSince_;
  QPointer<QWidget> front_;
  QElapsedTimer frontSince_;
  std::deque<Step> steps_;
  std::vector<QString> seen_;
  int unexpected_ = 0;
  int timeouts_ = 0;
};

// A message box's text, or a window's title.
QString WindowText(QWidget& window);

}  // namespace classbrowse_test
