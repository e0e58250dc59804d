#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <vector>

class QLabel;

// A read-only list of rows drawn by itself, whose columns stand under
// caption labels of the dialog: each column spans its caption's width,
// separator lines run between the columns, texts are clipped to their
// column. The VAT-ZD annex of VAT-7 and the lists of the VAT information
// forms use it.
class CaptionedRowList : public QAbstractScrollArea {
  Q_OBJECT
 public:
  struct Column {
    QWidget* caption;
    Qt::Alignment alignment;
  };
  using CellText = std::function<QString(int row, int column)>;

  explicit CaptionedRowList(QWidget* parent = nullptr);

  void SetColumns(std::vector<Column> columns);
  void SetCellText(CellText text) { text_ = std::move(text); }
  // The number of rows; the current row is kept when still there.
  void SetRowCount(int rows);
  int RowCount() const { return rows_; }
  int CurrentRow() const { return current_; }
  void SetCurrentRow(int row);
  // The row height: 8 vertical dialog units of the list's font.
  int RowHeight() const;
  // The left and right edge of a column within the list (from the captions).
  std::pair<int, int> ColumnEdges(int column) const;
  // The separator lines between the columns.
  std::vector<int> Separators() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateScrollBar();
  QColor SeparatorColor() const;

  std::vector<Column> columns_;
  CellText text_;
  int rows_ = 0;
  int current_ = -1;
};
