// The outside forms program: the data text and the library behind it, on a
// stand-in library.
#include <gtest/gtest.h>

#include "base/settings/machineini.h"
#include "base/text/ansi.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/makezql.h"
#include "edeclarations/tests/edektest.h"
#include "edeclarations/tests/fakeformsprogram.h"

namespace {

// A name that begins with a digit gets a "p" before it, while "nazwa" is written as it is. An
// empty value writes no line, so "10" is missing from the text. A name set twice gives two lines
// in call order, as p35 shows; the later value does not replace the earlier one. Month 3 of 2019
// is padded to 03-2019.
TEST(MakeZqlTest, WritesNameValueLinesInCallOrder) {
  CMakeZql out("P11_17", "Jan Nowak: PIT-11", nullptr, 1, 0);
  ASSERT_TRUE(out.Open(""));
  EXPECT_TRUE(out.SetField("1", "1234567890"));
  out.SetField("nazwa", "Kowalski");
  out.SetField("10", "");
  out.SetMonthField("4", 3, 2019);
  out.SetCheckField("6", "010");
  out.SetField("35", "100.00");
  out.SetField("35", "200.00");
  EXPECT_EQ(out.GetText(),
            "p1=1234567890\r\nnazwa=Kowalski\r\np4=03-2019\r\np6=010\r\np35=100.00\r\np35=200.00\r\n");
  out.Clear();
  EXPECT_EQ(out.GetText(), "");
}

class FormsProgramTest : public EdekTest {
 protected:
  // The printer is set for the whole process, not for one test object. Without this reset the
  // checks that no printer is installed could meet one left by an earlier test.
  FormsProgramTest() { SetFormsProgramPrinter(nullptr); }

  // Gives back the path of the library it placed, which the version message must repeat.
  std::string Install(const std::string& variant) { return fake_.Install(dir.file("zql " + variant), variant); }
  std::string Log() const { return fake_.Log(); }

  kalder::testing::ScopedEnv data_{"KALDER_DATA_DIR", dir.path()};
  FakeFormsProgram fake_;
};

TEST_F(FormsProgramTest, AMissingOrUnusableLibraryIsToldAndShowsNothing) {
  struct Case {
    const char* what;
    std::string folder;
    std::string message;
  } cases[] = {
      {"no folder set", "", "Formularze ZQL nie są zainstalowane"},
      {"a relative folder", "zql", "Formularze ZQL nie są zainstalowane"},
      {"no library in the folder", dir.path(),
       "Biblioteka " + dir.file("VORNA32.so") + " nie daje się załadować"},
  };
  for (const Case& c : cases) {
    SetMachineIniString("Formularze", "katalog", c.folder.c_str());
    messages.clear();
    EXPECT_FALSE(ShowFormsProgramForm("P11_17", "t", "p1=1\r\n", nullptr, 1, 0)) << c.what;
    EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.what;
    EXPECT_FALSE(InstallFormsProgramPrinter()) << c.what;
    EXPECT_FALSE(HasFormsProgramPrinter()) << c.what;
  }
  // Here the library file is found, yet it is refused as a wrong version. The empty log shows that
  // no form was begun before the refusal.
  const std::string path = Install("noprint");
  messages.clear();
  EXPECT_FALSE(ShowFormsProgramForm("P11_17", "t", "p1=1\r\n", nullptr, 1, 0));
  EXPECT_EQ(messages, std::vector<std::string>{"Niewłaściwa wersja pliku " + path});
  EXPECT_EQ(Log(), "");
}

TEST_F(FormsProgramTest, TheInstalledPrinterHandsTheFormsPositionsToTheLibrary) {
  Install("full");
  ASSERT_TRUE(InstallFormsProgramPrinter());
  ASSERT_TRUE(HasFormsProgramPrinter());
  const EdekEdition edition{"PIT-11", "PIT-11(17)", "PIT-11 (17)", "", "17", "", "PIT11_17_"};
  EdekTarget target;
  target.formsProgramName = "P11_17";
  target.formsProgramTitle = "Łucja Żak: PIT-11";
  const bool made = PrintEdekForm(edekcmd::kPrintFormsProgram, edition, target, [](CMakeSth& out) {
    out.SetField("1", "1234567890");
    out.SetField("21", "Żak");
    return true;
  });
  EXPECT_TRUE(made);
  // The library gets its texts in the ANSI code page, so the expected log is converted from UTF-8
  // before comparing. The order matters too: the form is created, filled, shown and only then
  // deleted.
  EXPECT_EQ(Log(), Utf8ToAnsi("Create P11_17||0\n"
                              "SetText 7|p1=1234567890\r\np21=Żak\r\n|1|0\n"
                              "OpenWidok 7|Łucja Żak: PIT-11|64\n"
                              "Delete 7|0\n"));
  EXPECT_TRUE(messages.empty());
}

}  // namespace
