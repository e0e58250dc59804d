#include "payroll/employees/eerows.h"

#include <algorithm>

#include "base/settings/profiles.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "payroll/records/eerec.h"
#include "platform/win/collate.h"

namespace dao = platform::dao;

EeListRow EeListRow::FromRecord(const EeRec& r, std::int32_t id) {
  EeListRow row;
  row.surname = r.nazwisko;
  row.firstName = r.imie1;
  row.pesel = r.PESEL;
  row.id = id;
  row.group = r.grupa;
  row.polishAddress = r.HasPolishCountryCode();
  row.marking = r.pal_sel;
  return row;
}

int ComparePersonKeys(const EeListRow& a, const EeListRow& b) {
  int r = platform::win::ComparePolish(a.surname, b.surname, true);
  if (r == 0) r = platform::win::ComparePolish(a.firstName, b.firstName, true);
  if (r == 0) r = platform::win::ComparePolish(a.pesel, b.pesel, false);
  return r;
}

std::size_t FindEeRowInsertPosition(const EeListRow& row, const std::vector<EeListRow>& rows) {
  const auto at = std::upper_bound(rows.begin(), rows.end(), row, [](const EeListRow& key, const EeListRow& r) {
    return ComparePersonKeys(key, r) < 0;
  });
  return static_cast<std::size_t>(at - rows.begin());
}

std::vector<EeListRow> LoadEeListRows(dao::CdbRecordset& ee) {
  std::vector<EeListRow> rows;
  if (ee.GetRecordCount() > 0) ee.MoveFirst();
  for (; !ee.GetEOF(); ee.MoveNext()) {
    EeRec r;
    r.Read(ee);
    std::int32_t id = 0;
    ReadFieldAsLong(ee, "id", &id);
    rows.push_back(EeListRow::FromRecord(r, id));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const EeListRow& a, const EeListRow& b) { return ComparePersonKeys(a, b) < 0; });
  return rows;
}

bool EeFilter::Matches(const EeListRow& row) const {
  const bool listed = !row.group.empty() && groups.find(row.group) != std::string::npos;
  if (exclusive) return !groups.empty() && listed;
  return !listed;
}

std::string EeFilter::CaptionSuffix() const {
  if (!on) return {};
  return std::string(" (") + (exclusive ? "tylko" : "oprócz") + " " + groups + ")";
}

EeFilter EeFilter::Load(std::int32_t firmId) {
  EeFilter f;
  f.on = GetIniInt(false, firmId, "EeFilter", "set", 0) != 0;
  f.exclusive = GetIniInt(false, firmId, "EeFilter", "exclusive", 0) != 0;
  f.groups = CutToChars(GetIniString(false, firmId, "EeFilter", "groups", ""), 32);
  return f;
}

void EeFilter::Save(std::int32_t firmId) const {
  SetIniString(false, firmId, "EeFilter", "set", on ? "1" : "0");
  SetIniString(false, firmId, "EeFilter", "exclusive", exclusive ? "1" : "0");
  SetIniString(false, firmId, "EeFilter", "groups", groups.c_str());
}

void EeRowSet::Reset(std::vector<EeListRow> rows, const EeFilter& filter) {
  rows_ = std::move(rows);
  position_ = 0;
  filter_.on = false;
  SetFilter(filter);
  position_ = 0;
}

int EeRowSet::ShownCount() const {
  return static_cast<int>(filter_.on ? filtered_.size() : rows_.size());
}

int EeRowSet::RowIndexAt(int position) const {
  if (position < 0 || position >= ShownCount()) return -1;
  return filter_.on ? filtered_[static_cast<std::size_t>(position)] : position;
}

const EeListRow* EeRowSet::ShownAt(int position) const {
  const int i = RowIndexAt(position);
  return i < 0 ? nullptr : &rows_[static_cast<std::size_t>(i)];
}

EeListRow* EeRowSet::MutableCurrent() {
  const int i = RowIndexAt(position_);
  return i < 0 ? nullptr : &rows_[static_cast<std::size_t>(i)];
}

bool EeRowSet::SelectId(std::int32_t id) {
  for (int p = 0; p < ShownCount(); ++p) {
    if (ShownAt(p)->id == id) {
      position_ = p;
      return true;
    }
  }
  return false;
}

void EeRowSet::Insert(const EeListRow& row) {
  const int at = static_cast<int>(FindEeRowInsertPosition(row, rows_));
  rows_.insert(rows_.begin() + at, row);
  if (!filter_.on) {
    position_ = at;
    return;
  }
  for (int& i : filtered_)
    if (i >= at) ++i;
  if (!filter_.Matches(row)) return;
  const auto place = std::lower_bound(filtered_.begin(), filtered_.end(), at);
  position_ = static_cast<int>(place - filtered_.begin());
  filtered_.insert(place, at);
}

void EeRowSet::RemoveCurrent() {
  const int i = RowIndexAt(position_);
  if (i < 0) return;
  if (filter_.on) {
    filtered_.erase(filtered_.begin() + position_);
    for (int& f : filtered_)
      if (f > i) --f;
  }
  rows_.erase(rows_.begin() + i);
  position_ = std::max(0, std::min(position_, ShownCount() - 1));
}

bool EeRowSet::ReplaceCurrent(const EeListRow& row) {
  EeListRow* current = MutableCurrent();
  if (!current) return true;
  if (ComparePersonKeys(*current, row) == 0) {
    *current = row;
  } else {
    RemoveCurrent();
    Insert(row);
  }
  return !filter_.on || filter_.Matches(row);
}

void EeRowSet::SetFilter(const EeFilter& filter) {
  const int current = RowIndexAt(position_);
  filter_ = filter;
  filtered_.clear();
  if (filter_.on) {
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
      if (filter_.Matches(rows_[static_cast<std::size_t>(i)])) filtered_.push_back(i);
  }
  position_ = 0;
  for (int p = 0; current >= 0 && p < ShownCount(); ++p) {
    if (RowIndexAt(p) == current) {
      position_ = p;
      break;
    }
  }
}
