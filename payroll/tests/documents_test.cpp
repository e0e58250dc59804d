// The documents from templates: the work and earnings certificates' fields
// from employments, breaks, lists and bills; the contract and bill fields;
// and every shipped template filled whole, written privately.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "base/app/appfiles.h"
#include "base/dates/clock.h"
#include "docgen/callbacks.h"
#include "firms/firmrecord.h"
#include "payroll/contracts/contract.h"
#include "payroll/documents/contractdocs.h"
#include "payroll/documents/dayset.h"
#include "payroll/documents/eedocuments.h"
#include "payroll/records/employment.h"
#include "payroll/records/leave.h"
#include "payroll/records/payrollentry.h"
#include "payroll/tests/payrolltest.h"

namespace {

namespace dao = platform::dao;

constexpr PackedDate kToday = D(2025, 3, 14);

EmploymentRec Employment(PackedDate from, PackedDate thru = 0, const char* position = "Piekarz") {
  EmploymentRec r = EmploymentFrom(from, thru);
  r.date_signed = from;
  r.stanowisko = position;
  return r;
}

EmploymentRec Annex(PackedDate from, const char* position, CFraction fraction) {
  EmploymentRec r = Employment(from, 0, position);
  r.annex = 1;
  r.fraction = fraction;
  return r;
}

class DocumentsTest : public PayrollDatabaseTest {
 protected:
  DocumentsTest() {
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    savedToday_ = SetTodaySource([] { return CDate(2025, 3, 14); });
    FirmRecord firm;
    firm.SetShortName("Piekarnia");
    firm.fullName = "Piekarnia Żytnia Jan Kowalski";
    firm.postalCode = "90-001";
    firm.SetTown("Łódź");
    firm.SetStreet("Piotrkowska");
    firm.SetHouseNumber("12");
    firm.SetRegon("012345678");
    firm.SetPhone("42 123 45 67");
    EXPECT_TRUE(firm.Save());
    EeRec r;
    r.nazwisko = "Zielińska";
    r.imie1 = "Łucja";
    r.PESEL = "85030512345";
    r.imie_ojca = "Adam";
    r.imie_matki = "Ewa";
    r.data_urodz = D(1985, 3, 5);
    r.kod_poczt = "90-002";
    r.miejscowosc = "Łódź";
    r.ulica = "Długa";
    r.nr_domu = "5";
    r.dow_osob_nr = "ABC123456";
    r.us = "Urząd Skarbowy Łódź-Bałuty";
    r.oddzial_NFZ = "05R";
    ee = AddEmployee(r);
  }
  ~DocumentsTest() override {
    SetTodaySource(savedToday_);
    quorin::SetOpenFileHandler(oldOpen_);
  }
  void Leave(PackedDate from, PackedDate thru, const char* code) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("leave", dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", ee);
    LeaveRec{from, thru, code, "", CRatio(8000), CAmount()}.Write(rs);
    rs.Update();
  }
  void ListRow(int month, const char* gross, const char* payment, const char* bonus) {
    PayrollEntry e;
    e.nazwisko = "Zielińska";
    e.imie = "Łucja";
    e.PESEL = "85030512345";
    e.ee_id = ee;
    e.gross = Amt(gross);
    e.payment = Amt(payment);
    e.dodatek1 = Amt(bonus);
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    rs.AddNew();
    e.Write(rs);
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(month));
    rs.Update();
  }
  void Bill(PackedDate date, const char* amount) {
    ContractRec r;
    r.doc_date = r.from_date = r.thru_date = r.bill_date = date;
    r.number = 1;
    r.bill_amt = r.doc_amt = Amt(amount);
    dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
    rs.AddNew();
    r.Write(rs);
    SetFieldLong(rs, "ee_id", ee);
    rs.Update();
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::int32_t ee = 0;
  std::vector<std::string> opened;
  kalder::testing::ScopedEnv tmp{"TMPDIR", folder.path()};

 private:
  quorin::OpenFileHandler oldOpen_;
  TodaySource savedToday_;
};

}  // namespace

TEST(DaySetTest, RunsCountsAndClipping) {
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  DaySet s(2025);
  s.Add(D(2024, 1, 30), D(2024, 2, 2));
  s.Add(D(2024, 2, 3), D(2024, 2, 3));  // adjacent: one run
  s.Add(D(2024, 12, 31), D(2025, 1, 1));
  s.Add(D(1900, 1, 1), D(1926, 1, 2));  // before the hundred years: 1926-01-01 and 02 only
  EXPECT_EQ(s.Count(), 5 + 2 + 2);
  EXPECT_EQ(
      s.Text(),
      "od 01.01.1926 do 02.01.1926, od 30.01.2024 do 03.02.2024, od 31.12.2024 do 01.01.2025");
  DaySet other(2024);  // another base year: months aligned by their years
  other.Add(D(2024, 2, 1), D(2024, 12, 31));
  s.Intersect(other);
  EXPECT_EQ(s.Text(), "od 01.02.2024 do 03.02.2024, od 31.12.2024 do 31.12.2024");
  DaySet leap(2024);
  leap.Add(D(2024, 2, 28), D(2024, 3, 1));
  EXPECT_EQ(leap.Count(), 3);
}

TEST_F(DocumentsTest, WorkCertificatePeriodsBreaksAndPosition) {
  struct Case {
    const char* what;
    std::vector<EmploymentRec> employments;
    std::string period;
    std::string position, fraction;
  } const cases[] = {
      {"hired on 1 March, no end",
       {Employment(D(2024, 3, 1))},
       "od 01.03.2024 do 14.03.2025",
       "Piekarz",
       "1/1"},
      {"a gap between two contracts",
       {Employment(D(2023, 1, 1), D(2023, 6, 30)), Employment(D(2023, 9, 1))},
       "od 01.01.2023 do 30.06.2023, od 01.09.2023 do 14.03.2025",
       "Piekarz",
       "1/1"},
      {"adjacent contracts, an annex, a contract not begun",
       {Employment(D(2023, 1, 1), D(2023, 6, 30)), Employment(D(2023, 7, 1), D(2024, 6, 30)),
        Annex(D(2024, 1, 1), "Kierownik", {1, 2}), Employment(D(2025, 4, 1), 0, "Mistrz")},
       "od 01.01.2023 do 30.06.2024",
       "Kierownik",
       "1/2"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SaveEmployments(kFirm, ee, c.employments)) << c.what;
    TemplateFields f;
    ASSERT_TRUE(WorkCertificateFields(kFirm, ee, kToday, f)) << c.what;
    EXPECT_EQ(TemplateField(f, "OKRES"), c.period) << c.what;
    EXPECT_EQ(TemplateField(f, "STANOWISKO"), c.position) << c.what;
    EXPECT_EQ(TemplateField(f, "WYMIAR"), c.fraction) << c.what;
    EXPECT_EQ(TemplateField(f, "FIRMA"), "Piekarnia Żytnia Jan Kowalski");
    EXPECT_EQ(TemplateField(f, "IMIE_MATKI"), "Ewa");
  }

  // Breaks: a 331 of 2024 is not of the year the employment ends (2025,
  // today); a holiday on demand counts in both holiday fields; a break after
  // today and an unknown code do not count.
  ASSERT_TRUE(SaveEmployments(kFirm, ee, {Employment(D(2024, 3, 1))}));
  Leave(D(2024, 2, 15), D(2024, 3, 10), "331");
  Leave(D(2025, 3, 3), D(2025, 3, 7), "AA5");
  Leave(D(2025, 3, 10), D(2025, 3, 10), "AA6");
  Leave(D(2024, 8, 1), D(2024, 8, 2), "312");
  Leave(D(2024, 9, 2), D(2024, 9, 3), "111");
  Leave(D(2024, 10, 1), D(2024, 10, 1), "122");
  Leave(D(2024, 11, 4), D(2024, 11, 4), "ZZZ");
  Leave(D(2025, 3, 20), D(2025, 3, 21), "AA5");
  TemplateFields f;
  ASSERT_TRUE(WorkCertificateFields(kFirm, ee, kToday, f));
  EXPECT_EQ(TemplateField(f, "DNI_331"), "0");
  EXPECT_EQ(TemplateField(f, "DNI_AA5_AA6"), "6");
  EXPECT_EQ(TemplateField(f, "DNI_AA6"), "1");
  EXPECT_EQ(TemplateField(f, "DNI_312"), "2");
  EXPECT_EQ(TemplateField(f, "OKRESY_111_112"), "od 02.09.2024 do 03.09.2024");
  EXPECT_EQ(TemplateField(f, "OKRESY_121_122"), "od 01.10.2024 do 01.10.2024");
  EXPECT_EQ(
      TemplateField(f, "OKRESY_NIESKLADKOWE"),
      "od 01.03.2024 do 10.03.2024, od 01.08.2024 do 02.08.2024, od 02.09.2024 do 03.09.2024, "
      "od 01.10.2024 do 01.10.2024");

  // The breaks cannot be read: shown, no fields.
  Run("ALTER TABLE leave RENAME TO leave_moved");
  EXPECT_FALSE(WorkCertificateFields(kFirm, ee, kToday, f));
  EXPECT_TRUE(f.empty());
}

// The leave used that a work certificate states is that of the calendar year
// the employment ends in, in working days (leave is granted in working days,
// Labour Code art. 154²). A contract ending on 30 June 2025, on the default
// calendar: leave from Monday 2 to Sunday 15 June is the ten working days of
// the two weeks, with one day on demand on Monday 16 June 11 days; five
// working days of July 2024 beside five of March 2025 leave five.
TEST_F(DocumentsTest, TheLeaveUsedIsInWorkingDaysOfTheYearTheEmploymentEnds) {
  ASSERT_TRUE(SaveEmployments(kFirm, ee, {Employment(D(2024, 2, 1), D(2025, 6, 30))}));
  struct Break {
    PackedDate from, thru;
    const char* code;
  };
  struct Case {
    const char* what;
    std::vector<Break> breaks;
    const char* leave;
    const char* onDemand;
  } const cases[] = {
      {"two weeks and a day on demand",
       {{D(2025, 6, 2), D(2025, 6, 15), "AA5"}, {D(2025, 6, 16), D(2025, 6, 16), "AA6"}},
       "11",
       "1"},
      {"leave of the year before and of the last year",
       {{D(2024, 7, 1), D(2024, 7, 5), "AA5"}, {D(2025, 3, 3), D(2025, 3, 7), "AA5"}},
       "5",
       "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("DELETE FROM leave");
    for (const Break& b : c.breaks) Leave(b.from, b.thru, b.code);
    TemplateFields f;
    ASSERT_TRUE(WorkCertificateFields(kFirm, ee, D(2025, 6, 30), f));
    EXPECT_EQ(TemplateField(f, "OKRES"), "od 01.02.2024 do 30.06.2025");
    EXPECT_EQ(TemplateField(f, "DNI_AA5_AA6"), c.leave);
    EXPECT_EQ(TemplateField(f, "DNI_AA6"), c.onDemand);
  }
}

// The sick pay a work certificate states is the days of art. 92 of the
// Labour Code in the calendar year the employment ends (the work certificate
// regulation, § 2 ust. 1), within the employment, whether the absence is
// coded 331 or 333 (both are art. 92 pay). A contract of 1 February 2024 to
// 30 June 2025: 10 days of 2024 beside 5 of 2025 state 5; 30 December 2024
// to 3 January 2025 states 1 to 3 January, 3; 25 June to 4 July 2025 the six
// days to 30 June; 333 of 2 to 5 June 2025 (4 days) beside 331 of 2 to 6
// March 2024 (5 days, the year before) and of 9 to 11 June 2025 (3) state 7;
// 333 of 28 December 2024 to 2 January 2025 states 1 and 2 January, 2.
TEST_F(DocumentsTest, TheSickPayIsThatOfTheYearTheEmploymentEnds) {
  ASSERT_TRUE(SaveEmployments(kFirm, ee, {Employment(D(2024, 2, 1), D(2025, 6, 30))}));
  struct SickPay {
    PackedDate from, thru;
    const char* code;
  };
  struct Case {
    const char* what;
    std::vector<SickPay> sickPay;
    const char* days;
  } const cases[] = {
      {"days of the year before and of the last year",
       {{D(2024, 10, 7), D(2024, 10, 16), "331"}, {D(2025, 3, 3), D(2025, 3, 7), "331"}},
       "5"},
      {"over the new year", {{D(2024, 12, 30), D(2025, 1, 3), "331"}}, "3"},
      {"past the employment's end", {{D(2025, 6, 25), D(2025, 7, 4), "331"}}, "6"},
      {"333 beside 331",
       {{D(2024, 3, 2), D(2024, 3, 6), "331"}, {D(2025, 6, 2), D(2025, 6, 5), "333"},
        {D(2025, 6, 9), D(2025, 6, 11), "331"}},
       "7"},
      {"333 over the new year", {{D(2024, 12, 28), D(2025, 1, 2), "333"}}, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("DELETE FROM leave");
    for (const SickPay& s : c.sickPay) Leave(s.from, s.thru, s.code);
    TemplateFields f;
    ASSERT_TRUE(WorkCertificateFields(kFirm, ee, D(2025, 7, 10), f));
    EXPECT_EQ(TemplateField(f, "DNI_331"), c.days);
  }
}

TEST_F(DocumentsTest, WithoutAnEmploymentContractNeitherCertificate) {
  TemplateFields f;
  EXPECT_FALSE(WorkCertificateFields(kFirm, ee, kToday, f));
  EXPECT_EQ(answers.lastText(), "Pracownik nie był zatrudniony na umowę o pracę");
  ASSERT_TRUE(SaveEmployments(kFirm, ee, {Employment(D(2024, 1, 1), D(2025, 1, 31))}));
  EXPECT_FALSE(EarningsCertificateFields(kFirm, ee, kToday, f));
  EXPECT_EQ(answers.lastText(), "Brak aktualnej umowy o pracę");
  EXPECT_FALSE(PrintEarningsCertificate(kFirm, ee));
  EXPECT_TRUE(opened.empty());
}

TEST_F(DocumentsTest, EarningsCertificateAveragesTheMonthsEmployed) {
  constexpr int kJan = 2025 * 12, kFeb = kJan + 1, kDec = kJan - 1;
  ListRow(kDec, "9000,00", "7000,00", "0,00");  // before the employment
  ListRow(kJan, "2000,00", "1500,00", "0,00");
  ListRow(kFeb, "5000,00", "3800,00", "100,00");
  Bill(D(2025, 2, 20), "1000,00");
  Bill(D(2025, 3, 1), "999,00");  // this month
  struct Case {
    const char* what;
    std::vector<EmploymentRec> employments;
    const char *gross, *net, *period, *position;
  } const cases[] = {
      {"employed only in the last month",
       {Employment(D(2025, 2, 1))},
       "6\u00a0000,00",
       "4\u00a0700,00",
       "czas nieokreślony od 01.02.2025",
       "Piekarz"},
      {"January and February, a fixed term, annexes",
       {Employment(D(2025, 1, 15), D(2025, 12, 31)), Annex(D(2025, 3, 1), "Kierownik", {1, 1}),
        Annex(D(2025, 4, 1), "Dyrektor", {1, 1})},
       "4\u00a0000,00",
       "3\u00a0100,00",
       "czas określony od 15.01.2025 do 31.12.2025",
       "Kierownik"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SaveEmployments(kFirm, ee, c.employments)) << c.what;
    TemplateFields f;
    ASSERT_TRUE(EarningsCertificateFields(kFirm, ee, kToday, f)) << c.what;
    EXPECT_EQ(TemplateField(f, "BRUTTO"), c.gross) << c.what;
    EXPECT_EQ(TemplateField(f, "NETTO"), c.net) << c.what;
    EXPECT_EQ(TemplateField(f, "OKRES"), c.period) << c.what;
    EXPECT_EQ(TemplateField(f, "STANOWISKO"), c.position) << c.what;
    EXPECT_EQ(TemplateField(f, "ADRES"), "90-002 Łódź, Długa 5");
  }

  // A list cannot be read: shown, and no certificate of a lower average.
  Run("ALTER TABLE payroll RENAME TO payroll_moved");
  TemplateFields f;
  EXPECT_FALSE(EarningsCertificateFields(kFirm, ee, kToday, f));
  EXPECT_FALSE(PrintEarningsCertificate(kFirm, ee));
  EXPECT_TRUE(opened.empty());
}

TEST_F(DocumentsTest, BillTemplatesFollowTheBillDateAndTheRatesShowWhenTheyApply) {
  struct Case {
    PackedDate billDate;
    bool work;
    const char* name;
  } const cases[] = {
      {D(2019, 12, 31), false, "RkZlec"},  {D(2019, 12, 31), true, "RkDzielo"},
      {D(2020, 1, 1), false, "RkZlec2"},   {D(2021, 12, 31), false, "RkZlec2"},
      {D(2021, 12, 31), true, "RkDziel2"}, {D(2022, 1, 1), false, "RkZlec3"},
      {D(2022, 1, 1), true, "RkDziel3"},
  };
  for (const Case& c : cases) {
    ContractRec r;
    r.bill_date = c.billDate;
    r.SetFlag(contractflag::kDzielo, c.work);
    EXPECT_EQ(std::string(BillTemplateName(r)), c.name) << FormatPackedDate(c.billDate);
    EXPECT_EQ(std::string(ContractTemplateName(r)), c.work ? "dzielo" : "zlecenie");
  }

  ContractRec r;
  r.doc_date = r.bill_date = D(2025, 3, 3);
  r.number = 7;
  r.bill_amt = r.doc_amt = r.podst_emeryt = Amt("1000,00");
  r.podst_chorob = Amt("500,00");
  r.rt_ee_emeryt = CRatio(976);
  r.rt_chorob = CRatio(245);
  r.rt_cost = CRatio(2000);
  r.cost = Amt("178,03");  // 20 % of the revenue, 1000.00 less 109.85 of contributions
  EeRec who;
  who.imie1 = "Łucja";
  const ContractParties parties{"Piekarnia", "Łódź, Piotrkowska 12"};
  TemplateFields f = BillDocumentFields(parties, who, r);
  EXPECT_EQ(TemplateField(f, "NR_UMOWY"), "7/03/25");
  EXPECT_EQ(TemplateField(f, "STOPA_EMERYT"), "   9,76%");
  EXPECT_EQ(TemplateField(f, "STOPA_CHOROB"), "");  // its own base
  EXPECT_EQ(TemplateField(f, "BRUTTO_2"), std::string(6, ' ') + "1\u00a0000,00");
  EXPECT_EQ(TemplateField(f, "EMERYT"), std::string(9, ' ') + "97,60");
  EXPECT_EQ(TemplateField(f, "STOPA_KOSZTOW"), "  20,00%");
  r.SetCostKind(ContractCostKind::kAsEmployment);
  EXPECT_EQ(TemplateField(BillDocumentFields(parties, who, r), "STOPA_KOSZTOW"), "");
  r.SetCostKind(ContractCostKind::kStandard);
  r.cost = Amt("100,00");  // typed: no rate gives it
  EXPECT_EQ(TemplateField(BillDocumentFields(parties, who, r), "STOPA_KOSZTOW"), "");
  EXPECT_EQ(TemplateField(ContractDocumentFields(parties, who, r), "KWOTA"), "1\u00a0000,00");
}

// Every shipped template, filled as its command fills it, leaves no field
// unfilled and is written for the user alone.
TEST_F(DocumentsTest, EveryShippedTemplateIsFilledWholeAndWrittenPrivately) {
  ASSERT_TRUE(SaveEmployments(kFirm, ee, {Employment(D(2024, 3, 1))}));
  ASSERT_TRUE(PrintWorkCertificate(kFirm, ee));
  ASSERT_TRUE(PrintEarningsCertificate(kFirm, ee));
  ASSERT_TRUE(FillEmployeeTemplate(kFirm, ee, GetTemplatePath(kQuestionnaireTemplate)));
  ASSERT_TRUE(FillEmployeeTemplate(kFirm, ee, GetTemplatePath(kContractorStatementTemplate)));
  for (const PackedDate billDate : {D(2019, 6, 3), D(2021, 6, 1), D(2025, 3, 3)})
    for (const bool work : {false, true}) {
      ContractRec r;
      r.doc_date = r.from_date = r.thru_date = r.bill_date = billDate;
      r.number = 3;
      r.bill_amt = r.doc_amt = Amt("1234,56");
      r.SetFlag(contractflag::kDzielo, work);
      r.subject1 = "Wypiek chleba";
      ASSERT_TRUE(MakeContractDocuments(kFirm, ee, r));
    }
  ASSERT_EQ(opened.size(), 4u + 12u);
  const std::regex marker("<<[A-Za-z0-9_]+>>");
  for (const std::string& path : opened) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
    const std::string text = ReadAll(path);
    std::smatch left;
    EXPECT_FALSE(std::regex_search(text, left, marker)) << path << ": " << left.str();
    EXPECT_NE(text.find("Zieli\\u324?ska"), std::string::npos)
        << path;  // the surname, as RTF writes it
  }
  EXPECT_NE(ReadAll(opened[0]).find("od 01.03.2024 do 14.03.2025"), std::string::npos);
  EXPECT_NE(ReadAll(opened[5]).find("1\\u160?234,56"),
            std::string::npos);  // the mandate bill of 2019
}
