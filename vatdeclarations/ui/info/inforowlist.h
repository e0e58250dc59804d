#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <vector>

// The read-only row list of the information forms and of VIU-DO: rows drawn
// by the form (a painter per row), one or two text lines tall, banded rows
// shaded (the rows of one printed sheet stand together), separator lines
// through the whole height, no selection colour (a focus frame on the
// current row only). Up, Down, Page keys and clicks move the current row.
class InfoRowList : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // Paints one row in its rectangle (the background already filled).
  using RowPainter = std::function<void(QPainter& painter, int row, const QRect& rect)>;
  using BandTest = std::function<bool(int row)>;

  explicit InfoRowList(QWidget* parent = nullptr);

  void SetRowPainter(RowPainter painter) { painter_ = std::move(painter); }
  void SetBands(BandTest bands) { bands_ = std::move(bands); }
  // Text lines per row (1 or 2).
  void SetLinesPerRow(int lines);
  // The x positions of the separator lines, drawn through the whole height;
  // a negative x counts from the right edge.
  void SetSeparators(std::vector<int> xs);
  void SetRowCount(int rows);
  int RowCount() const { return rows_; }
  int CurrentRow() const { return current_; }
  void SetCurrentRow(int row);
  // The height of a row: 8 vertical dialog units of the font (+1) per line.
  int RowHeight() const;
  int LineHeight() const;
  // Colours of the current scheme for the row painters.
  QColor TextColor(int row) const;
  QColor LineColor() const;
  bool Banded(int row) const { return bands_ && bands_(row); }
  // Every row in the colour of a difference (a stored return against the
  // register).
  void SetDifference(bool on);
  bool Difference() const { return difference_; }

  QSize sizeHint() const override;

 signals:
  void currentRowChanged(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void UpdateScrollBar();
  QColor Background(int row) const;

  RowPainter painter_;
  BandTest bands_;
  std::vector<int> separators_;
  int lines_ = 1;
  int rows_ = 0;
  int current_ = -1;
  bool difference_ = false;
};
