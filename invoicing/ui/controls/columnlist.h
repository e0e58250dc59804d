#pragma once

#include <QListWidget>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

// The owner-drawn lists of the invoicing dialogs: rows of columns under a row
// of column titles, separators between the columns (also over the empty part
// of the list), rows in the window colours (dark grey and white in the dark
// scheme) or the selection colours, and the focus frame.
struct ListColumn {
  QString title;
  int width = 0;  // dialog units
  int align = 0;  // 0 left, 1 right, 2 centred
  int left = 0;   // pixels, set by the list
  int right = 0;
};

class ColumnListBox;

// The titles above a ColumnListBox, at its columns' places.
class ColumnListHeader : public QWidget {
  Q_OBJECT
 public:
  explicit ColumnListHeader(ColumnListBox* list, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  // A title shown in place of the column's own.
  void SetTitle(int column, const QString& title);
  // A title as drawn: without its access-key marks.
  static QString ShownTitle(const QString& title);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColumnListBox* list_;
};

class ColumnListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit ColumnListBox(QWidget* parent = nullptr);

  void SetColumns(std::vector<ListColumn> columns);
  std::vector<ListColumn>& Columns() { return columns_; }
  const std::vector<ListColumn>& Columns() const { return columns_; }
  // The width all the columns take, in pixels.
  int ColumnsWidth() const;
  ColumnListHeader* Header() const { return header_; }
  // The row height: 8 dialog units and extra pixels, rows of lines units.
  void SetRowHeight(int dialogUnits, int extraPixels = 0);
  int RowHeight() const { return rowHeight_; }
  // The height of one item in rows (1 unless overridden).
  virtual int ItemRows(int row) const;
  // Draws one item inside rect (its colours already filled).
  virtual void PaintItem(QPainter& painter, const QRect& rect, int row, bool selected) = 0;

  // The text of a cell drawn in its column: cut to the column unless elide.
  void DrawCell(QPainter& painter, const QRect& row, int column, const QString& text, bool elide = false) const;
  // Enter and Delete reach the owner before the list.
  std::function<bool(int key)> onKey;
  std::function<void()> onDoubleClick;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class ColumnListHeader;
  void Layout();

  std::vector<ListColumn> columns_;
  ColumnListHeader* header_;
  int rowHeight_ = 16;
};

// The colours of an owner-drawn row: the selection colours, else the window
// colours or, in the dark colour scheme, 0x202020 with white text; the
// separators' colour (button shadow, 0x505050 dark).
void ListRowColors(bool selected, QColor& background, QColor& text);
QColor ListSeparatorColor();
