#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "vatregisters/print/registerpage.h"

namespace vatreg {

// A register printed month by month in one part: pages of one column table
// with the page head and captions of the derived printout, rows one under the
// other, and the footer of page sums, carry-over and "Razem". Page numbers,
// row numbers and sums start again with every month; the first page of a
// month can carry the month as its outline title.
class MonthlyRegister {
 public:
  MonthlyRegister(std::int32_t firmId, bool landscape, ColumnTable table);
  virtual ~MonthlyRegister();

  bool Open(const std::string& shortName) { return doc_.Open(shortName); }
  bool Finish(const std::string& description, const std::string& name) {
    return doc_.Finish(description, name);
  }

  void StartMonth(int year, int month);
  // Starts the next row (a new page when needed); its baseline. The derived
  // printout writes its cells on Page() and adds to Sums(); the row number
  // counts rows of the month.
  double BeginRow();
  void EndRow() { cursor_.Advance(); }
  // The row's number in column 0 and its day in column 1, both right-aligned.
  void NumberAndDayCells(double y, const std::string& day);
  // Writes cells[i] right-aligned in the i-th summed column and adds it to
  // sum i.
  void SumCells(double y, std::span<const CAmount> cells);
  // Closes the month's last page.
  void EndMonth();

  RegisterPage& Page() { return *page_; }
  PageSums& Sums() { return sums_; }
  const ColumnTable& Table() const { return table_; }
  const PageFrame& Frame() const { return doc_.frame(); }
  bool Shading() const { return shading_; }
  int PageNumber() const { return pageNumber_; }
  int RowNumber() const { return rowNumber_; }
  int Year() const { return year_; }
  int Month() const { return month_; }
  std::string Amount(CAmount a) const {
    return ungrouped_ ? RegisterAmountUngrouped(a, shading_) : RegisterAmount(a, shading_);
  }

 protected:
  // Draws head and captions of a page; gives the first row's baseline.
  virtual double DrawHead(RegisterPage& page) = 0;
  // The footer's caption x, caption and the table index of every summed
  // column (sum i is column sumColumns[i]).
  virtual double FooterCaptionX() const = 0;
  virtual std::string FooterCaption() const { return "Suma strony"; }
  // Where the rules under the sums start (the sums block's left).
  virtual double SumsRuleStart() const { return FooterCaptionX(); }
  // Separators from this x on run down to the last sums rule, the others
  // end at the rule under the last row.
  virtual double ExtendFrom() const { return SumsRuleStart(); }
  // The top of the vertical separators; of the one after column i (-1: the
  // table's left border).
  virtual double SeparatorTop() const = 0;
  virtual double SeparatorTopOf(int /*column*/) const { return SeparatorTop(); }
  virtual bool TitledOutline() const { return true; }

  void SetSumColumns(std::vector<int> columns);
  void SetUngrouped(bool on) { ungrouped_ = on; }
  void SetRowFloor(double floor) { rowFloor_ = floor; }

 private:
  void StartPage();
  void EndPage();

  RegisterDocument doc_;
  ColumnTable table_;
  bool shading_;
  bool ungrouped_ = false;
  double rowFloor_ = kRowFloor;
  std::vector<int> sumColumns_;
  PageSums sums_;
  std::unique_ptr<RegisterPage> page_;
  RowCursor cursor_;
  int year_ = 0;
  int month_ = 0;
  int pageNumber_ = 0;
  int rowNumber_ = 0;
};

}  // namespace vatreg
