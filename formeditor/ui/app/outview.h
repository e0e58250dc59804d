#pragma once

#include <QMdiSubWindow>

#include "formeditor/app/messagelist.h"

class QScrollBar;

namespace dravel {

// "Komunikaty": the one window listing the lines a form's reading could not
// understand, each with the form's path in front. Lines are white on grey in
// the fixed-pitch font; the window scrolls by lines and by characters.
class COutView : public QMdiSubWindow {
  Q_OBJECT
 public:
  COutView();
  ~COutView() override;

  // The window while it exists (none after the user closed it).
  static COutView* Instance();

  void Clear();
  void SetPrefix(const std::string& prefix) { lines_.SetPrefix(prefix); }
  void AddLine(const std::string& text);

  const MessageList& Lines() const { return lines_; }
  int FirstLine() const { return firstLine_; }
  int FirstColumn() const { return firstColumn_; }
  QScrollBar* HBar() const { return hBar_; }
  QScrollBar* VBar() const { return vBar_; }

 private:
  class Canvas;
  void UpdateScrollRanges();
  void Scrolled(QScrollBar* bar, int action);

  MessageList lines_;
  int firstLine_ = 0;
  int firstColumn_ = 0;
  Canvas* canvas_;
  QScrollBar* hBar_;
  QScrollBar* vBar_;
};

}  // namespace dravel
