#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "database/fields/fieldhelpers.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/importdriver.h"
#include "invoicing/model/invlineblock.h"
#include "exchange/tests/restorefixture.h"
#include "payroll/records/eerec.h"
#include "payroll/records/payrollentry.h"

namespace kdx {
namespace {

namespace dao = platform::dao;

std::string Employees(std::initializer_list<int> ids) {
  std::string out;
  for (const int id : ids) out += ColumnsLine(49, {{0, std::to_string(id)}, {1, "P" + std::to_string(id)}});
  return out;
}

// Employees keep their IDs and the rows naming them keep theirs; annexes are
// numbered from the order of the lines; the opening month from its columns.
TEST_F(RestoreTables, EmployeesKeepTheirIdsAndAnnexes) {
  ArchiveFile("40", "ee.tsv",
              ColumnsLine(49, {{0, "17"}, {1, std::string(35, 'N')}, {11, "2"}, {18, "0"}, {33, "a@b.pl"},
                        {46, "jeden\xFE" "dwa"}, {47, "3"}}) +
                  Employees({5, 6}));
  ArchiveFile("40", "ee_ini.tsv", "17\t2023\t4\t21\t20\t500000\r\n5\t0\t4\r\n6\t2023\t0\r\n");
  struct Case {
    int employee;
    const char* annexMark;
    int annex;
  };
  const Case cases[] = {{5, "", 0}, {5, "1", 1}, {5, "1", 2}, {5, "", 0}, {5, "1", 1}, {6, "1", 0}, {17, "", 0}};
  std::string employments;
  int day = 0;
  for (const Case& c : cases)
    employments += ColumnsLine(13, {{0, std::to_string(c.employee)}, {1, "2024-01-" + std::to_string(10 + ++day)},
                             {3, c.annexMark}, {5, "1"}, {6, "2"}, {7, "450000"}});
  ArchiveFile("40", "employmt.tsv", employments);
  ArchiveFile("40", "leave.tsv", "17\t2024-02-01\t2024-02-05\tCH\tA\t80\t12345\r\n");
  ArchiveFile("40", "eeparms.tsv", ColumnsLine(48, {{0, "17"}, {1, "2024-01-01"}, {2, "0110"}, {6, "44"}, {42, "1f"}}));
  const std::string db = ImportFirmFolder("40");
  EXPECT_EQ(Texts(db, "SELECT id || ' ' || length(nazwisko) || ' ' || abs(NIP_as_id) || ' ' || abs(male) || ' ' || "
                      "pal_sel || ' ' || COALESCE(replace(notes, char(9), '/'), '-') FROM ee ORDER BY id"),
            (std::vector<std::string>{"5 2 0 0 0 -", "6 2 0 0 0 -", "17 30 1 0 3 jeden/dwa"}));
  EXPECT_EQ(Texts(db, "SELECT ee_id || ' ' || zero_mth || ' ' || job_days1 || ' ' || salary1 FROM ee_ini ORDER BY ee_id"),
            (std::vector<std::string>{"5 0 0 0", "6 0 0 0", "17 24279 21 50000000"}));
  const auto annexes = Texts(db, "SELECT ee_id || ' ' || annex FROM employmt ORDER BY from_date");
  ASSERT_EQ(annexes.size(), std::size(cases)) << LogText();
  for (std::size_t i = 0; i < annexes.size(); ++i)
    EXPECT_EQ(annexes[i], std::to_string(cases[i].employee) + " " + std::to_string(cases[i].annex)) << i;
  EXPECT_EQ(Texts(db, "SELECT ee_id || ' ' || typ || ' ' || pay_rate || ' ' || amt FROM leave"),
            std::vector<std::string>{"17 CH 80 1234500"});
  EXPECT_EQ(Texts(db, "SELECT tytul_ub || ' ' || dzieci1 || ' ' || ulgi FROM eeparms"),
            std::vector<std::string>{"0110 44 31"});
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// Contracts keep their date as month and day (one of an impossible date is
// left out, reported); old PIT-11s are numbered in their runs and their parts
// land at their offsets.
TEST_F(RestoreTables, ContractsAndOldPitRecords) {
  ArchiveFile("41", "ee.tsv", Employees({4, 9}));
  struct Case {
    const char* date;
    const char* expected;  // doc_mth doc_day
  };
  const Case cases[] = {{"2023-07-15", "24282 15"}, {"2023-02-30", nullptr}, {"", "0 0"}};
  std::string contracts;
  int number = 0;
  for (const Case& c : cases)
    contracts += ColumnsLine(50, {{0, "4"}, {1, c.date}, {2, std::to_string(++number)}, {39, std::string(80, 's')},
                           {43, std::string(20, 'i')}, {48, "1f"}});
  ArchiveFile("41", "contract.tsv", contracts);
  ArchiveFile("41", "pit11.tsv",
              ColumnsLine(51, {{0, "4"}, {1, "2010"}, {2, "1"}, {6, "1"}, {11, "150"}, {47, std::string(20, 'u')},
                        {50, "opis\xFF" "dalej"}}) +
                  ColumnsLine(51, {{0, "4"}, {1, "2010"}, {6, "0"}}) + ColumnsLine(51, {{0, "4"}, {1, "2010"}}) +
                  ColumnsLine(51, {{0, "4"}, {1, "2011"}}) + ColumnsLine(51, {{0, "9"}, {1, "2010"}}));
  ArchiveFile("41", "PIT40.tsv", "9\t2010\r\n");
  const std::string db = ImportFirmFolder("41");
  std::vector<std::string> kept;
  for (const Case& c : cases)
    if (c.expected) kept.push_back(c.expected);
  EXPECT_EQ(Texts(db, "SELECT doc_mth || ' ' || doc_day FROM contract ORDER BY number"), kept) << LogText();
  EXPECT_EQ(Texts(db, "SELECT length(subject1) || ' ' || length(imie) || ' ' || ulgi FROM contract WHERE number = 1"),
            std::vector<std::string>{"70 15 31"});
  EXPECT_EQ(Texts(db, "SELECT ee_id || ' ' || yr || ' ' || nr FROM pit11 ORDER BY rowid"),
            (std::vector<std::string>{"4 2010 0", "4 2010 1", "4 2010 2", "4 2011 0", "9 2010 0"}));

  dao::CdbDatabase firm = GetDbEngine().OpenDatabase(db);
  dao::CdbRecordset rs = firm.OpenRecordset("SELECT struct, descr FROM pit11 ORDER BY rowid", dao::dbOpenSnapshot);
  std::vector<std::vector<std::uint8_t>> records;
  std::vector<std::string> notes;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    records.push_back(rs.GetField("struct").bytes());
    notes.push_back(FieldText(rs, "descr"));
  }
  rs.Close();
  dao::CdbRecordset pit40 = firm.OpenRecordset("SELECT struct FROM pit40", dao::dbOpenSnapshot);
  ASSERT_FALSE(pit40.GetEOF());
  EXPECT_EQ(pit40.GetField("struct").bytes(), std::vector<std::uint8_t>(384, 0));
  pit40.Close();
  firm.Close();
  ASSERT_EQ(records.size(), 5u);
  const std::vector<std::uint8_t>& first = records[0];
  ASSERT_EQ(first.size(), 512u);
  EXPECT_EQ(first[0], 1);
  EXPECT_EQ(first[383], 1);
  EXPECT_EQ(records[1][383], 0) << "a flag of 0";
  std::int64_t amount = 0;
  std::memcpy(&amount, first.data() + 8, 8);
  EXPECT_EQ(amount, 15000);
  EXPECT_EQ(std::string(first.begin() + 384, first.begin() + 400), std::string(15, 'u') + '\0');
  EXPECT_EQ(first[400], 0);
  EXPECT_EQ(notes[0], "opis\ndalej");
  EXPECT_EQ(notes[1], "");
  EXPECT_EQ(JobLogProblemCount(), 1) << LogText();
  EXPECT_NE(LogText().find("contract.tsv, wiersz 2, kolumna 2: „2023-02-30”"), std::string::npos) << LogText();
}

// Payroll rows: the zus rule, the month of year and month columns (month 13
// is January of the next year), a byte (one past its range leaves its row
// out, reported), the PESEL key; a second PIT-4 of one month fails its file
// and the next file still comes.
TEST_F(RestoreTables, PayrollRowsFollowTheirRules) {
  ArchiveFile("42", "ee.tsv", Employees({17}));
  struct Case {
    std::string line;
    const char* expected;  // mth PESEL basic zus dzieci ulgi
  };
  const Case cases[] = {
      {ColumnsLine(98, {{0, "2023"}, {1, "4"}, {2, "80010112345"}}), "24279 80010112345 1 1 0 0"},
      {ColumnsLine(98, {{0, "2023"}, {1, "5"}, {2, "*17"}, {3, "1"}}), "24280 *17 0 0 0 0"},
      {ColumnsLine(98, {{0, "2023"}, {1, "6"}, {2, "*17"}, {3, "1"}, {70, "5"}}), "24281 *17 0 1 0 0"},
      {ColumnsLine(98, {{0, "0"}, {1, "6"}, {2, "80010112345999"}, {82, "44"}, {93, "1a"}}), "0 80010112345 1 1 44 26"},
      {ColumnsLine(98, {{0, "2023"}, {1, "13"}, {2, "X"}}), "24288 X 1 1 0 0"},
      {ColumnsLine(98, {{0, "2023"}, {1, "7"}, {2, "Y"}, {82, "300"}}), nullptr},
  };
  std::string payroll;
  for (const Case& c : cases) payroll += c.line;
  ArchiveFile("42", "payroll.tsv", payroll);
  ArchiveFile("42", "payref.tsv", "2023\t4\t\t1\r\n");
  ArchiveFile("42", "PIT4.tsv",
              ColumnsLine(37, {{0, "2023"}, {1, "4"}, {10, "3"}, {11, "150"}, {12, "27"}, {36, "a\xFD\xFF" "b"}}) +
                  ColumnsLine(37, {{0, "2023"}, {1, "4"}}));
  ArchiveFile("42", "PIT4_zal.tsv", "2023\t4\t2023-05-20\r\n");
  const std::string db = ImportFirmFolder("42");
  std::vector<std::string> kept;
  for (const Case& c : cases)
    if (c.expected) kept.push_back(c.expected);
  EXPECT_EQ(Texts(db, "SELECT mth || ' ' || PESEL || ' ' || abs(basic) || ' ' || abs(zus) || ' ' || "
                      "dzieci || ' ' || ulgi FROM payroll ORDER BY rowid"),
            kept)
      << LogText();
  EXPECT_EQ(Texts(db, "SELECT mr || ' ' || COALESCE(dw, '-') || ' ' || abs(mzp) FROM payref"),
            std::vector<std::string>{"24279 - 1"});
  EXPECT_EQ(Rows(db, "SELECT * FROM pit4"), std::vector<std::string>{});
  EXPECT_EQ(Texts(db, "SELECT mth || ' ' || pay_date || ' ' || way FROM pit4_zal"),
            std::vector<std::string>{"24279 2023-05-20 0"});
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie odtworzono PIT-4"), std::string::npos) << log;
  EXPECT_NE(log.find("payroll.tsv, wiersz 6, kolumna 83 (dzieci): „300” – liczba poza zakresem"), std::string::npos) << log;
  EXPECT_EQ(JobLogProblemCount(), 2) << log;
}

// Whom a care benefit is for sets its yearly limit: a row of a kind past the
// known ones (7, or -1 that a byte would keep as 255) is left out, reported
// with its place and column; the known kinds and a row of an archive made
// before the kind was kept (no column: a child's care) stay, as does another
// absence's byte, which nothing reads.
TEST_F(RestoreTables, ACareKindPastTheKnownOnesLeavesItsRowOut) {
  ArchiveFile("43", "ee.tsv", Employees({17}));
  ArchiveFile("43", "leave.tsv",
              "17\t2026-01-05\t2026-01-09\t312\t\t8000\t0\t0\t2\r\n"
              "17\t2026-02-02\t2026-02-11\t312\t\t8000\t0\t0\t7\r\n"
              "17\t2026-03-02\t2026-03-03\t312\t\t8000\t0\t0\t-1\r\n"
              "17\t2026-04-01\t2026-04-02\t312\t\t8000\t0\r\n"
              "17\t2026-05-04\t2026-05-05\t331\t\t8000\t0\t0\t7\r\n");
  const std::string db = ImportFirmFolder("43");
  EXPECT_EQ(Texts(db, "SELECT from_date || ' ' || opieka FROM leave ORDER BY from_date"),
            (std::vector<std::string>{"2026-01-05 2", "2026-04-01 0", "2026-05-04 7"}))
      << LogText();
  const std::string log = LogText();
  EXPECT_NE(log.find("leave.tsv, wiersz 2, kolumna 9 (opieka): „7” – liczba poza zakresem"), std::string::npos) << log;
  EXPECT_NE(log.find("leave.tsv, wiersz 3, kolumna 9 (opieka): „-1” – liczba poza zakresem"), std::string::npos) << log;
  EXPECT_EQ(JobLogProblemCount(), 2) << log;
}

// A PIT-4's parts: counts, amounts and the explanation's line ends.
TEST_F(RestoreTables, Pit4KeepsItsParts) {
  ArchiveFile("43", "PIT4.tsv",
              ColumnsLine(37, {{0, "2023"}, {1, "4"}, {10, "3"}, {11, "150"}, {12, "27"}, {36, "a\xFD\xFF" "b"}}));
  const std::string db = ImportFirmFolder("43");
  EXPECT_EQ(Texts(db, "SELECT cnt1 || ' ' || pay1 || ' ' || adv1 || ' ' || hex(explanation) FROM pit4"),
            std::vector<std::string>{"3 15000 2700 610D0A62"});
}

// A failure of ee.tsv ends the employees' restore: nothing naming an
// employee, no payroll, and the firm's progress still whole.
TEST_F(RestoreTables, AFailedEmployeesFileStopsTheirData) {
  ArchiveFile("44", "ee.tsv", Employees({3, 3}));
  ArchiveFile("44", "payref.tsv", "2023\t4\t2023-05-10\r\n");
  ArchiveFile("44", "contract.tsv", "3\t2023-07-15\t1\r\n");
  const Outcome out = Import(FirmLineText("44"), 0, true);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.steps, kFirmImportSteps);
  const std::string db = FirmDatabasePathIn(folder_, out.id);
  for (const char* table : {"ee", "payref", "contract"})
    EXPECT_EQ(Rows(db, std::string("SELECT * FROM ") + table), std::vector<std::string>{}) << table;
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie odtworzono pracowników"), std::string::npos) << log;
  EXPECT_EQ(JobLogProblemCount(), 1) << log;
}

// The employees and payroll of a firm exported and imported into a new
// folder come back table by table (zus recomputed by its rule, which the
// rows here keep).
TEST_F(RestoreTables, EmployeesAndPayrollComeBackWhole) {
  const std::int32_t firm = AddFirm("Alfa", "111-222-33-44");
  {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firm));
    EeRec e;
    e.nazwisko = "Żółkiewska";
    e.imie1 = "Zofia";
    e.data_urodz = MakePackedDate(1980, 1, 1);
    e.PESEL = "80010112345";
    e.kod_kraju = "PL";
    e.miejscowosc = "Łódź";
    e.email = "zofia@example.pl";
    e.grupa = "A";
    e.next_badanie = MakePackedDate(2025, 6, 30);
    e.pal_sel = 2;
    dao::CdbRecordset rs = db.OpenRecordset("ee", dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "id", 17);
    e.Write(rs);
    SetFieldByte(rs, "pal_sel", e.pal_sel);
    SetFieldString(rs, "notes", "uwaga\tpierwsza\nlinia");
    rs.Update();
    rs.Close();
    FieldValues opening = {{"ee_id", std::int32_t{17}}, {"zero_mth", std::int16_t{2023 * 12}}};
    for (int m = 1; m <= 12; ++m) {
      const std::string n = std::to_string(m);
      opening.insert(opening.end(), {{"job_days" + n, std::uint8_t(20)}, {"req_days" + n, std::uint8_t(21)},
                                     {"salary" + n, Money(m * 10000)}, {"stopa_spol" + n, std::int16_t(1371)},
                                     {"skladki" + n, Money(m * 100)}});
    }
    AddRow(db, "ee_ini", opening);
    for (std::int16_t annex = 0; annex <= 1; ++annex)
      AddRow(db, "employmt",
             {{"ee_id", std::int32_t{17}}, {"from_date", DateValue(2023, 1 + annex, 1)},
              {"thru_date", DateValue(2024, 12, 31)}, {"annex", annex}, {"indef", false},
              {"tpn", std::int16_t{1}}, {"tpd", std::int32_t{2}}, {"wynagr", Money(45000000)},
              {"premia", Money(0)}, {"pay_code", "01"}, {"stanowisko", "Księgowa"},
              {"date_signed", DateValue(2022, 12, 20)}, {"staz", true}});
    AddRow(db, "leave",
           {{"ee_id", std::int32_t{17}}, {"from_date", DateValue(2024, 2, 1)}, {"thru_date", DateValue(2024, 2, 5)},
            {"typ", "CH"}, {"kod_choroby", "A"}, {"pay_rate", std::int16_t{80}}, {"amt", Money(1234500)},
            {"podstawa", Money(51774000)}, {"opieka", std::uint8_t{2}}});
    AddRow(db, "benefit",
           {{"ee_id", std::int32_t{17}}, {"pay_date", DateValue(2024, 3, 10)}, {"from_date", DateValue(2024, 2, 1)},
            {"thru_date", DateValue(2024, 2, 5)}, {"gross", Money(500000)}, {"tax", Money(60000)},
            {"comment", "zasiłek"}});
    std::vector<std::uint8_t> pit11(512, 0);
    pit11[0] = 1;
    pit11[383] = 1;
    pit11[8] = 0x98;
    pit11[9] = 0x3A;
    std::memcpy(pit11.data() + 384, "Zofia", 5);
    AddRow(db, "pit11",
           {{"ee_id", std::int32_t{17}}, {"yr", std::int16_t{2010}}, {"nr", std::uint8_t{0}},
            {"struct", dao::Variant::Binary(pit11.data(), pit11.size())}, {"descr", "pierwszy\nopis"}});
    FieldValues contract = {{"ee_id", std::int32_t{17}},
                            {"doc_mth", std::int16_t{2023 * 12 + 6}},
                            {"doc_day", std::uint8_t{15}},
                            {"number", std::int32_t{3}},
                            {"dzielo", true},
                            {"resident", true},
                            {"doc_amt", Money(1000000)},
                            {"subject1", "Projekt"},
                            {"nazwisko", "Żółkiewska"},
                            {"imie", "Zofia"},
                            {"ulgi", std::uint8_t{3}},
                            {"ee_ppk", Money(20000)},
                            {"er_ppk", Money(15000)},
                            {"pomn_zal", Money(828000)},
                            // A certificate of residence and its treaty rate, 10 %.
                            {"cert_rez", true},
                            {"rt_umowa", std::int16_t{1000}}};
    // Every rate as the contract writes it.
    for (const char* f : {"rt_ee_emeryt", "rt_er_emeryt", "rt_ee_rent", "rt_er_rent", "rt_chorob", "rt_wypad",
                          "rt_zdrow", "rt_zdrow_odl", "rt_fp", "rt_fgsp", "rt_cost", "rt_ee_ppk", "rt_er_ppk"})
      contract.push_back({f, static_cast<std::int16_t>(std::string(f) == "rt_zdrow" ? 900 : 0)});
    AddRow(db, "contract", contract);
    PayrollEntry p;
    p.PESEL = "80010112345";
    p.nazwisko = "Żółkiewska";
    p.imie = "Zofia";
    p.time = CFraction(1, 2);
    p.basic_salary = CAmount::FromParts(4500, 0);
    p.rt_ee_emeryt = CRatio(976);
    p.ee_emeryt = CAmount::FromParts(439, 2000);
    p.ee_id = 17;
    p.bonus_code = {"21", "21", "21", "21"};
    p.ulgi = 5;
    // Benefits of which a maternity part no absence of the month names: the
    // part travels as it is.
    p.zasilki_zus = CAmount::FromParts(800, 0);
    p.zasilki_macierz = CAmount::FromParts(500, 0);
    // The reduction of the advance the row took travels too.
    p.pomn_zal = CAmount::FromParts(217, 2000);
    // So does its pay by kind for the sickness-benefit basis.
    p.urlop_stale = CAmount::FromParts(300, 0);
    p.umowa_pm = CAmount::FromParts(4500, 0);
    p.bonus_rodz = {3, 12, 100, 1};
    p.bonus_okres = {std::int16_t{2023 * 12 + 2}, std::int16_t{2022 * 12 + 11}, 0, 0};
    rs = db.OpenRecordset("payroll", dao::dbOpenTable);
    rs.AddNew();
    SetFieldShort(rs, "mth", 2023 * 12 + 3);
    p.Write(rs);
    rs.Update();
    rs.Close();
    AddRow(db, "payref", {{"mr", std::int16_t{2023 * 12 + 3}}, {"dw", DateValue(2023, 5, 10)}, {"mzp", true},
                          {"ppkmw", false}});
    AddRow(db, "pit4_zal", {{"mth", std::int16_t{2023 * 12 + 3}}, {"pay_date", DateValue(2023, 5, 20)},
                            {"way", std::uint8_t{2}}});
    db.Close();
  }
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  EXPECT_EQ(sandbox_.answers().lastText(), "Import bazy danych zakończył się pomyślnie")
      << kalder::testing::ReadFile(ImportLogPath(archive_));
  for (const char* query :
       {"SELECT * FROM ee", "SELECT * FROM ee_ini", "SELECT * FROM employmt ORDER BY annex",
        "SELECT * FROM leave", "SELECT * FROM benefit", "SELECT * FROM pit11", "SELECT * FROM contract",
        "SELECT * FROM payroll", "SELECT * FROM payref", "SELECT * FROM pit4_zal"}) {
    const auto before = Rows(GetFirmDatabasePath(firm), query);
    EXPECT_FALSE(before.empty()) << query;
    EXPECT_EQ(Rows(FirmDatabasePathIn(folder, firm), query), before) << query;
  }
  EXPECT_EQ(SchemaDifferences(FirmDatabasePathIn(folder, firm), schema::FirmSchema()), "");
}

// One firm exported alone comes back whole over itself and as a new firm:
// its invoice with its lines, its employee and payroll.
TEST_F(RestoreTables, AFirmAloneComesBackOverItselfAndAsNew) {
  const std::int32_t firm = AddFirm("Alfa", "111-222-33-44");
  {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firm));
    dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
    rs.AddNew();
    for (const auto& [field, value] :
         FieldValues{{"series", "FV"}, {"per", std::int16_t{2024}}, {"Type", std::int16_t{0}},
                     {"typex", std::uint8_t{0}}, {"No", std::int32_t{1}}, {"DocDate", DateValue(2024, 5, 6)},
                     {"Name", "Nabywca"}, {"DocAmt", Money(1230000)}, {"Bal", false},
                     {"BalDate", std::int32_t{0}}, {"ApplyNo", std::int32_t{0}}})
      rs.SetField(field, value);
    LinePtrArray lines;
    auto line = std::make_unique<InvLine>();
    line->position = 1;
    line->SetDescription("Usługa\nmontażu");
    line->price = CAmount::FromParts(100, 0);
    line->quantity = 1;
    lines.Put(0, std::move(line));
    InvLineBlock block;
    ASSERT_TRUE(block.SetLines(lines));
    block.WriteToRecord(rs);
    rs.Update();
    rs.Close();
    EeRec e;
    e.nazwisko = "Żak";
    e.kod_kraju = "PL";
    rs = db.OpenRecordset("ee", dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "id", 3);
    e.Write(rs);
    rs.Update();
    rs.Close();
    PayrollEntry p;
    p.PESEL = "*3";
    p.nazwisko = "Żak";
    p.ee_id = 3;
    p.gross = CAmount::FromParts(5000, 0);
    rs = db.OpenRecordset("payroll", dao::dbOpenTable);
    rs.AddNew();
    SetFieldShort(rs, "mth", 2024 * 12 + 4);
    p.Write(rs);
    rs.Update();
    rs.Close();
    db.Close();
  }
  // The invoice's columns as the whole archive's round trip checks them all.
  const char* queries[] = {"SELECT ID, series, No, DocDate, Name, DocAmt, BlockSize, CorrCnt, Lin FROM Invoice",
                           "SELECT * FROM ee", "SELECT * FROM payroll"};
  std::vector<std::vector<std::string>> before;
  for (const char* q : queries) before.push_back(Rows(GetFirmDatabasePath(firm), q));
  ASSERT_TRUE(ExportDatabases({kOneFirm, "111-222-33-44", firm, "Alfa", false}));
  std::string line = ArchiveFiles(archive_)["frm.tsv"];
  line = line.substr(0, line.find("\r\n"));
  struct Case {
    const char* what;
    std::int32_t replaced;
  };
  for (const Case& c : {Case{"over itself", firm}, Case{"as new", 0}}) {
    ImportRequest request;
    request.archivePath = archive_;
    request.databaseFolder = folder_;
    request.kind = kOneFirm;
    request.objectId = c.replaced;
    request.objectLine = line;
    request.archiveSealed = true;
    request.archiveUtf8 = true;
    for (int i = 0; i < 4; ++i) sandbox_.answers().Push(IDYES);
    ASSERT_TRUE(ImportDatabaseArchive(request)) << c.what;
    EXPECT_TRUE(c.replaced == 0 ? request.objectId != firm : request.objectId == firm) << c.what;
    for (std::size_t i = 0; i < std::size(queries); ++i)
      EXPECT_EQ(Rows(GetFirmDatabasePath(request.objectId), queries[i]), before[i]) << c.what << queries[i];
  }
}

}  // namespace
}  // namespace kdx
