#include "firms/ownerrecord.h"

#include <cstring>
#include <random>

#include "base/settings/profiles.h"
#include "firms/firmservices.h"
#include "firms/tests/firmstest.h"
#include "platform/win/codepage.h"

namespace {

namespace dao = platform::dao;
using OwnerBlock = std::array<std::uint8_t, 1024>;

void PutOwnerText(OwnerBlock& b, std::size_t offset, const std::string& utf8) {
  const std::string bytes = platform::win::FromUtf8(utf8, platform::win::CodePage::Windows1250);
  std::memcpy(b.data() + offset, bytes.data(), bytes.size());
  b[offset + bytes.size()] = 0;
}

template <typename T>
void PutOwner(OwnerBlock& b, std::size_t offset, T value) {
  std::memcpy(b.data() + offset, &value, sizeof value);
}

struct OwnerColumnText {
  std::size_t offset;
  const char* column;
  const char* value;
};
const OwnerColumnText kOwnerColumns[] = {
    {529, "CODE", "ŻUK"},
    {0, "NAZWISKO", "Żurek-Kowalska"},
    {31, "IMIE1", "Łucja"},
    {47, "IMIE2", "Maria"},
    {63, "IMIE_OJCA", "Józef"},
    {79, "IMIE_MATKI", "Zofia"},
    {99, "MIEJSC_URODZ", "Łódź"},
    {130, "NIP", "525-000-12-34"},
    {146, "PESEL", "85010112345"},
    {158, "KRAJ", "POLSKA"},
    {183, "WOJEWODZTWO", "ŁÓDZKIE"},
    {208, "POWIAT", "łódzki"},
    {233, "GMINA", "Łódź"},
    {258, "MIEJSCOWOSC", "Łódź"},
    {289, "ULICA", "Wólczańska"},
    {320, "NR_DOMU", "8"},
    {328, "NR_LOKALU", "14"},
    {340, "POCZTA", "Łódź 1"},
    {371, "SKR_POCZTOWA", "77"},
    {377, "TEL", "600 100 200"},
    {403, "FAX", "42 000 11 22"},
    {447, "URZ_NAZWA", "URZĄD SKARBOWY ŁÓDŹ-POLESIE"},
    {488, "BANK_NR_RACH", "61109010140000071219812874"},
};

TEST_F(FirmsDatabaseTest, OwnerBlockSurvivesReadAndSaveWithTheEmailMovedToItsNewPlace) {
  OwnerBlock fixture;
  std::mt19937 random(1066);
  for (auto& byte : fixture) byte = static_cast<std::uint8_t>(random());
  for (const OwnerColumnText& t : kOwnerColumns) PutOwnerText(fixture, t.offset, t.value);
  PutOwnerText(fixture, 416, "stary@adres.pl");
  fixture[605] = 0;  // no e-mail in the new place yet
  PutOwnerText(fixture, 535, "0570");
  PutOwner<std::uint16_t>(fixture, 542, 0x2F01);
  PutOwner<std::uint32_t>(fixture, 95, MakePackedDate(1985, 1, 1));
  PutOwner<std::uint32_t>(fixture, 544, MakePackedDate(2020, 2, 1));
  PutOwnerText(fixture, 552, "7");
  PutOwnerText(fixture, 561, "PL");
  PutOwnerText(fixture, 564, "83101010230000261395100000");
  PutOwnerText(fixture, 860, "hasło właściciela");
  fixture[893] = 2;
  fixture[1023] = 3;
  platform::win::CreateDirectories(GetOwnerFolder(12));
  ASSERT_TRUE(kalder::testing::WriteFile(GetOwnerBlockPath(12),
                                         std::string(fixture.begin(), fixture.end())));

  dao::CdbRecordset wsl = db->OpenRecordset("Wsl", dao::dbOpenTable);
  wsl.AddNew();
  wsl.SetField("ID", dao::Variant(std::int32_t{12}));
  for (const OwnerColumnText& t : kOwnerColumns) wsl.SetField(t.column, dao::Variant(t.value));
  wsl.SetField("KOD", dao::Variant("90-002"));
  wsl.SetField("nazwa_zus", dao::Variant("ŻUREK-KOWALSKA ŁUCJA"));
  wsl.SetField("DATA_URODZ", dao::Variant::Date(dao::OleDateFromParts(1985, 1, 1)));
  wsl.SetField("ODPIS_KWOTY_WOLNEJ", dao::Variant(true));
  wsl.SetField("sw2022", dao::Variant(std::uint8_t{2}));
  wsl.Update();
  wsl.Close();

  OwnerRecord owner;
  ASSERT_TRUE(owner.Load(12));
  EXPECT_TRUE(std::equal(fixture.begin(), fixture.end(), owner.data.begin()));
  EXPECT_EQ(owner.Email(), "stary@adres.pl");
  EXPECT_EQ(owner.PostalCode(), "90-002");
  EXPECT_EQ(owner.ZusShortName(), "ŻUREK-KOWALSKA ŁUCJA");
  EXPECT_EQ(owner.InsuranceTitle(), "0570");
  EXPECT_EQ(owner.PayerFirm(), "7");
  EXPECT_EQ(owner.InsuranceFrom(), MakePackedDate(2020, 2, 1));
  EXPECT_TRUE(owner.DeductsTaxFreeAmount());
  EXPECT_EQ(owner.PdfPassword(), "hasło właściciela");

  ASSERT_TRUE(owner.Save());
  const std::string saved = kalder::testing::ReadFile(GetOwnerBlockPath(12));
  ASSERT_EQ(saved.size(), 1024u);
  OwnerBlock expected = fixture;
  std::fill(expected.begin() + 416, expected.begin() + 447, 0);
  std::fill(expected.begin() + 605, expected.begin() + 860, 0);
  PutOwnerText(expected, 605, "stary@adres.pl");
  EXPECT_TRUE(std::string(expected.begin(), expected.end()) == saved);
  OwnerRecord again;
  ASSERT_TRUE(again.Load(12));
  EXPECT_EQ(again.Email(), "stary@adres.pl");
  EXPECT_EQ(again.PostalCode(), "90-002");
  EXPECT_EQ(again.Surname(), "Żurek-Kowalska");
  EXPECT_TRUE(answers.asked().empty());
}

TEST(OwnerRecordDefaults, ANewOwnerInsuredFrom1998WithTheFourInsurances) {
  OwnerRecord owner;
  owner.SetSurname("Nowak");
  owner.Init();
  std::array<std::uint8_t, 1066> expected{};
  expected[542] = 0x01;
  expected[543] = 0x0F;
  const std::uint32_t insured = MakePackedDate(1998, 12, 31);
  std::memcpy(expected.data() + 544, &insured, 4);
  EXPECT_TRUE(owner.data == expected);
  EXPECT_EQ(owner.SetFlags(ownerflag::kSickness | ownerflag::kTaxFreeAmount, false), 0x0B00);
  EXPECT_EQ(owner.SetFlags(ownerflag::kEstate, true), 0x4B00);
}

TEST_F(FirmsDatabaseTest, OwnerReadCompletesTheCountryCodeAndReportsAShortBlock) {
  Run("INSERT INTO Wsl (ID, NAZWISKO, IMIE1, KRAJ) VALUES (3, 'Nowak', 'Jan', 'polska')");
  platform::win::CreateDirectories(GetOwnerFolder(3));
  ASSERT_TRUE(kalder::testing::WriteFile(GetOwnerBlockPath(3), std::string(100, 'x')));
  OwnerRecord owner;
  ASSERT_TRUE(owner.Load(3));
  EXPECT_EQ(owner.CountryCode(), "PL");
  EXPECT_EQ(owner.Surname(), "Nowak");
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_NE(answers.lastText().find("jest uszkodzony"), std::string::npos);
  EXPECT_FALSE(owner.Load(4));
}

TEST_F(FirmsDatabaseTest, PdfTextsOfFirmsAndOwnersFollowTheProtectionOption) {
  Run("INSERT INTO Wsl (ID, NAZWISKO, IMIE1) VALUES (3, 'Nowak', 'Jan')");
  Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (5, 'Alfa')");
  OwnerRecord owner;
  ASSERT_TRUE(owner.Load(3));
  EXPECT_EQ(GetOwnerNameById(3), "Nowak Jan");
  owner.SetPdfPassword("sekret");
  ASSERT_TRUE(owner.Save());
  EXPECT_EQ(GetOwnerNameById(3), "sekret");
  EXPECT_EQ(GetOwnerPdfPassword(3), "sekret");
  EXPECT_EQ(GetFirmNameById(5), "Alfa");
  EXPECT_EQ(GetFirmPdfPassword(5), "");
  EXPECT_EQ(GetFirmNameById(6), "");

  SetUserSettingsPath(folder.file("settings.ini"));
  ASSERT_TRUE(SetUserIniInt("Settings", "PwdPDF", 0));
  EXPECT_EQ(GetOwnerNameById(3), "");
  EXPECT_EQ(GetFirmNameById(5), "");
  EXPECT_EQ(GetOwnerPdfPassword(3), "");
  SetUserSettingsPath({});
}

}  // namespace
