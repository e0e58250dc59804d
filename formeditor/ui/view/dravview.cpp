/*
 * Arranges the rulers, scroll bars and field view of a form window and keeps the page, zoom and
 * scroll offsets they share. Commands arrive in OnCommand, which drops those that IsCommandEnabled
 * refuses and passes the rest to the page, zoom, alignment, dialog and PDF code. Edits to the form
 * made here end in FormChanged, which marks the document modified before it emits stateChanged;
 * page, zoom and option changes emit the signal alone. Scroll offsets are whole millimetres, field
 * positions tenths of a millimetre, and the scale is in pixels per centimetre.
 */
#include "formeditor/ui/view/dravview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/beep.h"
#include "docgen/forms/makefieldsbyfrm.h"
#include "docgen/forms/makepdfbyfrm.h"
#include "formeditor/document/dravdoc.h"
#include "formeditor/ui/app/commands.h"
#include "formeditor/ui/dialogs/formatsdlg.h"
#include "formeditor/ui/dialogs/pagedialogs.h"
#include "formeditor/ui/view/fieldview.h"
#include "formeditor/ui/view/rulers.h"
#include "formeditor/view/zoom.h"

namespace dravel {

namespace {

// One slot for the whole program, used by both the getter and the setter below. 0 means not worked
// out yet, so setting 0 makes the next read compute it again.
int& BaseScaleSlot() {
  static int scale = 0;
  return scale;
}

}  // namespace

int RulerThickness() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

int ProgramBaseScale() {
  int& scale = BaseScaleSlot();
  if (scale == 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Worked out at the first call and then kept, so a later change of screen or style does not
    // alter it. A width of 1024 is assumed when there is no screen.
    scale = BaseScale(screen ? screen->geometry().width() : 1024, RulerThickness());
  }
  return scale;
}

// Reaches only views constructed afterwards, as each one copies the value.
void SetProgramBaseScale(int scale) { BaseScaleSlot() = scale; }

CDravView::CDravView(CDravDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  scale_.baseScale = ProgramBaseScale();
  setAutoFillBackground(true);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(grey);
  hRuler_ = new CHMetric(*this);
  vRuler_ = new CVMetric(*this);
  fieldView_ = new CFieldView(*this);
  hBar_ = new QScrollBar(Qt::Horizontal, this);
  vBar_ = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {hBar_, vBar_}) {
    // With tracking off the bar's value does not follow a thumb while it is dragged; the view
    // moves on release.
    bar->setTracking(false);
    const Qt::Orientation o = bar->orientation();
    // Qt emits actionTriggered after moving the slider position but before changing the value, so
    // the handler can apply its own step and then correct the position.
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar, o](int action) {
      const int offset = o == Qt::Horizontal ? hOffset_ : vOffset_;
      const int visible = o == Qt::Horizontal ? VisibleWidthMm() : VisibleHeightMm();
      int delta = 0;
      switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
          delta = 10;
          break;
        case QAbstractSlider::SliderSingleStepSub:
          delta = -10;
          break;
        case QAbstractSlider::SliderPageStepAdd:
          // A page step is what the window shows at the present zoom, so the step grows as the
          // view is zoomed out.
          delta = visible;
          break;
        case QAbstractSlider::SliderPageStepSub:
          delta = -visible;
          break;
        case QAbstractSlider::SliderToMinimum:
          delta = -offset;
          break;
        case QAbstractSlider::SliderToMaximum:
          delta = bar->maximum() - offset;
          break;
        default:
          return;  // thumb tracking is not followed
      }
      ScrollBy(o, delta);
      // Needed even when ScrollBy did nothing: at the end of the page Qt has already moved the
      // slider position, and this returns it to the real offset.
      bar->setSliderPosition(o == Qt::Horizontal ? hOffset_ : vOffset_);
    });
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar, o] {
      // Turns the absolute thumb position into the relative step that ScrollBy expects.
      ScrollBy(o, bar->sliderPosition() - (o == Qt::Horizontal ? hOffset_ : vOffset_));
    });
  }
  // Focus given to this widget goes on to the field view, so that view gets the keys.
  setFocusProxy(fieldView_);
  // Comes last because it positions all the children created above.
  Layout();
}

CDravView::~CDravView() = default;

int CDravView::VisibleWidthMm() const {
  return std::max(0, PixelsToMm(fieldView_->width()));
}

int CDravView::VisibleHeightMm() const {
  return std::max(0, PixelsToMm(fieldView_->height()));
}

void CDravView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

// The scroll bars take the right and bottom strips, and the rulers the top and left of what
// remains. With a width of 760 and a thickness of 16, w is 744 and the field view starts at 16 and
// is 728 wide. The lower bounds of 0 cover windows smaller than the strips.
void CDravView::Layout() {
  const int bar = RulerThickness();
  int w = std::max(0, width() - bar);
  int h = std::max(0, height() - bar);
  vBar_->setGeometry(w, 0, bar, h);
  hBar_->setGeometry(0, h, w, bar);
  const int r = RulerThickness();
  if (rulers_) {
    hRuler_->setGeometry(r, 0, std::max(0, w - r), r);
    vRuler_->setGeometry(0, r, r, std::max(0, h - r));
    hRuler_->show();
    vRuler_->show();
    fieldView_->setGeometry(r, r, std::max(0, w - r), std::max(0, h - r));
  } else {
    hRuler_->hide();
    vRuler_->hide();
    fieldView_->setGeometry(0, 0, w, h);
  }
  // Must follow the placement, since the ranges are computed from the field view's new size.
  UpdateScrollRanges();
}

// The largest offset is the page extent less the visible part: with 1000 mm of page and 200
// visible it is 800. When the whole extent fits, it is 0 and the bar has nothing to scroll.
void CDravView::UpdateScrollRanges() {
  const int hEnd = std::max(0, kPageExtentMm - PixelsToMm(fieldView_->width()));
  const int vEnd = std::max(0, kPageExtentMm - PixelsToMm(fieldView_->height()));
  // Growing the window or zooming out lowers the end, so an old offset may lie past it and is
  // pulled back before the bars get their values.
  hOffset_ = std::min(hOffset_, hEnd);
  vOffset_ = std::min(vOffset_, vEnd);
  hBar_->setRange(0, hEnd);
  vBar_->setRange(0, vEnd);
  hBar_->setPageStep(std::max(1, VisibleWidthMm()));
  vBar_->setPageStep(std::max(1, VisibleHeightMm()));
  hBar_->setSingleStep(10);
  vBar_->setSingleStep(10);
  hBar_->setValue(hOffset_);
  vBar_->setValue(vOffset_);
}

void CDravView::ScrollBy(Qt::Orientation o, int delta) {
  if (delta == 0) return;
  const bool horizontal = o == Qt::Horizontal;
  int& offset = horizontal ? hOffset_ : vOffset_;
  const int end = kPageExtentMm - (horizontal ? VisibleWidthMm() : VisibleHeightMm());
  const int next = ScrolledOffset(offset, delta, end);
  // At the end of the page the limited offset equals the old one, and nothing is redrawn.
  if (next == offset) return;
  const int change = next - offset;
  offset = next;
  // Millimetres times pixels per centimetre, divided by 10: 13 mm at scale 100 is 130 pixels.
  const int pixels = MulDiv(change, Scale(), 10);
  // Shifts the pixels already drawn, so only the uncovered strip needs painting. The sign is
  // negative because a larger offset moves the content left or up.
  if (horizontal)
    fieldView_->scroll(-pixels, 0);
  else
    fieldView_->scroll(0, -pixels);
  (horizontal ? static_cast<QWidget*>(hRuler_) : vRuler_)->update();
  (horizontal ? hBar_ : vBar_)->setValue(offset);
}

// Out-of-range numbers are limited, not refused: 0 gives page 1 and 250 in a form of three pages
// gives 3. Callers can pass what the user typed.
void CDravView::GoToPage(unsigned n) {
  if (n == 0) n = 1;
  n = std::min(n, doc_.PageCount());
  if (n == page_) return;
  page_ = n;
  fieldView_->repaint();
  emit stateChanged();
}

void CDravView::StepZoom(double step) {
  // The leading :: picks the free function over this method of the same name. It gets the field
  // view's size, and a false result means the zoom stayed as it was.
  if (!::StepZoom(scale_, step, fieldView_->width(), fieldView_->height())) return;
  // Before the repaints, as a new zoom changes the visible millimetres and may pull the offsets
  // back.
  UpdateScrollRanges();
  hRuler_->repaint();
  vRuler_->repaint();
  fieldView_->repaint();
  emit stateChanged();
}

void CDravView::FormChanged() {
  // Set before the signal, so that a listener already sees the document as modified.
  doc_.SetModifiedFlag();
  fieldView_->update();
  emit stateChanged();
}

void CDravView::MoveSelected(int dx, int dy) {
  const CField* highlighted = doc_.Highlighted();
  if (!highlighted) return;
  // The whole group is collected and tested before any field is changed, so either all selected
  // fields on the page move or none does.
  std::vector<const CField*> moving;
  for (const CField& f : doc_.Fields()) {
    if (f.page == page_ && doc_.IsSelected(f)) moving.push_back(&f);
  }
  if (!CanMoveBy(moving, dx, dy)) {
    MessageBeep();
    return;
  }
  for (CField& f : doc_.Fields()) {
    if (f.page == page_ && doc_.IsSelected(f)) {
      f.x += dx;
      f.y += dy;
    }
  }
  // Done after the loop, so that the field view receives the position after the move.
  fieldView_->SetWorkingField(*doc_.Highlighted());
  FormChanged();
}

bool CDravView::HasFieldsOnPages() const {
  // Looks at the last field alone, so the answer depends on the fields being ordered by page, with
  // page 0 first.
  return !doc_.Fields().empty() && doc_.Fields().back().page != 0;
}

// Also the default answer of IsCommandEnabled: a command missing here and without a case there is
// dropped by OnCommand.
bool CDravView::OwnsCommand(int id) const {
  switch (id) {
    case cmd::kFirstPage:
    case cmd::kPreviousPage:
    case cmd::kNextPage:
    case cmd::kLastPage:
    case cmd::kGoToPage:
    case cmd::kMargins:
    case cmd::kZoomIn:
    case cmd::kZoomOut:
    case cmd::kRulers:
    case cmd::kFixedFields:
    case cmd::kProportional:
    case cmd::kFormats:
    case cmd::kEditField:
    case cmd::kAlignLeft:
    case cmd::kAlignRight:
    case cmd::kAlignTop:
    case cmd::kSameWidth:
    case cmd::kSameFormat:
    case cmd::kFullPdf:
    case cmd::kFieldsPdf:
      return true;
    default:
      return false;
  }
}

bool CDravView::IsCommandEnabled(int id) const {
  switch (id) {
    case cmd::kFirstPage:
    case cmd::kPreviousPage:
      return page_ > 1;
    case cmd::kNextPage:
    case cmd::kLastPage:
      return page_ < doc_.PageCount();
    case cmd::kZoomIn:
      return CanZoomIn(scale_);
    case cmd::kZoomOut:
      return CanZoomOut(scale_);
    case cmd::kEditField:
      return std::any_of(doc_.Fields().begin(), doc_.Fields().end(),
                         [this](const CField& f) { return IsOnPage(f, page_); });
    case cmd::kAlignLeft:
    case cmd::kAlignRight:
    case cmd::kAlignTop:
    case cmd::kSameWidth:
    case cmd::kSameFormat:
      // The test for a highlighted field is what lets Align dereference it unchecked.
      return !fixed_ && const_cast<CDravDoc&>(doc_).Highlighted() != nullptr;
    case cmd::kFullPdf:
    case cmd::kFieldsPdf:
      return HasFieldsOnPages();
    default:
      return OwnsCommand(id);
  }
}

bool CDravView::IsCommandChecked(int id) const {
  switch (id) {
    case cmd::kRulers:
      return rulers_;
    case cmd::kFixedFields:
      return fixed_;
    case cmd::kProportional:
      return doc_.form.proportional;
    default:
      return false;
  }
}

void CDravView::OnCommand(int id) {
  // Checked again here, so a repeated or late command cannot pass a limit. It also keeps page_ - 1
  // below from reaching 0.
  if (!IsCommandEnabled(id)) return;
  switch (id) {
    case cmd::kFirstPage:
      GoToPage(1);
      break;
    case cmd::kPreviousPage:
      GoToPage(page_ - 1);
      break;
    case cmd::kNextPage:
      GoToPage(page_ + 1);
      break;
    case cmd::kLastPage:
      GoToPage(doc_.PageCount());
      break;
    case cmd::kGoToPage: {
      CGotoPageDlg dlg(window());
      if (dlg.DoModal() == IDOK) GoToPage(dlg.page);
      break;
    }
    case cmd::kMargins: {
      CPageMarginsDlg dlg(doc_.form.pages.FindOrAdd(page_), window());
      if (dlg.DoModal() == IDOK) FormChanged();
      break;
    }
    case cmd::kZoomIn:
      StepZoom(0.1);
      break;
    case cmd::kZoomOut:
      StepZoom(-0.1);
      break;
    case cmd::kRulers:
      rulers_ = !rulers_;
      // The field view takes over or gives back the rulers' space, which changes the scroll ranges
      // too.
      Layout();
      emit stateChanged();
      break;
    case cmd::kFixedFields:
      fixed_ = !fixed_;
      emit stateChanged();
      break;
    case cmd::kProportional:
      doc_.form.proportional = !doc_.form.proportional;
      // The point size goes with the typeface choice, 11 when proportional and 12 otherwise, so a
      // toggle replaces any other size.
      doc_.form.pointSize = doc_.form.proportional ? 11 : 12;
      FormChanged();
      break;
    case cmd::kFormats: {
      CFormatsDlg dlg(doc_, window());
      dlg.DoModal();
      // The dialog's result is not consulted; what counts is whether it changed something.
      if (dlg.Changed()) FormChanged();
      break;
    }
    case cmd::kEditField:
      fieldView_->OnEditField();
      break;
    case cmd::kAlignLeft:
    case cmd::kAlignRight:
    case cmd::kAlignTop:
    case cmd::kSameWidth:
    case cmd::kSameFormat:
      Align(id);
      break;
    case cmd::kFullPdf:
      FullPdf();
      break;
    case cmd::kFieldsPdf:
      FieldsPdf();
      break;
    default:
      break;
  }
}

void CDravView::Align(int id) {
  // A copy, because the loop may also write to the highlighted field, and the values the others
  // are aligned to must stay the same throughout.
  const CField highlighted = *doc_.Highlighted();
  const AlignCommand command = id == cmd::kAlignLeft    ? AlignCommand::Left
                               : id == cmd::kAlignRight ? AlignCommand::Right
                               : id == cmd::kAlignTop   ? AlignCommand::Top
                               : id == cmd::kSameWidth  ? AlignCommand::SameWidth
                                                        : AlignCommand::SameFormat;
  for (CField& f : doc_.Fields()) {
    if (f.page == page_ && doc_.IsSelected(f)) AlignTo(f, highlighted, command);
  }
  FormChanged();
}

bool CDravView::FillFormOutput(CMakeSth& output) {
  // The output opens the file on disk while the texts below come from memory; with unsaved changes
  // the two could disagree.
  if (doc_.IsModified()) {
    MsgBox("Trzeba najpierw zapisać formularz");
    return false;
  }
  // A form without a path stops here, before Open is tried.
  if (doc_.GetPathName().empty() || !output.Open(doc_.GetPathName())) return false;
  for (const CField& f : doc_.Fields()) output.SetField(f.identifier, f.text);
  return output.Make();
}

void CDravView::FullPdf() {
  CMakePdfByFrm output("TEST", "Edytor Formularzy", "", "", "");
  FillFormOutput(output);
}

void CDravView::FieldsPdf() {
  int bottom = 0;
  int right = 0;
  for (const CField& f : doc_.Fields()) {
    bottom = std::max(bottom, f.y);
    right = std::max(right, f.x + f.width);
  }
  // Landscape needs a right edge beyond 210 mm, the width of upright A4, that also exceeds the
  // lowest field's y. Right 2800 and bottom 1900 give landscape; right 2800 with bottom 2900, or
  // right 2000, stays upright. Fields of every page count together.
  const bool landscape = bottom < right && right > 2100;
  CMakeFieldsByFrm output("", "TEST", "", landscape);
  FillFormOutput(output);
}

}  // namespace dravel
