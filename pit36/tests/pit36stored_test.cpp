#include <gtest/gtest.h>

#include <functional>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "edeclarations/tests/storedhostile.h"
#include "pit36/edition19/pit36return19.h"
#include "pit36/edition27/pit36return27.h"
#include "pit36/tests/pit36test.h"

namespace {

std::string Golden(const char* name) {
  return ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/" + name + ".xml");
}

using Reader = std::function<bool(const XmlElemRef&)>;

struct Place {
  const char* golden;
  const char* form;
  const char* element;
  const char* after;  // the attachment it stands in, or nothing
  Reader read;
};

bool Read30(const XmlElemRef& root) { return PIT36_30::Return(7, 0).ReadXml(root, {}, true, {}); }
bool Read29(const XmlElemRef& root) { return PIT36_29::Return(1, 0).ReadXml(root, {}, true); }
bool Read27(const XmlElemRef& root) { return PIT36_27::Return(1, 0).ReadXml(root, {}, true); }
bool Read19(const XmlElemRef& root) { return PIT36_19::Return(1, 0).ReadXml(root, {}, true); }
bool Read19Estate(const XmlElemRef& root) {
  return PIT36_19::Return(1, 0, true).ReadXml(root, {}, true);
}

const Place kPlaces[] = {
    {"pit36_30", "PIT-36", "P_89", "", Read30},
    {"pit36_30", "PIT-36", "P_70_1", "", Read30},
    {"pit36_30", "PIT/B", "P_7", "<Zalacznik_PIT_B", Read30},
    {"pit36_30", "PIT/D", "P_10", "<Zalacznik_PIT_D", Read30},
    {"pit36_30", "PIT/WZ", "P_B11", "<Zalacznik_PIT_WZ", Read30},
    {"pit36_29_joint", "PIT-36", "P_67", "", Read29},
    {"pit36_29_joint", "PIT-36", "P_60_1", "", Read29},
    {"pit36_27_joint", "PIT-36", "P_63", "", Read27},
    {"pit36_19_joint", "PIT-36", "P_43", "", Read19},
    {"pit36s_26", "PIT-36S", "P_43", "", Read19Estate},
};

// A stored return whose value is no amount (or year) does not open on
// invented figures: the message names the element and the value.
TEST(Pit36Stored, AValueNotReadKeepsTheReturnClosed) {
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(std::string(p.golden) + " " + p.element);
    const std::string good = Golden(p.golden);
    {
      ScopedMsgBoxAnswers answers;
      ASSERT_TRUE(p.read(ParseXml(good, "Deklaracja", false))) << answers.lastText();
    }
    for (const char* value : kHostileAmounts) {
      ScopedMsgBoxAnswers answers;
      EXPECT_FALSE(
          p.read(ParseXml(WithValue(good, p.element, value, p.after), "Deklaracja", false)))
          << value;
      EXPECT_NE(answers.lastText().find(UnreadLine(p.form, p.element, value)), std::string::npos)
          << answers.lastText();
    }
  }
}

TEST(Pit36Stored, ADateThatIsNoneKeepsTheReturnClosed) {
  const std::string good = Golden("pit36_30");
  const struct {
    const char* form;
    const char* element;
    const char* after;
  } places[] = {{"PIT-36", "etd:DataUrodzenia", ""}, {"PIT/WZ", "P_B10", "<Zalacznik_PIT_WZ"}};
  for (const auto& [form, element, after] : places)
    for (const char* value : kHostileDates) {
      SCOPED_TRACE(std::string(element) + " " + value);
      ScopedMsgBoxAnswers answers;
      EXPECT_FALSE(Read30(ParseXml(WithValue(good, element, value, after), "Deklaracja", false)));
      const std::string local = std::string(element).substr(std::string(element).find(':') + 1);
      EXPECT_NE(answers.lastText().find(UnreadLine(form, local, value)), std::string::npos)
          << answers.lastText();
    }
}

}  // namespace
