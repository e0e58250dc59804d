#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/folder/archiveservice.h"
#include "database/folder/dbsetupstate.h"
#include "database/setup/dbsetup.h"
#include "exchange/kdx/container.h"
#include "exchange/kdx/label.h"
#include "exchange/kdx/secrets.h"
#include "exchange/restore/folderfiles.h"
#include "exchange/restore/ownerimport.h"
#include "exchange/restore/restoreinstall.h"
#include "exchange/restore/usertables.h"
#include "exchange/tests/transferfixture.h"
#include "bank/banks/bankrecord.h"
#include "database/fields/fieldhelpers.h"
#include "payroll/records/parms.h"
#include "platform/win/profile.h"

namespace kdx {
namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::WriteFile;

// The rows a query gives, each as its values joined.
std::vector<std::string> Rows(const std::string& database, const std::string& sql) {
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(database);
  dao::CdbRecordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
  std::vector<std::string> rows;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::string row;
    for (short i = 0; i < rs.Fields.GetCount(); ++i) row += rs.GetField(i).Describe() + "|";
    rows.push_back(row);
  }
  rs.Close();
  db.Close();
  return rows;
}

// The first column of each row as plain text (the queries build one).
std::vector<std::string> Texts(const std::string& database, const std::string& sql) {
  std::vector<std::string> out;
  for (std::string row : Rows(database, sql)) {
    row.pop_back();
    out.push_back(row == "Null" ? row : row.substr(row.find(':') + 1));
  }
  return out;
}

class RestoreTables : public TransferFixture {
 protected:
  void SetUp() override {
    TransferFixture::SetUp();
    previous_ = SetArchiveService({});
    InstallTransferImport();
  }
  void TearDown() override {
    SetArchiveService(previous_);
    TransferFixture::TearDown();
  }

  // The archive made by the export imported through the install wizard's
  // work into a new folder; the folder.
  std::string ImportThroughWizard(const std::string& archive) {
    const std::string folder = temp_.file("Nowa");
    DbSetupState state;
    state.mode = DbSetupState::kNewFromArchive;
    state.newFolder = folder;
    state.archivePath = archive;
    EXPECT_TRUE(AcceptSetupArchive(state));
    EXPECT_TRUE(FinishDbSetup(state));
    return folder;
  }

  // One firm's folder of a hand-made archive imported as the whole import
  // does; the firm database's path.
  std::string ImportFirmFolder(const std::string& key) {
    const Outcome out = Import(FirmLineText(key), 0, true);
    EXPECT_TRUE(out.ok);
    return FirmDatabasePathIn(folder_, out.id);
  }

  ArchiveService previous_;
};

// A firm and the general data exported and imported into a new folder come
// back table by table, rows by key. Not carried, so left out of the
// comparison: the improvements' percent and rate, the time of a session's
// date.
TEST_F(RestoreTables, AWholeArchiveComesBackTableByTable) {
  const std::int32_t alfa = AddFirm("Alfa", "111-222-33-44");
  const std::string name300(300, 'n');
  AddFirmRow(alfa, "Kontrahent",
             {{"NAZWA", "Dostawca Łódź"}, {"NIP", "5260000000"}, {"REGON", "12345678901234"},
              {"InvPriceLevel", std::int16_t{2}}, {"InvDiscount", 0.125}, {"proc", std::int32_t{31}},
              {"country", "DE"}});
  AddFirmRow(alfa, "BankAcct",
             {{"cy", "PLN"}, {"account", "11 2222 3333"}, {"descr", "Główny"}, {"default", true}});
  AddFirmRow(alfa, "Item",
             {{"Code", "T1"}, {"Descr", std::string(255, 'n')}, {"Descr2", std::string(45, 'n')},
              {"Goods", true}, {"Unit", "szt"}, {"Price0", Money(123400)}, {"Price1", Money(0)},
              {"Price2", Money(0)}, {"BasePrice", Money(100)}, {"TaxID", std::int16_t{3}},
              {"Qty", 1.5}, {"spare2", 0.0}, {"MinQty", 0.0}, {"MaxQty", 2.0}, {"Account", "301"},
              {"spare3", std::int16_t{5}}, {"GTU", std::uint8_t{2}}, {"cy_code", "EUR"},
              {"zw_typ", std::uint8_t{1}}, {"zw_basis", "art. 43"}, {"appx15", false}});
  AddFirmRow(alfa, "sesh",
             {{"sesh_no", "20240101-SE-ŻÓŁW"}, {"batch", true}, {"dt", DateValue(2024, 1, 2)},
              {"failure", "Błąd\tsesji"}, {"UPO", "<upo>\n</upo>"}});
  AddFirmRow(alfa, "F1",
             {{"DATA", DateValue(2024, 5, 6)}, {"PZD_NR", "WA12345"},
              {"PZD_RODZAJ", std::int16_t{1}}, {"TRASA", "Warszawa–Radom"}, {"CEL", "Klient"},
              {"DYSTANS", std::int32_t{210}}, {"STAWKA", Money(8358)}, {"WARTOSC", Money(1755200)}});
  AddFirmRow(alfa, "F1_wzor",
             {{"NAZWA", "Radom"}, {"TRASA", "Warszawa–Radom"}, {"CEL", "Klient"},
              {"DYSTANS", std::int32_t{105}}});
  FieldValues settlement{{"rok", std::int16_t{2024}}, {"pzd_nr", "WA12345"}, {"wsl_id", std::int32_t{7}}};
  for (int m = 1; m <= 12; ++m)
    for (const char* p : {"wartosc_przebiegu_", "wsl_wydatki_", "wydatki_", "koszty_"})
      settlement.push_back({p + std::to_string(m), Money(m * 10000)});
  AddFirmRow(alfa, "Pzd_rozlicz", settlement);
  AddFirmRow(alfa, "Srodek",
             {{"ID", std::int32_t{17}}, {"Lp", std::int32_t{3}}, {"okreslenie", "Koparka"},
              {"KRST", "592"}, {"data_nabycia", DateValue(2020, 2, 3)},
              {"data_przyj", DateValue(2020, 2, 4)}, {"dok_nabycia", "FV 1/2020"},
              {"wart_pocz", Money(100000000)}, {"grant", Money(0)}, {"grant_rel", false},
              {"grant_descr", "Dotacja"}, {"prev_odpis", Money(50000)}, {"spare8", false},
              {"jednoraz", false}, {"degres", true}, {"data_konc", DateValue(2030, 1, 31)},
              {"wart_zakt_0", Money(0)}, {"odpisy_zakt_0", Money(0)}, {"likwid", std::int16_t{1}},
              {"data_likwid", DateValue(2023, 6, 30)}, {"opis_likwid", "Złom"},
              {"zbycie", true}, {"adnotacje", "Wiersz 1\nWiersz 2"}});
  AddFirmRow(alfa, "Ulepsz",
             {{"STID", std::int32_t{17}}, {"data_przyj", DateValue(2021, 3, 1)},
              {"wartosc", Money(2500000)}, {"opis", "Łyżka"}, {"dok_nabycia", "FV 9"},
              {"data_nabycia", DateValue(2021, 2, 20)}});
  AddFirmRow(alfa, "WarunkiAmort",
             {{"STID", std::int32_t{17}}, {"rok", std::int16_t{2024}}, {"stawka", 10.0},
              {"wsp", 1.5}, {"odpis", Money(1230000)}, {"odpis_wylicz", true},
              {"sezon", std::int16_t{0}}});
  for (int n = 1; n <= 2; ++n) {
    AddFirmRow(alfa, "edeklar",
               {{"sub", "ff"}, {"time_chgd", DateValue(2024, 2, n)}, {"korekta", std::uint8_t{0}},
                {"status", std::int16_t{200}}, {"time_sent", DateValue(2024, 2, 10)},
                {"ref", "REF" + std::to_string(n)}, {"auth", std::uint8_t{1}}, {"complete", true},
                {"date_filled", std::int32_t{0}}, {"first_name", "Żaneta"}, {"last_name", "Nowak"},
                {"doc", "<Deklaracja>\n</Deklaracja>"}, {"info", "Zażółć"}, {"UPO", "<UPO/>"},
                {"note", "uwaga"}, {"chgd_by", std::int32_t{5}},
                {"thru_date", std::int32_t{MakePackedDate(2024, 1, 31)}},
                {"from_date", std::int32_t{MakePackedDate(2024, 1, 1)}}, {"type", std::uint8_t{1}},
                {"symbol", "VAT-7"}, {"name", "VAT-7(23)"}});
    for (int a = 0; a < n; ++a)
      AddFirmRow(alfa, "appx1",
                 {{"edek_id", std::int32_t{n}}, {"name", "zał" + std::to_string(a) + ".xml"},
                  {"blob", dao::Variant::Binary("\x00\x01xml", 5)}});
  }
  AddFirmRow(alfa, "edeklari",
             {{"user_id", std::int32_t{5}}, {"sub", "1a"}, {"last_seen", DateValue(2024, 3, 1)}});
  const auto sealed = SealForArchive("token-alfa");
  ASSERT_TRUE(sealed);
  AddRow(Main(), "tokens",
         {{"NIP", "1112223344"}, {"prod", true}, {"token", *sealed}, {"token_no", "T-1"},
          {"roles", std::uint8_t{31}}});
  Main().Execute("DELETE FROM waluty", dao::dbFailOnError);
  AddRow(Main(), "waluty", {{"symbol", "EUR"}, {"name", "euro"}, {"active", true}});
  AddRow(Main(), "waluty", {{"symbol", "XYZ"}, {"name", "dawna"}, {"active", false}});
  AddRow(Main(), "NBP",
         {{"dt", DateValue(2024, 1, 2)}, {"symbol", "EUR"}, {"rate", std::int32_t{43480}},
          {"log10", std::uint8_t{4}}});
  AddRow(Main(), "W3_opis", {{"opis", "Paliwo"}});
  AddRow(Main(), "Kontrahent",
         {{"NAZWA", "Wspólny"}, {"NIP", "9990001122"}, {"InvPriceLevel", std::int16_t{0}},
          {"InvDiscount", 0.0}, {"proc", std::int32_t{0}}});
  AddRow(Main(), "KontHdr", {{"ID", std::int32_t{4}}, {"nazwa", "Handel"}});
  AddRow(Main(), "KontLin",
         {{"hdr_ID", std::int32_t{4}}, {"numer", "401"}, {"rodzaj", std::int16_t{1}},
          {"nazwa", "Zużycie"}, {"komentarz", "koszt"}, {"TaxID", std::uint8_t{2}}});
  AddRow(Main(), "auth", {{"id", "1112223344"}, {"yr", std::int16_t{2023}}, {"income", Money(1234500)}});
  AddRow(Main(), "B2",
         {{"DATA", DateValue(2023, 1, 17)}, {"STAWKA_1", Money(8358)}, {"STAWKA_2", Money(11500)},
          {"STAWKA_3", Money(0)}, {"STAWKA_4", Money(2300)}});
  AddRow(Main(), "ECB",
         {{"dt", DateValue(2024, 3, 1)}, {"symbol", "USD"}, {"rate", std::int32_t{108124}}});
  AddRow(Main(), "ECB",
         {{"dt", DateValue(2024, 3, 1)}, {"symbol", "GBP"}, {"rate", std::int32_t{8512346}}});
  {
    BankRecord bank;
    bank.Set(BankRecord::kCode, "10100000");
    bank.Set(BankRecord::kName, "Bank Północny");
    bank.Set(BankRecord::kTown, "Gdańsk");
    bank.Set(BankRecord::kCountry, "PL");
    dao::CdbRecordset rs = Main().OpenRecordset("Banki", dao::dbOpenTable);
    rs.AddNew();
    WriteBankRecord(bank, rs);
    rs.Update();
    rs.Close();
  }
  AddRow(Main(), "Grp", {{"ID", std::int32_t{3}}, {"NAME", "Księgowe"}, {"DESCR", "Biuro"}});
  AddRow(Main(), "Usr",
         {{"ID", std::int32_t{5}}, {"NAME", "anna"}, {"DESCR", "Anna Nowak"},
          {"PASSWORD", "K1$c2FsdA$aGFzaA"}, {"SARNET", std::int32_t{0}}});
  AddRow(Main(), "UsrXGrp", {{"USR_ID", std::int32_t{5}}, {"GRP_ID", std::int32_t{3}}});
  AddRow(Main(), "UsrXRit",
         {{"RIT_CLASS", std::int16_t{1}}, {"RIT_OPTION", std::int16_t{7}},
          {"RIT_OBJECT", std::int32_t{0}}, {"USR_ID", std::int32_t{5}}});
  AddRow(Main(), "UsrXRit",
         {{"RIT_CLASS", std::int16_t{2}}, {"RIT_OPTION", std::int16_t{1}},
          {"RIT_OBJECT", alfa}, {"USR_ID", std::int32_t{5}}});
  AddRow(Main(), "GrpXRit",
         {{"RIT_CLASS", std::int16_t{2}}, {"RIT_OPTION", std::int16_t{2}},
          {"RIT_OBJECT", alfa}, {"GRP_ID", std::int32_t{3}}});
  fs::create_directories(folder_ + "/USER/5");
  platform::win::WritePrivateProfileString("Settings", "Kolor", "12", folder_ + "/USER/5/settings.ini");
  Main().Execute("DELETE FROM parms", dao::dbFailOnError);
  {
    ParmsRec p;
    p.from_date = MakePackedDate(2024, 1, 1);
    p.placa_min = CAmount::FromParts(4242, 0);
    p.rt_ee_emeryt = CRatio(976);
    p.zal_round = 1;
    dao::CdbRecordset rs = Main().OpenRecordset("parms", dao::dbOpenTable);
    rs.AddNew();
    const CDate from(p.from_date);
    WriteFieldDate(rs, "from_date", &from);
    p.Write(rs);
    rs.Update();
    rs.Close();
  }

  const std::int32_t owner = AddOwner("Jan", "Kowalski", "555-666-77-88");
  {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetOwnerDatabasePath(owner));
    AddRow(db, "W3",
           {{"PZD_NR", "WA12345"}, {"DATA", DateValue(2024, 4, 5)}, {"NR", "R/1"},
            {"OPIS", "Paliwo"}, {"WARTOSC", Money(2000000)}});
    db.Close();
  }
  AddRow(Main(), "W2",
         {{"WSL_ID", owner}, {"PZD_NR", "WA12345"}, {"PZD_MARKA", "Skoda"},
          {"PZD_RODZAJ", std::int16_t{1}}});
  AddRow(Main(), "holidays",
         {{"wsl_id", owner}, {"yr", std::int16_t{2025}}, {"mth", std::uint8_t{7}},
          {"code", "A1"}, {"no_chorob", true}, {"no_FP", false}});
  AddRow(Main(), "Zrd",
         {{"ID", std::int32_t{6}}, {"nazwa", "Najem"}, {"strNIP", "1231231212"},
          {"strREGON", "123456785"}, {"strDzialRodzaj", "wynajem"}, {"strDzialMiejsce", "Łódź"},
          {"bFirma", false}, {"bKsiega", true}, {"data_rozpocz", DateValue(2020, 1, 1)}});
  AddRow(Main(), "suspensi",
         {{"zrd_id", std::int32_t{6}}, {"from_date", DateValue(2021, 3, 1)},
          {"thru_date", DateValue(2200, 12, 31)}});
  AddRow(Main(), "ZrdStat",
         {{"Zrd_ID", std::int32_t{6}}, {"year", std::int16_t{2024}}, {"Przych_3", Money(5000000)},
          {"knpz12", Money(-100)}});
  for (const char* table : {"WslXFrm", "WslXZrd"})
    AddRow(Main(), table,
           {{std::string(table) == "WslXFrm" ? "FRM_ID" : "ZRD_ID",
             std::string(table) == "WslXFrm" ? alfa : std::int32_t{6}},
            {"WSL_ID", owner}, {"OD_ROK", std::int16_t{1800}}, {"OD_MSC", std::uint8_t{1}},
            {"DO_ROK", std::int16_t{2024}}, {"DO_MSC", std::uint8_t{6}}, {"PROCENT", true},
            {"LICZNIK", std::int16_t{50}}, {"MIANOWNIK", std::int16_t{100}}});
  // Files of the folder and of the firm.
  std::string palette(48, '\0');
  palette.replace(0, 6, "Pilne\0", 6);
  palette[31] = 1;
  palette[32] = '\x10';
  std::string rates;
  const PackedDate since = MakePackedDate(2024, 1, 1);
  for (int i = 0; i < 130; ++i) {
    for (int b = 0; b < 4; ++b) rates += static_cast<char>((since >> (8 * b)) & 0xFF);
    rates += static_cast<char>(i);
    rates += '\0';
  }
  const std::vector<std::pair<std::string, std::string>> files = {
      {"frm.pal", palette + palette},
      {"calend24", std::string(48, '\x41')},
      {"iratesl", rates},
      {"TEMPLATE/umowa.rtf", "{\\rtf1 umowa}"},
      {"BUSINESS/" + std::to_string(alfa) + "/calend25", std::string(48, '\x42')},
      {"USER/5/bset", "zestaw"},
  };
  fs::create_directories(folder_ + "/TEMPLATE");
  for (const auto& [name, bytes] : files) ASSERT_TRUE(WriteFile(folder_ + "/" + name, bytes));

  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  for (const auto& [name, bytes] : files) {
    ASSERT_TRUE(fs::exists(folder + "/" + name)) << name;
    EXPECT_EQ(ReadFile(folder + "/" + name), bytes) << name;
  }
  EXPECT_EQ(sandbox_.answers().lastText(), "Import bazy danych zakończył się pomyślnie")
      << ReadFile(ImportLogPath(archive_));

  EXPECT_EQ(platform::win::GetPrivateProfileString("Settings", "Kolor", "", folder + "/USER/5/settings.ini", 255),
            "12");
  struct Table {
    bool firm;
    const char* query;
  };
  const Table tables[] = {
      {true, "SELECT * FROM Kontrahent ORDER BY ID"},
      {true, "SELECT * FROM BankAcct ORDER BY cy, account"},
      {true, "SELECT * FROM Item ORDER BY Code"},
      {true, "SELECT sesh_no, batch, dt, failure, UPO FROM sesh ORDER BY sesh_no"},
      {true, "SELECT * FROM F1 ORDER BY DATA"},
      {true, "SELECT * FROM F1_wzor ORDER BY NAZWA"},
      {true, "SELECT * FROM Pzd_rozlicz ORDER BY rok"},
      {true, "SELECT * FROM Srodek ORDER BY ID"},
      {true,
       "SELECT STID, data_przyj, wartosc, opis, dok_nabycia, data_nabycia FROM Ulepsz ORDER BY "
       "STID"},
      {true, "SELECT * FROM WarunkiAmort ORDER BY STID, rok"},
      {true, "SELECT * FROM edeklar ORDER BY id"},
      {true, "SELECT * FROM appx1 ORDER BY edek_id, name"},
      {true, "SELECT * FROM edeklari ORDER BY user_id"},
      {false, "SELECT * FROM tokens ORDER BY NIP"},
      {false, "SELECT * FROM Wsl ORDER BY ID"},
      {false, "SELECT * FROM Zrd ORDER BY ID"},
      {false, "SELECT * FROM suspensi ORDER BY zrd_id"},
      {false, "SELECT Zrd_ID, year, Przych_3, knpz12 FROM ZrdStat ORDER BY Zrd_ID"},
      {false, "SELECT * FROM WslXFrm ORDER BY FRM_ID"},
      {false, "SELECT * FROM WslXZrd ORDER BY ZRD_ID"},
      {false, "SELECT * FROM W2 ORDER BY WSL_ID"},
      {false, "SELECT * FROM holidays ORDER BY wsl_id"},
      {false, "SELECT * FROM waluty ORDER BY symbol"},
      {false, "SELECT * FROM NBP ORDER BY symbol, dt"},
      {false, "SELECT * FROM W3_opis ORDER BY opis"},
      {false, "SELECT * FROM Kontrahent ORDER BY ID"},
      {false, "SELECT * FROM parms ORDER BY from_date"},
      {false, "SELECT * FROM KontHdr ORDER BY ID"},
      {false, "SELECT * FROM KontLin ORDER BY hdr_ID, numer"},
      {false, "SELECT * FROM auth ORDER BY id"},
      {false, "SELECT * FROM B2 ORDER BY DATA"},
      {false, "SELECT * FROM ECB ORDER BY symbol"},
      {false, "SELECT * FROM Banki ORDER BY code"},
      {false, "SELECT * FROM Usr ORDER BY ID"},
      {false, "SELECT * FROM Grp ORDER BY ID"},
      {false, "SELECT * FROM UsrXGrp ORDER BY USR_ID"},
      {false, "SELECT * FROM UsrXRit ORDER BY RIT_CLASS, RIT_OPTION"},
      {false, "SELECT * FROM GrpXRit ORDER BY RIT_CLASS, RIT_OPTION"},
      {false, "SELECT Nazwa, bin1, bin2 FROM US ORDER BY Nazwa, bin2"},
  };
  EXPECT_EQ(Rows(OwnerDatabasePathIn(folder, owner), "SELECT * FROM W3"),
            Rows(GetOwnerDatabasePath(owner), "SELECT * FROM W3"));
  EXPECT_EQ(ReadFile(OwnerFolderIn(folder, owner) + "/wsldata").substr(0, 1024),
            ReadFile(GetOwnerFolder(owner) + "/wsldata").substr(0, 1024));
  for (const Table& t : tables) {
    const std::string from = t.firm ? GetFirmDatabasePath(alfa) : folder_ + "/MAIN.MDB";
    const std::string to = t.firm ? FirmDatabasePathIn(folder, alfa) : folder + "/MAIN.MDB";
    const auto before = Rows(from, t.query);
    EXPECT_FALSE(before.empty()) << t.query;
    EXPECT_EQ(Rows(to, t.query), before) << t.query;
  }
}

// Goods: the name over three fields, the price flags, the currency, and the
// exemption and art. 100 marks only with their rates.
TEST_F(RestoreTables, GoodsFollowTheirRules) {
  struct Case {
    const char* what;
    std::string line;
    const char* expected;  // Descr lengths, spare3, cy_code, zw_typ, zw_basis, art100
  };
  const std::string rate = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t";  // columns 2 to 15
  const Case cases[] = {
      {"name of 300", "A\t" + std::string(300, 'x'), "A 255/45/- 0 PLN - - 0"},
      {"name of 600", "B\t" + std::string(600, 'x'), "B 255/255/2 0 PLN - - 0"},
      {"flags 1, -, 1, -", "C\tx\t\t\t\t\t\t\t\t\t\t\t1\t\t1", "C 1/-/- 5 PLN - - 0"},
      {"EUR, exempt", "D\tx" + rate + "\t3\t\t\t\tEUR\t2\tart. 43\t1", "D 1/-/- 0 EUR 2 art. 43 0"},
      {"rate 1 drops the exemption", "E\tx" + rate + "\t1\t\t\t\t\t2\tart. 43\t1",
       "E 1/-/- 0 PLN - - 0"},
      {"rate 9 keeps art. 100", "F\tx" + rate + "\t9\t\t\t\t\t2\tart. 43\t1",
       "F 1/-/- 0 PLN - - -1"},
  };
  std::string file;
  for (const Case& c : cases) file += c.line + "\r\n";
  ArchiveFile("5", "item.tsv", file);
  const auto rows = Texts(ImportFirmFolder("5"),
                          "SELECT Code || ' ' || COALESCE(length(Descr), '-') || '/' || "
                          "COALESCE(length(Descr2), '-') || '/' || COALESCE(length(Descr3), '-') || "
                          "' ' || spare3 || ' ' || cy_code || ' ' || COALESCE(zw_typ, '-') || ' ' || "
                          "COALESCE(zw_basis, '-') || ' ' || COALESCE(art100, '-') FROM Item ORDER BY Code");
  ASSERT_EQ(rows.size(), std::size(cases)) << LogText();
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], cases[i].expected) << cases[i].what;
}

// KSeF: roles in hexadecimal cut to a byte, the test environment's mark, a
// duplicate token passed over without a word; a duplicate session number
// ends its file with the numbered line and none of its rows.
TEST_F(RestoreTables, KsefSessionsAndTokens) {
  const auto a = SealForArchive("A"), b = SealForArchive("B");
  ASSERT_TRUE(a && b);
  ArchiveFile("6", "tokens.tsv",
              "1112223344\t" + *a + "\tN1\t1f\r\n" + "1112223344\t" + *b + "\tN2\t1ff\t1\r\n" +
                  "1112223344\t" + *a + "\tN3\t1\r\n");
  ArchiveFile("6", "sesh.tsv", "S-1\t1\r\nS-2\t\t\t\t2024-02-30\r\nS-1\r\n");
  const std::string db = ImportFirmFolder("6");
  EXPECT_EQ(Texts(folder_ + "/MAIN.MDB",
                  "SELECT token_no || ' ' || roles || ' ' || prod FROM tokens ORDER BY token_no"),
            (std::vector<std::string>{"N1 31 -1", "N2 255 0"}));
  EXPECT_TRUE(Texts(db, "SELECT sesh_no FROM sesh").empty());
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie odtworzono sesji KSeF nr S-1"), std::string::npos) << log;
  EXPECT_EQ(log.find("tokenów"), std::string::npos) << log;
}

// Attachments match forwards only: a record waits for its line, one whose
// line never comes is left with those behind it, and a record longer than
// the file is cut short, never read.
TEST_F(RestoreTables, DeclarationAttachmentsMatchForwards) {
  const auto record = [](std::uint32_t line, const std::string& name, const std::string& data,
                         std::uint32_t declared) {
    std::string r;
    for (int b = 0; b < 4; ++b) r += static_cast<char>(line >> (8 * b));
    r += static_cast<char>(name.size());
    for (int b = 0; b < 4; ++b) r += static_cast<char>(declared >> (8 * b));
    return r + name + data;
  };
  ArchiveFile("8", "edek1.tsv", "1\t255\r\n2\r\n3\t0\r\n");
  ArchiveFile("8", "appx1.dat",
              record(1, "a", "AA", 2) + record(3, "b", "B", 1) + record(3, "c", "C", 0xFFFFFFF0u));
  ArchiveFile("8", "edek0.tsv", "1\t1\r\n");
  ArchiveFile("8", "appx0.dat", record(5, "x", "X", 1) + record(1, "y", "Y", 1));
  const std::string db = ImportFirmFolder("8");
  EXPECT_EQ(Texts(db, "SELECT id || ' ' || COALESCE(sub, '-') FROM edeklar ORDER BY id"),
            (std::vector<std::string>{"1 ff", "2 -", "3 -"}));
  EXPECT_EQ(Texts(db, "SELECT edek_id || ' ' || name || ' ' || length(blob) FROM appx1 ORDER BY name"),
            (std::vector<std::string>{"1 a 2", "3 b 1"}));
  EXPECT_TRUE(Texts(db, "SELECT name FROM appx0").empty());
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// A one-firm import takes a copy of its account set under a new ID, with
// the set's accounts only.
TEST_F(RestoreTables, AOneFirmImportCopiesItsAccountSet) {
  AddRow(Main(), "KontHdr", {{"nazwa", "Istniejący"}});
  ASSERT_TRUE(WriteFile(root_ + "/kont_hdr.tsv", "3\tHandel\r\n7\tUslugi\r\n"));
  ASSERT_TRUE(WriteFile(root_ + "/kont_lin.tsv",
                        "3\t401\t1\tA\r\n7\t402\t1\tB\r\n7\t403\r\n9\t1\r\n"));
  ArchiveFile("4", "BankAcct.tsv", "PLN\t1\r\n");
  const Outcome out =
      Import(FirmLineText("4", [](FirmLine& l) { l.record.SetAccountSetId(7); }), 0, false);
  ASSERT_TRUE(out.ok) << LogText();
  const std::string main = folder_ + "/MAIN.MDB";
  EXPECT_EQ(Texts(main, "SELECT ID || ' ' || nazwa FROM KontHdr ORDER BY ID"),
            (std::vector<std::string>{"1 Istniejący", "2 Uslugi"}));
  EXPECT_EQ(Texts(main, "SELECT hdr_ID || ' ' || numer FROM KontLin ORDER BY numer"),
            (std::vector<std::string>{"2 402", "2 403"}));
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(out.id));
  EXPECT_EQ(firm.AccountSetId(), 2);
}

// Hostile table files: each ends as counted lines or rows, never a crash,
// and the firm is in place with what could be read.
TEST_F(RestoreTables, HostileTableFilesAreCountedNotFatal) {
  struct Case {
    const char* what;
    const char* file;
    std::string content;
    int problems;
  };
  std::string manyFields = "T1";
  for (int i = 0; i < 10000; ++i) manyFields += "\t1";
  const Case cases[] = {
      {"cut mid-line", "BankAcct.tsv", "PLN\t11 22\tOpis\t1\r\nEUR\t33", 0},
      {"10,000 fields", "item.tsv", manyFields + "\r\n", 0},
      {"a 20 MB line", "item.tsv", "T2\t" + std::string(20u << 20, 'x') + "\r\n", 1},
      {"NUL bytes", "sesh.tsv", std::string("S-1\0ukryte\t1\r\n", 14), 0},
      {"a line of TABs only", "srodek.tsv", "\t\t\t\r\n", 0},
  };
  int key = 20;
  for (const Case& c : cases) {
    const std::string k = std::to_string(++key);
    ArchiveFile(k, c.file, c.content);
    const int before = JobLogProblemCount();
    const std::string db = ImportFirmFolder(k);
    EXPECT_TRUE(std::filesystem::exists(db)) << c.what;
    EXPECT_EQ(JobLogProblemCount() - before, c.problems) << c.what;
  }
}

// Assets keep their IDs; the liquidation date stands for the mark; the rate
// of a trip keeps four decimals; the owner of a settlement stays.
TEST_F(RestoreTables, AssetsAndVehiclesKeepTheirValues) {
  ArchiveFile("7", "srodek.tsv",
              "17\t1\t" + std::string(70, 'o') +
                  "\t\t\t\t\t\t\t\t\t\t\t\t2021-06-30\r\n"
                  "18\t2\tB\t\t\t\t\t\t\t\t\t\t\t\t2021-02-29\r\n");
  ArchiveFile("7", "WarAmort.tsv", "17\t2024\t100000\t150\r\n");
  ArchiveFile("7", "f1.tsv",
              "2024-02-30\tWA1234567\r\n2024-03-01\tWA1\t1\tT\tC\t10\t8358\t-1250\r\n");
  ArchiveFile("7", "pzd_rozl.tsv", "2024\tWA1\t7\r\n");
  const std::string db = ImportFirmFolder("7");
  EXPECT_EQ(Texts(db, "SELECT ID || ' ' || length(okreslenie) || ' ' || likwid || ' ' || "
                      "COALESCE(data_likwid, '-') FROM Srodek ORDER BY ID"),
            (std::vector<std::string>{"17 50 1 2021-06-30", "18 1 0 -"}));
  EXPECT_EQ(Texts(db, "SELECT stawka || ' ' || wsp || ' ' || sezon FROM WarunkiAmort"),
            std::vector<std::string>{"10.0 1.5 0"});
  EXPECT_EQ(Texts(db, "SELECT COALESCE(DATA, '-') || ' ' || PZD_NR || ' ' || STAWKA || ' ' || "
                      "WARTOSC FROM F1 ORDER BY PZD_NR"),
            (std::vector<std::string>{"2024-03-01 WA1 8358 -125000", "- WA123456 0 0"}));
  EXPECT_EQ(Texts(db, "SELECT wsl_id || ' ' || koszty_12 FROM Pzd_rozlicz"),
            std::vector<std::string>{"7 0"});
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// The administrator's line becomes database.ini's values (the portal's key
// opened from its seal), every rights file is read on its own, and a failed
// one names its own kind.
TEST_F(RestoreTables, UsersAdministratorAndRights) {
  const auto key = SealForArchive("klucz-witryny");
  ASSERT_TRUE(key);
  ASSERT_TRUE(WriteFile(root_ + "/usr.tsv",
                        "0\tAdministrator\t\tK1$a$b\r\n7\tjan\tJan\tstare\t42\r\n"));
  fs::create_directories(root_ + "/user/0");
  ASSERT_TRUE(WriteFile(root_ + "/user/0/profile.tsv",
                        "Criteria\r\n\tFilter\tS1\r\nWitryna\r\n\tkey\t" + *key +
                            "\r\n\tserver\tportal.example\r\ndatabase\r\n\tid\tBAZA-1\r\n"
                            "\tupd\t39\r\nSettings\r\n\tUserName\tAdam\r\n"));
  ASSERT_TRUE(WriteFile(root_ + "/usr_frm.tsv", "4\t1\t7\r\n"));
  ASSERT_TRUE(WriteFile(root_ + "/grp_.tsv", "9\t0\t2\r\n"));
  ASSERT_TRUE(WriteFile(root_ + "/grp_wsl.tsv", "1\t3\t2\r\n1\t3\t2\r\n"));
  dao::CdbWorkspace ws = GetDbEngine().CreateWorkspace("users");
  dao::CdbDatabase mainDb = ws.OpenDatabase(folder_ + "/MAIN.MDB");
  RestoreContext run;
  run.mainDb = &mainDb;
  run.workspace = &ws;
  run.archiveFolder = root_;
  run.archiveRoot = root_;
  run.databaseFolder = folder_;
  run.archiveSealed = true;
  EXPECT_TRUE(RunTableStep(UsersLayout(), run));
  for (const TableLayout& rights : RightsLayouts()) RunTableStep(rights, run);
  mainDb.Close();
  ws.Close();
  const std::string ini = folder_ + "/database.ini";
  const auto value = [](const char* section, const char* key, const std::string& file) {
    return platform::win::GetPrivateProfileString(section, key, "", file, 255);
  };
  EXPECT_EQ(value("supervisor", "pwd", ini), "K1$a$b");
  EXPECT_EQ(value("supervisor", "s", ini), "S1");
  EXPECT_EQ(value("database", "id", ini), "BAZA-1");
  EXPECT_EQ(value("database", "upd", ini), "39");
  EXPECT_EQ(value("upload", "server", ini), "portal.example");
  EXPECT_EQ(value("upload", "key", ini), "klucz-witryny");
  const std::string admin = folder_ + "/USER/0/settings.ini";
  EXPECT_EQ(value("Settings", "UserName", admin), "Adam");
  EXPECT_EQ(value("Witryna", "server", admin), "");
  EXPECT_EQ(value("database", "id", admin), "");
  const std::string main = folder_ + "/MAIN.MDB";
  EXPECT_EQ(Texts(main, "SELECT ID || ' ' || NAME || ' ' || PASSWORD || ' ' || SARNET FROM Usr"),
            std::vector<std::string>{"7 jan stare 42"});
  EXPECT_EQ(Texts(main, "SELECT RIT_CLASS || ' ' || RIT_OPTION || ' ' || RIT_OBJECT || ' ' || USR_ID "
                        "FROM UsrXRit"),
            std::vector<std::string>{"2 4 1 7"});
  EXPECT_EQ(Texts(main, "SELECT RIT_CLASS || ' ' || RIT_OPTION || ' ' || RIT_OBJECT || ' ' || GRP_ID "
                        "FROM GrpXRit"),
            std::vector<std::string>{"0 9 0 2"});
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie odtworzono praw grup do właścicieli"), std::string::npos) << log;
  EXPECT_EQ(JobLogProblemCount(), 1) << log;
}

// One owner over an existing one: his vehicles and holidays are replaced in
// the swap's transaction, so rows the archive cannot give leave the old
// ones in place.
TEST_F(RestoreTables, AnOwnerReplacedKeepsHisRowsUntilTheNewOnesAreIn) {
  struct Case {
    const char* what;
    const char* w2;
    bool done;
    std::vector<std::string> vehicles;
  };
  const Case cases[] = {
      {"new vehicles", "NEW1\tFiat\t1\r\nNEW2\tKia\r\n", true, {"NEW1 Fiat", "NEW2 Kia"}},
      {"a duplicate fails the swap", "DUP\tA\r\nDUP\tB\r\n", false, {"NEW1 Fiat", "NEW2 Kia"}},
  };
  const std::int32_t owner = AddOwner("Ewa", "Nowak", "1231231212");
  AddRow(Main(), "W2", {{"WSL_ID", owner}, {"PZD_NR", "OLD"}, {"PZD_MARKA", "Fiat"}});
  AddRow(Main(), "holidays", {{"wsl_id", owner}, {"yr", std::int16_t{2024}}, {"mth", std::uint8_t{1}}});
  for (const Case& c : cases) {
    fs::remove_all(root_);
    fs::create_directories(root_ + "/p/9");
    ASSERT_TRUE(WriteFile(root_ + "/p/9/w2.tsv", c.w2));
    TsvLine line;
    line.Number(9).Text("").Text("Nowak").Text("Ewa");
    dao::CdbWorkspace ws = GetDbEngine().CreateWorkspace("owner");
    dao::CdbDatabase mainDb = ws.OpenDatabase(folder_ + "/MAIN.MDB");
    OwnerImportCall call;
    call.archiveRoot = root_;
    call.workspace = &ws;
    call.mainDb = &mainDb;
    call.databaseFolder = folder_;
    call.ownerId = owner;
    call.ownerLine = line.bytes();
    call.archiveSealed = true;
    sandbox_.answers().Push(IDYES);
    EXPECT_EQ(ImportOwner(call), c.done) << c.what;
    mainDb.Close();
    ws.Close();
    EXPECT_EQ(Texts(folder_ + "/MAIN.MDB",
                    "SELECT PZD_NR || ' ' || PZD_MARKA FROM W2 WHERE WSL_ID = " + std::to_string(owner) +
                        " ORDER BY PZD_NR"),
              c.vehicles)
        << c.what;
    EXPECT_TRUE(Texts(folder_ + "/MAIN.MDB", "SELECT yr FROM holidays").empty()) << c.what;
  }
}

// Palettes: each run of a number makes its file anew, 30 markings at most,
// a number past the four lists ends the table.
TEST_F(RestoreTables, PalettesFollowTheirRuns) {
  struct Case {
    const char* what;
    std::vector<int> numbers;
    std::vector<std::pair<const char*, std::size_t>> files;  // name, markings
  };
  const Case cases[] = {
      {"35 lines of palette 3", std::vector<int>(35, 3), {{"ee.pal", 30}}},
      {"runs 1, 1, 2, 1", {1, 1, 2, 1}, {{"frm.pal", 1}, {"wsl.pal", 1}}},
      {"palette 5 ends", {4, 5, 1}, {{"doc.pal", 1}, {"frm.pal", 0}}},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const char* name : {"frm.pal", "wsl.pal", "ee.pal", "doc.pal"}) fs::remove(folder_ + "/" + name);
    std::string lines;
    for (int n : c.numbers) lines += std::to_string(n) + "\tZnak\t1\tff\r\n";
    ASSERT_TRUE(WriteFile(root_ + "/pal.tsv", lines));
    RestoreContext run;
    run.archiveFolder = root_;
    run.databaseFolder = folder_;
    RestorePalettes(run);
    for (const auto& [name, count] : c.files) {
      const std::string path = folder_ + "/" + name;
      EXPECT_EQ(fs::exists(path) ? fs::file_size(path) : 0u, 48 * count) << c.what << " " << name;
    }
  }
  EXPECT_EQ(JobLogProblemCount(), 0);
}

// The sample archive's parameters replace every period up to its newest;
// later ones stay; no bound on the periods taken.
TEST_F(RestoreTables, TheTemplateRefreshBringsParmsUpToTheSample) {
  const std::string program = temp_.file("program");
  fs::create_directories(program);
  kalder::testing::ScopedEnv programDir("KALDER_PROGRAM_DIR", program);
  std::vector<std::string> seventy;
  for (int i = 0; i < 70; ++i) seventy.push_back(std::to_string(1950 + i) + "-01-01");
  std::vector<std::string> seventyAndOwn = seventy;
  for (const char* own : {"2020-01-01", "2023-01-01", "2025-01-01"}) seventyAndOwn.push_back(own);
  struct Case {
    std::vector<std::string> periods;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{"2021-01-01", "2022-01-01", "2024-07-01"},
       {"2021-01-01", "2022-01-01", "2024-07-01", "2025-01-01"}},
      {seventy, seventyAndOwn},
      {{}, {"2020-01-01", "2023-01-01", "2025-01-01"}},
  };
  const std::string main = folder_ + "/MAIN.MDB";
  for (const Case& c : cases) {
    Main().Execute("DELETE FROM parms", dao::dbFailOnError);
    for (int year : {2020, 2023, 2025})
      AddRow(Main(), "parms", {{"from_date", DateValue(year, 1, 1)}});
    std::string parms;
    for (const std::string& d : c.periods) parms += d + "\t100\r\n";
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_TRUE(WriteFile(root_ + "/parms.tsv", parms));
    fs::remove(program + "/demo.kdx");
    ASSERT_TRUE(ZipFolderToArchive(program + "/demo.kdx", root_, "KDX" + FormatLabel(0, "id", 0, 0, "", "", "")));
    GetArchiveService().refreshParms(folder_);
    EXPECT_EQ(Texts(main, "SELECT from_date FROM parms ORDER BY from_date"), c.expected)
        << c.periods.size();
  }
  EXPECT_EQ(Texts(main, "SELECT koszt_prac FROM parms WHERE from_date = '1950-01-01'").size(), 0u);
}

}  // namespace
}  // namespace kdx
