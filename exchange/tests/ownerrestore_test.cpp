/*
 * Checks how owners' data get from an archive's tables into the main database, each owner's own
 * database and his binary data files. The first tests write the tables by hand and import one
 * owner's folder, or run single restore steps on a RestoreContext, to pin down cut texts, month
 * masks, keys, dates and what the log reports. The later ones store owners through the program's
 * records and tables, export them, import the archive and compare what came back with what was
 * stored. Amounts stand in the archive as hundredths and in the databases and files as
 * ten-thousandths, so 100 in a table is expected as 10000.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/dates/dateformat_scope.h"
#include "database/fields/fieldhelpers.h"
#include "exchange/kdx/importdriver.h"
#include "exchange/restore/generaltables.h"
#include "exchange/tests/restorefixture.h"
#include "ownertax/spouse.h"

namespace kdx {
namespace {

namespace fs = std::filesystem;
using kalder::testing::ReadFile;

// The hand-made archives use folder "9" for this owner, and the tests look for the result under
// the same number, so the two have to change together.
constexpr std::int32_t kOwner = 9;

// Reads eight bytes in the machine's own order. The copy is needed because an amount may start at
// an odd offset, after a month's one-byte mark. Nothing is checked here: offset + 8 must lie
// within bytes, so the file sizes are worth checking before the amounts.
std::int64_t AmountAt(const std::string& bytes, std::size_t offset) {
  std::int64_t raw = 0;
  std::memcpy(&raw, bytes.data() + offset, 8);
  return raw;
}

// Vehicle bills cut to their widths, the health contributions' month masks
// and linear codes, a spouse at the owner's address.
TEST_F(RestoreTables, OwnerHealthSpousesAndVehicleBills) {
  // The 20 and 60 letters are longer than their fields and must come back as 15 and 50, the
  // vehicle's number as its first 8 characters. Cutting is no reported problem: the count at the
  // end stays 0.
  OwnerArchiveFile("9", "w3.tsv",
                   "2024-04-05\tWA123456789\t" + std::string(20, 'r') + "\t" + std::string(60, 'o') + "\t2000000\r\n");
  // The third column is a hexadecimal mask with January in its lowest bit: 1 marks month 1, and
  // 800, which is bit 11, marks month 12. Three amounts for each of the months 0 to 12 follow from
  // column 3, so the last of month 12 is column 3 + 12 * 3 + 2 = 41.
  OwnerArchiveFile("9", "zdr_ppe.tsv",
                   ColumnsLine(47, {{0, "2023"}, {1, "1"}, {2, "1"}, {3, "100"}, {41, "5"}, {42, "7"}}) +
                       ColumnsLine(47, {{0, "2024"}, {2, "800"}, {46, "1"}}));
  struct Case {
    const char* code;
    const char* mask;
    const char* expected;  // linear linear13 active2 active13
  };
  // The code holds two answers at once, and not as plain bits: 1 sets both linear marks, 2 only
  // linear13, 3 only linear. The mask here starts with month 2, not month 1 as in zdr_ppe, so 1
  // marks month 2, 800 marks month 13 and 801 marks both.
  const Case cases[] = {{"0", "1", "0 0 1 0"}, {"1", "800", "1 1 0 1"}, {"2", "", "0 1 0 0"}, {"3", "801", "1 0 1 1"}};
  std::string scale;
  int year = 2020;
  // Each case gets a year of its own, from 2020 up, so that ordering by year gives the rows back
  // in the order of the cases. With six amounts for each of the months 2 to 13, contrib13 is
  // column 3 + 11 * 6 + 5 = 74.
  for (const Case& c : cases)
    scale += ColumnsLine(82, {{0, std::to_string(year++)}, {1, c.code}, {2, c.mask}, {3, "100"}, {74, "9"}, {81, "1"}});
  OwnerArchiveFile("9", "zdr_pit.tsv", scale);
  // The birth date is left empty and must be stored as Null, which the query shows as a dash; the
  // country code !- is kept as it stands.
  OwnerArchiveFile("9", "spouse.tsv", "2020\t1231231212\tKowalska\tAnna\t\t\tUS Lodz\t!-\tPolska\r\n");
  ASSERT_TRUE(ImportOwnerFolder("9")) << LogText();
  const std::string db = OwnerDatabasePathIn(folder_, kOwner);
  EXPECT_EQ(Texts(db, "SELECT PZD_NR || ' ' || length(NR) || ' ' || length(OPIS) || ' ' || WARTOSC FROM W3"),
            std::vector<std::string>{"WA123456 15 50 200000000"});
  EXPECT_EQ(Texts(db, "SELECT yr || ' ' || abs(prev) || ' ' || abs(active1) || ' ' || abs(active2) || ' ' || "
                      "abs(active12) || ' ' || income0 || ' ' || contrib12 || ' ' || due || ' ' || abs(sw2022) "
                      "FROM zdr_ppe ORDER BY yr"),
            (std::vector<std::string>{"2023 1 1 0 0 10000 500 700 0", "2024 0 0 0 1 0 0 0 1"}));
  const auto rows = Texts(db, "SELECT abs(linear) || ' ' || abs(linear13) || ' ' || abs(active2) || ' ' || "
                              "abs(active13) || ' ' || income2 || ' ' || contrib13 FROM zdr_pit ORDER BY yr");
  ASSERT_EQ(rows.size(), std::size(cases)) << LogText();
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i], std::string(cases[i].expected) + " 10000 900") << cases[i].code;
  EXPECT_EQ(Texts(db, "SELECT from_year || ' ' || last_name || ' ' || COALESCE(birth_date, '-') || ' ' || "
                      "kod_kraju || ' ' || kraj FROM spouse"),
            std::vector<std::string>{"2020 Kowalska - !- Polska"});
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// Cooperating persons get new IDs and their rows follow them; the owner's
// rows go to the main database under his ID; a person the archive does not
// have is named once for each run of his lines.
TEST_F(RestoreTables, CooperatingPersonsFollowTheirKeys) {
  OwnerArchiveFile("9", "aso25.tsv",
                   "11\tNowak\tJan\r\n" + ColumnsLine(30, {{0, "12"}, {1, std::string(35, 'K')}, {23, "1"}}));
  // The first column says whose row it is: empty for the owner himself, otherwise the person's key
  // in aso25.tsv. The owner's and Nowak's lines are mixed on purpose, so a row has to follow its
  // own key and not the line before it. The two lines of 99 stand together and make one run.
  OwnerArchiveFile("9", "pu.tsv",
                   "\t2024-01-01\t100\r\n11\t2024-01-01\t200\r\n99\t2024-01-01\t1\r\n99\t2024-02-01\t1\r\n"
                   "11\t2024-03-01\t300\t\t\t2\t44\r\n\t2024-02-01\t150\r\n");
  OwnerArchiveFile("9", "obs.tsv", "12\t2024-01-01\t2024-01-31\tZUS\tuwaga\r\n\t2024-05-01\r\n");
  ASSERT_TRUE(ImportOwnerFolder("9")) << LogText();
  const std::string db = OwnerDatabasePathIn(folder_, kOwner);
  EXPECT_EQ(Texts(db, "SELECT nazwisko || ' ' || abs(emeryt) FROM aso ORDER BY id"),
            (std::vector<std::string>{"Nowak 0", std::string(30, 'K') + " 1"}));
  // The join finds each person by the new ID without the test having to know it, so it holds
  // whatever numbers the import gives.
  EXPECT_EQ(Texts(db, "SELECT a.nazwisko || ' ' || p.from_date || ' ' || p.emeryt || ' ' || p.sw || ' ' || "
                      "p.krotnosc FROM pu p JOIN aso a ON a.id = p.parent_id ORDER BY p.from_date"),
            (std::vector<std::string>{"Nowak 2024-01-01 20000 0 0", "Nowak 2024-03-01 30000 2 44"}));
  EXPECT_EQ(Texts(db, "SELECT length(a.nazwisko) || ' ' || o.typ || ' ' || o.comment FROM obs o "
                      "JOIN aso a ON a.id = o.parent_id"),
            std::vector<std::string>{"30 ZUS uwaga"});
  EXPECT_EQ(Texts(folder_ + "/MAIN.MDB", "SELECT parent_id || ' ' || from_date || ' ' || emeryt FROM pu "
                                         "ORDER BY from_date"),
            (std::vector<std::string>{"9 2024-01-01 10000", "9 2024-02-01 15000"}));
  EXPECT_EQ(Texts(folder_ + "/MAIN.MDB", "SELECT parent_id || ' ' || from_date FROM obs"),
            std::vector<std::string>{"9 2024-05-01"});
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie znaleziono osoby współpracującej [99]"), std::string::npos) << log;
  // Two lines were lost with person 99, but they form one run and count as one problem.
  EXPECT_EQ(JobLogProblemCount(), 1) << log;
}

// The owner's data files: entries per line, years by their two digits, a
// run of one year one file (the last run wins), months outside 1 to 12
// passed over, the simplified advances line by line.
TEST_F(RestoreTables, OwnerDataFilesFromTheirTables) {
  // Each line becomes an entry of 16 bytes, so three lines make the 48 expected below. The entry
  // opens with the year, low byte first: 2022 is 07E6 in hexadecimal, stored as E6 07, and the
  // next two columns take a byte each.
  OwnerArchiveFile("9", "pitparam.tsv", "2022\t1\t2\r\n2023\t\t3\r\n2024\t1\r\n");
  OwnerArchiveFile("9", "ppeparam.tsv", "");
  // PIT28_24 is filled from two tables: the months from ppe.tsv and the totals from PIT28.tsv. The
  // year 2023 has no line in the second, so its file is there with totals of zero. Month 13 would
  // fall on the totals' place if it were not passed over.
  OwnerArchiveFile("9", "ppe.tsv", "2023\t1\t1\t100\r\n2024\t2\t1\t200\r\n2024\t13\t1\t999\r\n");
  OwnerArchiveFile("9", "PIT28.tsv", "2024\t100\r\n");
  // The year 2024 comes in two runs with 2023 between them. The second run writes the file anew,
  // so the January of the first is gone and only March is left. The one line of 2023 has month 0
  // and is passed over, yet its year still gets a file, all zeros.
  OwnerArchiveFile("9", "PIT5.tsv", "2024\t1\t100\r\n2023\t0\t5\r\n2024\t3\t300\r\n");
  OwnerArchiveFile("9", "PIT5L.tsv", "2005\t1\t100\r\n");
  OwnerArchiveFile("9", "spit.tsv", "2024\t100\r\n2024\t200\r\n");
  ASSERT_TRUE(ImportOwnerFolder("9")) << LogText();
  const std::string folder = OwnerFolderIn(folder_, kOwner);
  struct Case {
    const char* file;
    std::size_t size;  // 0: not there
  };
  const Case cases[] = {{"PITPARAM", 48}, {"RCZPARAM", 0},    {"PIT28_23", 8192}, {"PIT28_24", 8192},
                        {"PIT5_24C", 4608}, {"PIT5_23C", 4608}, {"PIT5L05", 1920},  {"SPIT24", 512}};
  for (const Case& c : cases) {
    // A missing file counts as size 0, since asking the size of a file that is not there would
    // throw.
    const std::string path = folder + "/" + c.file;
    EXPECT_EQ(fs::exists(path) ? fs::file_size(path) : 0u, c.size) << c.file;
  }
  const std::string params = ReadFile(folder + "/PITPARAM");
  EXPECT_EQ(params.substr(0, 4), std::string("\xE6\x07\x01\x02", 4));
  // A month of PIT28 takes 640 bytes: a mark in the first, its first amount right after it.
  // February therefore has its amount at 640 + 1, and the totals follow the twelve months at 12 *
  // 640 = 7680.
  const std::string pit28 = ReadFile(folder + "/PIT28_24");
  EXPECT_EQ(AmountAt(pit28, 640 + 1), 20000) << "February";
  EXPECT_EQ(AmountAt(pit28, 12 * 640), 10000) << "totals";
  EXPECT_EQ(AmountAt(ReadFile(folder + "/PIT28_23"), 12 * 640), 0);
  const std::string pit5 = ReadFile(folder + "/PIT5_24C");
  EXPECT_EQ(pit5[0], 0) << "January of the first run";
  // A month of PIT5 takes 384 bytes, so March starts at 2 * 384 = 768 with its mark, and its
  // amount follows at the next byte.
  EXPECT_EQ(pit5[2 * 384], 1);
  EXPECT_EQ(AmountAt(pit5, 2 * 384 + 1), 30000);
  EXPECT_EQ(ReadFile(folder + "/PIT5_23C"), std::string(4608, '\0'));
  EXPECT_EQ(AmountAt(ReadFile(folder + "/SPIT24"), 0), 20000);
  EXPECT_EQ(JobLogProblemCount(), 0) << LogText();
}

// A partnership whose owners' shares in the archive add up to more than the
// whole in some month keeps none of them, its fault in the log naming it,
// the months and the sum, and so does one whose 3/4 and 3/4 a share of
// -1/2 brings back to the whole; another firm's shares, whole together, stay.
TEST_F(RestoreTables, APartnershipsSharesAboveTheWholeAreNotRestored) {
  // The expected messages write months as 07.2024, so the date format is fixed for the test.
  const ScopedDateFormat dates{ScopedDateFormat::Polish()};
  const std::string alfa = std::to_string(AddFirm("Alfa", "111-222-33-44"));
  const std::string beta = std::to_string(AddFirm("Beta", "526-025-02-74"));
  const std::string gamma = std::to_string(AddFirm("Gamma", "527-000-00-00"));
  // The columns are firm, owner, first and last day, numerator, denominator and a mark. Alfa has
  // 3/5 from January and 1/2 more from July: 60% + 50% = 110%, but only from July on, the month
  // the log must name. Beta's two halves make exactly the whole, which is allowed.
  ASSERT_TRUE(kalder::testing::WriteFile(
      root_ + "/WslXFrm.tsv", alfa + "\t9\t2024-01-01\t\t3\t5\t0\r\n" + alfa + "\t10\t2024-07-01\t\t1\t2\t0\r\n" +
                                  beta + "\t9\t\t\t1\t2\t0\r\n" + beta + "\t10\t\t\t1\t2\t0\r\n" + gamma +
                                  "\t9\t\t\t3\t4\t0\r\n" + gamma + "\t10\t\t\t3\t4\t0\r\n" + gamma +
                                  "\t11\t2024-01-01\t\t-1\t2\t0\r\n"));
  // A single step needs only these fields. For a whole database the tables lie in the archive's
  // root, so folder and root are the same; mainDb points to the fixture's open database.
  RestoreContext run;
  run.mainDb = &Main();
  run.archiveFolder = run.archiveRoot = root_;
  run.databaseFolder = folder_;
  run.wholeDatabase = true;
  RunTableStep(OwnerLinksLayout("WslXFrm", "FRM_ID"), run);
  EXPECT_EQ(Texts(folder_ + "/MAIN.MDB", "SELECT FRM_ID || ' ' || WSL_ID FROM WslXFrm ORDER BY WSL_ID"),
            (std::vector<std::string>{beta + " 9", beta + " 10"}));
  EXPECT_NE(LogText().find("Udziały właścicieli w firmie „Alfa” od miesiąca 07.2024 wynoszą razem 110%, a razem "
                           "nie mogą przekroczyć całości. Nie odtworzono tych udziałów."),
            std::string::npos)
      << LogText();
  EXPECT_NE(LogText().find("Udział właściciela w firmie „Gamma” od miesiąca 01.2024 wynosi -1/2, a udział nie "
                           "może być ujemny ani mieć mianownika mniejszego od jedności. Nie odtworzono tych "
                           "udziałów."),
            std::string::npos)
      << LogText();
  // One problem for each firm: Gamma is told of its negative share alone, not also of the 150% it
  // has before that share begins.
  EXPECT_EQ(JobLogProblemCount(), 2) << LogText();
}

// Owners' shares keep their months (no date the open ends of the program's
// months; an impossible one leaves its line out, reported); income sources
// invert their firm mark and a
// suspension without an end lasts to 2200-12-31; without zrd.tsv neither of
// the sources' other files is read.
TEST_F(RestoreTables, OwnerLinksAndIncomeSourcesKeepTheirDates) {
  const std::int32_t firm = AddFirm("Alfa", "111-222-33-44");
  const std::string f = std::to_string(firm);
  // The first line ends after the owner: it gets the months 1800-01 to 2050-12 and a share of 0.
  // In the second line February 30 does not exist, and the whole line is dropped, not just its
  // date.
  ASSERT_TRUE(kalder::testing::WriteFile(root_ + "/WslXFrm.tsv",
                                         f + "\t9\r\n" + f + "\t9\t2024-02-30\t2024-06-15\t1\t2\t1\r\n"));
  ASSERT_TRUE(kalder::testing::WriteFile(root_ + "/suspensi.tsv", "6\t2021-03-01\r\n"));
  RestoreContext run;
  run.mainDb = &Main();
  run.archiveFolder = run.archiveRoot = root_;
  run.databaseFolder = folder_;
  run.wholeDatabase = true;
  EXPECT_TRUE(RunTableStep(OwnerLinksLayout("WslXFrm", "FRM_ID"), run));
  // Run twice on the same folder: now with suspensi.tsv alone, which must store nothing, and again
  // once zrd.tsv is there, when the same file is read.
  RestoreIncomeSources(run);
  const std::string main = folder_ + "/MAIN.MDB";
  EXPECT_EQ(Texts(main, "SELECT OD_ROK || ' ' || OD_MSC || ' ' || DO_ROK || ' ' || DO_MSC || ' ' || LICZNIK || "
                        "' ' || abs(PROCENT) FROM WslXFrm ORDER BY OD_ROK DESC"),
            (std::vector<std::string>{"1800 1 2050 12 0 0"}));
  EXPECT_NE(LogText().find("WslXFrm.tsv, wiersz 2, kolumna 3: „2024-02-30” – nie ma takiego dnia"),
            std::string::npos)
      << LogText();
  EXPECT_TRUE(Texts(main, "SELECT zrd_id FROM suspensi").empty()) << "without zrd.tsv";
  // The last column is the opposite of bFirma: source 6 has 1 and is stored as 0, source 8 has
  // nothing there and is stored as 1.
  ASSERT_TRUE(kalder::testing::WriteFile(root_ + "/zrd.tsv", "6\t123\t\tNajem\t\t\t1\r\n8\t\t\tSklep\r\n"));
  RestoreIncomeSources(run);
  EXPECT_EQ(Texts(main, "SELECT ID || ' ' || abs(bFirma) FROM Zrd ORDER BY ID"),
            (std::vector<std::string>{"6 0", "8 1"}));
  EXPECT_EQ(Texts(main, "SELECT zrd_id || ' ' || thru_date FROM suspensi"),
            std::vector<std::string>{"6 2200-12-31"});
  // Only the impossible date counts; the missing zrd.tsv is no problem in itself.
  EXPECT_EQ(JobLogProblemCount(), 1) << LogText();
}

// An owner's tables, persons and data files exported and imported into a
// new folder come back whole.
TEST_F(RestoreTables, AnOwnerComesBackWhole) {
  const std::int32_t owner = AddOwner("Jan", "Kowalski", "555-666-77-88");
  {
    platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetOwnerDatabasePath(owner));
    // The amounts are whole hundredths, Money(100) being 0.01, since anything finer would not
    // survive the archive. Active months alternate, so a mask shifted by one month would show in
    // the comparison.
    FieldValues lump = {{"yr", std::int16_t{2023}}, {"prev", true}, {"a_net", Money(10000)},
                        {"a_basis", Money(20000)}, {"a_contrib", Money(300)}, {"sw2022", false},
                        {"due", Money(400)}};
    for (int m = 0; m <= 12; ++m) {
      const std::string n = std::to_string(m);
      if (m > 0) lump.push_back({"active" + n, m % 2 == 1});
      for (const char* p : {"income", "basis", "contrib"}) lump.push_back({p + n, Money(m * 100)});
    }
    AddRow(db, "zdr_ppe", lump);
    FieldValues scale = {{"yr", std::int16_t{2023}}, {"linear", false}, {"linear13", true}, {"sw2022", true}};
    // These months run from 2 to 13. Month 5 is left inactive to put a gap in the mask, and the
    // amounts are negative to see that the sign survives.
    for (int m = 2; m <= 13; ++m) {
      const std::string n = std::to_string(m);
      scale.push_back({"active" + n, m != 5});
      for (const char* p : {"income", "adj", "soc", "net", "basis", "contrib"}) scale.push_back({p + n, Money(-m * 100)});
    }
    for (const char* f : {"a_income", "a_adj", "a_soc", "a_net", "a_basis", "a_contrib"}) scale.push_back({f, Money(700)});
    AddRow(db, "zdr_pit", scale);
    SpouseRecord spouse;
    spouse.nip = "1231231212";
    spouse.lastName = "Kowalska";
    spouse.firstName = "Anna";
    spouse.birthDate = MakePackedDate(1982, 5, 6);
    spouse.countryCode = "PL";
    spouse.town = "Łódź";
    platform::dao::CdbRecordset rs = db.OpenRecordset("spouse", platform::dao::dbOpenTable);
    rs.AddNew();
    SetFieldShort(rs, "from_year", 2021);
    spouse.WriteToRecordset(rs);
    rs.Update();
    rs.Close();
    // The notes hold a line break, which must not split the person's line in the archive's table.
    AddRow(db, "aso", {{"nazwisko", "Nowak"}, {"imie1", "Piotr"}, {"kod_kraju", "PL"}, {"emeryt", true},
                       {"rent", false}, {"chorob", false}, {"wypad", true}, {"pref", false},
                       {"data_spol", DateValue(2020, 1, 1)}, {"notes", "współpracuje\nod 2020"}});
    // The ID is read while Nowak is still the only person, so the first row is surely his; the
    // rows of pu and obs below hang on it.
    const std::int32_t person = std::stoi(Texts(GetOwnerDatabasePath(owner), "SELECT id FROM aso").front());
    // A cooperation that has ended comes back with its end.
    AddRow(db, "aso", {{"nazwisko", "Wiśniewska"}, {"imie1", "Ewa"}, {"kod_kraju", "PL"}, {"emeryt", true},
                       {"rent", true}, {"chorob", false}, {"wypad", true}, {"pref", false},
                       {"data_spol", DateValue(2024, 3, 1)}, {"data_konc", DateValue(2026, 6, 15)}});
    AddRow(db, "pu", {{"parent_id", person}, {"from_date", DateValue(2024, 1, 1)}, {"emeryt", Money(4000000)},
                      {"chorob", Money(0)}, {"zdrow", Money(0)}, {"sw", std::uint8_t{1}},
                      {"krotnosc", std::uint8_t{0}}, {"no_fp", true}, {"no_zdrow", false}});
    AddRow(db, "obs", {{"parent_id", person}, {"from_date", DateValue(2024, 2, 1)},
                       {"thru_date", DateValue(2024, 2, 29)}, {"typ", "UR"}, {"comment", "urlop"}});
    db.Close();
  }
  AddRow(Main(), "pu", {{"parent_id", owner}, {"from_date", DateValue(2024, 1, 1)}, {"emeryt", Money(5000000)},
                        {"chorob", Money(5000000)}, {"zdrow", Money(0)}, {"sw", std::uint8_t{0}},
                        {"krotnosc", std::uint8_t{0}}, {"no_fp", false}, {"no_zdrow", true}});
  const std::string pitparam = std::string("\xE7\x07\x01\x02", 4) + std::string(12, '\0');
  // The first amount is the bytes 10 27, low byte first: 2710 in hexadecimal, or 10000, which is
  // one whole unit and so 100 hundredths in the archive.
  std::string spit(512, '\0');
  // Amounts of whole hundredths, as the archive carries them.
  spit[0] = 0x10;
  spit[1] = 0x27;
  spit[202] = 1;
  std::string pit5(4608, '\0');
  // February's mark, and 10000 as its second amount: the first takes the bytes 1 to 8 of the
  // month, the second starts at 9.
  pit5[384] = 1;
  pit5[384 + 9] = 0x10;
  pit5[384 + 10] = 0x27;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"PITPARAM", pitparam}, {"SPIT24", spit}, {"PIT5_24C", pit5}};
  for (const auto& [name, bytes] : files)
    ASSERT_TRUE(kalder::testing::WriteFile(GetOwnerFolder(owner) + "/" + name, bytes));

  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  EXPECT_EQ(sandbox_.answers().lastText(), "Import bazy danych zakończył się pomyślnie")
      << ReadFile(ImportLogPath(archive_));
  for (const char* query : {"SELECT * FROM zdr_ppe", "SELECT * FROM zdr_pit", "SELECT * FROM spouse",
                            "SELECT * FROM aso", "SELECT * FROM pu", "SELECT * FROM obs"}) {
    // Every column is compared, the IDs and parent keys too, so the rows must come back under the
    // same numbers. The check for rows comes first because two empty tables would also be equal.
    const auto before = Rows(GetOwnerDatabasePath(owner), query);
    EXPECT_FALSE(before.empty()) << query;
    EXPECT_EQ(Rows(OwnerDatabasePathIn(folder, owner), query), before) << query;
  }
  EXPECT_EQ(Rows(folder + "/MAIN.MDB", "SELECT * FROM pu"), Rows(folder_ + "/MAIN.MDB", "SELECT * FROM pu"));
  for (const auto& [name, bytes] : files) EXPECT_EQ(ReadFile(OwnerFolderIn(folder, owner) + "/" + name), bytes) << name;
  EXPECT_EQ(SchemaDifferences(OwnerDatabasePathIn(folder, owner), schema::OwnerSchema()), "");
}

// The date of death travels with the estate mark; an owner marked without
// one has none in his line, as in an archive made before the date was kept,
// and comes back with it unknown. A date without the mark is not kept.
TEST_F(RestoreTables, TheDateOfDeathTravelsWithTheEstateMark) {
  // Zero as the date means that none is known. Each surname is different, as the restored owners
  // are looked up by it.
  const struct {
    const char* name;
    bool estate;
    PackedDate death;
    const char* restored;
  } owners[] = {{"Zmarły", true, MakePackedDate(2025, 6, 15), "2025-06-15"},
                {"Bezdaty", true, 0, "Null"},
                {"Żywy", false, MakePackedDate(2025, 6, 15), "Null"}};
  for (const auto& o : owners) {
    OwnerRecord record;
    ASSERT_TRUE(record.Load(AddOwner("Jan", o.name, "")));
    record.SetFlags(ownerflag::kEstate, o.estate);
    record.SetDeathDate(o.death);
    ASSERT_TRUE(record.Save());
  }
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  const std::string folder = ImportThroughWizard(archive_);
  EXPECT_EQ(sandbox_.answers().lastText(), "Import bazy danych zakończył się pomyślnie")
      << ReadFile(ImportLogPath(archive_));
  for (const auto& o : owners) {
    const std::vector<std::string> death =
        Texts(folder + "/MAIN.MDB", std::string("SELECT DATA_SMIERCI FROM Wsl WHERE NAZWISKO = '") + o.name + "'");
    ASSERT_EQ(death.size(), 1u) << o.name;
    // Ten characters keep the day and drop any time after it; the shorter Null stays whole.
    EXPECT_EQ(death[0].substr(0, 10), o.restored) << o.name;
  }
}

// One owner exported alone comes back over himself and as a new owner: his
// health contributions, spouse and parameter file.
TEST_F(RestoreTables, AnOwnerAloneComesBackOverHimselfAndAsNew) {
  const std::int32_t owner = AddOwner("Jan", "Kowalski", "555-666-77-88");
  {
    platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetOwnerDatabasePath(owner));
    FieldValues lump = {{"yr", std::int16_t{2024}}, {"prev", false}, {"a_net", Money(10000)}, {"a_basis", Money(0)},
                        {"a_contrib", Money(0)}, {"sw2022", false}, {"due", Money(0)}};
    for (int m = 0; m <= 12; ++m) {
      const std::string n = std::to_string(m);
      if (m > 0) lump.push_back({"active" + n, true});
      for (const char* p : {"income", "basis", "contrib"}) lump.push_back({p + n, Money(m * 100)});
    }
    AddRow(db, "zdr_ppe", lump);
    db.Close();
  }
  const std::string pitparam = std::string("\xE8\x07\x00\x01", 4) + std::string(12, '\0');
  ASSERT_TRUE(kalder::testing::WriteFile(GetOwnerFolder(owner) + "/PITPARAM", pitparam));
  // Taken before the first import, which writes over this very owner.
  const auto before = Rows(GetOwnerDatabasePath(owner), "SELECT * FROM zdr_ppe");
  ASSERT_TRUE(ExportDatabases({kOneOwner, "555-666-77-88", owner, "Kowalski", false}));
  // The request wants the owner's line of the archive's list without its line end. Only he was
  // exported, so it is the first line.
  std::string line = ArchiveFiles(archive_)["wsl25.tsv"];
  line = line.substr(0, line.find("\r\n"));
  // An ID means importing over that owner, 0 means a new one. The import puts the ID it used into
  // objectId, so the second turn must end with another number than owner, and the checks below
  // read the database and folder of that ID.
  for (const std::int32_t replaced : {owner, 0}) {
    ImportRequest request;
    request.archivePath = archive_;
    request.databaseFolder = folder_;
    request.kind = kOneOwner;
    request.objectId = replaced;
    request.objectLine = line;
    request.archiveSealed = true;
    request.archiveUtf8 = true;
    // Answers are queued before the import starts, because it may ask while it runs.
    for (int i = 0; i < 4; ++i) sandbox_.answers().Push(IDYES);
    ASSERT_TRUE(ImportDatabaseArchive(request)) << replaced;
    EXPECT_EQ(request.objectId == owner, replaced != 0);
    EXPECT_EQ(Rows(GetOwnerDatabasePath(request.objectId), "SELECT * FROM zdr_ppe"), before) << replaced;
    EXPECT_EQ(ReadFile(GetOwnerFolder(request.objectId) + "/PITPARAM"), pitparam) << replaced;
  }
}

}  // namespace
}  // namespace kdx
