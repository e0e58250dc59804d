// 41987 of the owner's forms and attachments: the positions reach the
// outside forms program's library (a stand-in that logs its calls) under the
// form's own symbol and title, and the program's settings may name another
// symbol for an edition.
#include <gtest/gtest.h>

#include <functional>

#include "base/amount/numberformat_scope.h"
#include "base/settings/registrystore.h"
#include "base/text/ansi.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/makezql.h"
#include "edeclarations/tests/fakeformsprogram.h"
#include "ownertax/advances/advanceforms.h"
#include "ownertax/advances/pit5calc.h"
#include "ownertax/advances/pit5lcalc.h"
#include "ownertax/attachments/pit28a.h"
#include "ownertax/attachments/pit28b.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitwz.h"
#include "ownertax/attachments/pitwz1.h"
#include "ownertax/tests/attachtest.h"

namespace {

using namespace attachtest;

// Members are constructed in declaration order before the constructor body runs, so the
// environment variable, the sandbox and the Polish number format are already in place when the
// persons are filled and the fake library is installed. Keep that order when adding a member.
class FormsProgramTest : public ::testing::Test {
 protected:
  FormsProgramTest() {
    Persons(persons, false);
    fake.Install(sandbox.dataDir() + "/zql", "full");
    EXPECT_TRUE(InstallFormsProgramPrinter());
  }

  // What the library was first given: the form made under its symbol, its
  // data text and the viewer's title.
  struct Shown {
    std::string symbol, text, title;
  };
  // Searches from the start of the log, so it reports the first form since the last ClearLog; a
  // test that prints twice has to clear the log in between.
  Shown FirstShown() const {
    const std::string log = AnsiToUtf8(fake.Log());
    const auto between = [&log](const std::string& start, const std::string& end) {
      const std::size_t at = log.find(start);
      if (at == std::string::npos) return std::string("<none>");
      const std::size_t begin = at + start.size();
      return log.substr(begin, log.find(end, begin) - begin);
    };
    // The data text has line ends of its own, so its end is found by the whole "|1|0\n" and not by
    // the first newline.
    return {between("Create ", "||0\n"), between("SetText 7|", "|1|0\n"), between("OpenWidok 7|", "|64\n")};
  }

  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  ScopedMsgBoxAnswers answers;
  FakeFormsProgram fake;
  TaxpayerIdFields persons[2];
};

TEST_F(FormsProgramTest, AttachmentsHandTheirPositionsUnderTheirOwnSymbols) {
  const auto pitO = [&] {
    PITOPg page(7, persons);
    page.edition = 29;
    page.taxYear = 2024;
    answers.Push(IDYES);  // printed although superfluous
    return page.PrintByCommand(edekcmd::kPrintFormsProgram);
  };
  // Takes the position of the edition, not its number: index 0 prints under PIT28A12 and index 7
  // under P28A_18.
  const auto pit28a = [&](int index, int year) {
    // The inner lambda copies index and year, since it runs from the table after these parameters
    // are gone.
    return [this, index, year] {
      PIT28APg page(7, persons);
      page.variantIndex = static_cast<std::uint8_t>(index);
      page.taxYear = static_cast<std::uint16_t>(year);
      return page.PrintByCommand(edekcmd::kPrintFormsProgram);
    };
  };
  // Unlike pit28a, this takes the edition's own number: 10 prints under PIT28B10 and 20 under
  // P28B_20.
  const auto pit28b = [&](int variant, int year) {
    return [this, variant, year] {
      PIT28BPg page(7, persons);
      page.variantIndex = static_cast<std::uint8_t>(variant);
      page.taxYear = static_cast<std::uint16_t>(year);
      page.rows.push_back({});
      page.rows.back().name = "Alfa sp.j.";
      if (variant < 12) answers.Push(IDOK);  // the partners' names are not printed
      return page.PrintByCommand(edekcmd::kPrintFormsProgram);
    };
  };
  // Either PIT/WZ page of the year with one row in part B.
  const auto pitWz = [&](auto page, int variant, int year, auto row) {
    return [this, page, variant, year, row] {
      // Works on a fresh copy, because the captured page is const and a case may be printed more
      // than once; each print therefore starts without the row added by the one before.
      auto p = page;
      p.SetPerson(&persons[0]);
      p.taxYear = static_cast<std::uint16_t>(year);
      p.variant = variant;
      p.AddRow(0, row);
      return p.PrintByCommand(edekcmd::kPrintFormsProgram);
    };
  };
  const WZ2_Row wz2{"Alfa", "5260250274", "FV/1", MakePackedDate(2023, 3, 10), A("100.00")};
  const WZ1_Row wz1{"Beta", "5260250274", "FV/2", MakePackedDate(2020, 3, 10), MakePackedDate(2020, 4, 10), 0,
                    A("50.00")};
  // The symbol is spelled differently between editions of one form, so each is written out in
  // full. WZ2_Pg appears twice: variant 0 gives PITWZR_2 and variant 2 gives PITWZ_2, under the
  // same title.
  const struct {
    const char* what;
    std::function<bool()> print;
    const char* symbol;
    const char* title;
  } cases[] = {
      {"PIT/O (29)", pitO, "PITO_29", "PIT/O"},
      {"PIT-28/A (12)", pit28a(0, 2013), "PIT28A12", "PIT-28/A"},
      {"PIT-28/A (18)", pit28a(7, 2019), "P28A_18", "PIT-28/A"},
      {"PIT-28/B (10)", pit28b(10, 2011), "PIT28B10", "PIT-28/B"},
      {"PIT-28/B (20)", pit28b(20, 2023), "P28B_20", "PIT-28/B"},
      {"PIT/WZR (2)", pitWz(WZ2_Pg(7), 0, 2023, wz2), "PITWZR_2", "PITWZ"},
      {"PIT/WZ (2)", pitWz(WZ2_Pg(7), 2, 2023, wz2), "PITWZ_2", "PITWZ"},
      {"PIT/WZ (1)", pitWz(WZ1_Pg(7), 1, 2020, wz1), "PITWZ_1", "PITWZ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake.ClearLog();
    ASSERT_TRUE(c.print());
    const Shown shown = FirstShown();
    EXPECT_EQ(shown.symbol, c.symbol);
    EXPECT_EQ(shown.title, c.title);
    // The taxpayer's NIP as the program takes it.
    EXPECT_NE(shown.text.find("p1=5260250274\r\n"), std::string::npos) << shown.text;
  }

  // The program's settings name another symbol for the edition.
  ASSERT_EQ(SetRegistryString("Formularze ZQL", "PIT/O(29)", "MOJ_PITO"), 0);
  // Written only after the loop, which expects the built-in symbols. The value name is the form
  // with its edition in brackets.
  ASSERT_EQ(SetRegistryString("Formularze ZQL", "PIT/WZ(1)", "MOJ_WZ"), 0);
  fake.ClearLog();
  // Cases are picked by position: 0 is PIT/O (29) and 7 is PIT/WZ (1). A row inserted before them
  // shifts these indexes.
  ASSERT_TRUE(cases[0].print());
  EXPECT_EQ(FirstShown().symbol, "MOJ_PITO");
  fake.ClearLog();
  ASSERT_TRUE(cases[7].print());
  EXPECT_EQ(FirstShown().symbol, "MOJ_WZ");
}

TEST_F(FormsProgramTest, AdvanceFormsAndTheirAttachmentsHaveTheirSymbolsAndTitles) {
  Pit5Computation pit5(7, 2024, 3, "J. Nowak");
  Pit5Computation pit5Old(7, 2005, 3, "J. Nowak");
  Pit5LComputation pit5l(7, 2024, 3, "J. Nowak");
  const struct {
    const PIT5Base* sheet;
    // 0 is the advance form itself, 1 its PIT-5/A and 2 its PIT-5/X. The sheet's year also decides
    // the edition: form 0 of PIT-5 is PIT5_15 for 2024 and PIT5_14 for 2005.
    int form;
    const char* symbol;
    const char* title;
  } cases[] = {
      {&pit5, 0, "PIT5_15", "J. Nowak - PIT-5 za MAR.2024"},
      {&pit5Old, 0, "PIT5_14", "J. Nowak - PIT-5 za MAR.2005"},
      {&pit5l, 0, "PIT5L_3", "J. Nowak - PIT-5L za MAR.2024"},
      {&pit5, 1, "PIT5A_7", "PIT-5/A"},
      {&pit5Old, 2, "PIT5X_3", "PIT-5/X"},
      {&pit5l, 2, "PIT5X_4", "PIT-5/X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol);
    fake.ClearLog();
    ASSERT_TRUE(PrintEdekForm(edekcmd::kPrintFormsProgram, AdvanceFormEdition(*c.sheet, c.form),
                              AdvanceFormTarget(*c.sheet, c.form), [](CMakeSth& out) {
                                return out.SetField("1", "5260250274");
                              }));
    const Shown shown = FirstShown();
    EXPECT_EQ(shown.symbol, c.symbol);
    // The form itself is titled with the owner's name and the month, an attachment with its form
    // name alone.
    EXPECT_EQ(shown.title, c.title);
    // The callback sets a single field, so the whole text can be compared, not just searched.
    EXPECT_EQ(shown.text, "p1=5260250274\r\n");
  }
  // Mapped in the settings under the edition's name.
  ASSERT_EQ(SetRegistryString("Formularze ZQL", "PIT-5L(3)", "P5L"), 0);
  fake.ClearLog();
  // No field is set here, as only the symbol is checked.
  ASSERT_TRUE(PrintEdekForm(edekcmd::kPrintFormsProgram, AdvanceFormEdition(pit5l, 0), AdvanceFormTarget(pit5l, 0),
                            [](CMakeSth&) { return true; }));
  EXPECT_EQ(FirstShown().symbol, "P5L");
  // The lookup asked directly has to agree with the symbol the print used.
  EXPECT_EQ(ZqlSymbol(pit5l, 0), "P5L");
}

}  // namespace
