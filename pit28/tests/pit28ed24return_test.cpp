// The return of 2021 (edition 24) whole: filled from the records, written
// and read back, printed and checked against the books.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "ledger/datafile/pit28file.h"
#include "pit28/edition24/pit28return.h"
#include "pit28/tests/pit28ownertest.h"

namespace pit28ed24return_test {

using PIT28_24::PIT28Return;

bool Write24(PIT28Return& r, XmlElemRef& doc, EdekFillerData* kept = nullptr) {
  std::string formName, symbol;
  EdekFillerData filler;
  PIT28_24::Pit28Focus focus;
  if (kept) return r.WriteXml(doc, formName, *kept, symbol, focus);
  return r.WriteXml(doc, formName, filler, symbol, focus);
}

TEST(Pit28Ed24Return, DocumentsAreGoldenAndReadBackUnchanged) {
  for (bool pit28s : {false, true}) {
    const std::string golden = pit28s ? "pit28s_24" : "pit28_24";
    SCOPED_TRACE(golden);
    PIT28Return r(7, 2021);
    FillSample24(r, pit28s);
    ScopedMsgBoxAnswers answers;
    XmlElemRef doc;
    ASSERT_TRUE(Write24(r, doc)) << answers.lastText();
    const std::string text = doc.ToXmlText(true);
    ExpectGolden(text, golden);
    // Eleven months, their sum and December.
    EXPECT_EQ(doc.GetDescendantText("P_211"), "100");
    EXPECT_EQ(doc.GetDescendantText("P_212"), "1100");
    EXPECT_EQ(doc.GetDescendantText("P_213"), "75");

    // A stored 212 that disagrees is not read: the sum is made anew.
    std::string stored = text;
    stored.replace(stored.find("<P_212>1100</P_212>"), 19, "<P_212>9</P_212>");
    PIT28Return back(7, 0);
    back.Page.IsPit28S = pit28s;
    ASSERT_TRUE(back.ReadXml(ParseXml(stored, "Deklaracja", false), EdekFillerData{}, true)) << answers.lastText();
    EXPECT_EQ(back.Page.TaxYear, 2021);
    EXPECT_EQ(back.Persons[0].lastName, "Nowak");
    EXPECT_EQ(back.Address.locality, pit28s ? "" : "Gniezno");
    EXPECT_EQ(back.Page.P(213), A("75"));
    ASSERT_EQ(back.Partnerships.rows.size(), 1u);
    XmlElemRef again;
    ASSERT_TRUE(Write24(back, again)) << answers.lastText();
    EXPECT_EQ(again.ToXmlText(true), text);
  }
}

TEST(Pit28Ed24Return, TheChainOfTheSample) {
  PIT28Return r(7, 2021);
  FillSample24(r, false);
  // Own 3 % 50 000,40 and the row's 20 000; 12,5 % under the limit to 8,5 %.
  EXPECT_EQ(r.Page.P(19), A("50000.40"));
  EXPECT_EQ(r.Page.P(21), A("1000"));
  EXPECT_EQ(r.Page.P(27), A("20000"));
  EXPECT_EQ(r.Page.P(35), A("100000"));
  EXPECT_EQ(r.Page.P(36), A("12000"));
  EXPECT_EQ(r.Page.P(50), A("183000.40"));
  // The e-Toll relief spread by the business revenue: 50 × 70 000,40 / 71 000,40.
  EXPECT_EQ(r.Page.P(98), A("49.30"));
  EXPECT_EQ(r.Page.P(190), A("300"));
  // 2 098,53 + 84,92 + 8 500 + 1 500 less the health contribution, less paid.
  EXPECT_EQ(r.Page.P(185), A("12183.45"));
  EXPECT_EQ(r.Page.P(194), A("11883"));
  EXPECT_EQ(r.Page.P(199), A("9883"));
  EXPECT_EQ(r.Page.OppAmountOf(A("1234")), A("12.3"));
}

TEST(Pit28Ed24Return, StoredAndLaterDocumentsRefused) {
  struct Case {
    const char* what;
    const char* xml;
    const char* message;
  } cases[] = {
      {"another schema",
       "<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"2-0E\">PIT-28</KodFormularza>"
       "<WariantFormularza>24</WariantFormularza><Rok>2021</Rok></Naglowek></Deklaracja>",
       "Ta wersja programu nie obsługuje PIT-28(24) v2-0E"},
      {"edition 25 given to edition 24",
       "<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"2-0E\">PIT-28</KodFormularza>"
       "<WariantFormularza>25</WariantFormularza><Rok>2022</Rok></Naglowek></Deklaracja>",
       "Ta wersja programu nie obsługuje PIT-28(25) v2-0E"},
      {"no year",
       "<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"1-0E\">PIT-28</KodFormularza>"
       "<WariantFormularza>24</WariantFormularza></Naglowek><PozycjeSzczegolowe><P_19>1</P_19><P_99999>5</P_99999>"
       "</PozycjeSzczegolowe></Deklaracja>",
       "Zapisana deklaracja jest niekompletna lub nie można jej odczytać"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PIT28Return r(7, 0);
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(r.ReadXml(ParseXml(c.xml, "Deklaracja", false), EdekFillerData{}, true));
    EXPECT_EQ(answers.lastText(), c.message);
  }
  PIT28Return later(7, 2022);
  FillSample24(later, false);
  ScopedMsgBoxAnswers answers;
  XmlElemRef doc;
  EXPECT_FALSE(Write24(later, doc));
  EXPECT_FALSE(doc);
  EXPECT_EQ(answers.lastText(),
            "Za dany okres wymagana jest nowsza wersja zeznania.\nAutomatyczne przekształcenie do tej nowej wersji "
            "nie jest możliwe.\nProszę utworzyć zeznanie od nowa.");
}

TEST(Pit28Ed24Return, NegativeRevenueStopsTheDocumentWithItsRate) {
  PIT28Return r(7, 2021);
  FillSample24(r, false);
  r.Page.P(23) = A("-1");
  ScopedMsgBoxAnswers answers;
  XmlElemRef doc;
  EXPECT_FALSE(Write24(r, doc));
  EXPECT_EQ(answers.lastText(), "Przychód z działalności na własne nazwisko wg stawki 12,5% nie może być ujemny");
}

TEST(Pit28Ed24Return, PrintedPositions) {
  struct Case {
    const char* what;
    const char* decreasesLeft;  // 140
    const char* paid;           // 198
    const char* f139;
    const char* f200;
    const char* holder;
  } cases[] = {
      {"nothing carried, no overpayment", "0", "0", "<none>", "0", "<none>"},
      {"carried and overpaid", "12", "99999", "0.00", "<some>", "Jan Nowak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PIT28Return r(7, 2021);
    FillSample24(r, false);
    r.Page.AccountHolder = "Jan Nowak";
    r.Page.AccountIban = "PL61109010140000071219812874";
    r.Page.P(198) = A(c.paid);
    r.Page.RecalcPayment(false);
    r.Page.P(140) = A(c.decreasesLeft);
    Recording out;
    r.PrintInto(out, 0, false);
    // The own revenue of every column, 17 % (24) included.
    r.Page.P(24) = A("5");
    Recording with24;
    r.PrintInto(with24, 0, false);
    EXPECT_EQ(with24.At("24"), "5.00");
    for (const char* zero : {"81", "117", "192", "199"}) EXPECT_NE(out.At(zero), "<none>") << zero;
    EXPECT_EQ(out.At("139"), c.f139);
    if (std::string(c.f200) == "<some>") {
      EXPECT_NE(out.At("200"), "<none>");
    } else {
      EXPECT_EQ(out.At("200"), c.f200);
    }
    EXPECT_EQ(out.At("212"), "1100");
    EXPECT_EQ(out.At("213"), "75");
    EXPECT_EQ(out.At("230"), c.holder);
    EXPECT_EQ(out.At("222"), "1");
    EXPECT_EQ(out.At("197"), "check:0001");
  }
}

using Pit28Ed24FillTest = Pit28OwnerTest;

TEST_F(Pit28Ed24FillTest, AReturnIsFilledFromTheRecordsAndChecked) {
  using namespace ownertaxdata;
  const std::int32_t source = MakeSource("Sklep", false, false, 2021, {10000, 10000, 10000});
  SetShares(owner, {Share(false, source, 2021, 1, 2021, 12)});
  Pit28Data data;
  for (int m = 1; m <= 12; ++m) {
    Pit28MonthData& d = data.month(m);
    d.SetByte(pit28::kStatus, m == 3 ? 1 : 2);  // March not computed: since 2018 it does not count
    d.SetAmount(pit28::kDue, A("100"));
    d.SetAmount(pit28::kPaid, A("100.40"));
    d.SetAmount(pit28::kHealthTax, A("20"));
  }
  ASSERT_TRUE(WritePit28DataFile(owner, 2021, data, Pit28Fields::Whole));

  PIT28Return r(owner, 2021);
  Start(r, 2021);
  ASSERT_TRUE(r.FillFromRecords(Sources(2021))) << answers.lastText();
  EXPECT_EQ(r.Page.P(25), A("30000"));  // 17 %
  EXPECT_EQ(r.Page.P(201), A("100"));
  EXPECT_EQ(r.Page.P(203), CAmount());  // March
  EXPECT_EQ(r.Page.P(213), A("100"));
  // January to November without March, December's payment never.
  EXPECT_EQ(r.Page.P(198), A("1004"));
  EXPECT_EQ(r.Page.P(190), A("240"));
  EXPECT_EQ(r.Page.P(185), A("5100"));

  // Written and read back, the return is up to date; a stored rental the
  // books do not have is the one item asked about.
  XmlElemRef doc;
  EdekFillerData filler;
  ASSERT_TRUE(Write24(r, doc, &filler)) << answers.lastText();
  struct Case {
    const char* what;
    const char* rental;
    std::vector<int> replies;
    const char* question;
  } cases[] = {
      {"up to date", "0", {}, ""},
      {"rental changed, not taken", "500", {IDNO}, "Zeznanie jest nieaktualne.\nZmieniły się przychody z najmu itp..\nZaktualizować?"},
      {"rental changed, taken", "500", {IDYES}, "Zeznanie jest nieaktualne.\nZmieniły się przychody z najmu itp..\nZaktualizować?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PIT28Return back(owner, 0);
    ASSERT_TRUE(back.ReadXml(doc, filler, true));
    back.RentalRateThreshold = A("100000");
    back.Page.P(35) = A(c.rental);
    ScopedMsgBoxAnswers asked({c.replies.begin(), c.replies.end()});
    const bool updated = back.CheckUpToDate();
    EXPECT_EQ(updated, !c.replies.empty() && c.replies[0] == IDYES);
    EXPECT_EQ(asked.lastText(), c.question);
    if (!asked.asked().empty()) {
      EXPECT_EQ(asked.asked()[0].type, MB_YESNO | MB_ICONSTOP);
    }
    EXPECT_EQ(back.Page.P(35), updated ? CAmount() : A(c.rental));
  }
}

}  // namespace pit28ed24return_test
