#pragma once

// Which edition of the lump-sum return serves a tax year: 15 up to 2020, 24
// for 2021, 25 from 2022; 0 before 2010, which this program does not file.
namespace pit28 {
inline constexpr int kFirstYear = 2010;
constexpr int EditionOfYear(int taxYear) {
  return taxYear < kFirstYear ? 0 : taxYear <= 2020 ? 15 : taxYear == 2021 ? 24 : 25;
}
// The edition that reads a stored "PIT-28" or "PIT-28S" of a form version:
// an estate's return of version 25 or 26 is edition 25's document, which
// only edition 25 reads.
constexpr int EditionOfStored(int formVersion) { return formVersion < 24 ? 15 : formVersion == 24 ? 24 : 25; }
}  // namespace pit28
