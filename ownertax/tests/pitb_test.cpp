// PIT/B of editions 17 to 21: filling from the owner's sources, the exempt
// revenue, the IP-box income, the element by edition and back, the sheets.
#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "ownertax/attachments/pitb.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/sourcelists.h"
#include "ownertax/tests/attachtest.h"
#include "ownertax/tests/ownertaxtest.h"

namespace {

using namespace ownertaxdata;
using namespace attachtest;

PITB17_C_Row Row(const char* name, const char* revenue, const char* costs, const char* ownerRevenue,
                 const char* ownerCosts, ShareRatio share = {1, 50, 100}) {
  PITB17_C_Row r;
  r.name = name;
  r.nip = "5260250274";
  r.share = share;
  r.revenue = A(revenue);
  r.costs = A(costs);
  r.ownerRevenue = r.ownerRevenueFilled = A(ownerRevenue);
  r.ownerCosts = A(ownerCosts);
  return r;
}

class PitB : public OwnerTaxTest {
 protected:
  PitB() { Persons(persons, true); }
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  TaxpayerIdFields persons[2];
};

TEST_F(PitB, SharesThatChangeAskOnceAndFollowTheAnswer) {
  const std::int32_t owner = MakeOwner("Nowak", "Jan", "5260250274", "75051712341");
  std::vector<std::int64_t> revenue(12, 1000), costs(12, 400);
  const std::int32_t a = MakeSource("Spółka A", true, false, 2021, revenue, costs);
  const std::int32_t b = MakeSource("Spółka B", true, false, 2021, revenue, costs);
  SetShares(owner, {Share(false, a, 2021, 1, 2021, 6, {1, 50, 100}), Share(false, a, 2021, 7, 2021, 12, {1, 30, 100}),
                    Share(false, b, 2021, 1, 2021, 6, {1, 50, 100}), Share(false, b, 2021, 7, 2021, 12, {1, 30, 100})});
  struct Case { int reply; int rows; const char* firstShare; const char* firstOwnerRevenue; };
  for (const Case& c : {Case{IDYES, 4, "50", "3000.00"}, Case{IDNO, 2, "30", "4800.00"}}) {
    CIncomeSrcList0 lump, general, rental;
    ASSERT_TRUE(CollectIncomeSources(owner, 2021, lump, general, rental, nullptr));
    PITB17Pg page(owner, &persons[0]);
    page.variant = 2;
    page.taxYear = 2021;
    answers.Push(c.reply);
    const std::size_t asked = answers.asked().size();
    int answer = 0;
    ASSERT_TRUE(page.FillFromSources(general, answer));
    EXPECT_EQ(answers.asked().size(), asked + 1);  // the second source asks nothing
    EXPECT_EQ(answer, c.reply == IDYES ? 1 : -1);
    ASSERT_EQ(page.rows.size(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(page.rows[0].share.FormatPercent(0), c.firstShare);
    EXPECT_EQ(page.rows[0].ownerRevenue, A(c.firstOwnerRevenue));
    EXPECT_EQ(page.totalRevenue, A("9600"));
    EXPECT_EQ(page.d1Income, A("5760"));
  }
}

TEST_F(PitB, ExemptRevenueTakesOwnIncomeFirst) {
  PITB17Pg page;
  page.ownActivity = true;
  page.ownRevenue = page.ownRevenueFilled = A("80000");
  page.ownCosts = A("30000");
  page.rows = {Row("S", "200000", "80000", "100000", "40000")};
  page.totalCosts = A("70000");
  page.ApplyRevenueLimit(A("85528"));
  EXPECT_EQ(page.ownRevenue, A("30000"));
  EXPECT_EQ(page.rows[0].ownerRevenue, A("64472"));
  EXPECT_EQ(page.totalRevenue, A("94472"));
  EXPECT_EQ(page.d1Income, A("24472"));
  page.ApplyRevenueLimit(A("1000000"));  // more than all incomes
  EXPECT_EQ(page.d1Income, CAmount());
  EXPECT_EQ(page.ownRevenue, page.ownCosts);
}

TEST_F(PitB, IpBoxAgainstALossNotifiesTheReturn) {
  TestSheet sheet;
  PITB17Pg page;
  page.SetHost(&sheet);
  page.d1Loss = A("1000");
  page.d1Income = CAmount();
  page.EnterIpBoxIncome(A("1500"));
  EXPECT_TRUE(sheet.notes.empty());
  EXPECT_EQ(page.incomeToAdd, A("500"));
  EXPECT_EQ(page.lossAfterReduction, CAmount());
  page.SetDisplayed(true);
  page.EnterIpBoxIncome(A("600"));
  EXPECT_EQ(page.lossAfterReduction, A("400"));
  EXPECT_EQ(page.d3Loss, A("400"));
  ASSERT_EQ(sheet.notes.size(), 1u);
  EXPECT_EQ(sheet.notes[0].note, AttachNote::EnteredAmountChanged);
}

TEST_F(PitB, GoldenByVariantAndKindReadsBack) {
  struct Case { int variant; bool linear; bool estate; const char* golden; };
  for (const Case& c : {Case{3, false, false, "pitb20"}, Case{0, true, false, "pitb17-36l"}, Case{5, false, true, "pitb21-2-36s"}}) {
    SCOPED_TRACE(c.golden);
    PITB17Pg page(7, &persons[0]);
    page.variant = static_cast<std::uint8_t>(c.variant);
    page.taxYear = 2022;
    page.ownActivity = true;
    page.ownRevenue = page.ownRevenueFilled = A("1000");
    page.ownCosts = A("1000");
    page.rows = {Row("Alfa", "100", "300", "50", "150"), Row("Beta", "4000", "1000", "2000", "500")};
    page.totalRevenue = A("3050");
    page.totalCosts = A("1650");
    page.d1Income = A("1400");
    page.suspensionRevenue = A("10");
    page.suspensionCosts = A("20");
    page.unreductedContributions = A("30");
    std::snprintf(page.info[0], PITB17Pg::kInfoLineSize, "%s", "zawieszona od 1 marca");
    std::snprintf(page.info[2], PITB17Pg::kInfoLineSize, "%s", "do 30 kwietnia");
    page.Recalc();
    XmlElemRef parent = XmlElemRef::New("Zalaczniki");
    ASSERT_TRUE(page.WriteXml(parent, c.linear, c.estate));
    const std::string text = FirstChildText(parent);
    ExpectGolden(text, c.golden);
    PITB17Pg back(7, &persons[0]);
    int answer = 0;
    ASSERT_EQ(back.ReadXml(parent, true, "5260250274", 2022, answer, false), 1);
    EXPECT_EQ(back.variant, c.variant);
    XmlElemRef again = XmlElemRef::New("Zalaczniki");
    ASSERT_TRUE(back.WriteXml(again, c.linear, c.estate));
    EXPECT_EQ(FirstChildText(again), text);
    // Revenues as filled are taken from what was read, so a limit never zeroes them.
    back.ApplyRevenueLimit(CAmount());
    EXPECT_EQ(back.totalRevenue, A("3050"));
  }
}

TEST_F(PitB, StoredEditionsAnswersAndOtherPersons) {
  struct Case { const char* variant; const char* version; int result; };
  for (const Case& c : {Case{"21", "2-0E", 5}, Case{"21", "1-0E", 4}, Case{"22", "1-0E", -1}}) {
    XmlElemRef root = XmlElemRef::New("Zalaczniki");
    XmlElemRef e = XmlElemRef::New("Zalacznik_PIT_B");
    XmlElemRef head = XmlElemRef::New("Naglowek");
    XmlElemRef code = XmlElemRef::New("KodFormularza", "PIT/B");
    code.SetAttribute("wersjaSchemy", c.version);
    head.AppendChild(code);
    head.AddChildText("WariantFormularza", c.variant);
    e.AppendChild(head);
    root.AppendChild(e);
    PITB17Pg page;
    int answer = 0;
    ScopedMsgBoxAnswers box;
    const int r = page.ReadXml(root, true, "", 2023, answer, false);
    EXPECT_EQ(r < 0 ? -1 : page.variant, c.result);
    if (r < 0) {
      EXPECT_EQ(box.lastText(), "Ta wersja programu nie obsługuje PIT/B(22) v1-0E");
    }
  }
  // A split fill read back sets the answer to 1; amounts off the share to -1.
  struct Split { std::vector<PITB17_C_Row> rows; int answer; };
  const Split splits[] = {
      {{Row("Alfa", "1000", "0", "500", "0"), Row("Alfa", "1000", "0", "300", "0", {1, 30, 100})}, 1},
      {{Row("Alfa", "1000", "0", "400", "0")}, -1},
  };
  for (const Split& s : splits) {
    PITB17Pg page(7, &persons[0]);
    page.variant = 4;
    page.rows = s.rows;
    XmlElemRef root = XmlElemRef::New("Zalaczniki");
    ASSERT_TRUE(page.WriteXml(root, false, false));
    PITB17Pg back;
    int answer = 0;
    ASSERT_EQ(back.ReadXml(root, true, "5260250274", 2023, answer, false), 1);
    EXPECT_EQ(answer, s.answer);
    PITB17Pg spouse;  // the spouse's page skips the taxpayer's element
    answer = 0;
    ASSERT_EQ(spouse.ReadXml(root, true, "9999999999", 2023, answer, false), 1);
    EXPECT_TRUE(spouse.rows.empty());
  }
}

TEST_F(PitB, SheetsAndPageCounts) {
  struct Case { int variant; int rows; bool own; bool infoOnly; int pages; std::vector<std::string> field3; };
  const Case cases[] = {
      {3, 3, false, false, 2, {"1", "2"}},
      {0, 3, false, false, 2, {"2", "2"}},
      {3, 2, false, false, 1, {"1"}},
      {3, 0, false, true, 1, {"1"}},  // information alone still prints its sheet
      {3, 0, false, false, 0, {}},
  };
  for (const Case& c : cases) {
    PITB17Pg page(7, &persons[0]);
    page.variant = static_cast<std::uint8_t>(c.variant);
    for (int i = 0; i < c.rows; ++i) page.rows.push_back(Row("S", "10", "5", "5", "2"));
    if (c.infoOnly) std::snprintf(page.info[0], PITB17Pg::kInfoLineSize, "%s", "x");
    page.totalRevenue = A("15");
    EXPECT_EQ(page.GetPageCount(), c.pages);
    RecordingOutput out;
    if (page.PrintInto(out, 0)) out.Make();
    ASSERT_EQ(out.sheets.size(), c.field3.size());
    for (std::size_t s = 0; s < c.field3.size(); ++s) EXPECT_EQ(out.sheets[s]["3"], c.field3[s]);
    if (!out.sheets.empty()) {
      EXPECT_EQ(out.sheets.back()["22"], "15,00");
      if (out.sheets.size() > 1) {
        EXPECT_EQ(out.sheets[0].count("22"), 0u);
      }
    }
  }
}

TEST_F(PitB, OlderEditionsSheetsOfTwoActivitiesAndThreePartnerships) {
  PITBPg page(7, &persons[0]);
  page.variant = 5;
  page.taxYear = 2018;
  for (const char* kind : {"Handel", "Usługi", "Transport"})
    page.activities.push_back({kind, "Łódź", "123456785", A("1000"), A("1200")});
  page.partnerships.push_back({"Alfa", "Kraków", "5260250274", "", {1, 50, 100}, A("100"), A("40"), A("50"), A("20")});
  page.partnerships.push_back({"Beta", "Gdańsk", "", "", ShareRatio::Whole(), A("10"), A("10"), A("10"), A("10")});
  page.totalRevenue = A("3060");
  page.totalCosts = A("3630");
  page.statements[1] = true;
  EXPECT_EQ(page.GetPageCount(), 2);
  XmlElemRef parent = XmlElemRef::New("Zalaczniki");
  ASSERT_TRUE(page.WriteXml(parent, false, false));
  std::string text;
  for (XmlElemRef e = parent.FirstChild(); e; e = e.NextSibling()) text += e.ToXmlText(false) + "\n";
  ExpectGolden(text, "pitb16");
  EXPECT_EQ(text.find("<P_52>"), text.rfind("<P_52>"));  // the sums on the last sheet only
  PITBPg back;
  int answer = 0;
  ASSERT_EQ(back.ReadXml(parent, true, "5260250274", 2018, answer), 1);
  EXPECT_EQ(back.activities.size(), 3u);
  EXPECT_EQ(back.partnerships.size(), 2u);
  EXPECT_EQ(back.totalRevenue, page.totalRevenue);
  EXPECT_FALSE(back.statements[0]);
  EXPECT_TRUE(back.statements[1]);
  RecordingOutput out;
  ASSERT_TRUE(page.PrintInto(out, 0));
  out.Make();
  ASSERT_EQ(out.sheets.size(), 2u);
  EXPECT_EQ(out.sheets[1]["7"], "Transport");
  EXPECT_EQ(out.sheets[1]["55"], "570,00");
  EXPECT_EQ(out.sheets[1]["56"], "check:010");
  EXPECT_EQ(out.sheets[1]["57"], "check:001");

  struct Case { const char* version; int variant; };
  for (const Case& c : {Case{"2-0E", 3}, Case{"1-0E", 2}}) {
    PITBPg old(7, &persons[0]);
    old.variant = 2;
    old.activities.push_back({"Handel", "Łódź", "", A("1"), A("0")});
    XmlElemRef stored = XmlElemRef::New("Zalaczniki");
    ASSERT_TRUE(old.WriteXml(stored, true, false));
    XmlElemRef head = stored.FirstChild().GetChild("Naglowek");
    head.RemoveChild("KodFormularza");
    head.RemoveChild("WariantFormularza");
    XmlElemRef fresh = XmlElemRef::New("KodFormularza", "PIT/B");
    fresh.SetAttribute("wersjaSchemy", c.version);
    head.AppendChild(fresh);
    head.AddChildText("WariantFormularza", "14");
    PITBPg readBack;
    answer = 0;
    ASSERT_EQ(readBack.ReadXml(stored, true, "", 2016, answer), 1);
    EXPECT_EQ(readBack.variant, c.variant);
  }
  ScopedMsgBoxAnswers box;
  page.activities[0].kind.clear();
  EXPECT_EQ(page.Validate(), 6761);
  EXPECT_EQ(box.lastText(), "Brak rodzaju działalności");
}

}  // namespace
