#include "base/report/reportcontent.h"

bool ReportContent::HasTotals() const {
  for (const ReportColumn& c : columns) {
    if (c.sum) return true;
  }
  return false;
}

bool ReportContent::IsSummedColumn(int column) const {
  return column > 0 && column < GetColumnCount() && columns[column].sum != 0;
}

ReportRow MakeTotalsRow(const ReportContent& content) {
  int n = content.GetColumnCount();
  ReportRow totals(n + 1);
  if (n > 0) totals[0].SetText("Razem");
  for (const auto& row : content.rows) {
    ApplyRowToTotals(content, *row, totals, 1);
  }
  return totals;
}

void ApplyRowToTotals(const ReportContent& content, const ReportRow& row, ReportRow& totals,
                      int sign) {
  int n = std::min<int>(content.GetColumnCount(), static_cast<int>(row.size()));
  for (int j = 1; j < n && j < static_cast<int>(totals.size()); ++j) {
    if (!content.IsSummedColumn(j) || row[j].GetKind() != kCellAmount) continue;
    CAmount amount = row[j].GetAmount();
    CAmount sum = totals[j].GetAmount();
    sum = sign < 0 ? sum - amount : sum + amount;
    if (sum == CAmount()) {
      totals[j].SetEmpty();
    } else {
      totals[j].SetAmount(sum);
    }
  }
}
