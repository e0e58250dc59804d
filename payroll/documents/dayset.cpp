#include "payroll/documents/dayset.h"

#include <bit>

void DaySet::Clear(int baseYear) {
  firstYear_ = baseYear - 99;
  masks_.fill(0);
}

int DaySet::Slot(int year, int month) const {
  const int slot = (year - firstYear_) * 12 + month - 1;
  return slot >= 0 && slot < kMonths ? slot : -1;
}

void DaySet::Add(PackedDate from, PackedDate thru) {
  const PackedDate first = MakePackedDate(firstYear_, 1, 1),
                   last = MakePackedDate(firstYear_ + 99, 12, 31);
  if (from < first) from = first;
  if (thru > last) thru = last;
  for (PackedDate d = from; d <= thru;) {
    const int y = PackedYear(d), m = PackedMonth(d);
    const int end = PackedYear(thru) == y && PackedMonth(thru) == m
                        ? PackedDay(thru)
                        : PackedDay(PackedLastDayOfMonth(y, m));
    for (int day = PackedDay(d); day <= end; ++day)
      masks_[static_cast<std::size_t>(Slot(y, m))] |= 1u << (day - 1);
    d = m == 12 ? MakePackedDate(y + 1, 1, 1) : MakePackedDate(y, m + 1, 1);
  }
}

void DaySet::AddUpTo(PackedDate day) { Add(MakePackedDate(firstYear_, 1, 1), day); }

void DaySet::AddMask(int year, int month, std::uint32_t mask) {
  const int slot = Slot(year, month);
  const int days = PackedDay(PackedLastDayOfMonth(year, month));
  if (slot >= 0) masks_[static_cast<std::size_t>(slot)] |= mask & ((std::uint64_t{1} << days) - 1);
}

std::uint32_t DaySet::Other(const DaySet& other, int slot) const {
  const int year = firstYear_ + slot / 12, month = slot % 12 + 1;
  const int there = other.Slot(year, month);
  return there < 0 ? 0 : other.masks_[static_cast<std::size_t>(there)];
}

DaySet& DaySet::Unite(const DaySet& other) {
  for (int s = 0; s < kMonths; ++s) masks_[static_cast<std::size_t>(s)] |= Other(other, s);
  return *this;
}

DaySet& DaySet::Intersect(const DaySet& other) {
  for (int s = 0; s < kMonths; ++s) masks_[static_cast<std::size_t>(s)] &= Other(other, s);
  return *this;
}

int DaySet::Count() const {
  int n = 0;
  for (std::uint32_t m : masks_) n += std::popcount(m);
  return n;
}

std::string DaySet::Text() const {
  std::string out;
  PackedDate runStart = 0, previous = 0;
  auto close = [&] {
    if (runStart == 0) return;
    if (!out.empty()) out += ", ";
    out += "od " + FormatPackedDate(runStart) + " do " + FormatPackedDate(previous);
    runStart = 0;
  };
  for (int s = 0; s < kMonths; ++s) {
    const std::uint32_t mask = masks_[static_cast<std::size_t>(s)];
    const int y = firstYear_ + s / 12, m = s % 12 + 1;
    if (mask == 0) {
      close();
      continue;
    }
    const int days = PackedDay(PackedLastDayOfMonth(y, m));
    for (int day = 1; day <= days; ++day) {
      if (mask & (1u << (day - 1))) {
        if (runStart == 0) runStart = MakePackedDate(y, m, day);
        previous = MakePackedDate(y, m, day);
      } else {
        close();
      }
    }
  }
  close();
  return out;
}
