#include "firms/firmrecord.h"

#include <cstring>
#include <random>

#include "base/scrambler/scrambler.h"
#include "base/settings/machineini.h"
#include "base/settings/secretkey.h"
#include "database/fields/fieldhelpers.h"
#include "firms/tests/firmstest.h"
#include "platform/win/codepage.h"

namespace {

namespace dao = platform::dao;
using Block = std::array<std::uint8_t, 2048>;

std::string Cp1250(const std::string& utf8) {
  return platform::win::FromUtf8(utf8, platform::win::CodePage::Windows1250);
}

// A text field as an older program left it: the text and its zero byte, the
// rest of the field untouched.
void PutText(Block& b, std::size_t offset, const std::string& utf8) {
  const std::string bytes = Cp1250(utf8);
  std::memcpy(b.data() + offset, bytes.data(), bytes.size());
  b[offset + bytes.size()] = 0;
}

template <typename T>
void Put(Block& b, std::size_t offset, T value) {
  std::memcpy(b.data() + offset, &value, sizeof value);
}

void WriteBlockFile(std::int32_t firmId, const Block& b) {
  platform::win::CreateDirectories(GetFirmFolder(firmId));
  ASSERT_TRUE(
      kalder::testing::WriteFile(GetFirmBlockPath(firmId), std::string(b.begin(), b.end())));
}

Block ReadBlockFile(std::int32_t firmId) {
  const std::string bytes = kalder::testing::ReadFile(GetFirmBlockPath(firmId));
  Block b{};
  EXPECT_EQ(bytes.size(), b.size());
  std::memcpy(b.data(), bytes.data(), std::min(bytes.size(), b.size()));
  return b;
}

dao::Variant Date(int y, int m, int d) {
  return dao::Variant::Date(dao::OleDateFromParts(y, m, d));
}

// Text fields of the firm block kept also in a column of Firma: offset,
// column and a value of the column's width.
struct ColumnText {
  std::size_t offset;
  const char* column;
  const char* value;
};
const ColumnText kColumnTexts[] = {
    {71, "NAZWA_SKROC", "Biuro Rachunkowe Źdźbło i Wspólnicy, spółka jawna z Łodzi"},
    {132, "NIP", "525-000-12-34"},
    {148, "REGON", "123456785"},
    {158, "KRAJ", "NIEMCY"},
    {183, "WOJEWODZTWO", "ŁÓDZKIE"},
    {208, "POWIAT", "zgierski"},
    {233, "GMINA", "Ozorków"},
    {258, "MIEJSCOWOSC", "Łódź"},
    {289, "ULICA", "Piotrkowska"},
    {320, "NR_DOMU", "12a"},
    {328, "NR_LOKALU", "7"},
    {340, "POCZTA", "Łódź 1"},
    {371, "SKR_POCZTOWA", "123"},
    {377, "TEL", "42 123 45 67"},
    {403, "FAX", "42 765 43 21"},
    {453, "URZ_NAZWA", "URZĄD SKARBOWY ŁÓDŹ-BAŁUTY"},
    {535, "REJESTR_ORGAN", "Sąd Rejonowy dla Łodzi-Śródmieścia"},
    {596, "REJESTR_NAZWA", "Krajowy Rejestr Sądowy"},
    {661, "REJESTR_NR", "0000123456"},
    {673, "DZIAL_RODZAJ", "usługi księgowe"},
    {724, "DZIAL_MIEJSCE", "Łódź, Bałuty"},
    {771, "nr_format", "%N/%M/%R"},
    {807, "Descr1", "Dziękujemy"},
    {850, "DocNameFV", "FAKTURA"},
    {891, "DocNameRU", "RACHUNEK UPROSZCZONY"},
    {932, "DocNameFK", "KOREKTA FAKTURY"},
};

constexpr std::uint32_t kFlags = 0x9E3779F2;  // bit 6 set, bit 0 clear

// A firm block with every described field set, the rest random, and the
// Firma row 7 that agrees with it.
class FirmBlockTest : public FirmsDatabaseTest {
 protected:
  FirmBlockTest() {
    std::mt19937 random(20241217);
    for (auto& byte : fixture) byte = static_cast<std::uint8_t>(random());
    for (const ColumnText& t : kColumnTexts) PutText(fixture, t.offset, t.value);
    PutText(fixture, 416, "biuro@zdzblo.pl");
    PutText(fixture, 988, "I Oddział w Łodzi");
    PutText(fixture, 1019, "RP_2_OOP");
    PutText(fixture, 1029, "NKP-E-0001");
    PutText(fixture, 1040, "NKP-Z-0002");
    PutText(fixture, 1051, "69.20.Z");
    PutText(fixture, 1062, "ŹDŹBŁO");
    PutText(fixture, 1093, "DE");
    PutText(fixture, 1096, "Łucja");
    PutText(fixture, 1112, "Kowalska-Żurek");
    PutText(fixture, 1155, "83101010230000261395100000");
    PutText(fixture, 1196, "ksiegowosc.dluga.nazwa@biuro-rachunkowe-zdzblo.com.pl");
    PutText(fixture, 1452, "tajne hasło");
    Put<std::uint32_t>(fixture, 657, MakePackedDate(2019, 5, 17));
    Put<std::uint32_t>(fixture, 755, MakePackedDate(2020, 1, 2));
    Put<std::uint32_t>(fixture, 759, MakePackedDate(2031, 12, 31));
    Put<std::uint32_t>(fixture, 787, kFlags);
    Put<std::int32_t>(fixture, 791, 42);
    Put<std::uint32_t>(fixture, 795, MakePackedDate(2024, 12, 31));
    Put<std::int64_t>(fixture, 799, 1234567891);
    Put<std::int16_t>(fixture, 848, 14);
    Put<std::uint32_t>(fixture, 982, MakePackedDate(2024, 4, 1));
    Put<std::int16_t>(fixture, 986, 167);
    fixture[1451] = 5;
    fixture[1485] = 1;
    fixture[1486] = 0;
    Put<std::int16_t>(fixture, 1487, 11);
    Put<std::int16_t>(fixture, 1489, 12);
    Put<std::int16_t>(fixture, 1491, 150);
    Put<std::int16_t>(fixture, 1493, 35);
    Put<std::int16_t>(fixture, 1495, 3);
    fixture[2047] = 4;
    WriteBlockFile(7, fixture);

    dao::CdbRecordset firma = db->OpenRecordset("Firma", dao::dbOpenTable);
    firma.AddNew();
    firma.SetField("ID", dao::Variant(std::int32_t{7}));
    for (const ColumnText& t : kColumnTexts) firma.SetField(t.column, dao::Variant(t.value));
    firma.SetField("NAZWA_PELNA", dao::Variant("Biuro Rachunkowe Źdźbło i Wspólnicy spółka jawna"));
    firma.SetField("KOD", dao::Variant("90-001"));
    firma.SetField("nazwa_zus", dao::Variant("ŹDŹBŁO SPJ"));
    firma.SetField("DocNameRK", dao::Variant("KOREKTA RACHUNKU"));
    firma.SetField("CODE", dao::Variant("STARY"));
    firma.SetField("REJESTR_DATA", Date(2019, 5, 17));
    firma.SetField("DATA_ROZPOCZ", Date(2020, 1, 2));
    firma.SetField("DATA_ZAKONCZ", Date(2031, 12, 31));
    firma.SetField("spare5", Date(2024, 12, 31));
    firma.SetField("spare6", dao::Variant::Currency(1234567891));
    firma.SetField("KontHdr_ID", dao::Variant(std::int32_t{42}));
    firma.SetField("spare2", dao::Variant(static_cast<std::int16_t>(kFlags & 0x3F)));
    firma.SetField("spare8", dao::Variant((kFlags & 0x800) != 0));
    firma.SetField("spare9", dao::Variant((kFlags & 0x1000) != 0));
    firma.SetField("CommonNum", dao::Variant((kFlags & 0x2000) != 0));
    firma.SetField("ShipMonthly", dao::Variant((kFlags & 0x4000) != 0));
    firma.SetField("self_billing", dao::Variant((kFlags & 0x400000) != 0));
    firma.SetField("DaysDue", dao::Variant(std::int16_t{14}));
    firma.SetField("print_logo", dao::Variant(true));
    firma.SetField("print_seller", dao::Variant(false));
    firma.SetField("logo_x", dao::Variant(std::int16_t{11}));
    firma.SetField("logo_y", dao::Variant(std::int16_t{12}));
    firma.SetField("logo_cx", dao::Variant(std::int16_t{150}));
    firma.SetField("logo_cy", dao::Variant(std::int16_t{35}));
    firma.SetField("text_ofs", dao::Variant(std::int16_t{3}));
    firma.SetField("data_ppk", Date(2021, 3, 15));
    firma.SetField("fund_ppk", dao::Variant(std::int16_t{3}));
    firma.SetField("demo1", dao::Variant(true));
    firma.SetField("demo2", dao::Variant(false));
    firma.SetField("demo2pdf", dao::Variant(true));
    firma.SetField("intvl", dao::Variant(std::uint8_t{15}));
    firma.SetField("jpg", dao::Variant::Binary(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF}));
    firma.Update();
  }

  Block fixture{};
};

TEST_F(FirmBlockTest, ReadThenSaveKeepsEveryByteOfTheBlockAndTheRow) {
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(7));
  EXPECT_TRUE(firm.busidata == fixture);

  // Fields kept only in the block, each read at its offset.
  const std::pair<std::string, std::string> blockOnly[] = {
      {firm.ShortEmail(), "biuro@zdzblo.pl"},
      {firm.ZusBranch(), "I Oddział w Łodzi"},
      {firm.ZusUnit(), "RP_2_OOP"},
      {firm.NkpEmployment(), "NKP-E-0001"},
      {firm.NkpMandate(), "NKP-Z-0002"},
      {firm.Ekd(), "69.20.Z"},
      {firm.Alias(), "ŹDŹBŁO"},
      {firm.CountryCode(), "DE"},
      {firm.SignerFirstName(), "Łucja"},
      {firm.SignerSurname(), "Kowalska-Żurek"},
      {firm.ZusAccount(), "83101010230000261395100000"},
      {firm.Email(), "ksiegowosc.dluga.nazwa@biuro-rachunkowe-zdzblo.com.pl"},
      {firm.PdfPassword(), "tajne hasło"},
  };
  for (const auto& [got, want] : blockOnly) EXPECT_EQ(got, want);
  EXPECT_EQ(firm.AccidentRateFrom(), MakePackedDate(2024, 4, 1));
  EXPECT_EQ(firm.AccidentRate(), CRatio(167));
  EXPECT_EQ(firm.CodeByte(), 5);
  EXPECT_EQ(firm.Marking(), 4);
  EXPECT_EQ(firm.StocktakingTax(), CAmount::FromRaw(1234567891));
  EXPECT_EQ(firm.fullName, "Biuro Rachunkowe Źdźbło i Wspólnicy spółka jawna");
  EXPECT_EQ(firm.postalCode, "90-001");
  EXPECT_EQ(firm.zusShortName, "ŹDŹBŁO SPJ");
  EXPECT_EQ(firm.docNameRK, "KOREKTA RACHUNKU");
  EXPECT_EQ(firm.ppkDate, CDate(2021, 3, 15));
  EXPECT_EQ(firm.ppkFund, 3);
  EXPECT_EQ(firm.demo1 * 100 + firm.demo2 * 10 + firm.demo2pdf, 101);
  EXPECT_EQ(firm.intvl, 15);
  EXPECT_EQ(firm.FormatAddress(), "90-001 Łódź, Piotrkowska 12a m.7");

  ASSERT_TRUE(firm.Save());
  EXPECT_TRUE(ReadBlockFile(7) == fixture);
  FirmRecord again;
  ASSERT_TRUE(again.Load(7));
  EXPECT_TRUE(again.busidata == fixture);
  EXPECT_EQ(again.fullName, firm.fullName);
  EXPECT_EQ(again.docNameRK, "KOREKTA RACHUNKU");
  EXPECT_EQ(again.intvl, 15);

  // The alias goes to CODE too, cut to the column; the logo picture stays.
  dao::CdbRecordset firma =
      db->OpenRecordset("SELECT CODE, jpg FROM Firma WHERE ID = 7", dao::dbOpenSnapshot);
  EXPECT_EQ(firma.GetField("CODE").bstrVal(), "ŹDŹBŁO");
  EXPECT_EQ(firma.GetField("jpg").bytes().size(), 3u);
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(FirmBlockTest, AShortBlockIsReportedAndItsBytesKept) {
  ASSERT_TRUE(kalder::testing::WriteFile(GetFirmBlockPath(7),
                                         std::string(fixture.begin(), fixture.begin() + 1000)));
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(7));
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_NE(answers.lastText().find("jest uszkodzony"), std::string::npos);
  EXPECT_TRUE(std::equal(fixture.begin(), fixture.begin() + 771, firm.busidata.begin()));
  // Beyond the file the defaults of a new firm remain, the columns over them.
  EXPECT_EQ(firm.ZusUnit(), "RP_1_OOP");
  EXPECT_EQ(firm.InvoiceTitle(), "FAKTURA");
}

// The settlement's payer read takes only some columns: what it gives must be
// what the whole read gives, the columns over the block included (a row's
// NIP other than the block's, a null REGON, a null short name for ZUS).
TEST_F(FirmBlockTest, TheZusPayerReadGivesWhatTheWholeReadGives) {
  struct Case {
    const char* update;
    const char* nip;
    const char* regon;
    const char* zusName;
  } cases[] = {
      {"", "525-000-12-34", "123456785", "ŹDŹBŁO SPJ"},
      {"UPDATE Firma SET NIP = '111-222-33-44', REGON = NULL, nazwa_zus = NULL WHERE ID = 7",
       "111-222-33-44", "", ""},
  };
  for (const Case& c : cases) {
    if (*c.update) Run(c.update);
    FirmRecord whole, payer;
    ASSERT_TRUE(whole.Load(7));
    ASSERT_TRUE(payer.LoadZusPayer(7));
    EXPECT_EQ(payer.id, 7);
    EXPECT_EQ(payer.Nip(), c.nip);
    EXPECT_EQ(payer.Regon(), c.regon);
    EXPECT_EQ(payer.zusShortName, c.zusName);
    // From the block: 1.67 % from 1 April 2024, a legal person (bit 18 of the flags).
    EXPECT_EQ(payer.AccidentRateFrom(), MakePackedDate(2024, 4, 1));
    EXPECT_EQ(payer.AccidentRate().GetValue(), 167);
    EXPECT_TRUE(payer.HasFlag(firmflag::kLegalPerson));
    EXPECT_EQ(payer.Nip(), whole.Nip());
    EXPECT_EQ(payer.Regon(), whole.Regon());
    EXPECT_EQ(payer.zusShortName, whole.zusShortName);
    EXPECT_EQ(payer.HasFlag(firmflag::kLegalPerson), whole.HasFlag(firmflag::kLegalPerson));
  }
  FirmRecord missing;
  EXPECT_FALSE(missing.LoadZusPayer(0));
  EXPECT_FALSE(missing.LoadZusPayer(999));
}

TEST(FirmRecordDefaults, TheConstructorsBlock) {
  Block expected{};
  Put<std::int16_t>(expected, 848, 7);
  Put<std::uint32_t>(expected, 787, 0x2080);
  PutText(expected, 850, "FAKTURA VAT");
  PutText(expected, 891, "RACHUNEK");
  PutText(expected, 932, "FAKTURA KORYGUJĄCA");
  PutText(expected, 1019, "RP_1_OOP");
  Put<std::int16_t>(expected, 1487, 8);
  Put<std::int16_t>(expected, 1489, 6);
  Put<std::int16_t>(expected, 1491, 198);
  Put<std::int16_t>(expected, 1493, 40);
  expected[1486] = 1;
  const FirmRecord firm;
  EXPECT_TRUE(firm.busidata == expected);
  EXPECT_EQ(firm.docNameRK, "RACHUNEK KORYGUJĄCY");
  EXPECT_EQ(firm.intvl, 5);
  EXPECT_TRUE(firm.postalCode.empty() && firm.zusShortName.empty() && firm.token1.empty());
}

TEST(FirmRecordTitles, OldMarkersBefore2013AndTheFirmsOwnTitlesAfter) {
  FirmRecord firm;
  firm.SetInvoiceTitle("FAKTURA");
  firm.SetCorrectionTitle("KOREKTA");
  struct Case {
    bool before2013, margin, reverse;
    const char* invoice;
    const char* correction;
  } cases[] = {
      {true, true, false, "Faktura VAT marża", "Faktura korygująca marża"},
      {true, false, true, "Faktura VAT \"odwrotne obciążenie\"",
       "Faktura korygująca \"odwrotne obciążenie\""},
      {true, false, false, "FAKTURA", "KOREKTA"},
      {false, true, true, "FAKTURA", "KOREKTA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(firm.GetInvoiceTitle(0, c.before2013, c.margin, c.reverse), c.invoice);
    EXPECT_EQ(firm.GetCorrectionTitle(c.before2013, c.margin, c.reverse), c.correction);
  }
  EXPECT_EQ(firm.GetInvoiceTitle(1, true, true, false), "RACHUNEK");
}

// The rules Read applies after the columns.
TEST_F(FirmsDatabaseTest, ReadCompletesCountryCodeCodeByteAndAlias) {
  struct Case {
    const char* country;
    const char* blockCountryCode;
    std::int16_t spare2;
    std::uint32_t blockFlags;
    std::uint8_t codeByte;
    const char* wantCountryCode;
    int wantCode;
    const char* wantAlias;
  } cases[] = {
      {"Polska", "", 0, 0, 0, "PL", 1, "KOLUMNA"}, {"POLSKA", "DE", 0, 0, 9, "DE", 9, "KOLUMNA"},
      {"Niemcy", "", 0, 0x40, 9, "", 9, "BLOK"},   {"POLSKA", "", 1, 0, 9, "PL", 131, "KOLUMNA"},
      {"", "", 1, 0x40, 0, "", 131, "BLOK"},
  };
  std::int32_t id = 20;
  for (const Case& c : cases) {
    ++id;
    FirmRecord block;
    block.SetCountryCode(c.blockCountryCode);
    block.SetFlags(c.blockFlags);
    block.SetCodeByte(c.codeByte);
    block.SetAlias("BLOK");
    Block bytes;
    std::copy(block.busidata.begin(), block.busidata.end(), bytes.begin());
    WriteBlockFile(id, bytes);
    db->Execute("INSERT INTO Firma (ID, KRAJ, spare2, CODE) VALUES (?, ?, ?, 'KOLUMNA')",
                dao::dbFailOnError,
                {dao::Variant(id), TextToVariantOrNull(c.country), dao::Variant(c.spare2)});
    FirmRecord firm;
    ASSERT_TRUE(firm.Load(id));
    EXPECT_EQ(firm.CountryCode(), c.wantCountryCode) << id;
    EXPECT_EQ(firm.CodeByte(), c.wantCode) << id;
    EXPECT_EQ(firm.Alias(), c.wantAlias) << id;
  }
  FirmRecord missing;
  EXPECT_FALSE(missing.Load(0));
  EXPECT_FALSE(missing.Load(999));
}

TEST_F(FirmsDatabaseTest, ANewFirmGetsItsRowIdAndBlock) {
  FirmRecord firm;
  firm.SetShortName("Nowa");
  firm.SetAlias("NOWA-FIRMA-Z-DŁUGIM-ALIASEM");
  ASSERT_TRUE(firm.Save());
  ASSERT_NE(firm.id, 0);
  const Block saved = ReadBlockFile(firm.id);
  EXPECT_TRUE(saved == firm.busidata);
  EXPECT_TRUE(firm.HasFlag(firmflag::kAliasInBlock));
  dao::CdbRecordset firma = db->OpenRecordset("SELECT CODE FROM Firma WHERE ID = ?",
                                              dao::dbOpenSnapshot, 0, {dao::Variant(firm.id)});
  EXPECT_EQ(firma.GetField("CODE").bstrVal(), "NOWA-FIRMA");
}

std::string MainDatabaseBytes(const std::string& folder) {
  return kalder::testing::ReadFile(platform::win::JoinPath(folder, "MAIN.MDB"));
}

TEST_F(FirmsDatabaseTest, KsefTokensAreStoredSealedAndUnreadableOnesFlaggedNotLost) {
  const std::string accounting =
      "20241217-EC-1A2B3C4D5E-6F7A8B9C0D-E1|nip-5250001234|0123456789abcdef";
  const std::string invoicing =
      "20241217-EC-FEDCBA9876-5432101234-AB|nip-5250001234|fedcba9876543210";
  FirmRecord firm;
  firm.SetShortName("Tokeny");
  firm.token1 = accounting;
  firm.token2 = invoicing;
  ASSERT_TRUE(firm.Save());
  const std::string bytes = MainDatabaseBytes(folder.path());
  EXPECT_EQ(bytes.find("nip-5250001234"), std::string::npos);
  EXPECT_EQ(bytes.find("0123456789abcdef"), std::string::npos);

  FirmRecord read;
  ASSERT_TRUE(read.Load(firm.id));
  EXPECT_EQ(read.token1, accounting);
  EXPECT_EQ(read.token2, invoicing);
  EXPECT_FALSE(read.token1Unreadable || read.token2Unreadable);

  // A value stored by older versions: scrambled under the database identity.
  const std::string plainHex = "3A4F0B1C9D2E7F60";
  db->Execute(
      "UPDATE Firma SET token2 = ? WHERE ID = ?", dao::dbFailOnError,
      {dao::Variant(UnscrambleString(plainHex, GetDatabaseId(), true)), dao::Variant(firm.id)});
  ASSERT_TRUE(read.Load(firm.id));
  EXPECT_EQ(read.token2, plainHex);

  // A workstation with another key reads the sealed token as empty and
  // flagged; saving the firm there keeps it for the workstations that can.
  ASSERT_TRUE(SetMachineIniString(kSecretKeySection, kSecretKeyEntry,
                                  (sandbox.configDir() + "/other.key").c_str()));
  FirmRecord elsewhere;
  ASSERT_TRUE(elsewhere.Load(firm.id));
  EXPECT_EQ(elsewhere.token1, "");
  EXPECT_TRUE(elsewhere.token1Unreadable);
  ASSERT_TRUE(elsewhere.Save());
  ASSERT_TRUE(SetMachineIniString(kSecretKeySection, kSecretKeyEntry, nullptr));
  ASSERT_TRUE(read.Load(firm.id));
  EXPECT_EQ(read.token1, accounting);
  EXPECT_TRUE(answers.asked().empty());
}

}  // namespace
