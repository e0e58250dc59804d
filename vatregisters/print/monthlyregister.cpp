#include "vatregisters/print/monthlyregister.h"

#include "base/dates/monthnames.h"
#include "base/settings/profiles.h"

namespace vatreg {

MonthlyRegister::MonthlyRegister(std::int32_t firmId, bool landscape, ColumnTable table)
    : doc_(firmId, landscape), table_(std::move(table)), shading_(IsAlternateItems()) {}

MonthlyRegister::~MonthlyRegister() = default;

void MonthlyRegister::SetSumColumns(std::vector<int> columns) {
  sumColumns_ = std::move(columns);
  sums_.Resize(static_cast<int>(sumColumns_.size()));
}

void MonthlyRegister::StartMonth(int year, int month) {
  year_ = year;
  month_ = month;
  pageNumber_ = 0;
  rowNumber_ = 0;
  sums_.ResetPeriod();
}

double MonthlyRegister::BeginRow() {
  if (!page_) StartPage();
  if (!cursor_.Fits()) {
    EndPage();
    StartPage();
  }
  ++rowNumber_;
  if (cursor_.Shaded()) page_->Shade(table_.start(), cursor_.y(), table_.width());
  return cursor_.y();
}

void MonthlyRegister::NumberAndDayCells(double y, const std::string& day) {
  PdfPage& t = page_->text();
  t.ShowFieldText(table_[0].x, y, table_[0].width, std::to_string(rowNumber_), 1);
  t.ShowFieldText(table_[1].x, y, table_[1].width, day, 1);
}

void MonthlyRegister::SumCells(double y, std::span<const CAmount> cells) {
  PdfPage& t = page_->text();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const TableColumn& c = table_[sumColumns_[i]];
    t.ShowFieldText(c.x, y, c.width, Amount(cells[i]), 1);
    sums_.Add(static_cast<int>(i), cells[i]);
  }
}

void MonthlyRegister::EndMonth() {
  if (page_) EndPage();
}

void MonthlyRegister::StartPage() {
  ++pageNumber_;
  page_ = std::make_unique<RegisterPage>(shading_);
  const double first = DrawHead(*page_);
  cursor_ = RowCursor(first, Frame().bottom + rowFloor_);
}

void MonthlyRegister::EndPage() {
  const double y = cursor_.y();
  sums_.CloseSums();
  FooterLayout footer;
  footer.y = y;
  footer.ruleStart = table_.start();
  footer.ruleEnd = table_.end();
  footer.sumsRuleStart = SumsRuleStart();
  footer.captionX = FooterCaptionX();
  footer.caption = FooterCaption();
  footer.ungrouped = ungrouped_;
  for (std::size_t i = 0; i < sumColumns_.size(); ++i) {
    const TableColumn& c = table_[sumColumns_[i]];
    footer.boxes.push_back({static_cast<int>(i), c.x, c.width});
  }
  DrawFooter(*page_, sums_, footer, shading_);
  // Separators down to the rule under the last row; those bounding the sums
  // block on to the last sums rule.
  const double extendFrom = ExtendFrom() - 0.5;
  auto edge = [&](int column, double x) {
    page_->VLine(x, SeparatorTopOf(column), x >= extendFrom ? y - 27 : y + 9);
  };
  edge(-1, table_.start());
  for (int i = 0; i < table_.size(); ++i) edge(i, table_[i].right);
  const PdfPage joined = page_->Join();
  doc_.AddPage(joined,
               TitledOutline() && pageNumber_ == 1 ? GetMonthAbbrDot(month_).c_str() : nullptr);
  page_.reset();
}

}  // namespace vatreg
