#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/app/databaseid.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "firms/ownerrecord.h"
#include "firms/ownerstore.h"
#include "firms/sourcestore.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"

// A new database folder with its main database open, in a sandbox of
// settings stores, message boxes answered and recorded; owners and separate
// income sources with their figures and the owners' shares.
class OwnerTaxTest : public ::testing::Test {
 protected:
  OwnerTaxTest() {
    EXPECT_TRUE(OpenNewDatabaseFolder(folder.path()));
    InitDatabaseId();
    db = GetMainDatabase();
  }
  ~OwnerTaxTest() override {
    CloseDatabasePool();
    CloseMainDatabase();
    SetDatabaseFolder({});
  }

  static CAmount Zl(double v) {
    return CAmount::FromRaw(static_cast<std::int64_t>(v * 10000 + (v < 0 ? -0.5 : 0.5)));
  }

  // A new owner with his folder and database; his ID.
  std::int32_t MakeOwner(const std::string& surname, const std::string& firstName,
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
    o.SetTaxOffice("Urząd Skarbowy Łódź-Bałuty");
    o.SetBirthDate(MakePackedDate(1975, 5, 17));
    EXPECT_TRUE(CreateOwner(o));
    return o.id;
  }

  // A separate source with its figures of the year (revenue and costs of
  // general rules, or lump-sum revenue at the first rate).
  std::int32_t MakeSource(const std::string& name, bool generalRules, bool rental, int year,
                          const std::vector<double>& revenue, const std::vector<double>& costs = {}) {
    ZrdRecord source;
    source.name = name;
    source.generalRules = generalRules;
    source.business = !rental;
    source.nip = "5260250274";
    source.place = "Łódź";
    ZrdStatYear figures;
    for (std::size_t m = 0; m < revenue.size() && m < 12; ++m)
      figures.values[generalRules ? kZrdRevenue : kZrdIncome20][m] = Zl(revenue[m]);
    for (std::size_t m = 0; m < costs.size() && m < 12; ++m) figures.values[kZrdCosts][m] = Zl(costs[m]);
    EXPECT_TRUE(SaveIncomeSource(source, year, figures, {}));
    return source.id;
  }

  // The owner's shares (replacing his earlier ones).
  void SetShares(std::int32_t ownerId, const std::vector<OwnerShareRow>& rows) {
    OwnerRecord o;
    ASSERT_TRUE(o.Load(ownerId));
    ASSERT_TRUE(SaveOwnerWithShares(o, &rows));
  }
  static OwnerShareRow Share(bool isFirm, std::int32_t sourceId, int fromYear, int fromMonth,
                             int toYear, int toMonth, ShareRatio share = ShareRatio::Whole()) {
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

  // The owner's PITPARAM with one entry from the year.
  void SetPitParams(std::int32_t ownerId, int fromYear, std::uint8_t flatRate, std::uint8_t advanceKind) {
    std::string entry(16, '\0');
    entry[0] = static_cast<char>(fromYear & 0xFF);
    entry[1] = static_cast<char>(fromYear >> 8);
    entry[2] = static_cast<char>(flatRate);
    entry[3] = static_cast<char>(advanceKind);
    ASSERT_TRUE(kalder::testing::WriteFile(
        platform::win::JoinPath(GetOwnerFolder(ownerId), "PITPARAM"), entry));
  }

  void Run(const std::string& sql) { db->Execute(sql, platform::dao::dbFailOnError); }

  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir folder;
  ScopedMsgBoxAnswers answers;
  platform::dao::CdbDatabase* db = nullptr;
};
