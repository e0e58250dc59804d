#include <gtest/gtest.h>

#include "pit28/tests/pit28test.h"

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "edeclarations/tests/storedhostile.h"
#include "pit28/edition15/pit28return.h"
#include "pit28/edition25/pit28return.h"

namespace {

std::string Golden(const char* name) {
  return ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/" + name + ".xml");
}

bool Read25(const std::string& text, const EdekFillerData& filler = {}) {
  PIT28_25::PIT28Return back(7, 0);
  return back.ReadXml(ParseXml(text, "Deklaracja", false), filler, true);
}

// A stored return or attachment with a value that is no amount, number or
// date does not open: the element and the value are named.
TEST(Pit28Stored, AValueNotReadKeepsTheReturnClosed) {
  const std::string good = Golden("pit28_26_2");
  const struct {
    const char* form;
    const char* element;
  } places[] = {{"PIT-28", "P_25"}, {"PIT-28", "P_62"}, {"PIT-28/B", "P_C10"}, {"PIT-28", "Rok"}};
  for (const auto& [form, element] : places) {
    for (const char* value : kHostileAmounts) {
      SCOPED_TRACE(std::string(element) + " " + value);
      ScopedMsgBoxAnswers answers;
      EXPECT_FALSE(Read25(WithValue(good, element, value)));
      EXPECT_NE(answers.lastText().find(UnreadLine(form, element, value)), std::string::npos)
          << answers.lastText();
    }
  }
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(Read25(WithValue(good, "P_C9", "sto")));
  EXPECT_NE(answers.lastText().find(UnreadLine("PIT-28/B", "P_C9", "sto")), std::string::npos);
  // The older edition reads its own positions and the exemption's year.
  const std::string v9 = Golden("pit28_15_v9");
  for (const char* value : kHostileAmounts) {
    PIT28_15::PIT28Return back(7, 0);
    EXPECT_FALSE(
        back.ReadXml(ParseXml(WithValue(v9, "P_25", value), "Deklaracja", false), {}, true))
        << value;
    EXPECT_NE(answers.lastText().find(UnreadLine("PIT-28", "P_25", value)), std::string::npos);
  }
}

TEST(Pit28Stored, TheExemptAdditionsOfTheRegisterRowAreReadWhole) {
  const std::string good = Golden("pit28_26_2");
  const struct {
    const char* kept;
    bool read;
    CAmount additions;
  } cases[] = {{"1234.56", true, A("1234.56")},  // the number settings of the day: '.' ...
               {"1234,56", true, A("1234.56")},  // ... or ','; the whole value either way
               {"1 234,56", false, CAmount()},
               {"1e400", false, CAmount()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    EdekFillerData filler;
    filler.kraj2 = c.kept;
    ScopedMsgBoxAnswers answers;
    PIT28_25::PIT28Return back(7, 0);
    EXPECT_EQ(back.ReadXml(ParseXml(good, "Deklaracja", false), filler, true), c.read);
    if (c.read) {
      EXPECT_EQ(back.Page.ExemptAdditions, c.additions);
    } else {
      EXPECT_NE(answers.lastText().find(UnreadLine("PIT-28", "dane rejestru (kraj2)", c.kept)),
                std::string::npos)
          << answers.lastText();
    }
  }
}

}  // namespace
