/*
 * Builds fixed-column KPM files in memory, writes them to a temporary directory and reads them
 * back through ReadKpmFile. The table covers how advances and final invoices are linked, which
 * lines are passed over and which files are refused as a whole. A separate test looks at the
 * fields of a single advance.
 */
#include <gtest/gtest.h>

#include <map>

#include "base/msgbox/msgbox_answers.h"
#include "docformats/kpm/kpmreader.h"
#include "docformats/tests/doctest.h"
#include "platform/testing/tempdir.h"

namespace kpm_test {

// One document line of 699 characters (700 with its line feed).
std::string Line(const std::map<std::size_t, std::string>& fields) {
  std::string s(699, ' ');
  // Each text overwrites as many characters as it has, so the line keeps its 699 as long as no
  // field runs past the end. Fields are laid down in column order, so an overlong one is partly
  // overwritten by the next: the advance mark at 651 has room for one character before the related
  // number at 652.
  for (const auto& [column, text] : fields) s.replace(column, text.size(), text);
  return s + "\r\n";
}

std::string Sale(const std::string& number, const std::string& net, const std::string& vat,
                 const std::string& advance = "", const std::string& related = "",
                 const std::string& type = "FV") {
  return Line({{25, "20240510"}, {33, number}, {558, net}, {570, vat}, {651, advance}, {652, related},
               {672, type}});
}

TEST(KpmReader, Cases) {
  const std::string end = "\xFF\r\n";
  const struct {
    const char* what;
    std::string file;
    bool ok;
    std::vector<std::pair<std::string, const char*>> books;  // number, book amount
    std::string message;
    int code = 0;
  } cases[] = {
      {"an advance and its final invoice",
       "\r\n" + Sale("ZAL/1", "100.00", "23.00", "2") + Sale("FV/1", "200.00", "46.00", "1", "ZAL/1") + end,
       true, {{"ZAL/1", "0"}, {"FV/1", "300"}}, ""},
      {"a chain of advances",
       "\r\n" + Sale("ZAL/1", "100.00", "23.00", "2") + Sale("ZAL/2", "50.00", "11.50", "2", "ZAL/1") +
           Sale("FV/1", "10.00", "2.30", "1", "ZAL/2") + end,
       true, {{"ZAL/1", "0"}, {"ZAL/2", "0"}, {"FV/1", "160"}}, ""},
      {"a final invoice without its advance",
       "\r\n" + Sale("FV/1", "10.00", "2.30", "1", "ZAL/9") + end, true, {{"FV/1", "10"}}, "", 11},
      {"receipts passed over, zero amounts without a VAT entry",
       "\r\n" + Sale("PAR/1", "10.00", "2.30", "", "", "PR") + Sale("FV/0", "0", "0") + end, true,
       {{"FV/0", "0"}}, ""},
      {"a first line that is not empty", "x\r\n" + Sale("FV/1", "1", "0.23") + end, false, {},
       "Pierwszy wiersz pliku KPM musi być pusty"},
      {"an older format", "\r\n" + std::string(600, ' ') + "\r\n" + end, false, {},
       "Nieobsługiwany (prawdopodobnie zbyt stary) format pliku.\nWymagany jest format dla WF-KaPeR wersja "
       "7.60.2 lub nowszy."},
      {"a line of another length",
       "\r\n" + Sale("FV/1", "1", "0.23") + Sale("FV/2", "1", "0.23").substr(1) + end, false, {},
       "Wadliwy plik: 3. wiersz ma inną długość niż poprzedni."},
      {"no closing line: asked, OK reads on", "\r\n" + Sale("FV/1", "1", "0.23"), true, {{"FV/1", "1"}},
       "Plik może być niekompletny, bo brak wiersza kończącego"},
  };
  kalder::testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir.file("eksp2kap.kpm"), c.file);
    ScopedMsgBoxAnswers boxes;
    std::vector<ImportedDocument> list;
    EXPECT_EQ(ReadKpmFile(dir.file("eksp2kap.kpm"), TestContext(), list), c.ok);
    EXPECT_EQ(boxes.lastText(), c.message);
    // The loop below indexes the expected books by position, so a different count has to stop the
    // test here.
    ASSERT_EQ(list.size(), c.books.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].document.GetNumber(), c.books[i].first);
      EXPECT_EQ(list[i].document.bookAmount, A(c.books[i].second));
    }
    // Only the last document's code is compared, which is the final invoice in the advance cases.
    // The check for an empty list is needed because refused files give none.
    if (!list.empty()) {
      EXPECT_EQ(list.back().result.code, c.code);
    }
  }
}

TEST(KpmReader, AnAdvanceKeepsItsNetAsTheAdvanceAmount) {
  kalder::testing::TempDir dir;
  WriteBytes(dir.file("a.kpm"), "\r\n" + Sale("ZAL/1", "100.00", "23.00", "2") + "\xFF\r\n");
  std::vector<ImportedDocument> list;
  ASSERT_TRUE(ReadKpmFile(dir.file("a.kpm"), TestContext(), list));
  EXPECT_EQ(list[0].document.remarks, "zaliczka");
  // The net of an advance is kept here as well as in the VAT base, since its book amount can no
  // longer supply it once that is 0.
  EXPECT_EQ(list[0].document.freeColumnAmount, A("100"));
  EXPECT_EQ(list[0].document.netBasic, A("100"));
  EXPECT_TRUE(list[0].document.inVat);
}

}  // namespace kpm_test
