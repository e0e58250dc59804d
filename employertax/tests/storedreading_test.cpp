#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/msgbox/msgbox_answers.h"
#include "edeclarations/tests/storedhostile.h"
#include "employertax/ift1/ift1old.h"
#include "employertax/ift1/ift1xml.h"
#include "employertax/pit11/pit11old.h"
#include "employertax/pit11/pit11xml.h"
#include "employertax/pit40/pit40xml.h"
#include "employertax/pit4r/pit4rxml.h"
#include "employertax/pit8ar/pit8arxml.h"
#include "employertax/tests/pit11testdata.h"

namespace {

using Reader = std::function<bool(const std::string&)>;

template <class Data, class Read>
Reader Pit11Family(Read read) {
  return [read](const std::string& text) {
    Data d;
    return ReadBack(read, text, d);
  };
}

template <class Data, class Read>
Reader YearlyFamily(Read read) {
  return [read](const std::string& text) {
    Data d;
    Pit4rMsgBoxPrompter ui;
    const XmlElemRef root = ParseXml(text, "Deklaracja", true);
    return root && read(root, EdekFillerData(), d, ui);
  };
}

struct StoredForm {
  const char* golden;
  const char* form;     // as the message names it
  const char* element;  // a value of the document
  Reader read;
};

const StoredForm kForms[] = {
    {"pit11_2024.xml", "PIT-11", "P_29", Pit11Family<Pit11Data>(ReadPit11Xml)},
    {"pit11old_2018.xml", "PIT-11", "P_30", Pit11Family<Pit11OldData>(ReadPit11OldXml)},
    {"pit40_2016.xml", "PIT-40", "P_44", Pit11Family<Pit40Data>(ReadPit40Xml)},
    {"pit4r_2024.xml", "PIT-4R", "P_28", YearlyFamily<Pit4rData>(ReadPit4rXml)},
    {"pit8ar_2024.xml", "PIT-8AR", "P_10", YearlyFamily<Pit8arData>(ReadPit8arXml)},
    {"ift1_17_request.xml", "IFT-1", "P_G3", Pit11Family<Ift1Data>(ReadIft1Xml)},
    {"ift1_17_request.xml", "IFT-1", "P_G1", Pit11Family<Ift1Data>(ReadIft1Xml)},
    {"ift1old_2022.xml", "IFT-1", "P_43", Pit11Family<Ift1OldData>(ReadIft1OldXml)},
    {"ift1old_2022.xml", "IFT-1", "P_D71", Pit11Family<Ift1OldData>(ReadIft1OldXml)},
};

// A stored form opens only on figures it read whole: a value that is no
// amount (or rate) stops it with 65371 naming the element and the value.
TEST(StoredEmployerForms, AValueThatIsNoAmountKeepsTheFormClosed) {
  for (const StoredForm& f : kForms) {
    SCOPED_TRACE(std::string(f.golden) + " " + f.element);
    const std::string good = ReadData(f.golden);
    {
      ScopedMsgBoxAnswers answers;
      ASSERT_TRUE(f.read(good)) << answers.lastText();
    }
    for (const char* value : kHostileAmounts) {
      ScopedMsgBoxAnswers answers;
      EXPECT_FALSE(f.read(WithValue(good, f.element, value))) << value;
      const std::string told = answers.lastText();
      EXPECT_EQ(
          told.rfind("Zapisana deklaracja jest niekompletna lub nie można jej odczytać\n\n", 0), 0u)
          << told;
      EXPECT_NE(told.find(UnreadLine(f.form, f.element, value)), std::string::npos) << told;
    }
  }
}

TEST(StoredEmployerForms, ADateOrYearThatIsNoneKeepsTheFormClosed) {
  const struct {
    const char* golden;
    const char* element;
    Reader read;
  } cases[] = {
      {"ift1_17_request.xml", "OkresOd", Pit11Family<Ift1Data>(ReadIft1Xml)},
      {"ift1_17_request.xml", "P_73", Pit11Family<Ift1Data>(ReadIft1Xml)},
      {"ift1_17_request.xml", "DataUrodzenia", Pit11Family<Ift1Data>(ReadIft1Xml)},
      {"ift1old_2022.xml", "OkresDo", Pit11Family<Ift1OldData>(ReadIft1OldXml)},
      {"pit11_2024.xml", "DataUrodzenia", Pit11Family<Pit11Data>(ReadPit11Xml)},
      {"pit4r_2024.xml", "Rok", YearlyFamily<Pit4rData>(ReadPit4rXml)},
      {"pit40_2016.xml", "Rok", Pit11Family<Pit40Data>(ReadPit40Xml)},
  };
  for (const auto& c : cases) {
    for (const char* value : kHostileDates) {
      SCOPED_TRACE(std::string(c.golden) + " " + c.element + " " + value);
      ScopedMsgBoxAnswers answers;
      EXPECT_FALSE(c.read(WithValue(ReadData(c.golden), c.element, value)));
      EXPECT_NE(answers.lastText().find(std::string(c.element) + ": „" + value + "” – "),
                std::string::npos)
          << answers.lastText();
    }
  }
}

}  // namespace
