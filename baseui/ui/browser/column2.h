#pragma once

#include <functional>
#include <string>
#include <utility>

class CBrowser;

// One column of a browser: turns the browser's current record into the text
// of one cell. Columns are usually members of the derived browser and are
// added to it in order with AddTo.
class CColumn2 {
 public:
  CColumn2() = default;
  virtual ~CColumn2() = default;
  CColumn2(const CColumn2&) = delete;
  CColumn2& operator=(const CColumn2&) = delete;

  // Fills the column and appends it to the browser's columns. width is in
  // quarters of the list font's average character width (120 is 30
  // characters); align 1 right, 2 centred, anything else left. The browser
  // does not own the column (see CBrowser::AdoptColumn for that).
  void AddTo(CBrowser* owner, unsigned columnId, std::string columnTitle, int widthQuarters,
             int alignment);

  // 0 text cell, 1 check-mark cell.
  virtual int GetKind() const { return 0; }
  // The cell text for the browser's current record (UTF-8).
  virtual std::string GetText() const { return {}; }

  CBrowser* browser = nullptr;
  unsigned id = 0;
  std::string title;
  // The widest text the column holds (eleven digits of a PESEL): the column
  // starts wide enough to show it whole in the list font.
  std::string widest;
  int defaultWidth = 0;  // quarters of the average character width
  int width = 0;         // pixels
  int align = 0;
};

// A column whose cell is a check mark: "X" when GetValue is true.
class CBooleanColumn : public CColumn2 {
 public:
  int GetKind() const override { return 1; }
  std::string GetText() const override { return GetValue() ? "X" : ""; }
  virtual bool GetValue() const { return false; }
};

// A column whose text a function gives for the current row.
class FnColumn : public CColumn2 {
 public:
  explicit FnColumn(std::function<std::string()> text) : text_(std::move(text)) {}
  std::string GetText() const override { return text_(); }

 private:
  std::function<std::string()> text_;
};

// A check-mark column whose value a function gives.
class FnCheckColumn : public CBooleanColumn {
 public:
  explicit FnCheckColumn(std::function<bool()> value) : value_(std::move(value)) {}
  bool GetValue() const override { return value_(); }

 private:
  std::function<bool()> value_;
};
