/*
 * Builds the fixed-width KEDU texts that register a payer and an employee, and checks them field
 * by field and against golden files. Details completes the firm's record, the Build functions
 * return the bytes for a given day, and KeduLines cuts those bytes up so that a field can be named
 * by element and position. The writing function is tested for what it leaves behind: an entry
 * among the produced files on success, and neither file nor entry on failure. Steps within a test
 * build on each other, since ownership, flags and document numbers change on the way.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bank/banks/bankaccounts.h"
#include "payroll/records/employment.h"
#include "platform/win/codepage.h"
#include "shell/web/producedfiles.h"
#include "zus/kedu/kedutext.h"
#include "zus/tests/dratest.h"

namespace {

namespace pw = platform::win;


// The file's lines (split at CR LF) and the n-th field line of an element.
struct KeduLines {
  std::vector<std::string> lines;
  // What follows the last CR LF becomes a line of its own, even when it is empty, so a text
  // without any CR LF gives one line.
  explicit KeduLines(const std::string& bytes) {
    std::size_t from = 0;
    // The condition itself sets at, and the step then moves from past the two bytes of CR LF.
    for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
      lines.push_back(bytes.substr(from, at - from));
    lines.push_back(bytes.substr(from));
  }
  // The field as UTF-8, its blanks kept.
  std::string Field(const std::string& element, int n, int occurrence = 1) const {
    // n counts from the tag line, so 1 is the line right below it; the caller must keep n inside
    // the document. The && lowers occurrence on matching tags alone: with 2, the first match
    // brings it to 1 and the search goes on.
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == "<" + element + ">" && --occurrence == 0)
        return pw::ToUtf8(lines[i + static_cast<std::size_t>(n)], pw::CodePage::Iso8859_2);
    // A missing element gives a marker text, so the comparison fails readably instead of indexing
    // a line that is not there.
    return "<none>";
  }
};

class KeduTextTest : public ZusDraTest {
 public:
  // A failed ASSERT in here returns from this helper alone; the calling test is marked as failed
  // but carries on with an incomplete firm.
  void Details() {
    FirmRecord f;
    ASSERT_TRUE(f.Load(firm));
    f.SetTown("Brzeziny Kolonia Wielka Górna Dolna");  // 35 characters, cut to 26
    f.SetStreet("Łąkowa");
    f.SetHouseNumber("5");
    f.postalCode = "95-060";
    // Too long for its field as well: the test expects the first 12 characters, "+48 42 123 4".
    f.SetPhone("+48 42 123 45 67 89");
    f.SetRegNumber("12345");
    f.SetRegAuthority("Prezydent Miasta Łodzi");
    f.SetRegDate(MakePackedDate(2015, 3, 2));
    f.fullName = "Piekarnia Zielińska spółka";
    ASSERT_TRUE(f.Save());
    // Entered with blanks between the groups, while the DORB field expects the 26 digits run
    // together.
    ASSERT_TRUE(AddBankAccount(FirmDb(), {"PLN", "61 1090 1014 0000 0712 1981 2874", "", true}));
  }
  kalder::testing::TempDir out;
};

TEST_F(KeduTextTest, PayerRegistrationAsNaturalPersonOrNot) {
  Details();
  std::string symbol;
  ASSERT_TRUE(PayerKeduSymbol(firm, symbol));
  EXPECT_EQ(symbol, "ZPA");  // no owner: not a natural person's firm
  OwnFirm();
  ASSERT_TRUE(PayerKeduSymbol(firm, symbol));
  EXPECT_EQ(symbol, "ZFA");

  std::string bytes;
  ASSERT_TRUE(BuildPayerKeduText(firm, MakePackedDate(2024, 5, 10), "ZFA.kdu", bytes)) << answers.lastText();
  EXPECT_EQ(bytes, GoldenFile("zfa.kdu", bytes));
  // The nine bytes are CR LF and the seven of the closing tag, so nothing may follow it, not even
  // a line break.
  EXPECT_EQ(bytes.substr(bytes.size() - 9), "\r\n</KEDU>");
  const KeduLines f(bytes);
  // The values keep their trailing blanks, so widths are checked along with contents. Dates are
  // written as day, month, year: the build day of 10 May 2024 becomes 10052024.
  struct Field {
    const char* element;
    int n;
    const char* value;
  } fields[] = {
      {"DIPL", 1, "7251801126"},
      {"DIPL", 3, "75051712345"},
      {"DIPL", 5, "Piekarnia Zielińska            "},
      {"DIPL", 6, "Zielińska                      "},
      {"DIPL", 8, "17051975"},
      {"DEPL", 3, "POLSKIE               "},
      {"PPDB", 1, "11"},
      {"PPDB", 4, "02032015"},
      {"DORB", 1, "61109010140000071219812874          "},
      {"ASPL", 2, "Brzeziny Kolonia Wielka Gó"},
      {"ASPL", 4, "Łąkowa                        "},
      {"ASPL", 7, "+48 42 123 4"},
      {"ASZP", 1, "90001"},
      {"OPL2", 2, "10052024"},
  };
  for (const Field& x : fields) EXPECT_EQ(f.Field(x.element, x.n), x.value) << x.element << " " << x.n;
  // Polish letters as ISO-8859-2 bytes.
  EXPECT_NE(bytes.find("\xA3\xB1kowa"), std::string::npos);

  // A legal person is ZPA whatever its owners.
  FirmRecord firmRec;
  // The stored record is loaded first, so that saving the flag keeps the details entered before.
  ASSERT_TRUE(firmRec.Load(firm));
  firmRec.SetFlag(firmflag::kLegalPerson, true);
  ASSERT_TRUE(firmRec.Save());
  ASSERT_TRUE(BuildPayerKeduText(firm, MakePackedDate(2024, 5, 10), "ZPA.kdu", bytes));
  EXPECT_EQ(bytes, GoldenFile("zpa.kdu", bytes));
  // 26 characters of name and 36 blanks make a field of 62. Widths count characters, not the UTF-8
  // bytes, of which ń takes two.
  EXPECT_EQ(KeduLines(bytes).Field("DAPL", 1), "Piekarnia Zielińska spółka" + std::string(36, ' '));
  EXPECT_EQ(KeduLines(bytes).Field("DAPL", 3), "X");
}

TEST_F(KeduTextTest, EmployeeRegistrationAndTheValuesThatStopIt) {
  Details();
  OwnFirm();
  EeRec e;
  e.nazwisko = "Wójcik";
  e.imie1 = "Józef";
  e.PESEL = "80010112345";
  // Both this number and the passport are filled in, and DAU 4 expects this one.
  e.dow_osob_nr = "ABC123456";
  e.passport = "EP1234567";
  e.male = 1;
  e.miejscowosc = "Łódź";
  e.kod_poczt = "90-001";
  e.oddzial_NFZ = "05R";
  e.data_urodz = MakePackedDate(1980, 1, 1);
  const std::int32_t id = Employee(e);
  EmploymentRec half, later;
  half.SetDefaults();
  half.from_date = MakePackedDate(2023, 1, 1);
  // Expected in DOWP as 001002, numerator and denominator with three digits apiece.
  half.fraction = CFraction(1, 2);
  later.SetDefaults();
  later.from_date = MakePackedDate(2024, 5, 11);  // starts tomorrow: skipped
  ASSERT_TRUE(SaveEmployments(firm, id, {half, later}));

  std::string bytes;
  ASSERT_TRUE(BuildZuaKeduText(firm, id, MakePackedDate(2024, 5, 10), "ZUA.kdu", bytes)) << answers.lastText();
  EXPECT_EQ(bytes, GoldenFile("zua.kdu", bytes));
  const KeduLines f(bytes);
  EXPECT_EQ(f.Field("DAU", 3), "1");
  EXPECT_EQ(f.Field("DAU", 4), "ABC123456");
  EXPECT_EQ(f.Field("DEOZ", 4), "M");
  EXPECT_EQ(f.Field("TYUB", 1), "011000");
  EXPECT_EQ(f.Field("DOWP", 1), "001002");
  EXPECT_EQ(f.Field("AZMO", 2), "Łódź" + std::string(22, ' '));

  // Written whole into the chosen file and entered as produced.
  const std::string path = out.path() + "/ZUA " + std::to_string(id) + ".kdu";
  ASSERT_TRUE(WriteZuaKeduText(firm, id, path));
  EXPECT_EQ(ProducedFilesOf(0, firm).front().title, "ZUS ZUA Józef Wójcik");

  // A passport of eleven characters does not fit the nine of the field.
  FirmSql("UPDATE ee SET dow_osob_nr = '', passport = 'EP123456789'");
  // With the other number emptied, the passport is the value to write. A long town is cut to its
  // width, but a long document number stops the whole file. The count is taken here so that both
  // failures below can be shown to add no entry.
  const std::size_t produced = ProducedFilesOf(0, firm).size();
  const std::string refused = out.path() + "/refused.kdu";
  EXPECT_FALSE(WriteZuaKeduText(firm, id, refused));
  EXPECT_EQ(answers.lastText(),
            "Nie można utworzyć pliku refused.kdu, bo wartość \"EP123456789\" jest dłuższa niż 9 znaków");
  EXPECT_FALSE(std::filesystem::exists(refused));
  EXPECT_EQ(ProducedFilesOf(0, firm).size(), produced);

  // A name taken by a folder: no file, no temporary file, no entry.
  FirmSql("UPDATE ee SET passport = 'EP1234567'");
  // The passport has nine characters again, so the failure below comes from the folder standing at
  // the target.
  const std::string taken = out.path() + "/taken";
  std::filesystem::create_directory(taken);
  EXPECT_FALSE(WriteZuaKeduText(firm, id, taken));
  EXPECT_TRUE(std::filesystem::is_empty(taken));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(out.path())) ++entries;
  EXPECT_EQ(entries, 2);  // the written ZUA file and the folder
  EXPECT_EQ(ProducedFilesOf(0, firm).size(), produced);
}

}  // namespace
