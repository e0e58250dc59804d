#include <cstring>
#include <string>
#include <vector>

#include "firms/accounts.h"
#include "base/validators/euvat.h"
#include "firms/contractors.h"
#include "firms/contractorstore.h"
#include "firms/firmrecord.h"
#include "firms/firmservices.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "firms/ownerset.h"
#include "firms/taxoffice.h"
#include "firms/tests/firmstest.h"

namespace {

namespace dao = platform::dao;

TEST_F(FirmsDatabaseTest, ANewDatabaseFindsTaxOfficesByNameAndCode) {
  struct Case {
    const char* key;
    bool found;
    const char* name;
    const char* code;
  } cases[] = {
      {"URZĄD SKARBOWY W BOLESŁAWCU", true, "URZĄD SKARBOWY W BOLESŁAWCU", "0202"},
      {"urząd skarbowy w bolesławcu", true, "URZĄD SKARBOWY W BOLESŁAWCU", "0202"},
      {"1435", true, "PIERWSZY URZĄD SKARBOWY WARSZAWA-ŚRÓDMIE", "1435"},
      {"PIERWSZY URZĄD SKARBOWY WARSZAWA-ŚRÓDMIE", true, "PIERWSZY URZĄD SKARBOWY WARSZAWA-ŚRÓDMIE",
       "1435"},
      {"9999", false, "", ""},
      {"Urząd Nieznany", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    TaxOfficeRecord office;
    EXPECT_EQ(FindTaxOfficeByCode(office, c.key), c.found) << c.key;
    EXPECT_EQ(office.name, c.name) << c.key;
    EXPECT_EQ(office.Code(), c.code) << c.key;
  }
  TaxOfficeRecord office;
  ASSERT_TRUE(FindTaxOfficeByName(office, "URZĄD SKARBOWY W BOLESŁAWCU"));
  office.SetPostalCode("59-700");
  office.SetTown("Bolesławiec");
  office.SetAccountNumber(TaxOfficeRecord::kPit, "20101016950000000000000000");
  office.SetNotes("uwagi");
  dao::CdbRecordset us = db->OpenRecordset("US", dao::dbOpenTable);
  us.SetIndex("Index1");
  us.Seek("=", {dao::Variant(office.id)});
  us.Edit();
  WriteTaxOfficeRecord(office, us);
  us.Update();
  TaxOfficeRecord again;
  ASSERT_TRUE(FindTaxOfficeByCode("0202", again));
  EXPECT_EQ(again.Town(), "Bolesławiec");
  EXPECT_EQ(again.AccountNumber(TaxOfficeRecord::kPit), "20101016950000000000000000");
  EXPECT_EQ(again.Notes(), "uwagi");
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(FirmsDatabaseTest, ContractorLookupPrefersTheFirmsOwnContractor) {
  Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (5, 'Alfa')");
  MakeFirmDatabase(5);
  const char* insert =
      "INSERT INTO Kontrahent (NAZWA, NIP, VATN, Address, InvPriceLevel, InvDiscount, proc, "
      "country) "
      "VALUES (?, '525-000-12-34', 'PL5250001234', ?, 2, 7.5, 16, 'PL')";
  db->Execute(insert, dao::dbFailOnError,
              {dao::Variant("Wspólny Sp. z o.o."), dao::Variant("Łódź")});
  db->Execute("INSERT INTO Kontrahent (NAZWA, VATN) VALUES ('Tylko wspólny', 'DE123456789')",
              dao::dbFailOnError);
  {
    DbRef firmDb;
    OpenFirmDatabase(firmDb, 5);
    firmDb.GetDatabase()->Execute(
        insert, dao::dbFailOnError,
        {dao::Variant("Własny Sp. z o.o."), dao::Variant("Łódź, Piotrkowska 1")});
  }
  KtLookup lookup;
  ASSERT_TRUE(lookup.OpenTables(5));
  ContractorData found;
  ASSERT_TRUE(lookup.Find(KtLookup::kByVatId, "525-000-12-34", found));
  EXPECT_EQ(found.name, "Własny Sp. z o.o.");
  EXPECT_EQ(found.address, "Łódź, Piotrkowska 1");
  EXPECT_EQ(found.priceLevel, 2);
  EXPECT_DOUBLE_EQ(found.discount, 7.5);
  EXPECT_TRUE(found.IsRelated());
  ASSERT_TRUE(lookup.Find(KtLookup::kByVatId, "DE123456789", found));
  EXPECT_EQ(found.name, "Tylko wspólny");
  EXPECT_EQ(found.nip, "");
  ASSERT_TRUE(lookup.Find(KtLookup::kByName, "wspólny sp. z o.o.", found));
  EXPECT_EQ(found.name, "Wspólny Sp. z o.o.");
  EXPECT_FALSE(lookup.Find(KtLookup::kByVatId, "PL1111111111", found));

  KtLookup common;
  ASSERT_TRUE(common.OpenTables(0));
  ASSERT_TRUE(common.Find(KtLookup::kByVatId, "PL5250001234", found));
  EXPECT_EQ(found.name, "Wspólny Sp. z o.o.");
}

// A contractor's VATN is its number beside its country, the key its
// invoices take (PartyVatKey): "DE" and "811234567" are DE811234567, stored
// so and found by the digits beside Kraj DE; a row stored before under the
// digits alone (PL811907980) is still found, by the lookup and by a seek of
// the table, until the VAT numbers are refreshed.
TEST_F(FirmsDatabaseTest, AContractorIsKeyedByItsNumberBesideItsCountryAndAnOlderKeyIsFound) {
  ContractorRecord german;
  german.name = "Kunde GmbH";
  german.country = "DE";
  german.nip = "811234567";
  ASSERT_TRUE(SaveContractor(0, german));
  EXPECT_EQ(german.vatId, "DE811234567");
  EXPECT_EQ(german.vatId, PartyVatKey("DE", "811234567"));
  EXPECT_EQ(german.vatId, VatIdKey("DE", "811234567"));
  db->Execute("INSERT INTO Kontrahent (NAZWA, NIP, VATN, country) VALUES ('Alt GmbH', '811907980', "
              "'PL811907980', 'DE')",
              dao::dbFailOnError);
  {
    dao::CdbRecordset rs = db->OpenRecordset("SELECT VATN FROM Kontrahent WHERE NAZWA = 'Kunde GmbH'",
                                             dao::dbOpenSnapshot);
    ASSERT_FALSE(rs.GetEOF());
    EXPECT_EQ(rs.GetField(0).bstrVal(), "DE811234567");
  }
  KtLookup lookup;
  ASSERT_TRUE(lookup.OpenTables(0));
  const struct {
    const char* country;
    const char* nip;
    const char* name;  // "" for none
  } cases[] = {
      {"DE", "811234567", "Kunde GmbH"}, {"DE", "811 234 567", "Kunde GmbH"}, {"", "DE811234567", "Kunde GmbH"},
      {"DE", "811907980", "Alt GmbH"},   {"FR", "811234567", ""},
  };
  dao::CdbRecordset table = db->OpenRecordset("Kontrahent", dao::dbOpenTable, dao::dbReadOnly);
  table.SetIndex("VATN");
  for (const auto& c : cases) {
    ContractorData found;
    EXPECT_EQ(lookup.Find(KtLookup::kByVatId, c.nip, found, c.country), *c.name != 0) << c.country << c.nip;
    if (*c.name) {
      EXPECT_EQ(found.name, c.name) << c.country << c.nip;
    }
    ContractorData sought;
    EXPECT_EQ(FindContractorByVatNumber(table, c.country, c.nip, sought), *c.name != 0) << c.country << c.nip;
    if (*c.name) {
      EXPECT_EQ(sought.name, c.name) << c.country << c.nip;
    }
  }
}

// A row under the older key (the number alone) is taken only when it is the
// party sought: its own country and number give the key, or it has no
// country and its number is no Polish NIP. 5260250995 is a valid NIP and a
// valid Czech number both, so PL5260250995 may be a Polish contractor.
TEST_F(FirmsDatabaseTest, ARowUnderTheOlderKeyIsTakenOnlyWhenItIsThePartySought) {
  struct Row {
    const char* name;
    const char* country;  // "" for none
    const char* nip;
    const char* vatn;
  };
  const struct {
    const char* what;
    std::vector<Row> rows;
    const char* country;
    const char* nip;
    const char* found;  // "" for none
  } cases[] = {
      {"an older row without a country",
       {{"Alt", "", "811234567", "PL811234567"}},
       "DE",
       "811234567",
       "Alt"},
      {"an older row of the country sought",
       {{"Alt", "DE", "811234567", "PL811234567"}},
       "DE",
       "811234567",
       "Alt"},
      {"an older row of another country",
       {{"Fr", "FR", "811234567", "PL811234567"}},
       "DE",
       "811234567",
       ""},
      {"another country's row passed over for the party's",
       {{"Fr", "FR", "811234567", "PL811234567"}, {"Alt", "", "811234567", "PL811234567"}},
       "DE",
       "811234567",
       "Alt"},
      {"a Polish contractor with Kraj PL",
       {{"Polska", "PL", "5260250995", "PL5260250995"}},
       "CZ",
       "5260250995",
       ""},
      {"a Polish contractor without Kraj",
       {{"Polska", "", "5260250995", "PL5260250995"}},
       "CZ",
       "5260250995",
       ""},
      {"an older Czech row",
       {{"Praha", "CZ", "5260250995", "PL5260250995"}},
       "CZ",
       "5260250995",
       "Praha"},
      {"the Polish contractor sought as Polish",
       {{"Polska", "", "5260250995", "PL5260250995"}},
       "PL",
       "5260250995",
       "Polska"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db->Execute("DELETE FROM Kontrahent", dao::dbFailOnError);
    for (const Row& r : c.rows)
      db->Execute(std::string("INSERT INTO Kontrahent (NAZWA, NIP, VATN, country) VALUES ('") +
                      r.name + "', '" + r.nip + "', '" + r.vatn + "', " +
                      (*r.country ? "'" + std::string(r.country) + "'" : "NULL") + ")",
                  dao::dbFailOnError);
    KtLookup lookup;
    ASSERT_TRUE(lookup.OpenTables(0));
    ContractorData found;
    EXPECT_EQ(lookup.Find(KtLookup::kByVatId, c.nip, found, c.country), *c.found != 0);
    EXPECT_EQ(found.name, c.found);
    dao::CdbRecordset table = db->OpenRecordset("Kontrahent", dao::dbOpenTable, dao::dbReadOnly);
    table.SetIndex("VATN");
    ContractorData sought;
    EXPECT_EQ(FindContractorByVatNumber(table, c.country, c.nip, sought), *c.found != 0);
    EXPECT_EQ(sought.name, c.found);
  }
}

TEST_F(FirmsDatabaseTest, AccountLookupLearnsTheFirmsSetOnceAndSeeksByNumber) {
  Run("INSERT INTO KontHdr (ID, nazwa) VALUES (4, 'Usługi')");
  Run("INSERT INTO KontLin (hdr_ID, numer, rodzaj, nazwa, komentarz, TaxID) VALUES (4, '401', 3, "
      "'Materiały', 'biuro', 2)");
  Run("INSERT INTO KontLin (hdr_ID, numer, rodzaj, nazwa) VALUES (5, '401', 1, 'Inny zestaw')");
  Run("INSERT INTO Firma (ID, NAZWA_SKROC, KontHdr_ID) VALUES (5, 'Alfa', 4)");
  Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (6, 'Beta')");
  AcctLookup lookup(5);
  EXPECT_EQ(lookup.SetId(), 4);
  Run("UPDATE Firma SET KontHdr_ID = 5 WHERE ID = 5");
  AcctEntry entry;
  EXPECT_FALSE(lookup.Find(entry, "401"));
  ASSERT_TRUE(OpenKontLinTable(lookup));
  ASSERT_TRUE(lookup.Find(entry, "401"));
  EXPECT_EQ(entry.setId, 4);
  EXPECT_EQ(entry.name, "Materiały");
  EXPECT_EQ(entry.comment, "biuro");
  EXPECT_EQ(AcctKindText(entry.kind), "koszt ub.");
  EXPECT_EQ(entry.taxId, 2);
  EXPECT_FALSE(lookup.Find(entry, "999"));
  EXPECT_EQ(AcctLookup(6).SetId(), 0);
  EXPECT_EQ(AcctLookup(0).SetId(), 0);
  EXPECT_EQ(GetFirmShortName(6), "Beta");
  EXPECT_EQ(GetFirmShortName(7), "");
}

void WriteParams(std::int32_t ownerId, const char* name,
                 std::vector<std::array<std::uint8_t, 16>> entries) {
  std::string bytes;
  for (const auto& e : entries) bytes.append(reinterpret_cast<const char*>(e.data()), e.size());
  platform::win::CreateDirectories(GetOwnerFolder(ownerId));
  ASSERT_TRUE(
      kalder::testing::WriteFile(platform::win::JoinPath(GetOwnerFolder(ownerId), name), bytes));
}

std::array<std::uint8_t, 16> Entry(std::int16_t year, std::uint8_t b2, std::int16_t at3 = 0,
                                   std::int16_t at5 = 0, std::uint8_t b3 = 0) {
  std::array<std::uint8_t, 16> e{};
  std::memcpy(e.data(), &year, 2);
  e[2] = b2;
  if (b3) e[3] = b3;
  if (at3) std::memcpy(e.data() + 3, &at3, 2);
  if (at5) std::memcpy(e.data() + 5, &at5, 2);
  return e;
}

TEST_F(FirmsDatabaseTest, OwnerLumpSumThresholdAroundJune2023) {
  WriteParams(3, "RCZPARAM",
              {Entry(2020, 1), Entry(2023, 0, 5000, 2500), Entry(2025, 1, 9999, 1234)});
  struct Case {
    int year, month;
    int quarterly;
    CAmount threshold;
  } cases[] = {
      {2019, 6, 0, CAmount::FromParts(100000, 0)}, {2022, 12, 1, CAmount::FromParts(100000, 0)},
      {2023, 5, 0, CAmount::FromParts(50000, 0)},  {2023, 6, 0, CAmount::FromParts(75000, 0)},
      {2024, 1, 0, CAmount::FromParts(75000, 0)},  {2025, 3, 1, CAmount::FromParts(87660, 0)},
  };
  for (const Case& c : cases) {
    std::uint8_t quarterly = 9;
    CAmount threshold;
    ASSERT_TRUE(GetOwnerRyczParams(3, c.year, c.month, &quarterly, &threshold));
    EXPECT_EQ(quarterly, c.quarterly) << c.year << "-" << c.month;
    EXPECT_EQ(threshold, c.threshold) << c.year << "-" << c.month;
  }
  std::uint8_t quarterly = 9;
  CAmount threshold;
  ASSERT_TRUE(GetOwnerRyczParams(4, 2024, 1, &quarterly, &threshold));
  EXPECT_EQ(quarterly, 0);
  EXPECT_EQ(threshold, CAmount::FromParts(100000, 0));
}

TEST_F(FirmsDatabaseTest, OwnerPitParamsOfTheEntryInForce) {
  WriteParams(3, "PITPARAM", {Entry(2019, 1, 0, 0, 2), Entry(2022, 0, 0, 0, 1)});
  struct Case {
    std::int32_t owner;
    int year;
    int flat, advances;
    bool applied;
  } cases[] = {
      {3, 2018, 0, 0, false}, {3, 2020, 1, 2, true}, {3, 2023, 0, 1, true}, {4, 2023, 0, 0, false}};
  for (const Case& c : cases) {
    std::uint8_t flat = 9, advances = 9;
    bool applied = !c.applied;
    ASSERT_TRUE(GetOwnerPitParams(c.owner, c.year, &flat, &advances, &applied));
    EXPECT_EQ(flat, c.flat) << c.year;
    EXPECT_EQ(advances, c.advances) << c.year;
    EXPECT_EQ(applied, c.applied) << c.year;
  }
}

TEST_F(FirmsDatabaseTest, OwnerPitParamsWrittenForAYearAreReadFromItOn) {
  const std::string path = platform::win::JoinPath(GetOwnerFolder(3), "PITPARAM");
  // No file yet: the year's entry alone, 16 bytes as the import writes them.
  ASSERT_TRUE(SetOwnerPitParams(3, 2024, true, 2));
  EXPECT_EQ(kalder::testing::ReadFile(path), std::string("\xE8\x07\x01\x02", 4) + std::string(12, '\0'));
  // An earlier year goes before it, a later one after; the same year replaces.
  ASSERT_TRUE(SetOwnerPitParams(3, 2026, false, 1));
  ASSERT_TRUE(SetOwnerPitParams(3, 2020, false, 0));
  ASSERT_TRUE(SetOwnerPitParams(3, 2024, true, 0));
  EXPECT_EQ(kalder::testing::ReadFile(path).size(), 48u);
  struct Case {
    int year;
    int flat, advances;
    bool applied;
  } cases[] = {{2019, 0, 0, false}, {2020, 0, 0, true}, {2023, 0, 0, true},
               {2024, 1, 0, true},  {2025, 1, 0, true}, {2026, 0, 1, true}, {2030, 0, 1, true}};
  for (const Case& c : cases) {
    std::uint8_t flat = 9, advances = 9;
    bool applied = !c.applied;
    ASSERT_TRUE(GetOwnerPitParams(3, c.year, &flat, &advances, &applied));
    EXPECT_EQ(flat, c.flat) << c.year;
    EXPECT_EQ(advances, c.advances) << c.year;
    EXPECT_EQ(applied, c.applied) << c.year;
  }
  // A file out of order keeps its order; the new entry still wins for its year.
  WriteParams(4, "PITPARAM", {Entry(2025, 0, 0, 0, 2), Entry(2019, 1)});
  ASSERT_TRUE(SetOwnerPitParams(4, 2023, false, 1));
  std::uint8_t flat = 9, advances = 9;
  ASSERT_TRUE(GetOwnerPitParams(4, 2023, &flat, &advances));
  EXPECT_EQ(flat, 0);
  EXPECT_EQ(advances, 1);
  ASSERT_TRUE(GetOwnerPitParams(4, 2020, &flat, &advances));
  EXPECT_EQ(flat, 1);
  // Not whole entries: told, the file left as it was.
  const std::string broken(20, '\1');
  ASSERT_TRUE(kalder::testing::WriteFile(path, broken));
  EXPECT_FALSE(SetOwnerPitParams(3, 2024, false, 0));
  EXPECT_EQ(kalder::testing::ReadFile(path), broken);
  EXPECT_NE(answers.lastText().find("jest uszkodzony"), std::string::npos);
}

TEST_F(FirmsDatabaseTest, MarkingLogoAndOwnerSet) {
  Run("INSERT INTO Firma (ID, NAZWA_SKROC, jpg_cx, jpg_cy) VALUES (5, 'Alfa', 300, 120)");
  ASSERT_TRUE(SetFirmMarking(5, 3));  // no block yet: a zeroed one
  std::string block = kalder::testing::ReadFile(GetFirmBlockPath(5));
  ASSERT_EQ(block.size(), 2048u);
  EXPECT_EQ(block[2047], 3);
  EXPECT_EQ(block.find_first_not_of('\0'), 2047u);
  ASSERT_TRUE(kalder::testing::WriteFile(GetFirmBlockPath(5), std::string(100, '\1')));
  EXPECT_FALSE(SetFirmMarking(5, 4));
  EXPECT_EQ(kalder::testing::ReadFile(GetFirmBlockPath(5)), std::string(100, '\1'));
  EXPECT_NE(answers.lastText().find("jest uszkodzony"), std::string::npos);

  FirmLogo logo;
  ASSERT_TRUE(logo.Load(5));
  EXPECT_TRUE(logo.bytes.empty());
  EXPECT_EQ(logo.cx, 300);
  Run("UPDATE Firma SET jpg = x'FFD8FFE0' WHERE ID = 5");
  ASSERT_TRUE(logo.Load(5));
  EXPECT_EQ(logo.bytes.size(), 4u);
  EXPECT_FALSE(logo.Load(6));

  SetCurrentUserId(2);
  std::vector<std::int32_t> ids;
  EXPECT_EQ(LoadOwnerSet(ids), OwnerSetStatus::Missing);
  ASSERT_TRUE(SaveOwnerSet({12, 3, 7}));
  ASSERT_EQ(LoadOwnerSet(ids), OwnerSetStatus::Read);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{12, 3, 7}));
  SetCurrentUserId(0);
}

}  // namespace
