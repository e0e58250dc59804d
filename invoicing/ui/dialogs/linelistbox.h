#pragma once

#include <cstdint>
#include <vector>

#include "invoicing/model/invline.h"
#include "invoicing/ui/controls/columnlist.h"

// The lines of the invoice dialog (list 4810): one row per line in nine
// columns and, when lines may be added, the placeholder "Nowa pozycja..." at
// the end. The list owns its lines.
class CLineListBox : public ColumnListBox {
  Q_OBJECT
 public:
  static constexpr int kMaxEntries = 256;  // with the placeholder

  explicit CLineListBox(QWidget* parent = nullptr);

  // Kind of the document, margin and reverse-charge flags, rate set.
  void SetDocument(std::int16_t type, bool margin, bool reverseCharge, std::uint8_t rateSet);
  // Stores the rate set; redraws when lines are shown.
  void SetRateSet(std::uint8_t rateSet);
  void SetQuantityDecimals(int decimals);
  int QuantityDecimals() const { return decimals_; }
  // The header of the classification column ("PKWiU" or "CN lub PKWiU").
  void SetCodeTitle(const QString& title);
  void SetPlaceholder(bool on);
  bool HasPlaceholder() const { return placeholder_; }

  const std::vector<InvLine>& Lines() const { return lines_; }
  std::vector<InvLine>& MutableLines() { return lines_; }
  void SetLines(std::vector<InvLine> lines);
  // Inserts before index (the placeholder's index appends).
  void InsertLine(int index, const InvLine& line);
  void ReplaceLine(int index, const InvLine& line);
  void RemoveLine(int index);
  // The selected entry (-1 none); the placeholder is lines().size().
  int Selected() const;
  void Select(int index);
  bool IsPlaceholder(int index) const { return placeholder_ && index == static_cast<int>(lines_.size()); }
  int EntryCount() const { return static_cast<int>(lines_.size()) + (placeholder_ ? 1 : 0); }
  // Redraws every row.
  void Redraw();

  void PaintItem(QPainter& painter, const QRect& rect, int row, bool selected) override;
  // The text a line's row shows in a column (0 to 8); empty for the
  // placeholder's and the warehouse mark's.
  QString CellText(int row, int column) const;

 private:
  void Rebuild();

  std::vector<InvLine> lines_;
  std::int16_t type_ = 0;
  bool margin_ = false;
  bool reverseCharge_ = false;
  std::uint8_t rateSet_ = 2;
  int decimals_ = 0;
  bool placeholder_ = true;
};

// The small picture of a line taken from the warehouse.
void DrawWarehouseMark(QPainter& painter, const QRect& cell);
