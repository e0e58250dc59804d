#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/pool/dbhelpers.h"
#include "firms/ownerrecord.h"
#include "firms/ownerstore.h"
#include "firms/sourcestore.h"
#include "ownertax/spouse.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"

// Owners, separate income sources with their figures, the owners' shares
// and parameters, in the program's database folder, for the owner's tax
// tests of the core and of the windows.
namespace ownertaxdata {

// A new owner with his folder and database, living in Łódź; his ID.
inline std::int32_t MakeOwner(const std::string& surname, const std::string& firstName,
                              const std::string& nip = "", const std::string& pesel = "") {
  OwnerRecord o;
  o.SetSurname(surname);
  o.SetFirstName(firstName);
  o.SetNip(nip);
  o.SetPesel(pesel);
  o.SetTown("Łódź");
  o.SetStreet("Piotrkowska");
  o.SetHouseNumber("12");
  o.SetFlatNumber("3");
  o.SetPostalCode("90-001");
  o.SetTaxOffice("PIERWSZY URZĄD SKARBOWY ŁÓDŹ-BAŁUTY");
  o.SetBirthDate(MakePackedDate(1975, 5, 17));
  EXPECT_TRUE(CreateOwner(o));
  return o.id;
}

// A separate source with its figures of the year in whole złoty (revenue
// and costs on general rules, or lump-sum revenue at the first rate); its ID.
inline std::int32_t MakeSource(const std::string& name, bool generalRules, bool rental, int year,
                               const std::vector<std::int64_t>& revenue,
                               const std::vector<std::int64_t>& costs = {}) {
  ZrdRecord source;
  source.name = name;
  source.generalRules = generalRules;
  source.business = !rental;
  source.nip = "5260250274";
  source.place = "Łódź";
  ZrdStatYear figures;
  for (std::size_t m = 0; m < revenue.size() && m < 12; ++m)
    figures.values[generalRules ? kZrdRevenue : kZrdIncome20][m] = Zloty(revenue[m]);
  for (std::size_t m = 0; m < costs.size() && m < 12; ++m)
    figures.values[kZrdCosts][m] = Zloty(costs[m]);
  EXPECT_TRUE(SaveIncomeSource(source, year, figures, {}));
  return source.id;
}

inline OwnerShareRow Share(bool isFirm, std::int32_t sourceId, int fromYear, int fromMonth, int toYear,
                           int toMonth, ShareRatio share = ShareRatio::Whole()) {
  OwnerShareRow r;
  r.isFirm = isFirm;
  r.sourceId = sourceId;
  r.fromYear = fromYear;
  r.fromMonth = fromMonth;
  r.toYear = toYear;
  r.toMonth = toMonth;
  r.share = share;
  return r;
}

// The owner's shares, in place of his earlier ones.
inline void SetShares(std::int32_t ownerId, const std::vector<OwnerShareRow>& rows) {
  OwnerRecord o;
  ASSERT_TRUE(o.Load(ownerId));
  ASSERT_TRUE(SaveOwnerWithShares(o, &rows));
}

// The owner's PITPARAM with one entry from the year.
inline void SetPitParams(std::int32_t ownerId, int fromYear, std::uint8_t flatRate, std::uint8_t advanceKind) {
  std::string entry(16, '\0');
  entry[0] = static_cast<char>(fromYear & 0xFF);
  entry[1] = static_cast<char>(fromYear >> 8);
  entry[2] = static_cast<char>(flatRate);
  entry[3] = static_cast<char>(advanceKind);
  ASSERT_TRUE(kalder::testing::WriteFile(platform::win::JoinPath(GetOwnerFolder(ownerId), "PITPARAM"), entry));
}

// A spouse known by the PESEL alone, living with the owner.
inline SpouseRecord SampleSpouse() {
  SpouseRecord spouse;
  spouse.pesel = "80010112340";
  spouse.firstName = "Anna";
  spouse.lastName = "Nowak";
  spouse.birthDate = MakePackedDate(1980, 1, 1);
  spouse.taxOffice = "US Łódź-Bałuty";
  spouse.countryCode = SpouseRecord::kSameAddress;
  return spouse;
}

}  // namespace ownertaxdata
