#include "invoicing/ui/dialogs/linelistbox.h"

#include <QPainter>

#include "baseui/ui/helpers/qtext.h"
#include "invoicing/ui/uikit.h"
#include "vatrates/rates/vatrates.h"

using invui::Money;

void DrawWarehouseMark(QPainter& painter, const QRect& cell) {
  const int h = std::max(6, cell.height() - 6);
  const QRect box(cell.left() + 2, cell.top() + (cell.height() - h) / 2, h, h);
  painter.save();
  painter.setPen(painter.pen().color());
  painter.drawRect(box.adjusted(0, h / 3, 0, 0));
  painter.drawLine(box.left(), box.top() + h / 3, box.left() + h / 2, box.top());
  painter.drawLine(box.left() + h / 2, box.top(), box.right(), box.top() + h / 3);
  painter.restore();
}

CLineListBox::CLineListBox(QWidget* parent) : ColumnListBox(parent) {
  SetColumns({{QStringLiteral("&Lp"), 14, 1},
              {QStringLiteral("Nazwa towaru"), 110, 0},
              {QStringLiteral("PKWiU"), 40, 0},
              {QStringLiteral("GTU"), 14, 0},
              {QStringLiteral("J.m."), 18, 0},
              {QStringLiteral("Cena"), 40, 1},
              {QStringLiteral("VAT"), 22, 1},
              {QStringLiteral("Ilość"), 40, 1},
              {QStringLiteral("Wartość"), 44, 1}});
  Rebuild();
}

void CLineListBox::SetDocument(std::int16_t type, bool margin, bool reverseCharge, std::uint8_t rateSet) {
  type_ = type;
  margin_ = margin;
  reverseCharge_ = reverseCharge;
  rateSet_ = rateSet;
  if (margin_) Header()->SetTitle(2, QStringLiteral("Cena nabycia"));
  Redraw();
}

void CLineListBox::SetRateSet(std::uint8_t rateSet) {
  rateSet_ = rateSet;
  if (!lines_.empty()) Redraw();
}

void CLineListBox::SetQuantityDecimals(int decimals) {
  if (decimals == decimals_) return;
  decimals_ = decimals;
  Redraw();
}

void CLineListBox::SetCodeTitle(const QString& title) {
  if (!margin_) Header()->SetTitle(2, title);
}

void CLineListBox::SetPlaceholder(bool on) {
  placeholder_ = on;
  Rebuild();
}

void CLineListBox::SetLines(std::vector<InvLine> lines) {
  lines_ = std::move(lines);
  Rebuild();
}

void CLineListBox::InsertLine(int index, const InvLine& line) {
  index = std::clamp(index, 0, static_cast<int>(lines_.size()));
  lines_.insert(lines_.begin() + index, line);
  Rebuild();
}

void CLineListBox::ReplaceLine(int index, const InvLine& line) {
  if (index < 0 || index >= static_cast<int>(lines_.size())) return;
  lines_[static_cast<std::size_t>(index)] = line;
  Redraw();
}

void CLineListBox::RemoveLine(int index) {
  if (index < 0 || index >= static_cast<int>(lines_.size())) return;
  lines_.erase(lines_.begin() + index);
  Rebuild();
}

int CLineListBox::Selected() const { return currentRow(); }

void CLineListBox::Select(int index) {
  if (index >= EntryCount()) index = EntryCount() - 1;
  setCurrentRow(index);
}

void CLineListBox::Rebuild() {
  const int keep = currentRow();
  clear();
  for (int i = 0; i < EntryCount(); ++i) addItem(QString());
  if (keep >= 0 && keep < count()) setCurrentRow(keep);
}

void CLineListBox::Redraw() { viewport()->update(); }

QString CLineListBox::CellText(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(lines_.size())) return {};
  const InvLine& line = lines_[static_cast<std::size_t>(row)];
  switch (column) {
    case 0:
      return QString::number(row + 1);
    case 1:
      return Q(line.DescriptionLine(0));
    case 2:
      return margin_ ? invui::Price(line.PurchasePrice()) : Q(line.Classification());
    case 3:
      return line.gtu ? QString::asprintf("%02d", line.gtu) : QString();
    case 4:
      return Q(line.Unit());
    case 5:
      return invui::Price(line.price);
    case 6: {
      const bool noRate = type_ == 1 || type_ == 3 || reverseCharge_;
      return noRate ? QStringLiteral("n/d") : Q(VatRateText(line.rateCode, rateSet_));
    }
    case 7:
      return Money(line.QuantityAsAmount(), decimals_);
    case 8:
      return Money(line.Value());
    default:
      return {};
  }
}

void CLineListBox::PaintItem(QPainter& p, const QRect& rect, int row, bool) {
  if (IsPlaceholder(row)) {
    DrawCell(p, rect, 1, QStringLiteral("Nowa pozycja..."));
    return;
  }
  if (row < 0 || row >= static_cast<int>(lines_.size())) return;
  const InvLine& line = lines_[static_cast<std::size_t>(row)];
  for (int column = 0; column <= 8; ++column) DrawCell(p, rect, column, CellText(row, column));
  if (line.fromStock) {
    const ListColumn& c = Columns()[7];
    DrawWarehouseMark(p, QRect(rect.left() + c.left, rect.top(), RowHeight(), RowHeight()));
  }
}
