#include "documents/sums/dirtymonths.h"

#include <algorithm>

#include "base/dates/date.h"
#include "base/dates/month.h"
#include "base/dates/monthnames.h"
#include "platform/dao/daoconst.h"

namespace dao = platform::dao;

void DirtyMonthSet::Add(std::uint16_t monthIndex) {
  if (monthIndex == 0 || std::find(months_.begin(), months_.end(), monthIndex) != months_.end())
    return;
  months_.push_back(monthIndex);
}

void DirtyMonthSet::AddDate(PackedDate date) {
  MonthIndex m;
  Add(m.SetFromPackedDate(date));
}

void DirtyMonthSet::MarkStale(dao::CdbDatabase& db) const {
  for (std::uint16_t index : months_) {
    const CDate first = FirstDayOfMonth(CMonth::FromMonthIndex(index));
    db.Execute("UPDATE sums2 SET ver = 0 WHERE dt = ?", dao::dbFailOnError,
               {dao::Variant::Date(first.ToOleDateValue())});
  }
}

std::string DirtyMonthSet::ToText() const {
  std::vector<std::uint16_t> sorted = months_;
  std::sort(sorted.begin(), sorted.end());
  std::string out;
  for (std::size_t i = 0; i < sorted.size();) {
    const int year = sorted[i] / 12;
    std::string line;
    while (i < sorted.size() && sorted[i] / 12 == year) {
      std::size_t j = i;
      while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1 && sorted[j + 1] / 12 == year)
        ++j;
      if (!line.empty()) line += ", ";
      line += GetMonthAbbr(sorted[i] % 12 + 1);
      if (j > i) {
        line += j - i >= 2 ? "-" : ", ";
        line += GetMonthAbbr(sorted[j] % 12 + 1);
      }
      i = j + 1;
    }
    if (!out.empty()) out += "\n";
    out += line + " " + std::to_string(year);
  }
  return out;
}
