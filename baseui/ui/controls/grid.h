#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <vector>

// A small table of text cells (at most 64 by 64) with a fixed header row and
// fixed columns at the left; the rest scrolls by whole rows and columns.
// Widths and heights are given in dialog units of the grid's font.
class CGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  static constexpr int kMaxSize = 64;
  enum ColumnStyle { kLeft = 0, kRight = 1, kCentre = 2 };

  // 2 rows, 2 columns, 1 fixed column, no cells yet.
  explicit CGrid(QWidget* parent = nullptr);

  // Refused (false) above 64 rows or columns; fixed columns are cut to one
  // less than the columns. Empty cells, columns 50 units wide, left-aligned,
  // everything visible.
  bool SetSize(int rows, int columns, int fixedColumns);
  // Puts the grid on the dialog with the control id, in the rectangle (pixels;
  // an empty one leaves the place to a layout).
  void CreateInDialog(QWidget* dialog, int ctrlId, const QRect& rect);

  void SetCellText(int row, int column, const QString& text);
  QString GetCellText(int row, int column) const;
  void SetColumnWidth(int column, int width);
  void SetColumnStyle(int column, int style);
  void SetColumnFlag(int column, bool visible);
  void SetRowFlag(int row, bool visible);
  // Only the header row (row 0); other rows share one height.
  bool SetRowHeight(int row, int height);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  int FixedColumns() const { return fixedColumns_; }
  int FirstScrolledRow() const { return firstRow_; }
  int FirstScrolledColumn() const { return firstColumn_; }
  // Scroll ranges and offsets in pixels.
  int HorizontalRange() const { return hRange_; }
  int VerticalRange() const { return vRange_; }
  // The cell's rectangle in the viewport; empty when it is not wholly shown.
  QRect CellRect(int row, int column) const;
  // Asks its layout for room to show every visible column whole (in the
  // grid's font, with the frame and the scroll bar); off by default, as most
  // grids scroll their columns by design.
  void ShowColumnsWhole(bool on);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Scrolling by whole columns and rows (the keys and the scroll bars use it).
  void ScrollColumns(int n);
  void ScrollRows(int n);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int ColumnWidthPx(int column) const;
  int RowHeightPx(int row) const;
  int ColumnLeft(int column) const;
  int RowTop(int row) const;
  QRect RawCellRect(int row, int column) const;
  // The first column (row) of the last set that fits the scrolled area.
  int LastFirstColumn() const;
  int LastFirstRow() const;
  int ColumnsPerPage() const;
  int RowsPerPage() const;
  void Layout();
  void SyncBars();
  void OnBarAction(Qt::Orientation orientation, int action);

  int rows_ = 2;
  int columns_ = 2;
  bool columnsWhole_ = false;
  int fixedColumns_ = 1;
  int firstRow_ = 1;
  int firstColumn_ = 1;
  int hRange_ = 0;
  int vRange_ = 0;
  int headerHeight_ = 0;  // vertical dialog units; 0: as the data rows
  std::vector<int> widths_;
  std::vector<int> styles_;
  std::vector<bool> columnVisible_;
  std::vector<bool> rowVisible_;
  std::vector<QString> cells_;
};
