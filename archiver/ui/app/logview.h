#pragma once

#include <QAbstractScrollArea>

#include "archiver/app/archlog.h"

namespace backup {

// The log of the main window: a painted, read-only scroll area of lines; it
// repaints at once after every write, so a long run shows its progress.
class CChildView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit CChildView(QWidget* parent = nullptr);

  void AddText(const std::string& text);
  void Clear();
  const LogLines& Lines() const { return lines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateRanges();
  int LineHeight() const;
  int CharWidth() const;

  LogLines lines_;
  QSize shownSize_;  // the view's own size at its last resize
};

}  // namespace backup
