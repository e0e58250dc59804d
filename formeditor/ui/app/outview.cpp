/*
 * Shows a list of text lines in an MDI child window that keeps the first visible line and column
 * itself. Clear, AddLine and Scrolled each change that state and then redraw the canvas, which
 * reads it straight from the window. The scroll bars only mirror it: UpdateScrollRanges pushes the
 * state out to them, and Scrolled takes the user's actions in.
 */
#include "formeditor/ui/app/outview.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "formeditor/app/profile.h"

namespace dravel {

namespace {

COutView*& InstanceSlot() {
  static COutView* instance = nullptr;
  return instance;
}

}  // namespace

class COutView::Canvas : public QWidget {
 public:
  explicit Canvas(COutView& owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect().adjusted(-1, -1, 1, 1), QColor(128, 128, 128));
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const int height = painter.fontMetrics().height();
    painter.setPen(Qt::white);
    const std::vector<std::string>& lines = owner_.lines_.Lines();
    int y = 0;
    // Stops at the first line below the canvas, so a long list costs only its visible part.
    for (std::size_t i = static_cast<std::size_t>(owner_.firstLine_); i < lines.size() && y < this->height(); ++i) {
      const QString text = QString::fromStdString(WithoutFirstCharacters(lines[i], owner_.firstColumn_));
      painter.drawText(QRect(0, y, width(), height), int(Qt::AlignLeft | Qt::AlignVCenter), text);
      y += height;
    }
  }

 private:
  COutView& owner_;
};

COutView::COutView() : lines_(GetMaxErrors()) {
  InstanceSlot() = this;
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Komunikaty"));
  auto* body = new QWidget;
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  canvas_ = new Canvas(*this);
  hBar_ = new QScrollBar(Qt::Horizontal, body);
  vBar_ = new QScrollBar(Qt::Vertical, body);
  grid->addWidget(canvas_, 0, 0);
  grid->addWidget(vBar_, 0, 1);
  grid->addWidget(hBar_, 1, 0);
  setWidget(body);
  // setValue does not raise actionTriggered, so UpdateScrollRanges never comes back into Scrolled.
  for (QScrollBar* bar : {hBar_, vBar_})
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) { Scrolled(bar, action); });
  UpdateScrollRanges();
}

COutView::~COutView() {
  // A newer window may hold the slot by now and must keep it.
  if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

COutView* COutView::Instance() { return InstanceSlot(); }

void COutView::Clear() {
  lines_.Clear();
  firstLine_ = 0;
  firstColumn_ = 0;
  UpdateScrollRanges();
  canvas_->update();
}

void COutView::AddLine(const std::string& text) {
  if (!lines_.AddLine(text)) return;
  UpdateScrollRanges();
  // repaint draws at once, even while a long operation keeps the event loop waiting.
  canvas_->repaint();
}

// The last line can be scrolled up to the top: 10 lines give the range 0 to 9, an empty list 0 to
// 0. Ranges come before values, since a bar clamps its value to its range.
void COutView::UpdateScrollRanges() {
  vBar_->setRange(0, std::max(0, static_cast<int>(lines_.Lines().size()) - 1));
  hBar_->setRange(0, std::max(0, lines_.Longest() - 1));
  vBar_->setValue(firstLine_);
  hBar_->setValue(firstColumn_);
}

// Qt calls this before the bar takes its new value, so the position set at the end replaces Qt's
// own step.
void COutView::Scrolled(QScrollBar* bar, int action) {
  const bool vertical = bar == vBar_;
  int& position = vertical ? firstLine_ : firstColumn_;
  const int n = vertical ? static_cast<int>(lines_.Lines().size()) : lines_.Longest();
  int next = position;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      next = position - 1;
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      next = position + 1;
      break;
    case QAbstractSlider::SliderPageStepSub:
      next = position - 4;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      next = position + 4;
      break;
    case QAbstractSlider::SliderToMinimum:
      next = 0;
      break;
    case QAbstractSlider::SliderToMaximum:
      next = n;
      break;
    default:
      next = bar->sliderPosition();
      break;
  }
  // SliderToMaximum asks for n, which is one too far: with 10 lines, 10 becomes 9 here.
  position = std::clamp(next, 0, std::max(0, n - 1));
  bar->setSliderPosition(position);
  canvas_->update();
}

}  // namespace dravel
