/*
 * Checks that a stored return with an unreadable value is refused with a message telling which one
 * it was. Each case takes a golden document, replaces the value of one element and reads the
 * result into an empty return, through ReadFlat for PIT-36L or ReadEstate for PIT-36LS. The last
 * case does the same with the amount kept in the register row, outside the document.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "edeclarations/tests/storedhostile.h"
#include "pit36l/edition19/pit36lreturn.h"
#include "pit36l/estate/estatereturn.h"
#include "pit36l/tests/estatetest.h"
#include "pit36l/tests/pit36ltest.h"

namespace {

using namespace pit36ltest;

std::string Golden(const char* name) {
  return ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/" + name + ".xml");
}

bool ReadFlat(const std::string& text, const EdekFillerData& filler = {}) {
  PIT36L19::PIT36LReturn back(7, 0);
  return back.ReadXml(ParseXml(text, "Deklaracja", false), filler, true, {});
}

bool ReadEstate(const std::string& text) {
  estate::EstateReturn back(estatetest::FamilyOf(2024), 1, 7, 0);
  return back.ReadXml(ParseXml(text, "Deklaracja", false), {}, true);
}

// A stored PIT-36L or PIT-36LS whose value is no amount or year does not
// open: the element and the value are named.
TEST(Pit36LStored, AValueNotReadKeepsTheReturnClosed) {
  const struct {
    const char* golden;
    const char* form;
    const char* element;
    std::function<bool(const std::string&)> read;
  } places[] = {
      {"pit36l_20_1", "PIT-36L", "P_28", [](const std::string& t) { return ReadFlat(t); }},
      {"pit36l_20_1", "PIT-36L", "Rok", [](const std::string& t) { return ReadFlat(t); }},
      {"pit36ls_20_2", "PIT-36LS", "P_20", ReadEstate},
      {"pit36ls_20_2", "PIT-36LS", "P_19", ReadEstate},
  };
  for (const auto& p : places) {
    SCOPED_TRACE(std::string(p.golden) + " " + p.element);
    const std::string good = Golden(p.golden);
    {
      // The untouched document must open first. Otherwise the refusals below could have some other
      // cause than the replaced value.
      ScopedMsgBoxAnswers answers;
      ASSERT_TRUE(p.read(good)) << answers.lastText();
    }
    for (const char* value : kHostileAmounts) {
      // A new set of answers for each value, so lastText cannot be a message left by the previous
      // one.
      ScopedMsgBoxAnswers answers;
      EXPECT_FALSE(p.read(WithValue(good, p.element, value))) << value;
      EXPECT_NE(answers.lastText().find(UnreadLine(p.form, p.element, value)), std::string::npos)
          << answers.lastText();
    }
  }
  // The refund addition kept in the register row.
  EdekFillerData filler;
  // A grouping space is enough to make the amount unreadable, since the writer puts none there.
  // The document itself is the good one, so the refusal can come only from this field.
  filler.kraj2 = "1 000.00";
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(ReadFlat(Golden("pit36l_20_1"), filler));
  EXPECT_NE(answers.lastText().find(UnreadLine("PIT-36L", "dane rejestru (kraj2)", "1 000.00")),
            std::string::npos);
}

}  // namespace
