/*
 * Paints the fields of the current page and turns mouse and keyboard input into changes of the
 * document. A press picks a mode, moves run Drag or stretch the rubber band, and the release ends
 * the mode and returns to idle. During a drag working_ holds the live field; a single field
 * reaches the document in EndDrag, while a group move writes its members at each step. Fields are
 * remembered by identifier across a drag, because sorting the list moves them. Field coordinates
 * are tenths of a millimetre, scroll offsets whole millimetres.
 */
#include "formeditor/ui/view/fieldview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/helpers/qtext.h"
#include "docgen/forms/fieldmask.h"
#include "docgen/forms/formfile.h"
#include "formeditor/document/dravdoc.h"
#include "formeditor/document/identifier.h"
#include "formeditor/ui/app/commands.h"
#include "formeditor/ui/dialogs/choicedialogs.h"
#include "formeditor/ui/dialogs/fieldedit.h"
#include "formeditor/ui/view/dravview.h"
#include "formeditor/ui/view/fieldfont.h"

namespace dravel {

namespace {

// The widening of a field's hit rectangle: the sizing frame's width to the
// sides, a border's height above and below.
constexpr int kHitCx = 4;
constexpr int kHitCy = 1;

}  // namespace

CFieldView::CFieldView(CDravView& view) : QWidget(&view), view_(view), doc_(view.GetDocument()) {
  editDlg_ = new CFieldEdit(this);
  setAutoFillBackground(true);
  QPalette blue = palette();
  blue.setColor(QPalette::Window, QColor(0, 0, 192));
  setPalette(blue);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  working_.width = CField::kHeight;
  working_.page = 1;
  working_.active = false;
  working_.formatName.clear();
}

CFieldView::~CFieldView() = default;

// A QRect built from two points includes both corners, so the exclusive right and bottom lose one:
// edges 38 and 152 become 38 and 151, a width of 114.
QRect CFieldView::FieldRect(const CField& f) const {
  const PixelRect r = FieldPixelRect(f, view_.Scale(), view_.HOffset(), view_.VOffset());
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

void CFieldView::DrawField(QPainter& painter, const CField& f, bool selected, bool highlighted) {
  const int s = view_.Scale();
  const QRect rect = FieldRect(f);
  painter.save();
  if (selected) {
    // The tracker's frame: solid at small scales, hatched otherwise; white,
    // since black would not show on the blue page.
    const QRect frame = rect.adjusted(-1, -1, 1, 1);
    if (s <= 20) {
      painter.setPen(Qt::white);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(frame.adjusted(0, 0, -1, -1));
    } else {
      QPainterPath band;
      // Two nested rectangles under the path's default odd-even rule fill only the band between
      // them.
      band.addRect(frame.adjusted(-3, -3, 3, 3));
      band.addRect(frame);
      painter.fillPath(band, QBrush(Qt::white, Qt::BDiagPattern));
    }
  }
  const CFieldFormat* format = doc_.form.formats.Lookup(f.formatName);
  // Stands in when the form has no format of that name; it must outlive the drawing below, which
  // reads it through format.
  const CFieldFormat plain;
  if (!format) format = &plain;
  painter.fillRect(rect, f.active ? QColor(255, 255, 255) : QColor(192, 192, 192));
  painter.setFont(CreateFieldFont(doc_.form.proportional, doc_.form.pointSize, format->widthPercent, s,
                                  format->bold, format->italic, format->underline));
  painter.setPen(Qt::black);
  std::string text = ApplyFieldMask(f.text, format->macro, format->alignment == 2);
  // A field whose masked text is empty shows its identifier in brackets, so it can still be told
  // apart on the page.
  if (text.empty()) text = "(" + f.identifier + ")";
  const Qt::Alignment h = format->alignment == 1   ? Qt::AlignHCenter
                          : format->alignment == 2 ? Qt::AlignRight
                                                   : Qt::AlignLeft;
  painter.drawText(rect, int(h | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), Q(text));
  if (highlighted) {
    // A frame 4 pixels wide around the field, inverted.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // White combined by XOR flips the colour bits beneath it, so the ring shows on the blue page
    // as well as over other fields.
    QPainterPath ring;
    ring.addRect(rect.adjusted(-4, -4, 5, 5));
    ring.addRect(rect.adjusted(0, 0, 1, 1));
    painter.fillPath(ring, Qt::white);
  }
  painter.restore();
}

void CFieldView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int h = view_.HOffset();
  const int v = view_.VOffset();
  const int right = 10 * (view_.VisibleWidthMm() + h);
  const int bottom = 10 * (view_.VisibleHeightMm() + v);
  const CField* highlighted = doc_.Highlighted();
  for (const CField& f : doc_.Fields()) {
    if (!IsOnPage(f, view_.CurrentPage())) continue;
    // Skips fields outside the visible part; at a horizontal offset of 5 mm a field ending at 49
    // tenths is left out, one ending at 50 is drawn.
    if (f.x + f.width < 10 * h || f.x >= right || f.y + CField::kHeight < 10 * v || f.y >= bottom) continue;
    DrawField(painter, f, doc_.IsSelected(f), highlighted == &f);
  }
  DrawFeedback(painter);
}

void CFieldView::DrawFeedback(QPainter& painter) {
  if (mode_ == Mode::Idle) return;
  painter.save();
  if (mode_ == Mode::RubberBand) {
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.drawRect(QRect(bandStart_, last_).normalized());
    painter.restore();
    return;
  }
  std::vector<CField> shown;
  // A moving group is read from the document, where Drag puts each step; a single field is still
  // at its old place there, so its outline comes from working_.
  if (group_) {
    for (const auto& [id, m] : members_) {
      if (const CField* f = doc_.FindField(id)) shown.push_back(*f);
    }
  } else {
    shown.push_back(working_);
  }
  QFont label(QStringLiteral("Tahoma"));
  label.setPixelSize(11);
  label.setBold(true);
  painter.setFont(label);
  for (const CField& f : shown) {
    const QRect rect = FieldRect(f);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    if (mode_ != Mode::Moving) continue;
    const QString text = QStringLiteral("(%1, %2)").arg(Q(FormatTenths(f.x)), Q(FormatTenths(f.y)));
    const QSize size = painter.fontMetrics().size(Qt::TextSingleLine, text) + QSize(2, 2);
    const QRect box(rect.left() - 1 - size.width(), rect.top() - size.height(), size.width(), size.height());
    painter.fillRect(box, Qt::black);
    painter.setPen(QColor(192, 192, 192));
    painter.drawText(box, int(Qt::AlignRight | Qt::AlignBottom), text);
  }
  painter.restore();
}

Hit CFieldView::HitAt(QPoint p) const {
  return HitTest(doc_.Fields(), view_.CurrentPage(), p.x(), p.y(), view_.Scale(), view_.HOffset(),
                 view_.VOffset(), kHitCx, kHitCy);
}

// Runs on a press, a release and idle moves, not during a drag, so the shape set at the press
// lasts while the pointer leaves the field.
void CFieldView::UpdateCursor(QPoint p) {
  const Hit hit = HitAt(p);
  const bool fixed = view_.FixedFields();
  switch (hit.part) {
    case HitPart::None:
      setCursor(Qt::ArrowCursor);
      break;
    case HitPart::Inside:
      setCursor(leftDown_ && !fixed ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
      break;
    default:
      if (!fixed) setCursor(leftDown_ ? Qt::SplitHCursor : Qt::SizeHorCursor);
      break;
  }
}

// The pointers go into the document's list and hold only until it is sorted or changes length.
std::vector<CField*> CFieldView::SelectedOnPage() {
  std::vector<CField*> out;
  for (CField& f : doc_.Fields()) {
    if (f.page == view_.CurrentPage() && doc_.IsSelected(f)) out.push_back(&f);
  }
  return out;
}

void CFieldView::mousePressEvent(QMouseEvent* event) {
  last_ = event->pos();
  if (event->button() == Qt::RightButton) return;
  if (event->button() != Qt::LeftButton) return;
  leftDown_ = true;
  setFocus();
  // With fixed fields the mode stays idle, so later moves only update the cursor and the release
  // ends no drag.
  if (view_.FixedFields()) return;
  const Hit hit = HitAt(last_);
  const unsigned page = view_.CurrentPage();
  // Ctrl+click only adds: a selected field stays selected and becomes the highlighted one. No drag
  // starts.
  if (hit.index >= 0 && (event->modifiers() & Qt::ControlModifier)) {
    CField& f = doc_.Fields()[static_cast<std::size_t>(hit.index)];
    doc_.SetSelected(f, true);
    doc_.SetHighlighted(&f);
    working_ = f;
    update();
    emit view_.stateChanged();
    return;
  }
  if (hit.index < 0) {
    doc_.ClearSelection(page);
    doc_.SetHighlighted(nullptr);
    mode_ = Mode::RubberBand;
    bandStart_ = last_;
    update();
    return;
  }
  CField& hitField = doc_.Fields()[static_cast<std::size_t>(hit.index)];
  // A press on a selected field drags the whole selection, provided a field is highlighted; a
  // press on another field drops the selection and drags that field alone.
  group_ = doc_.Highlighted() && doc_.IsSelected(hitField);
  if (!group_) {
    doc_.ClearSelection(page);
    if (doc_.Highlighted()) doc_.SetHighlighted(nullptr);
  }
  dragClient_ = rect();
  dragged_ = hitField.identifier;
  draggedStart_ = hitField;
  working_ = hitField;
  members_.clear();
  if (group_) {
    // Offsets are taken from the pressed field, whose own offset is 0, 0; a field 50 tenths to its
    // right gets 50, 0.
    for (CField* f : SelectedOnPage())
      members_.push_back({f->identifier, GroupMember{f->x - working_.x, f->y - working_.y, f->width}});
  }
  // The pointer's distance from the field's corner; subtracted at each step, it keeps the field
  // from jumping to the pointer.
  grab_ = last_ - FieldRect(working_).topLeft();
  mode_ = hit.part == HitPart::Inside     ? Mode::Moving
          : hit.part == HitPart::LeftEdge ? Mode::ResizeLeft
                                          : Mode::ResizeRight;
  UpdateCursor(last_);
  update();
}

// Computes each step afresh from the pointer, the grab offset and the state at the press, not from
// the previous step, so rounding and edge stops do not add up.
void CFieldView::Drag(QPoint p) {
  const int h10 = 10 * view_.HOffset();
  const int v10 = 10 * view_.VOffset();
  switch (mode_) {
    case Mode::Moving: {
      working_.x = view_.PixelsToTenths(p.x() - grab_.x()) + h10;
      working_.y = view_.PixelsToTenths(p.y() - grab_.y()) + v10;
      if (!group_) {
        KeepMovedOnPage(working_);
        break;
      }
      std::vector<GroupMember> members;
      for (const auto& m : members_) members.push_back(m.second);
      // Pulled back, the anchor keeps every field on the page: the group
      // stops at the edge together (the dragged field alone took the held
      // place, leaving the others where the previous step had put them).
      PlaceGroup(working_.x, working_.y, members);
      for (const auto& [id, m] : members_) {
        if (CField* f = doc_.FindField(id)) {
          f->x = working_.x + m.offsetX;
          f->y = working_.y + m.offsetY;
        }
      }
      break;
    }
    case Mode::ResizeLeft:
      // Both start values come back first, since ResizeLeft takes the right edge from them: from x
      // 200 and width 300 the edge stays at 500, however often the pointer passes it.
      working_.x = draggedStart_.x;
      working_.width = draggedStart_.width;
      ResizeLeft(working_, view_.PixelsToTenths(p.x() - grab_.x()) + h10);
      break;
    case Mode::ResizeRight:
      working_.x = draggedStart_.x;
      // The corner's travel is added to the first width: a field at 200 with width 300 whose
      // corner would now be at 250 becomes 350 wide.
      ResizeRight(working_, view_.PixelsToTenths(p.x() - grab_.x()) + draggedStart_.width + h10 - draggedStart_.x);
      break;
    default:
      break;
  }
  update();
  emit view_.stateChanged();
}

void CFieldView::AutoScroll(QPoint p) {
  if (dragClient_.contains(p)) {
    scrollTimer_.stop();
    return;
  }
  // Starting a running timer again would reset its 100 ms, and steady mouse movement would then
  // hold the scrolling off.
  if (!scrollTimer_.isActive()) scrollTimer_.start(100, this);
}

// Scrolls further the farther the pointer lies outside, then repeats the drag at the same pointer
// position, so the field follows the scrolled page with the mouse at rest.
void CFieldView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != scrollTimer_.timerId()) return QWidget::timerEvent(event);
  const QPoint p = last_;
  if (p.x() < 0)
    view_.ScrollBy(Qt::Horizontal, view_.PixelsToMm(p.x()));
  else if (p.x() >= dragClient_.width())
    view_.ScrollBy(Qt::Horizontal, view_.PixelsToMm(p.x() - dragClient_.width() + 1));
  // Resizing changes only the horizontal extent, so vertical scrolling belongs to moves.
  if (mode_ == Mode::Moving) {
    if (p.y() < 0)
      view_.ScrollBy(Qt::Vertical, view_.PixelsToMm(p.y()));
    else if (p.y() >= dragClient_.height())
      view_.ScrollBy(Qt::Vertical, view_.PixelsToMm(p.y() - dragClient_.height() + 1));
  }
  Drag(p);
}

void CFieldView::mouseMoveEvent(QMouseEvent* event) {
  last_ = event->pos();
  if (mode_ == Mode::Idle) {
    UpdateCursor(last_);
    return;
  }
  if (mode_ == Mode::RubberBand) {
    update();
    return;
  }
  AutoScroll(last_);
  Drag(last_);
}

void CFieldView::mouseReleaseEvent(QMouseEvent* event) {
  last_ = event->pos();
  if (event->button() == Qt::RightButton) {
    ShowContextMenu(last_);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  leftDown_ = false;
  if (mode_ == Mode::RubberBand) {
    EndRubberBand();
  } else if (mode_ != Mode::Idle) {
    EndDrag();
  }
  UpdateCursor(last_);
}

void CFieldView::EndDrag() {
  scrollTimer_.stop();
  mode_ = Mode::Idle;
  // The field is looked up again by identifier; after the sort this pointer may name another
  // field, so the tests below use working_.
  if (CField* dragged = doc_.FindField(dragged_)) {
    *dragged = working_;
    // Every field moved keeps the form's order of page, y and x.
    std::stable_sort(doc_.Fields().begin(), doc_.Fields().end(), [](const CField& a, const CField& b) {
      if (a.page != b.page) return a.page < b.page;
      if (a.y != b.y) return a.y < b.y;
      return a.x < b.x;
    });
  }
  const bool selected = doc_.IsSelected(working_);
  const bool unmoved = working_.x == draggedStart_.x && working_.y == draggedStart_.y;
  // A group whose pressed field has not changed place, as after a plain click, loses its
  // selection; a moved group keeps it for the next drag.
  if ((group_ && unmoved) || !selected) {
    doc_.ClearSelection(view_.CurrentPage());
    doc_.SetHighlighted(nullptr);
  }
  group_ = false;
  members_.clear();
  view_.FormChanged();
}

void CFieldView::EndRubberBand() {
  mode_ = Mode::Idle;
  const QRect band = QRect(bandStart_, last_).normalized();
  doc_.SetHighlighted(nullptr);
  for (CField& f : doc_.Fields()) {
    if (f.page != view_.CurrentPage()) continue;
    // Both ends count in a QRect, so a click without movement gives a band of 1 by 1 and selects
    // nothing; a larger band takes fields it merely overlaps.
    const bool in = band.width() > 1 && band.height() > 1 && FieldRect(f).intersects(band);
    doc_.SetSelected(f, in);
    if (in && !doc_.Highlighted()) doc_.SetHighlighted(&f);
  }
  if (const CField* h = doc_.Highlighted()) working_ = *h;
  update();
  emit view_.stateChanged();
}

// The menu lives on the heap and deletes itself when closed, because popup returns at once.
void CFieldView::ShowContextMenu(QPoint p) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool highlighted = doc_.Highlighted() != nullptr;
  struct Item {
    const char* text;
    int id;
    bool enabled;
  } items[] = {
      {"Powiększ", cmd::kZoomIn, view_.Scale() <= 150},
      {"Pomniejsz", cmd::kZoomOut, view_.Scale() >= 20},
      {nullptr, 0, false},
      {"Do lewej", cmd::kAlignLeft, highlighted},
      {"Do prawej", cmd::kAlignRight, highlighted},
      {"Do góry", cmd::kAlignTop, highlighted},
      {nullptr, 0, false},
      {"Wyrównaj rozmiar", cmd::kSameWidth, highlighted},
      {"Przenieś format", cmd::kSameFormat, highlighted},
  };
  for (const Item& item : items) {
    if (!item.text) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(item.text));
    action->setEnabled(item.enabled);
    // Copied by value: the items array is gone by the time an action fires.
    const int id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { view_.OnCommand(id); });
  }
  menu->popup(mapToGlobal(p));
}

void CFieldView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The double click replaces the second press; with the mode idle the release that follows ends
  // no drag.
  mode_ = Mode::Idle;
  leftDown_ = false;
  EditAt(event->pos());
}

void CFieldView::EditAt(QPoint p) {
  // The field's own rectangle, widened as for a hit, on any page it shows on.
  const Hit hit = HitAt(p);
  if (hit.index < 0) return;
  EditField(doc_.Fields()[static_cast<std::size_t>(hit.index)].identifier);
}

bool CFieldView::EditField(const std::string& identifier) {
  CField* field = doc_.FindField(identifier);
  if (!field) return false;
  editDlg_->SetField(doc_, identifier, [](const std::string& id) {
    const std::string why = CheckIdentifierText(id);
    if (why.empty()) return true;
    MsgBox(why);
    return false;
  });
  if (editDlg_->DoModal() != IDOK) {
    update();
    return false;
  }
  const int index = doc_.form.fields.Find(identifier);
  CField& edited = doc_.Fields()[static_cast<std::size_t>(index)];
  if (edited.page != 0) edited.page = view_.CurrentPage();
  // Resort returns the field's new index; the reference above may name a different field after it.
  working_ = doc_.Fields()[static_cast<std::size_t>(doc_.Resort(index))];
  view_.FormChanged();
  return true;
}

void CFieldView::OnEditField() {
  CSelField choice(doc_.Fields(), view_.CurrentPage(), working_.identifier, window());
  if (choice.DoModal() != IDOK) return;
  EditField(choice.identifier);
}

void CFieldView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      view_.MoveSelected(-1, 0);
      break;
    case Qt::Key_Right:
      view_.MoveSelected(1, 0);
      break;
    case Qt::Key_Up:
      view_.MoveSelected(0, -1);
      break;
    case Qt::Key_Down:
      view_.MoveSelected(0, 1);
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

// An id outside the five, such as the 0 the frame passes for its first pane, gives the working
// field's identifier.
QString CFieldView::PaneText(int id) const {
  switch (id) {
    case 61216:
      return QStringLiteral("x: %1 mm").arg(Q(FormatTenths(working_.x)));
    case 61217:
      return QStringLiteral("y: %1 mm").arg(Q(FormatTenths(working_.y)));
    case 61218:
      return QStringLiteral("szerokość: %1 mm").arg(Q(FormatTenths(working_.width)));
    case 61219:
      return QStringLiteral("strona: %1").arg(view_.CurrentPage());
    case 61220:
      // Rounded because a zoom of 1.15 times 100 comes out just under 115 in a double, and the
      // cast alone would show 114.
      return QStringLiteral("wielkość: %1%").arg(static_cast<int>(std::lround(view_.Zoom() * 100)));
    default:
      return Q(working_.identifier);
  }
}

}  // namespace dravel
