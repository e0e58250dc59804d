/*
 * Runs monthly settlements through ZusDra and checks the resulting XML against golden files, the
 * KEDU schema and exact refusal messages. A test stores its rows first, because a ZusDra is
 * computed from the databases, and Compute has to succeed before the object is written out. Checks
 * on the text go through the fixture's Xml helper, while checks on files call WriteKeduXml and
 * then look at the folder. What the user was told or asked is read from the answers recorder,
 * where replies must be queued before the call that asks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/command.h"
#include "zus/dra/zusdra.h"
#include "zus/kedu/keduxml.h"
#include "zus/tests/dratest.h"

namespace {

using kalder::testing::RunCommand;

// xmllint's verdict against the KEDU schema through the catalog: "" when
// valid, else its errors.
std::string Validate(const std::string& text) {
  const std::string file = std::filesystem::temp_directory_path() / "kalder_kedu_validate.xml";
  // The stream is a temporary that dies at the semicolon, so the text is flushed and closed before
  // xmllint opens the file. A named stream could still hold unwritten data at that point.
  std::ofstream(file, std::ios::binary) << text;
  const std::string dir = KALDER_SCHEMAS_DIR;
  int status = 0;
  // xmllint reports schema errors on the error stream, so 2>&1 is what brings them into the
  // returned text. With --nonet nothing is fetched from the network, and imports have to resolve
  // through the local catalog.
  const std::string out = RunCommand("XML_CATALOG_FILES='" + dir + "/catalog.xml' xmllint --nonet --noout --schema '" +
                                         dir + "/zus/kedu_5_6.xsd' '" + file + "' 2>&1",
                                     &status);
  std::filesystem::remove(file);
  return status == 0 ? std::string() : out;
}


class KeduXmlTest : public ZusDraTest {
 public:
  // Both settlements are constructed, but just the one chosen through d is computed. They are new
  // on each call, so rows saved between two calls are picked up. EXPECT is used because
  // googletest's ASSERT macros need a function returning void; the build still runs after a failed
  // Compute.
  std::string Xml(bool isFirm, int year, int month) {
    ZusDra dra(ZusDra::ForOwner{}, owner, year, month);
    ZusDra firmDra(ZusDra::ForFirm{}, firm, year, month);
    ZusDra& d = isFirm ? firmDra : dra;
    EXPECT_TRUE(d.Compute()) << answers.lastText();
    return BuildKeduXml(d);
  }
  // googletest creates a new fixture for each test, so this folder starts empty and its entries
  // can be counted.
  kalder::testing::TempDir out;
};

TEST_F(KeduXmlTest, SettlementsMatchTheirGoldenFilesAndTheSchema) {
  struct Case {
    const char* golden;
    bool isFirm;
    int year, month;
    // Gets the fixture as an argument, so the lambdas need no capture. The cases share one fixture
    // and nothing is cleared between them: the firm's case runs with the health row and the May
    // holiday still stored, so a change of order may change the golden texts.
    std::function<void(KeduXmlTest&)> arrange;
  } cases[] = {
      {"kedu_owner.xml", false, 2024, 6,
       [](KeduXmlTest& t) {
         t.HealthRow(
             "zdr_pit", {{"yr", 2024}, {"linear", 0}, {"active6", 1}},
             {{"net6", Zloty(-1200)}, {"basis6", Zloty(4242)}, {"contrib6", Zloty(381, 78)}});
       }},
      {"kedu_holiday.xml", false, 2024, 5,
       [](KeduXmlTest& t) {
         EXPECT_TRUE(SaveHolidayRow(t.owner, 2024, {5, "0514", false}));
       }},
      {"kedu_firm.xml", true, 2024, 6,
       [](KeduXmlTest& t) {
         t.OwnFirm();
         t.OwnerInsurance(MakePackedDate(2015, 3, 1), false, std::to_string(t.firm));
         t.Cooperating("Zieliński", "Adam", "77010112345");
         const std::int32_t nowak = t.Employee("Nowak", "Anna", "80010112345");
         const std::int32_t bill = t.Employee("Adamska", "Ewa", "90020212345", "041100");
         t.PayrollRow(2024, 6, nowak, "80010112345", "Nowak", "Anna", "5000,00");
         // Sick pay, which the payer pays whatever its size: its days and amount.
         t.Leave(nowak, MakePackedDate(2024, 6, 21), MakePackedDate(2024, 7, 21), "331", "3100,00", "A");
         t.Bill(bill, MakePackedDate(2024, 6, 28), "2000,00", true, true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    c.arrange(*this);
    const std::string xml = Xml(c.isFirm, c.year, c.month);
    // An empty text means there is nothing to validate or compare, so the test stops here and
    // prints the last message as the reason.
    ASSERT_FALSE(xml.empty()) << answers.lastText();
    EXPECT_EQ(Validate(xml), "");
    EXPECT_EQ(xml, GoldenFile(c.golden, xml));
  }
}

TEST_F(KeduXmlTest, OwnerAloneDeclaresHimselfAndInAHolidayMonthReports) {
  // With nobody else to settle, the owner's title 0510 with 0 and 0 stands in the X block, and no
  // ZUSRCA document is made.
  std::string alone = Xml(false, 2024, 6);
  EXPECT_NE(alone.find("<X><p1><p1>0510</p1><p2>0</p2><p3>0</p3></p1>"), std::string::npos) << alone;
  EXPECT_EQ(alone.find("<ZUSRCA"), std::string::npos);
  // Making June the holiday month moves the owner out of the X block and into a ZUSRCA, the
  // document with id 2, under code 0514.
  EXPECT_TRUE(SaveHolidayRow(owner, 2024, {6, "0514", false}));
  std::string holiday = Xml(false, 2024, 6);
  EXPECT_EQ(holiday.find("<X>"), std::string::npos);
  EXPECT_NE(holiday.find("<ZUSRCA id_dokumentu=\"2\">"), std::string::npos);
  EXPECT_NE(holiday.find("<p1>0514</p1>"), std::string::npos);
}

// A value the schema refuses stops the file: the message, and no file.
TEST_F(KeduXmlTest, RefusedValuesWriteNothing) {
  // Each case takes the same acceptable employee (011000, 80010112345, Anna, 5000,00) and spoils
  // one value or adds one bad break, so the message can be tied to that value.
  struct Case {
    const char* name;
    const char* title;
    const char* pesel;
    const char* first;
    const char* base;
    const char* message;
    const char* leave = nullptr;  // a break of this code in the month
  } cases[] = {
      {"five-character title", "01100", "80010112345", "Anna", "5000,00",
       "Nie można utworzyć pliku XML bo brak kodu tytułu ubezpieczenia dla Anna Nowak.\nKod tytułu ubezpieczenia "
       "pracownika podaje się w parametrach pracownika (strona \"Ogólne\"); lista płac bierze go po przeliczeniu."},
      {"letter in the title", "01A010", "80010112345", "Anna", "5000,00",
       "Nie można utworzyć pliku XML bo brak kodu tytułu ubezpieczenia dla Anna Nowak.\nKod tytułu ubezpieczenia "
       "pracownika podaje się w parametrach pracownika (strona \"Ogólne\"); lista płac bierze go po przeliczeniu."},
      {"identifier without a number", "011000", "", "Anna", "5000,00",
       "Nie można utworzyć pliku XML bo dane Anna Nowak nie mieszczą się w polach KEDU (identyfikator)"},
      {"empty first name", "011000", "80010112345", "", "5000,00",
       "Nie można utworzyć pliku XML bo dane Nowak nie mieszczą się w polach KEDU (imię)"},
      {"negative base", "011000", "80010112345", "Anna", "-100,00",
       "Nie można utworzyć pliku XML bo dane Anna Nowak nie mieszczą się w polach KEDU (podstawa wymiaru)"},
      {"break code 3a1", "011000", "80010112345", "Anna", "5000,00",
       "Nie można utworzyć pliku XML bo dane Anna Nowak nie mieszczą się w polach KEDU (kod przerwy)", "3a1"},
  };
  // Numbers the targets dra1.xml, dra2.xml and so on, so the check that no file exists looks at a
  // path no other case has used.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the previous case's employee would still be in the June settlement and could be
    // the one refused.
    FirmSql("DELETE FROM payroll");
    FirmSql("DELETE FROM ee");
    const std::int32_t id = Employee("Nowak", c.first, c.pesel, c.title);
    PayrollRow(2024, 6, id, c.pesel, "Nowak", c.first, c.base, c.title);
    if (c.leave) Leave(id, MakePackedDate(2024, 6, 3), MakePackedDate(2024, 6, 4), c.leave, "100,00");
    ZusDra dra(ZusDra::ForFirm{}, firm, 2024, 6);
    // The spoiled values pass Compute; the refusal comes from the write. An empty first name
    // leaves plain "Nowak" in the message, with no blank before it.
    ASSERT_TRUE(dra.Compute()) << answers.lastText();
    const std::string path = out.path() + "/dra" + std::to_string(++n) + ".xml";
    EXPECT_FALSE(WriteKeduXml(dra, path));
    EXPECT_EQ(answers.lastText(), c.message);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  // A mandate bill without a title: the message says where the bill's code is
  // set.
  FirmSql("DELETE FROM payroll");
  FirmSql("DELETE FROM ee");
  const std::int32_t id = Employee("Nowicki", "Adam", "85050512345", "");
  Bill(id, MakePackedDate(2024, 6, 15), "2000,00", true);
  // The employee was added without a title, and here the contract loses its own, so the bill ends
  // up with none.
  FirmSql("UPDATE contract SET tytul_ub = ''");
  ZusDra dra(ZusDra::ForFirm{}, firm, 2024, 6);
  ASSERT_TRUE(dra.Compute()) << answers.lastText();
  const std::string path = out.path() + "/bill.xml";
  EXPECT_FALSE(WriteKeduXml(dra, path));
  EXPECT_EQ(answers.lastText(),
            "Nie można utworzyć pliku XML bo brak kodu tytułu ubezpieczenia dla Adam Nowicki.\nKod tytułu "
            "ubezpieczenia rachunku podaje się w umowie, w polu \"Tytuł ub.\" (np. 0411 0 0 dla umowy zlecenia).");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(KeduXmlTest, AFailedWriteLeavesNoFile) {
  ZusDra dra(ZusDra::ForOwner{}, owner, 2024, 6);
  ASSERT_TRUE(dra.Compute());
  // The name is taken by a folder: the whole file cannot be put in place, and
  // its temporary file goes too.
  const std::string folder = out.path() + "/zajete";
  std::filesystem::create_directory(folder + ".xml");
  EXPECT_FALSE(WriteKeduXml(dra, folder + ".xml"));
  int entries = 0;
  // Adds 1 for whatever is not the blocking folder, so a leftover temporary file is noticed under
  // any name.
  for (const auto& e : std::filesystem::directory_iterator(out.path())) entries += e.path().filename() != "zajete.xml";
  EXPECT_EQ(entries, 0);
  // A folder that is not there is told as a missing folder.
  const std::string missing = out.path() + "/brak/dra.xml";
  EXPECT_FALSE(WriteKeduXml(dra, missing));
  EXPECT_EQ(answers.lastText(), "Problem z plikiem: \"" + missing + "\"\nPrzyczyna: nie znaleziono katalogu");

  // The reply is queued first because WriteKeduXml asks its question before it returns. Answering
  // no still gives a true result; it just opens nothing.
  answers.Push(IDNO);
  EXPECT_TRUE(WriteKeduXml(dra, out.path() + "/dra.xml"));
  EXPECT_EQ(answers.lastText(), "Plik XML został utworzony. Czy chcesz obejrzeć jego zawartość?");
  EXPECT_TRUE(opened.empty());
  // The target exists by now, and that is no error. The list then holds the path once, since the
  // earlier refusal added nothing to it.
  answers.Push(IDYES);
  EXPECT_TRUE(WriteKeduXml(dra, out.path() + "/dra.xml"));
  EXPECT_EQ(opened, std::vector<std::string>{out.path() + "/dra.xml"});
}

}  // namespace
