/*
 * Shows one computed value in a box it paints itself. Each value setter stores its value and
 * records the kind, and Refresh then copies the formatted text into the label and asks for a
 * repaint. GetDisplayText is the one source of that text for the label, the size hints and the
 * painting, so the three agree. Values of the other kinds stay stored but unused until their
 * setter is called again.
 */
#include "baseui/ui/controls/numstatic.h"

#include <QPainter>
#include <algorithm>

#include "base/amount/numberformat.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/controls/pixeldigits.h"
#include "baseui/ui/controls/takeover.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/dialogfont.h"
#include "baseui/ui/display/scheme.h"

CNumStatic::CNumStatic(bool localeSeparators, int decimals, bool showZero, QWidget* parent)
    : QLabel(parent),
      localeSeparators_(localeSeparators),
      decimals_(decimals),
      showZero_(showZero) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  // The member defaults make this a double of 0.0, so a new box shows a formatted zero, or nothing
  // without showZero.
  Refresh();
}

CNumStatic::~CNumStatic() = default;

void CNumStatic::Refresh() {
  // The label's own text follows the value, for reading it back and for
  // accessibility; the painting is ours.
  QLabel::setText(GetDisplayText());
  update();
}

void CNumStatic::SetDouble(double value) {
  kind_ = Kind::Double;
  double_ = value;
  Refresh();
}

void CNumStatic::SetAmount(CAmount amount) {
  kind_ = Kind::Amount;
  amount_ = amount;
  Refresh();
}

void CNumStatic::SetRatio(CRatio ratio) {
  kind_ = Kind::Ratio;
  ratio_ = ratio;
  Refresh();
}

void CNumStatic::SetLabel(const QString& label) {
  label_ = label;
  // The label counts in minimumSizeHint, so the layout has to ask for the size again.
  updateGeometry();
  update();
}

void CNumStatic::SetWhiteBox(bool on) {
  whiteBox_ = on;
  update();
}

void CNumStatic::SetBottomAligned(bool on) {
  bottomAligned_ = on;
  update();
}

bool CNumStatic::IsZeroValue() const {
  switch (kind_) {
    case Kind::Double:
      // An exact test on the value, not on its rounded text: 0.001 in a box of two decimals is not
      // zero and is still shown.
      return double_ == 0.0;
    case Kind::Amount:
      return amount_.IsZero();
    case Kind::Ratio:
      return ratio_.GetValue() == 0;
  }
  return false;
}

QString CNumStatic::GetDisplayText() const {
  if (!showZero_ && IsZeroValue()) return {};
  std::string text;
  switch (kind_) {
    case Kind::Double:
      text = FormatDoubleLocale(double_, decimals_);
      break;
    case Kind::Amount:
      text = amount_.FormatEx(localeSeparators_, decimals_, true, false, localeSeparators_);
      break;
    case Kind::Ratio:
      // A ratio is formatted without decimals_ and localeSeparators_, so these two have no effect
      // on it.
      text = ratio_.Format(true, true, true, true, false);
      break;
  }
  return QString::fromStdString(text);
}

bool CNumStatic::SubclassDlgItem(int id, QWidget* dialog) {
  auto* existing = qobject_cast<QLabel*>(FindCtrl(dialog, id));
  // Also covers an id that is not found, since qobject_cast of null gives null; a control other
  // than a QLabel is refused in the same way.
  if (!existing) return false;
  if (label_.isEmpty()) label_ = existing->text();
  return TakeOverWidget(existing, this);
}

QSize CNumStatic::sizeHint() const {
  const DialogUnits du = DialogUnits::Of(font());
  return QSize(std::max(du.cw * 12, minimumSizeHint().width()), QFontMetrics(font()).height() + 8);
}

QSize CNumStatic::minimumSizeHint() const {
  // Never narrower than its number and its value side by side, as painted:
  // a grid squeezed by a smaller screen cut the values of its columns with
  // short headings ("7,00", "230" under "8,5%").
  const DialogUnits du = DialogUnits::Of(font());
  const QString text = GetDisplayText();
  // With a frame of 1, cw 7, a label 10 wide and a text 30 wide this gives 2 + 7 + 12 + 30 = 51,
  // which wins over the floor of 4 * 7 = 28.
  int whole = frameWidth() * 2 + du.cw;  // half a character on both sides
  if (!label_.isEmpty()) whole += 1 + PixelDigitsWidth(label_) + 1;
  if (!text.isEmpty()) whole += QFontMetrics(font()).horizontalAdvance(text);
  return QSize(std::max(du.cw * 4, whole), QFontMetrics(font()).height() + 4);
}

void CNumStatic::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  QColor background;
  QColor ink;
  // Tested first, so a marked box keeps the window's colours in the dark scheme and with whiteBox_
  // set.
  if (IsMarked(this)) {
    background = palette().color(QPalette::Window);
    ink = palette().color(QPalette::WindowText);
  } else if (IsDarkScheme()) {
    background = Qt::black;
    ink = QColor(0xE3, 0xE3, 0xE3);
  } else if (whiteBox_) {
    background = Qt::white;
    ink = QColor(0, 0, 255);
  } else {
    background = palette().color(QPalette::Button);
    ink = palette().color(QPalette::ButtonText);
  }
  QRect r = contentsRect();
  p.fillRect(r, background);
  p.setPen(IsDarkScheme() ? scheme::kLineGrey : QColor(128, 128, 128));
  // An outline of one pixel falls just outside the right and bottom of its rectangle, so it is
  // drawn one smaller to stay in the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!label_.isEmpty()) DrawPixelDigits(p, r.left() + 1, r.top() + 1, label_);
  const int half = DialogUnits::Of(font()).cw / 2;
  // Narrowed only after the label is drawn, so the label stays in the corner and just the value
  // gets the margin.
  r.adjust(half, 0, -half, 0);
  const QString text = GetDisplayText();
  if (text.isEmpty()) return;
  p.setPen(ink);
  p.drawText(
      r,
      Qt::AlignRight | Qt::TextSingleLine | (bottomAligned_ ? Qt::AlignBottom : Qt::AlignVCenter),
      text);
}
