#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/banks/bankrecord.h"
#include "base/app/appfiles.h"
#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/dictionaryfiles.h"
#include "exchange/export/generalfiles.h"
#include "exchange/export/userfiles.h"
#include "exchange/kdx/codec.h"
#include "exchange/tests/transferfixture.h"
#include "firms/calendar.h"
#include "platform/win/profile.h"

namespace kdx {
namespace {

namespace dao = platform::dao;
using kalder::testing::WriteFile;

class GeneralFiles : public TransferFixture {
 protected:
  void Empty(const char* table) { Main().Execute(std::string("DELETE FROM ") + table); }
};

// Sets 5, 7 and 9: one set's lines stop before the next set in the index.
TEST_F(GeneralFiles, AccountSetsOneOrAll) {
  Empty("KontLin");
  Empty("KontHdr");
  for (int id : {5, 7, 9, 11})
    AddRow(Main(), "KontHdr", {{"ID", id}, {"nazwa", "Plan " + std::to_string(id)}});
  AddRow(Main(), "KontLin", {{"hdr_ID", 5}, {"numer", "100"}, {"rodzaj", std::int16_t{1}},
                             {"nazwa", "Kasa"}});
  AddRow(Main(), "KontLin", {{"hdr_ID", 7}, {"numer", "130"}, {"rodzaj", std::int16_t{0}},
                             {"nazwa", " Rachunek\tbieżący "}, {"komentarz", "bank"},
                             {"TaxID", std::uint8_t{3}}});
  AddRow(Main(), "KontLin", {{"hdr_ID", 7}, {"numer", "131"}, {"rodzaj", std::int16_t{-2}},
                             {"nazwa", "Pomocniczy"}});
  AddRow(Main(), "KontLin", {{"hdr_ID", 9}, {"numer", "200"}, {"nazwa", "Rozrachunki"}});
  struct Case {
    std::int32_t set;
    std::string hdr;
    std::string lin;
  } cases[] = {
      {7, "7\tPlan 7\r\n", "7\t130\t\tRachunek bie\xBF\xB9""cy\tbank\t3\r\n7\t131\t-2\tPomocniczy\r\n"},
      {11, "11\tPlan 11\r\n", ""},  // a set without lines: no kont_lin.tsv
      {4, "", ""},                  // no such set: neither file
      {0, "5\tPlan 5\r\n7\tPlan 7\r\n9\tPlan 9\r\n11\tPlan 11\r\n",
       "5\t100\t1\tKasa\r\n7\t130\t\tRachunek bie\xBF\xB9""cy\tbank\t3\r\n7\t131\t-2\tPomocniczy\r\n"
       "9\t200\t\tRozrachunki\r\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(out_);
    std::filesystem::create_directories(out_);
    ExportAccountSets(Main(), out_, c.set);
    EXPECT_EQ(Out("kont_hdr.tsv"), c.hdr) << c.set;
    EXPECT_EQ(Out("kont_lin.tsv"), c.lin) << c.set;
    EXPECT_EQ(HasOut("kont_lin.tsv"), !c.lin.empty()) << c.set;
  }
}

TEST_F(GeneralFiles, DictionariesAsTheirFilesCarryThem) {
  for (const char* t : {"B2", "Banki", "ECB", "auth", "waluty", "NBP", "W3_opis", "Kontrahent"})
    Empty(t);
  AddRow(Main(), "B2", {{"DATA", DateValue(2023, 1, 17)}, {"STAWKA_1", Money(8358)},
                        {"STAWKA_2", Money(0)}, {"STAWKA_3", Money(2302)}});
  AddRow(Main(), "B2", {{"DATA", DateValue(2024, 1, 1)}});
  AddRow(Main(), "ECB", {{"dt", DateValue(2024, 3, 1)}, {"symbol", "USD"}, {"rate", 126}});
  AddRow(Main(), "ECB", {{"dt", DateValue(2024, 3, 2)}, {"symbol", "USD"}, {"rate", 125}});
  AddRow(Main(), "waluty", {{"symbol", "EUR"}, {"name", "euro"}, {"active", true}});
  AddRow(Main(), "waluty", {{"symbol", "XEU"}, {"name", "ecu"}, {"active", false}});
  AddRow(Main(), "NBP", {{"dt", DateValue(2024, 3, 1)}, {"symbol", "EUR"},
                         {"rate", 40123}, {"log10", std::uint8_t{4}}});
  AddRow(Main(), "NBP", {{"dt", DateValue(2024, 3, 2)}, {"symbol", "JPY"}, {"rate", 3}});
  for (const char* text : {"A", "B"}) AddRow(Main(), "W3_opis", {{"opis", text}});
  AddRow(Main(), "Kontrahent",
         {{"NAZWA", "Beta"}, {"Address", " ul. Polna 1 ,  Kraków "}, {"ADRES_1", " ul. Polna 1 "},
          {"ADRES_2", " Kraków "}, {"InvDiscount", 0.05}, {"proc", std::int32_t(0x80000001)},
          {"country", "DE"}});
  AddRow(Main(), "Kontrahent", {{"NAZWA", "Gamma"}, {"Address", "Rynek 2,Gdańsk"},
                                {"ADRES_1", "Rynek 2"}, {"ADRES_2", "Gdańsk"},
                                {"InvDiscount", 0.00004}, {"InvPriceLevel", std::int16_t{2}}});
  ExportMileageRates(Main(), out_);
  ExportEcbRates(Main(), out_);
  ExportCurrencies(Main(), out_);
  ExportNbpRates(Main(), out_);
  ExportVehicleExpenseKinds(Main(), out_);
  ExportContractors(Main(), out_);
  ExportAuthIncomes(Main(), out_);
  ExportBankDictionary(Main(), out_);
  EXPECT_EQ(Out("b2.tsv"), "2023-01-17\t8358\t\t2302\r\n2024-01-01\r\n");
  EXPECT_EQ(Out("ecb.tsv"), "2024-03-01\tUSD\t12\r\n2024-03-02\tUSD\t12\t5\r\n");
  EXPECT_EQ(Out("waluty.tsv"), "EUR\teuro\r\nXEU\tecu\t1\r\n");
  EXPECT_EQ(Out("nbp.tsv"), "2024-03-01\tEUR\t40123\t4\r\n2024-03-02\tJPY\t3\r\n");
  EXPECT_EQ(Out("w3_opis.txt"), "A\r\nB\r\n");
  EXPECT_EQ(Out("kt.tsv"),
            "Beta\t\t\t\tul. Polna 1; Krak\xF3w\t\t\t\t\t\t\t\t\t\t500\t80000001\tDE"
            "\tul. Polna 1 ,  Krak\xF3w\tul. Polna 1\tKrak\xF3w\r\n"
            "Gamma\t\t\t\tRynek 2,Gda\xF1sk\t\t\t\t\t\t\t\t\t2\t\t\t\t\tRynek 2\tGda\xF1sk\r\n");
  // Tables without rows leave no file.
  EXPECT_FALSE(HasOut("auth.tsv"));
  EXPECT_FALSE(HasOut("banki.tsv"));
}

TEST_F(GeneralFiles, BanksEndWithTheirCountryUnlessPolish) {
  Main().Execute("DELETE FROM Banki");
  struct Case {
    const char* country;
    const char* code;
    const char* name;
  } cases[] = {{"PL", "10201026", "PKO Oddział 1"}, {"DE", "50010517", "Bank Frankfurt"}};
  for (const Case& c : cases) {
    BankRecord bank;
    bank.Set(BankRecord::kName, c.name);
    bank.Set(BankRecord::kTown, "Miasto");
    bank.Set(BankRecord::kBic, "BICCODE");
    bank.Set(BankRecord::kCountry, c.country);
    bank.Set(BankRecord::kCode, c.code);
    dao::CdbRecordset rs = Main().OpenRecordset("Banki", dao::dbOpenTable);
    rs.AddNew();
    WriteBankRecord(bank, rs);
    rs.Update();
    rs.Close();
  }
  ExportBankDictionary(Main(), out_);
  EXPECT_EQ(Out("banki.tsv"),
            "50010517\tBICCODE\tBank Frankfurt\t\tMiasto\t\t\t\t\tDE\r\n"
            "10201026\tBICCODE\tPKO Oddzia\xB3 1\t\tMiasto\r\n");
}

// The income authorises e-declarations: it leaves sealed, never readable.
TEST_F(GeneralFiles, AuthorisationIncomesTravelSealed) {
  Main().Execute("DELETE FROM auth");
  AddRow(Main(), "auth", {{"id", "85010112345"}, {"yr", std::int16_t{2023}},
                          {"income", Money(1234567800)}});
  ExportAuthIncomes(Main(), out_);
  const std::string file = Out("auth.tsv");
  ASSERT_EQ(file.rfind("85010112345\t2023\t", 0), 0u) << file;
  EXPECT_EQ(file.find("12345678"), std::string::npos) << file;
  const std::string line = file.substr(0, file.size() - 2);
  const TsvFields fields(line, 3);
  EXPECT_EQ(fields.Sealed(2, true).plain, "12345678");
}

TEST_F(GeneralFiles, DaysOffGatherEveryYearFound) {
  const std::string mask(48, '\x11');
  for (const char* name : {"calend21", "calend22", "calend95", "calend00", "calendxx"})
    ASSERT_TRUE(WriteFile(GetDataFolder() + "/" + name, mask));
  ASSERT_TRUE(WriteFile(GetDataFolder() + "/calend23", std::string(20, '\1')));  // too short
  ExportDaysOff(out_, 0);
  const std::string calendar = Out("calendar");
  ASSERT_EQ(calendar.size(), 150u);
  const auto year = [&](std::size_t i) {
    return static_cast<unsigned char>(calendar[i * 50]) |
           static_cast<unsigned char>(calendar[i * 50 + 1]) << 8;
  };
  EXPECT_EQ(year(0), 2021);
  EXPECT_EQ(year(1), 2022);
  EXPECT_EQ(year(2), 1995);
  EXPECT_EQ(calendar.substr(2, 48), mask);
  EXPECT_EQ(JobLogProblemCount(), 0);
  // No days-off file: no calendar.
  std::filesystem::remove_all(out_);
  std::filesystem::create_directories(out_);
  ExportDaysOff(out_, 12345);
  EXPECT_FALSE(HasOut("calendar"));
}

TEST_F(GeneralFiles, IncomeSourcesAndSharesWithTheirOpenEnds) {
  for (const char* t : {"suspensi", "ZrdStat", "WslXZrd", "Zrd"}) Empty(t);
  AddRow(Main(), "Zrd", {{"nazwa", "Najem"}, {"strNIP", "123"}, {"bFirma", true},
                         {"bKsiega", true}, {"data_rozpocz", DateValue(2019, 3, 1)}});
  dao::CdbRecordset zrd = Main().OpenRecordset("Zrd", dao::dbOpenTable);
  zrd.MoveFirst();
  const std::int32_t source = LongFromVariant(zrd.FieldValue("ID"));
  zrd.Close();
  AddRow(Main(), "suspensi", {{"zrd_id", source}, {"from_date", DateValue(2023, 1, 1)},
                              {"thru_date", DateValue(2200, 12, 31)}});
  const auto share = [&](std::int16_t fy, std::uint8_t fm, std::int16_t ty, std::uint8_t tm,
                         std::int16_t num, bool percent) {
    AddRow(Main(), "WslXZrd", {{"ZRD_ID", source}, {"WSL_ID", 4}, {"OD_ROK", fy},
                               {"OD_MSC", fm}, {"DO_ROK", ty}, {"DO_MSC", tm},
                               {"LICZNIK", num}, {"MIANOWNIK", std::int16_t{2}},
                               {"PROCENT", percent}});
  };
  share(1800, 1, 2021, 2, 0, true);
  share(2021, 3, 2050, 12, 1, false);
  AddRow(Main(), "ZrdStat", {{"Zrd_ID", source}, {"year", std::int16_t{2024}},
                             {"Przych_1", Money(12800)}, {"knpz12", Money(2300)}});
  ExportIncomeSources(Main(), out_);
  ExportOwnerShares(Main(), out_, "WslXZrd", "ZRD_ID");
  const std::string id = std::to_string(source);
  EXPECT_EQ(Out("zrd.tsv"), id + "\t123\t\tNajem\t\t\t\t1\t2019-03-01\r\n");
  EXPECT_EQ(Out("suspensi.tsv"), id + "\t2023-01-01\r\n");
  EXPECT_EQ(Out("WslXZrd.tsv"), id + "\t4\t\t2021-02-28\t0\t2\t1\r\n" + id +
                                    "\t4\t2021-03-01\t\t1\t2\r\n");
  const std::string stat = Out("zrd_stat.tsv");
  const TsvFields fields(stat.substr(0, stat.size() - 2), 158);
  EXPECT_EQ(fields.found(), 158);
  EXPECT_EQ(fields.Raw(1), "2024");
  EXPECT_EQ(fields.Raw(2 + 6), "128");  // Przych of January, seventh of the month's eight
  EXPECT_EQ(fields.Raw(157), "23");     // knpz12, the last column
}

// Users: the administrator first, passwords only salted, the portal's key
// sealed; rights on firms and owners only for those exported.
TEST_F(GeneralFiles, UsersGroupsAndRights) {
  for (const char* t : {"UsrXRit", "GrpXRit", "UsrXGrp", "Usr", "Grp"}) Empty(t);
  const std::string dbIni = GetDatabaseFolder() + "/database.ini";
  platform::win::WritePrivateProfileString("upload", "server", "portal.example", dbIni);
  platform::win::WritePrivateProfileString("upload", "key", "KluczPortalu123", dbIni);
  platform::win::WritePrivateProfileString("supervisor", "pwd", "", dbIni);
  AddRow(Main(), "Usr", {{"NAME", "anna"}, {"DESCR", "Anna\tKowal "}, {"PASSWORD", "K1$sol$skrot"},
                         {"SARNET", 0}});
  AddRow(Main(), "Usr", {{"NAME", "bolek"}, {"DESCR", "B"}, {"SARNET", 77}});
  AddRow(Main(), "Usr", {{"NAME", "celina"}, {"PASSWORD", "3F2A11"}});
  AddRow(Main(), "Grp", {{"NAME", "ksieg"}, {"DESCR", "Księgowość"}});
  const auto right = [&](const char* table, const char* who, std::int16_t cls, std::int16_t opt,
                         std::int32_t object, std::int32_t holder) {
    AddRow(Main(), table, {{"RIT_CLASS", cls}, {"RIT_OPTION", opt}, {"RIT_OBJECT", object},
                           {who, holder}});
  };
  right("UsrXRit", "USR_ID", 0, 1, 4, 1);   // an exported owner
  right("UsrXRit", "USR_ID", 1, 5, 0, 1);   // the application: always
  right("UsrXRit", "USR_ID", 2, 3, 8, 1);   // a deleted firm: dropped
  right("UsrXRit", "USR_ID", 2, 3, 12, 2);  // an exported firm
  right("GrpXRit", "GRP_ID", 2, 1, 99, 1);  // every firm deleted: an empty file
  ExportUsers(Main(), GetDatabaseFolder(), out_);
  ExportGroups(Main(), out_);
  ExportGroupMembers(Main(), out_);
  ExportRights(Main(), out_, "usr", "UsrXRit", "USR_ID", {12}, {4});
  ExportRights(Main(), out_, "grp", "GrpXRit", "GRP_ID", {12}, {4});
  const std::string users = Out("usr.tsv");
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = users.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(users.substr(at, end - at));
  ASSERT_EQ(lines.size(), 4u) << users;
  EXPECT_EQ(lines[0], "0\tADMIN");
  EXPECT_EQ(lines[1].substr(lines[1].find('\t')), "\tanna\tAnna Kowal\tK1$sol$skrot");
  EXPECT_EQ(lines[2].substr(lines[2].find('\t')), "\tbolek\tB\t\t77");
  const TsvFields celina(lines[3], 5);
  EXPECT_EQ(celina.Raw(3).rfind("K1S$", 0), 0u) << lines[3];
  EXPECT_EQ(users.find("3F2A11"), std::string::npos);
  const std::string profile = Out("user/0/profile.tsv");
  EXPECT_NE(profile.find("Criteria\r\n"), std::string::npos) << profile;
  EXPECT_NE(profile.find("\tserver\tportal.example"), std::string::npos) << profile;
  EXPECT_EQ(profile.find("KluczPortalu123"), std::string::npos) << profile;
  EXPECT_EQ(Out("grp.tsv").substr(Out("grp.tsv").find('\t')), "\tksieg\tKsi\xEAgowo\x9C\xE6\r\n");
  EXPECT_FALSE(HasOut("usr_grp.tsv"));
  EXPECT_EQ(Out("usr_.tsv"), "1\t4\t1\r\n");
  EXPECT_EQ(Out("usr_app.tsv"), "5\t1\r\n");
  EXPECT_EQ(Out("usr_frm.tsv"), "3\t12\t2\r\n");
  EXPECT_TRUE(HasOut("grp_frm.tsv"));
  EXPECT_EQ(Out("grp_frm.tsv"), "");
}

std::string PaletteEntry(const std::string& name, bool set, std::uint32_t back, std::uint32_t text) {
  std::string e(48, '\0');
  e.replace(0, name.size(), name);
  e[31] = set ? 1 : 0;
  for (int b = 0; b < 4; ++b) {
    e[32 + b] = static_cast<char>(back >> (8 * b));
    e[36 + b] = static_cast<char>(text >> (8 * b));
  }
  return e;
}

TEST_F(GeneralFiles, PalettesAndTemplates) {
  const std::string data = GetDatabaseFolder();
  std::string firms = PaletteEntry("", true, 0xFF, 0x10203);
  for (int i = 1; i < 40; ++i) firms += PaletteEntry("Kolor " + std::to_string(i), false, 0, 0);
  ASSERT_TRUE(WriteFile(data + "/frm.pal", firms));
  ASSERT_TRUE(WriteFile(data + "/wsl.pal", std::string(100, 'x')));
  std::filesystem::remove(data + "/ee.pal");
  ASSERT_TRUE(WriteFile(data + "/doc.pal", PaletteEntry("Pilne", false, 0, 0)));
  ExportPalettes(data, out_);
  const std::string pal = Out("pal.tsv");
  EXPECT_EQ(std::count(pal.begin(), pal.end(), '\n'), 31);
  EXPECT_EQ(pal.rfind("1\t\t1\tff\t10203\r\n1\tKolor 1\r\n", 0), 0u) << pal;
  EXPECT_TRUE(pal.ends_with("1\tKolor 29\r\n4\tPilne\r\n")) << pal;
  for (const char* name : {"frm.pal", "doc.pal"}) std::filesystem::remove(data + "/" + name);
  std::filesystem::remove_all(out_);
  std::filesystem::create_directories(out_);
  ExportPalettes(data, out_);
  EXPECT_FALSE(HasOut("pal.tsv"));

  const std::string templates = temp_.file("szablony");
  std::filesystem::create_directories(templates + "/stare");
  ASSERT_TRUE(WriteFile(templates + "/umowa.rtf", "{\\rtf1 umowa}"));
  ASSERT_TRUE(WriteFile(templates + "/notatka.txt", "nie"));
  ExportTemplates(templates, out_);
  EXPECT_EQ(Out("tpl/umowa.rtf"), "{\\rtf1 umowa}");
  EXPECT_FALSE(HasOut("tpl/notatka.txt"));
  EXPECT_FALSE(HasOut("tpl/stare"));
  EXPECT_EQ(JobLogProblemCount(), 0);
}

TEST_F(GeneralFiles, PayrollParametersByDate) {
  Empty("parms");
  AddRow(Main(), "parms", {{"from_date", DateValue(2024, 1, 1)}, {"koszt_prac", Money(2500000)},
                           {"rt_ee_emeryt", std::int16_t{976}}, {"obniz_zdrow", false},
                           {"zal_round", std::uint8_t{2}}, {"ppk1_er_max", std::int16_t{250}}});
  ExportPayrollParms(Main(), out_);
  const std::string file = Out("parms.tsv");
  const TsvFields f(file.substr(0, file.size() - 2), 38);
  EXPECT_EQ(f.found(), 38) << file;
  EXPECT_EQ(f.Raw(0), "2024-01-01");
  EXPECT_EQ(f.Raw(1), "25000");
  EXPECT_EQ(f.Raw(7), "976");
  EXPECT_EQ(f.Raw(17), "");
  EXPECT_EQ(f.Raw(29), "2");
  EXPECT_EQ(f.Raw(37), "250");
}

// Every interest-rate entry travels (the designed export kept 128).
TEST_F(GeneralFiles, InterestRatesCarryEveryEntry) {
  std::string bytes;
  for (int i = 0; i < 130; ++i) {
    const PackedDate d = MakePackedDate(2000 + i / 12, i % 12 + 1, 1);
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>(d >> (8 * b));
    const std::int16_t rate = static_cast<std::int16_t>(i == 0 ? -150 : 1150);
    bytes += static_cast<char>(rate & 0xFF);
    bytes += static_cast<char>((rate >> 8) & 0xFF);
  }
  ASSERT_TRUE(WriteFile(GetDatabaseFolder() + "/iratesl", bytes + "abc"));
  ExportInterestRates(GetDatabaseFolder(), out_);
  const std::string file = Out("iratesl.tsv");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 130);
  EXPECT_EQ(file.rfind("2000-01-01\t-150\r\n2000-02-01\t1150\r\n", 0), 0u);
  EXPECT_FALSE(HasOut("iratest.tsv"));
}

}  // namespace
}  // namespace kdx
