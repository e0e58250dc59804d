#pragma once

#include <QWidget>

#include "formeditor/view/geometry.h"

class CDravDoc;
class CMakeSth;
class QScrollBar;

namespace dravel {

class CFieldView;
class CHMetric;
class CVMetric;

// Pixels per centimetre at zoom 1 for every form window: 21 cm fill the
// primary screen between the rulers. Tests set it.
int ProgramBaseScale();
void SetProgramBaseScale(int scale);
// The width of a vertical scroll bar (the vertical ruler's width and the
// horizontal ruler's height).
int RulerThickness();

// The view of a form window: the two rulers and the field view, the page, zoom
// and scroll state they share, and the form window's commands.
class CDravView : public QWidget {
  Q_OBJECT
 public:
  explicit CDravView(CDravDoc& doc, QWidget* parent = nullptr);
  ~CDravView() override;

  CDravDoc& GetDocument() { return doc_; }
  CFieldView* FieldView() const { return fieldView_; }
  CHMetric* HRuler() const { return hRuler_; }
  CVMetric* VRuler() const { return vRuler_; }
  QScrollBar* HBar() const { return hBar_; }
  QScrollBar* VBar() const { return vBar_; }

  const ViewScale& GetScale() const { return scale_; }
  int Scale() const { return scale_.Scale(); }
  int PixelsToTenths(int pixels) const { return scale_.PixelsToTenths(pixels); }
  int PixelsToMm(int pixels) const { return scale_.PixelsToMm(pixels); }
  double Zoom() const { return scale_.zoom; }
  int HOffset() const { return hOffset_; }
  int VOffset() const { return vOffset_; }
  unsigned CurrentPage() const { return page_; }
  bool FixedFields() const { return fixed_; }
  bool RulersShown() const { return rulers_; }
  // The visible size of the page in millimetres.
  int VisibleWidthMm() const;
  int VisibleHeightMm() const;

  void GoToPage(unsigned n);
  // Scrolls by delta millimetres within the page.
  void ScrollBy(Qt::Orientation orientation, int deltaMm);
  // Moves the selected fields of the page by one tenth of a millimetre (the
  // arrow keys); a beep and no move when one would leave the page.
  void MoveSelected(int dx, int dy);
  // The form changed: marked modified, every part repainted, the frame told.
  void FormChanged();

  bool OwnsCommand(int id) const;
  bool IsCommandEnabled(int id) const;
  bool IsCommandChecked(int id) const;
  void OnCommand(int id);

  // The PDF previews: the form's fields with their sample texts through an
  // output of the document library; "Trzeba najpierw zapisać formularz"
  // while the form has unsaved changes.
  bool FillFormOutput(CMakeSth& output);

 signals:
  // The form or the view's state changed: the frame brings its title, panes
  // and commands up to date.
  void stateChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Layout();
  void UpdateScrollRanges();
  void StepZoom(double step);
  void Align(int command);
  void FieldsPdf();
  void FullPdf();
  bool HasFieldsOnPages() const;

  CDravDoc& doc_;
  ViewScale scale_;
  int hOffset_ = 0;
  int vOffset_ = 0;
  unsigned page_ = 1;
  bool fixed_ = false;
  bool rulers_ = true;
  CHMetric* hRuler_;
  CVMetric* vRuler_;
  CFieldView* fieldView_;
  QScrollBar* hBar_;
  QScrollBar* vBar_;
};

}  // namespace dravel
