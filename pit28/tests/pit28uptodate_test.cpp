// The up-to-date check of a stored return: its question in each grammar,
// and a stored return checked against changed records and updated.
#include <gtest/gtest.h>

#include "base/xml/xmldom.h"
#include "ledger/datafile/pit28file.h"
#include "pit28/edition25/pit28return.h"
#include "pit28/tests/pit28ownertest.h"
#include "pit28/uptodate.h"

namespace {

using namespace ownertaxdata;
using PIT28_25::PIT28Return;
using pit28::UpToDateFindings;
using pit28::UpToDateQuestion;

TEST(Pit28UpToDate, TheQuestionFollowsTheItemsAndTheirNouns) {
  struct Case {
    const char* what;
    UpToDateFindings f;
    const char* text;
  } cases[] = {
      {"nothing changed", {{}, false, 0, false}, ""},
      {"one singular item",
       {{"ryczałt obliczony"}, false, 0, false},
       "Zeznanie jest nieaktualne.\nZmienił się ryczałt obliczony.\nZaktualizować?"},
      {"one plural item",
       {{"dane podatnika"}, true, 0, false},
       "Zeznanie jest nieaktualne.\nZmieniły się dane podatnika.\nZaktualizować?"},
      {"several items",
       {{"dane podatnika", "PIT-28/B"}, true, 0, true},
       "Zeznanie jest nieaktualne.\nZmieniły się:\n - dane podatnika\n - PIT-28/B\n\nZaktualizować?"
       "\n\nUwaga: edycja ulg nie będzie możliwa bez aktualizacji przychodów."},
      {"only the exempt revenue",
       {{}, false, 1, false},
       "Nie sposób stwierdzić czy przychody z działalności na własne nazwisko w zeznaniu są aktualne.\n"
       "Edycja ulg nie będzie możliwa bez aktualizacji ww. przychodów. Zaktualizować je?"},
      {"a singular item with the exempt revenue",
       {{"ryczałt obliczony"}, false, 1, false},
       "Zeznanie jest nieaktualne.\nZmieniły się:\n - ryczałt obliczony\n - być może przychody z działalności "
       "na własne nazwisko (nie sposób stwierdzić)\n\nZaktualizować?"
       "\n\nUwaga: edycja ulg nie będzie możliwa bez aktualizacji przychodów."},
  };
  for (const Case& c : cases) EXPECT_EQ(UpToDateQuestion(c.f), c.text) << c.what;
}

class Pit28UpToDateTest : public Pit28OwnerTest {
 protected:
  // A return of 2024 filled from the records, written and read back as the
  // register keeps it.
  void Stored(PIT28Return& back) {
    PIT28Return r(owner, 2024);
    Start(r, 2024);
    ASSERT_TRUE(r.FillFromRecords(Sources(2024))) << answers.lastText();
    XmlElemRef doc, wz;
    std::string formName, symbol;
    EdekFillerData filler;
    PIT28_25::Pit28Focus focus;
    ASSERT_TRUE(r.WriteXml(doc, wz, formName, filler, symbol, false, focus)) << answers.lastText();
    back.RentalRateThreshold = A("100000");
    ASSERT_TRUE(back.ReadXml(ParseXml(doc.ToXmlText(true), "Deklaracja", false), filler, true));
  }
};

TEST_F(Pit28UpToDateTest, AChangedMonthIsAskedAboutAndTakenOver) {
  const std::int32_t shop = MakeSource("Sklep", false, false, 2024, {10000, 10000});
  SetShares(owner, {Share(false, shop, 2024, 1, 2024, 12)});
  Pit28Data data;
  data.month(1).SetByte(pit28::kStatus, 2);
  data.month(1).SetAmount(pit28::kDue, A("1700"));
  ASSERT_TRUE(WritePit28DataFile(owner, 2024, data, Pit28Fields::Whole));
  {
    PIT28Return same(owner, 0);
    Stored(same);
    EXPECT_FALSE(same.CheckUpToDate());
    EXPECT_EQ(answers.asked().size(), 0u) << answers.lastText();  // up to date: nothing asked
    EXPECT_EQ(same.Page.ExemptRevenueEditable, 1);
    EXPECT_EQ(same.Page.OwnRevenueByRate[0], A("20000"));  // restored from the positions
  }
  PIT28Return stored(owner, 0);
  Stored(stored);
  data.month(2).SetByte(pit28::kStatus, 2);
  data.month(2).SetAmount(pit28::kDue, A("1700"));
  ASSERT_TRUE(WritePit28DataFile(owner, 2024, data, Pit28Fields::Whole));
  answers.Push(IDYES);
  EXPECT_TRUE(stored.CheckUpToDate());
  EXPECT_EQ(answers.lastText(), "Zeznanie jest nieaktualne.\nZmienił się ryczałt obliczony.\nZaktualizować?");
  EXPECT_EQ(stored.Page.P(239), A("1700"));
}

}  // namespace
