#pragma once

#include <QMdiSubWindow>
#include <memory>

class CDravDoc;
class QLabel;
class QStatusBar;

namespace dravel {

class CDravView;

// A form window: the MDI child holding one form document, its view and the
// status bar whose panes show the working field, the page and the zoom. It
// never shows more than the 1000 mm page, and asks before a modified form is
// closed.
class CFieldFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit CFieldFrame(std::unique_ptr<CDravDoc> doc);
  ~CFieldFrame() override;

  CDravDoc& GetDocument() { return *doc_; }
  CDravView* View() const { return view_; }
  // The text of status pane i (0 to 7).
  QString PaneText(int i) const;
  // The title: the form's path, or "Form<n>" for a new form.
  void UpdateTitle();
  // Brings the panes and the size limit up to date.
  void UpdatePanes();

 signals:
  void stateChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<CDravDoc> doc_;
  CDravView* view_;
  QStatusBar* status_;
  QLabel* panes_[8];
  QString untitled_;
};

}  // namespace dravel
