#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "base/palette/markingpalette.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/browser/column2.h"
#include "baseui/ui/dialogs/commandtarget.h"

class QMenu;

// The grid in which every list of the program is shown: a painted scroll area
// with a header row and as many data rows as fit, over a record source that
// it knows only through its virtual operations (first, last, next, previous,
// remember and return to a position, load the current record). It never knows
// how many records there are: it keeps the rows on screen as texts in a ring
// buffer and scrolls by moving the source one record at a time.
class CBrowser : public QAbstractScrollArea, public CommandTarget {
  Q_OBJECT
 public:
  // Palettes of both colour schemes from the list's ".pal" file (empty for a
  // list without markings), loaded when the window is created.
  explicit CBrowser(std::string palettePath = {});
  // Palettes from fixed (background, text) pairs, one table per scheme.
  CBrowser(const MarkingColors* light, const MarkingColors* dark, int count);
  ~CBrowser() override;

  // Makes the browser a child of parent with the geometry; name is the key of
  // its saved column layout. OnCreate adds the columns; false when it fails.
  bool Create(const std::string& name, QWidget* parent, int controlId, const QRect& rect);

  // Takes ownership of a column created on the heap and adds it.
  CColumn2* AdoptColumn(std::unique_ptr<CColumn2> column, unsigned columnId, std::string title,
                        int widthQuarters, int alignment);
  void AppendColumn(CColumn2* column);

  // Record-source and list operations, in the designed order.
  virtual void EditCurrent() {}
  virtual void OnNoRows() {}
  virtual void Refill();
  virtual bool SaveBookmark() = 0;
  virtual bool RestoreBookmark() = 0;
  virtual bool IsPositionValid() = 0;
  virtual bool GoFirst() = 0;
  virtual bool GoLast() = 0;
  virtual bool GoPrev() = 0;
  virtual bool GoNext() = 0;
  virtual void OnNotFound();
  virtual void FetchRow() {}
  virtual void AfterFill() {}
  virtual unsigned char GetRowMarking() { return 0; }
  virtual bool SetRowMarking(unsigned char) { return false; }
  virtual bool IsRowBold() { return false; }

  CColumn2* GetColumn(int index) const;
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  int GetContentWidth() const;
  // The width that shows every column at its default width, with the frame
  // and the vertical scroll bar: what a dialog holding the grid makes room for.
  int GetFullWidth() const;

  void ShowFirst();
  void ShowLast();
  void LineDown();
  void LineUp();
  void PageDown();
  void PageUp();
  bool SelectRowAt(int y);

  void Find();
  void FindNext();
  bool SearchForward(bool started);
  bool SearchBackward(bool started);

  void ChooseRowMarking();
  void EditMarkingSet();
  // Writes every record as tab-separated text to the file the user chooses.
  void OnSaveAsText();
  // The same to a path (true when written); the designed message on failure.
  bool SaveAsText(const std::string& path);

  // The browser's own commands (header menu, main menu through the frames).
  void OnCommand(int id) override;
  // Whether a command of the browser is enabled now.
  bool IsCommandEnabled(int id) const;

  // Column operations of the mouse, also used by tests.
  void ResizeColumn(int index, int delta);
  // Moves the column at from before the column at before (or to the end for
  // an index past the last); nothing when before is from or from + 1.
  bool MoveColumn(int from, int before);
  void RestoreDefaultWidths();
  // Restores the saved layout again (after the list font changed) and lays
  // the rows out.
  void ReapplyLayout();
  // The widest loaded text of the column plus 4 pixels.
  void FitColumnToTexts(int index);

  // The saved layout text of the columns ("id:width," per column).
  std::string FormatLayout() const;
  void SaveLayout();

  // Menus of the header and of a row (the row menu only when rows exist).
  QMenu* CreateHeaderMenu(QWidget* parent);
  QMenu* CreateRowMenu(QWidget* parent);

  // State, for list windows and tests.
  int GetCapacity() const { return capacity_; }
  int GetFilled() const { return filled_; }
  int GetCursorRow() const { return cursorRow_; }
  // The text of the cell at display row (1-based) and display column.
  QString GetCellText(int row, int column) const;
  unsigned char GetCellMarking(int row) const;
  bool IsCellRowBold(int row) const;
  int GetScrollX() const { return scrollX_; }
  const std::string& GetLayoutName() const { return layoutName_; }
  int GetControlId() const { return controlId_; }
  const MarkingPalette& CurrentPalette() const;
  MarkingPalette& CurrentPalette();
  bool AreMarkingsInForce() const;

  BrowserSearch search;
  unsigned rowMenuId = 16391;
  bool layoutSaving = true;
  // Columns start at least as wide as their titles (a report's keep their
  // designed widths, which its exports take).
  bool fitTitles = true;
  bool saveOnClose = true;

 protected:
  // Adds the columns (the designed WM_CREATE of a derived browser); the base
  // loads the palettes. false fails the creation.
  virtual bool OnCreate();

  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool event(QEvent* event) override;

 private:
  struct ColumnEdge {
    CColumn2* column;
    int right;  // x of the column's right grid line
  };
  struct LayoutShadow {
    unsigned id;
    int width;
  };

  void InitBrowser();
  void RestoreLayout();
  // A column's width before the user changes it: the designed one, widened
  // to its title.
  int DefaultColumnWidth(const CColumn2& column) const;
  void BuildColumnArray();
  void RecomputeEdges(int from);
  void SyncShadow();
  void LayoutPass();
  void SetHorizontalRange();
  void LoadRow(int slot);
  bool StepDown(bool draw);
  bool StepUp(bool draw);
  int SlotOf(int row) const;
  QRect RowRect(int row) const;
  void InvalidateRow(int row);
  bool Matches() const;
  bool Search(bool started, bool forward);
  int BorderAt(int x) const;
  int ColumnAt(int x) const;
  void OnVerticalAction(int action);
  void ScrollHorizontallyTo(int x);
  void PaintHeader(class QPainter& p, int firstCol, int lastCol);
  void PaintRows(class QPainter& p, int firstCol, int lastCol, int firstRow, int lastRow);

  std::vector<QString> cellTexts_;
  std::vector<unsigned char> rowMarkings_;
  std::vector<unsigned char> rowBold_;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  std::vector<CColumn2*> columns_;
  std::vector<std::unique_ptr<CColumn2>> ownedColumns_;
  int capacity_ = 0;
  int filled_ = 0;
  int cursorRow_ = 0;
  int scrollX_ = 0;
  int topSlot_ = 0;
  int bottomSlot_ = 0;
  int dragMode_ = 0;
  int dragX_ = 0;
  int dragColumn_ = -1;
  std::vector<ColumnEdge> columnArray_;
  std::vector<LayoutShadow> shadow_;
  std::string layoutName_;
  int controlId_ = 0;
  MarkingPalette lightPalette_;
  MarkingPalette darkPalette_;
  bool relayoutPending_ = false;
  bool created_ = false;
};

// The list font of every browser (Tahoma, or the desktop's substitute, 8
// points until the user chooses another size).
void SetListFont(int points);
int GetListFontPoints();
const QFont& GetListFont();
// The list font's average character width, and the header and row heights
// (rows are stacked at row height + 1).
int GetListAverageCharWidth();
int GetListRowHeight();
int GetListHeaderHeight();
