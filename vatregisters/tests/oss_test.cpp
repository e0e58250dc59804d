#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "base/dates/dateformat_scope.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "platform/dao/dao.h"
#include "platform/testing/foreignwrite.h"
#include "vatregisters/oss/ossrates.h"
#include "vatregisters/oss/ossregister.h"
#include "vatregisters/tests/vatregtest.h"

namespace dao = platform::dao;

namespace {

std::uint16_t Mi(int year, int month) { return static_cast<std::uint16_t>(year * 12 + month - 1); }

std::vector<std::string> Texts(const std::vector<oss::RateChoice>& choices) {
  std::vector<std::string> out;
  for (const auto& c : choices) out.push_back(c.text + (c.reduced() ? "/r" : ""));
  return out;
}

TEST(OssRates, TheRatesInForceOnTheDateOfTheEntry) {
  ScopedNumberFormat format(NumberFormatSettings{",", " ", true});
  struct Case {
    const char* code;
    std::uint16_t month;
    std::vector<std::string> rates;
  } cases[] = {
      {"CZ", Mi(2024, 2), {"21%", "12%/r", "0%/r"}},
      {"CZ", Mi(2023, 12), {"21%", "15%/r", "10%/r", "0%/r"}},
      {"FI", Mi(2024, 9), {"25,5%", "14%/r", "10%/r"}},
      {"FI", Mi(2024, 8), {"24%", "14%/r", "10%/r"}},
      {"LU", Mi(2023, 6), {"16%", "13%/r", "7%/r", "3%/r", "0%/r"}},
      {"FR", Mi(2022, 1), {"20%", "10%/r", "5,5%/r", "2,1%/r"}},
      {"XI", Mi(2025, 12), {"20%", "5%/r", "0%/r"}},
      // Against the European Commission's list (TEDB) and the dates of
      // change the states published.
      // Romania from 1.08.2025: 21 % and one reduced 11 %; 19/9/5 % before.
      {"RO", Mi(2025, 8), {"21%", "11%/r"}},
      {"RO", Mi(2025, 7), {"19%", "9%/r", "5%/r"}},
      {"AT", Mi(2024, 5), {"20%", "13%/r", "10%/r", "0%/r"}},
      {"AT", Mi(2021, 9), {"20%", "13%/r", "10%/r", "5%/r", "0%/r"}},  // 5 % until 2021
      {"IT", Mi(2025, 3), {"22%", "10%/r", "5%/r", "4%/r"}},
      {"IE", Mi(2025, 3), {"23%", "13,5%/r", "9%/r", "4,8%/r"}},
      {"HU", Mi(2021, 7), {"27%", "18%/r", "5%/r"}},
      // Estonia: 24 % from 1.07.2025, accommodation 13 % from 1.01.2025.
      {"EE", Mi(2025, 7), {"24%", "13%/r", "9%/r"}},
      {"EE", Mi(2025, 6), {"22%", "13%/r", "9%/r"}},
      {"EE", Mi(2024, 12), {"22%", "9%/r", "5%/r"}},
      // Finland: 25,5 % from 1.09.2024, 13,5 % in place of 14 % from 2026.
      {"FI", Mi(2026, 1), {"25,5%", "13,5%/r", "10%/r"}},
      // Slovakia: 23/19/5 % from 1.01.2025.
      {"SK", Mi(2025, 1), {"23%", "19%/r", "5%/r"}},
      {"SK", Mi(2024, 12), {"20%", "10%/r", "5%/r"}},
      // Lithuania: the 9 % gone from 2026, 12 % in its place.
      {"LT", Mi(2026, 1), {"21%", "12%/r", "5%/r"}},
      {"CY", Mi(2023, 7), {"19%", "9%/r", "5%/r", "3%/r"}},
      {"MT", Mi(2024, 1), {"18%", "12%/r", "7%/r", "5%/r"}},
      {"BE", Mi(2026, 3), {"21%", "12%/r", "6%/r"}},
      {"EL", Mi(2022, 1), {"24%", "13%/r", "6%/r"}},
      // Spain's temporary rates (Reales Decretos-leyes 17/2022, 20/2022 art.
      // 72, 8/2023 and 4/2024): 5 % from October 2022; 0 % and 5 % from
      // 2023 to September 2024; 2 % and 7,5 % in its last quarter.
      {"ES", Mi(2022, 9), {"21%", "10%/r", "4%/r"}},
      {"ES", Mi(2022, 10), {"21%", "10%/r", "5%/r", "4%/r"}},
      {"ES", Mi(2023, 1), {"21%", "10%/r", "5%/r", "4%/r", "0%/r"}},
      {"ES", Mi(2024, 9), {"21%", "10%/r", "5%/r", "4%/r", "0%/r"}},
      {"ES", Mi(2024, 10), {"21%", "10%/r", "7,5%/r", "4%/r", "2%/r"}},
      {"ES", Mi(2025, 1), {"21%", "10%/r", "4%/r"}},
      {"XX", Mi(2024, 1), {}},
      {"CZE", Mi(2024, 1), {}},
      {"", Mi(2024, 1), {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Texts(oss::RateChoices(c.code, c.month)), c.rates) << c.code << " " << c.month;
  // The table holds every member state (and Northern Ireland) from the start.
  for (const char* code : {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "EL", "ES", "FI", "FR",
                           "HR", "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO",
                           "SE", "SI", "SK", "XI"})
    EXPECT_NE(FindOssRates(code, Mi(2021, 7)), nullptr) << code;
  const auto choices = oss::RateChoices("FI", Mi(2025, 1));
  ASSERT_FALSE(choices.empty());
  EXPECT_EQ(choices[0].rate(), CRatio(2550));
  EXPECT_EQ(choices[1].data, 1400u | 1u << 16);
}

// A supply's rate that the table does not hold for its date is found
// nowhere, never taken for another: Romania's old 9 % in August 2025.
TEST(OssRates, ARateNotInForceIsFoundNowhere) {
  ScopedNumberFormat format(NumberFormatSettings{",", " ", true});
  ScopedDateFormat polish(ScopedDateFormat::Polish());
  const auto august = oss::RateChoices("RO", Mi(2025, 8));
  EXPECT_EQ(oss::FindRateChoice(august, CRatio(900), true), -1);
  EXPECT_EQ(oss::FindRateChoice(august, CRatio(1100), true), 1);
  EXPECT_EQ(oss::FindRateChoice(august, CRatio(1100), false), -1);  // 11 % is no standard rate
  EXPECT_EQ(oss::RateNotInForceText("RO", CDate(2025, 8, 10), CRatio(900)),
            "Stawka 9% nie obowiązuje w kraju konsumpcji RO w dniu 10.08.2025 według tabeli stawek "
            "państw członkowskich.\nTrzeba wybrać stawkę z listy.");
}

TEST(OssRates, BaseDerivedFromTheVatAtTheRate) {
  struct Case {
    std::int64_t vat;
    std::int16_t rate;
    std::int64_t base;
  } cases[] = {
      {230000, 2300, 1000000},   // 23.00 at 23 % -> 100.00
      {100000, 2100, 476200},    // 10.00 at 21 % -> 47.62
      {0, 2300, 0},              // nothing to derive
      {-50000, 2000, -250000},   // a negative VAT keeps its sign
      {50000, 0, CAmount::kNullRaw},  // 0 % gives no base
  };
  for (const Case& c : cases)
    EXPECT_EQ(oss::DeriveOssBase(CAmount::FromRaw(c.vat), CRatio(c.rate)).GetRaw(), c.base)
        << c.vat << " at " << c.rate;
}

TEST(OssRegister, QuartersAndCorrections) {
  std::vector<std::string> texts;
  for (const auto& c : oss::CorrectionChoices(Mi(2022, 9))) texts.push_back(c.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"nie", "2 kw. 2022", "1 kw. 2022", "4 kw. 2021",
                                             "3 kw. 2021"}));
  EXPECT_EQ(oss::CorrectionChoices(Mi(2022, 9))[3].korekta, Mi(2021, 12));
  EXPECT_EQ(oss::CorrectionChoices(Mi(2025, 12)).size(), 13u);
  EXPECT_EQ(oss::CorrectionText(24263), "4 kw. 2021");
  EXPECT_EQ(oss::QuarterText(Mi(2024, 3)), "1 kw. 2024");
  EXPECT_EQ(oss::QuarterFirstDay(Mi(2024, 3)), CDate(2024, 1, 1));
  EXPECT_EQ(oss::QuarterLastDay(Mi(2024, 6)), CDate(2024, 6, 30));

  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(oss::CheckOssQuarter(Mi(2021, 6)));
  EXPECT_EQ(answers.lastText(), oss::kTooEarlyText);
  EXPECT_FALSE(oss::CheckOssQuarter(24259));
  EXPECT_TRUE(oss::CheckOssQuarter(Mi(2021, 9)));
  EXPECT_EQ(answers.asked().size(), 2u);
}

TEST(OssRegister, DescriptionLengthAndItsMessage) {
  EXPECT_EQ(oss::StoredDescription("a\r\nb\rc\n"), "a\nb\rc\n");
  EXPECT_EQ(oss::DescriptionLength("żółć"), 4);
  struct Case {
    int excess;
    const char* text;
  } cases[] = {{1, "Opis jest za długi o 1 znak"},
               {2, "Opis jest za długi o 2 znaki"},
               {4, "Opis jest za długi o 4 znaki"},
               {5, "Opis jest za długi o 5 znaków"},
               {22, "Opis jest za długi o 22 znaków"}};
  for (const Case& c : cases) EXPECT_EQ(oss::DescriptionTooLongText(c.excess), c.text);
}

class OssTableTest : public VatRegTest {
 protected:
  void Add(const oss::OssEntry& e) {
    dao::CdbRecordset rs = firmDb().OpenRecordset("oss", dao::dbOpenTable);
    oss::SaveOssEntry(rs, true, e);
  }
  static oss::OssEntry Supply(CDate dt, const char* trg, const char* src, std::int64_t net,
                              std::int64_t vat) {
    oss::OssEntry e;
    e.dt = dt;
    e.trg = trg;
    e.src = src;
    e.net = CAmount::FromRaw(net);
    e.vat = CAmount::FromRaw(vat);
    e.rate = CRatio(2100);
    return e;
  }
};

TEST_F(OssTableTest, DescriptionsOfUpToThreeColumnsReadBackWhole) {
  std::string polish;
  for (int i = 0; i < 765; ++i) polish += i % 2 ? "ą" : "b";
  for (const std::string& text : {std::string(255, 'x'), std::string(254, 'y') + "\nz", polish}) {
    FirmSql("DELETE FROM oss");
    oss::OssEntry e = Supply(CDate(2024, 2, 1), "DE", "", 0, 0);
    e.description = text;
    Add(e);
    dao::CdbRecordset rs = firmDb().OpenRecordset("oss", dao::dbOpenTable);
    rs.MoveFirst();
    oss::OssEntry back;
    oss::ReadOssRow(rs, back);
    EXPECT_EQ(back.description, text);
    std::string third;
    ReadFieldString(rs, "descr3", &third);
    EXPECT_EQ(oss::DescriptionLength(third), text == polish ? 255 : 0);
  }
}

TEST_F(OssTableTest, EachEntryGoesToOneViuDoReport) {
  oss::OssEntry correction = Supply(CDate(2022, 2, 3), "CZ", "", 0, -125000);
  correction.korekta = 24263;
  oss::OssEntry fromGermany = Supply(CDate(2022, 3, 31), "FR", "DE", 1000000, 200000);
  fromGermany.nip = "DE123456789";
  fromGermany.goods = true;
  fromGermany.reduced = true;
  fromGermany.rate = CRatio(550);
  Add(Supply(CDate(2022, 1, 1), "CZ", "", 1000000, 210000));
  Add(fromGermany);
  Add(correction);
  Add(Supply(CDate(2021, 12, 31), "CZ", "", 1, 1));  // the quarter before
  Add(Supply(CDate(2022, 4, 1), "CZ", "", 1, 1));    // the quarter after
  Add(Supply(CDate(2022, 2, 1), "XY", "PL", 0, 0));  // from Poland, code unknown
  oss::ReportOssForViuDo(kFirm, "Firma testowa", 2022, 3);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].name, "VIU_C2");
  EXPECT_EQ(shown[0].title, "Dostawy z państwa identyfikacji uwzględnione w VIU-DO za 1 kw. 2022 r.");
  EXPECT_EQ(shown[0].subtitle, "Firma testowa");
  EXPECT_EQ(shown[0].objectId, kFirm);
  EXPECT_EQ(Cells(shown[0]),
            (std::vector<std::vector<std::string>>{
                {"1", "01.01.2022", "Czechy", "świadczenie usług", "podstawowa", "21,00", "100,00",
                 "21,00", "EUR", "", ""},
                {"2", "01.02.2022", "XY", "świadczenie usług", "podstawowa", "21,00", "", "", "EUR",
                 "", ""}}));
  EXPECT_EQ(shown[1].name, "VIU_C3");
  EXPECT_EQ(Cells(shown[1]), (std::vector<std::vector<std::string>>{
                                 {"1", "31.03.2022", "Francja", "Niemcy", "DE123456789", "",
                                  "dostawa towarów", "obniżona", "5,50", "100,00", "20,00", "EUR",
                                  "", ""}}));
  EXPECT_EQ(shown[2].name, "VIU_C5");
  EXPECT_EQ(shown[2].title, "Korekty uwzględnione w VIU-DO za 1 kw. 2022 r.");
  EXPECT_EQ(Cells(shown[2]), (std::vector<std::vector<std::string>>{
                                 {"1", "03.02.2022", "Czechy", "2021", "4", "-12,50", "EUR", "",
                                  ""}}));

  shown.clear();
  oss::ReportOssForViuDo(kFirm, "Firma testowa", 2023, 3);
  ASSERT_EQ(shown.size(), 3u);
  for (const auto& r : shown) EXPECT_TRUE(r.rows.empty());
}

// Each row of the reports shows the currency its amounts are in and, outside
// euro, the ECB's figure the return converts it at and that figure's day: of
// the quarter's last day, for a correction of the corrected quarter's
// (1.07.2024 for the second quarter of 2024, which ended on a Sunday).
TEST_F(OssTableTest, TheReportsShowEachRowsCurrencyRateAndDay) {
  for (const char* row : {"('2025-09-30', 'EUR', 42698006, 426984)",
                          "('2025-09-30', 'USD', 36360476, 117434)",
                          "('2024-07-01', 'EUR', 43090006, 430904)"})
    db->Execute(std::string("INSERT INTO ECB (dt, symbol, rate, eur) VALUES ") + row);
  oss::OssEntry zloty = Supply(CDate(2025, 7, 10), "DE", "", 42500000, 8075000);
  zloty.currency = "PLN";
  zloty.goods = true;
  zloty.rate = CRatio(1900);
  oss::OssEntry dollars = Supply(CDate(2025, 8, 10), "FR", "", 10000000, 2000000);
  dollars.currency = "USD";
  dollars.rate = CRatio(2000);
  oss::OssEntry correction = Supply(CDate(2025, 9, 1), "DE", "", 0, -1000000);
  correction.currency = "PLN";
  correction.korekta = Mi(2024, 6);
  Add(zloty);
  Add(dollars);
  Add(correction);
  oss::ReportOssForViuDo(kFirm, "Firma testowa", 2025, 9);
  ASSERT_EQ(shown.size(), 3u) << answers.lastText();
  EXPECT_EQ(shown[0].columns.size(), 11u);
  EXPECT_EQ(Cells(shown[0]),
            (std::vector<std::vector<std::string>>{
                {"1", "10.07.2025", "Niemcy", "dostawa towarów", "podstawowa", "19,00",
                 "4\u00a0250,00", "807,50", "PLN", "4,2698", "30.09.2025"},
                {"2", "10.08.2025", "Francja", "świadczenie usług", "podstawowa", "20,00",
                 "1\u00a0000,00", "200,00", "USD", "1,1743", "30.09.2025"}}));
  EXPECT_EQ(Cells(shown[2]), (std::vector<std::vector<std::string>>{
                                 {"1", "01.09.2025", "Niemcy", "2024", "2", "-100,00", "PLN",
                                  "4,3090", "01.07.2024"}}));
}

// The VIU-DO reports choose the quarter's entries by date: an entry another
// program left with no date, or a text that is none, lies in no quarter and
// stops them, named, and nothing is shown (they passed over it).
TEST_F(OssTableTest, AnEntryOfNoDateStopsTheViuDoReports) {
  const struct {
    const char* dt;
    const char* told;
  } cases[] = {
      {"NULL", "Uszkodzona wartość w tabeli oss pole dt rekord nr 2: „”"},
      {"'05.09.2024'", "Uszkodzona wartość w tabeli oss pole dt rekord nr 2: „05.09.2024”"},
      {"'wrzesień'", "Uszkodzona wartość w tabeli oss pole dt rekord nr 2: „wrzesień”"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dt);
    FirmSql("DELETE FROM oss");
    Add(Supply(CDate(2024, 8, 5), "CZ", "", 1000000, 210000));
    Add(Supply(CDate(2024, 9, 5), "CZ", "", 2000000, 420000));
    ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(
                  GetFirmDatabasePath(kFirm),
                  std::string("UPDATE oss SET dt = ") + c.dt + " WHERE rowid = 2"),
              "");
    shown.clear();
    const std::size_t asked = answers.asked().size();
    oss::ReportOssForViuDo(kFirm, "Firma testowa", 2024, 9);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(answers.asked().size(), asked + 1);
    EXPECT_EQ(answers.lastText(), std::string("Błąd 3049 związany z bazą danych:\n") + c.told);
  }
}

}  // namespace
