#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "docgen/forms/formmodel.h"
#include "formeditor/view/geometry.h"

class CDravDoc;

namespace dravel {

class CDravView;
class CFieldEdit;

// The page of a form window: its fields drawn where the printout puts them,
// selected with Ctrl+click or a rubber band, moved and resized by dragging,
// edited with a double click; the status panes of the window show the field
// last clicked, dragged or edited (the working field).
class CFieldView : public QWidget {
  Q_OBJECT
 public:
  explicit CFieldView(CDravView& view);
  ~CFieldView() override;

  const CField& WorkingField() const { return working_; }
  void SetWorkingField(const CField& field) { working_ = field; }

  // Runs the field-properties dialog on the field; on OK the field takes the
  // current page (a field of page 0 keeps it), is sorted into place, becomes
  // the working field and the form is modified. True on OK.
  bool EditField(const std::string& identifier);
  // The edit command: a field of the page chosen by its identifier, edited.
  void OnEditField();

  // The text of a status pane of the form window (61216 to 61220).
  QString PaneText(int id) const;

  // The rectangle a field is drawn in.
  QRect FieldRect(const CField& field) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  enum class Mode { Idle, Moving, ResizeLeft, ResizeRight, RubberBand };

  void DrawField(QPainter& painter, const CField& field, bool selected, bool highlighted);
  void DrawFeedback(QPainter& painter);
  Hit HitAt(QPoint point) const;
  void UpdateCursor(QPoint point);
  void Drag(QPoint point);
  void AutoScroll(QPoint point);
  void EndDrag();
  void EndRubberBand();
  void ShowContextMenu(QPoint point);
  void EditAt(QPoint point);
  std::vector<CField*> SelectedOnPage();

  CDravView& view_;
  CDravDoc& doc_;
  CFieldEdit* editDlg_;
  CField working_;
  Mode mode_ = Mode::Idle;
  bool group_ = false;
  std::string dragged_;
  CField draggedStart_;
  QPoint grab_;
  QPoint last_;
  QPoint bandStart_;
  QRect dragClient_;
  QBasicTimer scrollTimer_;
  bool leftDown_ = false;
  // Each selected field's offset from the anchor during a group drag.
  std::vector<std::pair<std::string, GroupMember>> members_;
};

}  // namespace dravel
