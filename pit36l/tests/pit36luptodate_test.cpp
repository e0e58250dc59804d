// A stored flat-rate return against what the books give now: the messages,
// what Yes takes over and what No leaves (the books' proposals included),
// and a fresh return that cannot be filled. The stored returns are written
// and read back, as the register opens them.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "pit36l/edition18/pit36luptodate.h"
#include "pit36l/edition19/pit36luptodate.h"
#include "pit36l/tests/pit36ltest.h"

namespace {

using namespace pit36ltest;

// What the books hold; the defaults are the sample's.
struct Books {
  const char* revenue = "200000";
  const char* losses = "1000";
  const char* social = "15000";
  const char* health = "9000";  // (18): off the tax
  // Zero matches the sample, where December is the one unpaid month.
  const char* decemberPaid = "0";
  const char* refund = "0";  // 8531 from last year's return
  bool quarterly = true;
};

// Starts from the whole sample and replaces only what the books supply, so two returns made from
// equal books are equal. The recalculation has to come after the last replacement.
void Apply19(PIT36L19::PIT36LReturn& r, const Books& b) {
  FillSample19(r);
  PIT36L19::PIT36LPg& pg = r.Page;
  r.PitB.ownRevenueFilled = r.PitB.ownRevenue = A(b.revenue);
  pg.LossesFromBooks = A(b.losses);
  pg.SocialFromBooks = A(b.social);
  pg.HealthFromBooks = A(b.health);
  pg.Paid[11] = A(b.decemberPaid);
  // The yearly total follows December: 22 000 with nothing paid, 24 000 once its 2 000 is paid.
  pg.P(137) = A("22000") + pg.Paid[11];
  pg.RefundAddition = A(b.refund);
  pg.Mark[17] = b.quarterly;
  pg.RecalcAllAndAccount();
}

// The same as Apply19 for the older page, where the paid total is P(129) and the quarterly mark is
// 18. The revenue limit is applied again because the sample applied it to its own revenue. The
// default health of 9 000 is not this edition's sample figure, so its tests give 4 000 themselves.
void Apply18(PIT36L18::PIT36LReturn& r, const Books& b) {
  FillSample18(r);
  PIT36L18::PIT36LPg& pg = r.Page;
  r.PitB.ownRevenueFilled = r.PitB.ownRevenue = A(b.revenue);
  r.PitB.ApplyRevenueLimit(CAmount());
  pg.LossesFromBooks = A(b.losses);
  pg.SocialFromBooks = A(b.social);
  pg.HealthFromBooks = A(b.health);
  pg.Paid[11] = A(b.decemberPaid);
  pg.P(129) = A("22000") + pg.Paid[11];
  pg.Mark[18] = b.quarterly;
  pg.RecalcAllAndAccount();
}

// The return as the register gives it back: written, then read.
template <class Return>
void StoreAndRead(Return& made, Return& stored) {
  ScopedMsgBoxAnswers answers;
  Written w;
  w.ok = made.WriteXml(w.doc, w.wz, w.formName, w.filler, w.symbol, false, w.focus);
  ASSERT_TRUE(w.ok) << answers.lastText();
  const std::string wz = w.wz ? w.wz.ToXmlText(true) : std::string();
  // Read from text, not from the tree just built, so the return passes through the same form in
  // which it is stored. PIT/WZ is handed over only if it was written separately.
  ASSERT_TRUE(stored.ReadXml(ParseXml(w.doc.ToXmlText(true), "Deklaracja", false), w.filler, false,
                             wz.empty() ? XmlElemRef() : ParseXml(wz, "Zalaczniki", false)));
}

template <class Return>
std::string Document(Return& r) {
  ScopedMsgBoxAnswers answers;
  Written w;
  w.ok = r.WriteXml(w.doc, w.wz, w.formName, w.filler, w.symbol, false, w.focus);
  // The refund addition is kept outside the document, so it is appended, or a change to it would
  // go unnoticed. A failed write gives its message instead, which then differs from a document.
  return w.ok ? w.doc.ToXmlText(true) + w.filler.kraj2 : answers.lastText();
}

void Stored19(PIT36L19::PIT36LReturn& stored, const Books& then = {}, const char* exempt = "0") {
  // Built for the year the caller gave to stored, which is then overwritten by reading.
  PIT36L19::PIT36LReturn made(0, stored.Page.TaxYear);
  Apply19(made, then);
  // The exempt revenue is set after Apply19, as that function has no such figure among its books,
  // and so needs a recalculation of its own.
  made.Page.P(23) = A(exempt);
  made.Page.RecalcAllAndAccount();
  StoreAndRead(made, stored);
}

flat::FreshFiller Now19(const Books& b) {
  // The books are copied into the function because callers pass temporaries that may be gone when
  // it runs. The cast relies on the check of edition 19 handing over a fresh return of its own
  // type.
  return [b](flat::FlatReturn& fresh) {
    Apply19(static_cast<PIT36L19::PIT36LReturn&>(fresh), b);
    return true;
  };
}

flat::FreshFiller Now18(const Books& b) {
  return [b](flat::FlatReturn& fresh) {
    Apply18(static_cast<PIT36L18::PIT36LReturn&>(fresh), b);
    return true;
  };
}

}  // namespace

TEST(Pit36LUpToDate, MessagesOfEdition19) {
  // A case without a message expects no question at all. Losses of 500 against the stored 1 000
  // and health of 8 000 against 9 000 are such a case, while health of 10 000 is reported: only a
  // proposal above the stored deduction counts as a change.
  const struct {
    const char* name;
    Books now;
    const char* message;
  } cases[] = {
      {"unchanged", {}, nullptr},
      {"lower proposals keep the stored deductions", {.losses = "500", .health = "8000"}, nullptr},
      {"advance way", {.quarterly = false}, "Zeznanie jest nieaktualne.\nZmienił się sposób wpłacania zaliczek.\nZaktualizować?"},
      {"last year's refund",
       {.refund = "1200"},
       "Zeznanie jest nieaktualne.\nZmieniły się doliczenia do dochodu wg art. 46 ust. 3a.\nZaktualizować?"},
      {"a higher health proposal and December paid",
       {.health = "10000", .decemberPaid = "2000"},
       "Zeznanie jest nieaktualne.\nZmieniły się:\n - składki na ubezpieczenie zdrowotne\n - zaliczki zapłacone\n"
       " - zaliczki wpłacone\n\nZaktualizować?"},
      {"business income",
       {.revenue = "210000"},
       "Zeznanie jest nieaktualne.\nZmieniły się dochody z działalności na własne nazwisko.\nZaktualizować?"
       "\n\nUwaga: edycja przychodów zwolnionych nie będzie możliwa bez aktualizacji dochodów."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No is queued for each case. Where nothing is asked it simply stays unused.
    ScopedMsgBoxAnswers answers({IDNO});
    PIT36L19::PIT36LReturn stored(0, 2024);
    Stored19(stored);
    const std::string before = Document(stored);
    // False covers both outcomes here, nothing to update and an update declined, so the questions
    // asked are what tells them apart.
    EXPECT_FALSE(PIT36L19::CheckUpToDate(stored, Now19(c.now)));
    if (!c.message) {
      EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
    } else {
      ASSERT_EQ(answers.asked().size(), 1u);
      EXPECT_EQ(answers.asked()[0].text, c.message);
    }
    // Neither the comparison nor the No may leave a trace in the stored return.
    EXPECT_EQ(Document(stored), before);
  }
}

TEST(Pit36LUpToDate, YesTakesTheRefundTheProposalsAndTheMonths) {
  ScopedMsgBoxAnswers answers({IDYES});
  PIT36L19::PIT36LReturn stored(0, 2024);
  Stored19(stored);
  // Losses stay at 1 000. The refund lifts the income from 150 000 to 151 200, the deductions
  // bring the base to 124 200 and the tax to 23 598, and with 24 000 paid the overpayment is 402.
  const Books now{.social = "16000", .health = "10000", .decemberPaid = "2000", .refund = "1200"};
  EXPECT_TRUE(PIT36L19::CheckUpToDate(stored, Now19(now)));
  // The reference is filled straight from the new books, without storing or checking, so the
  // updated return has to match one made afresh today.
  PIT36L19::PIT36LReturn expected(0, 2024);
  Apply19(expected, now);
  EXPECT_EQ(stored.Page.RefundAddition, A("1200"));
  for (int p : {28, 30, 40, 41, 73, 74, 137, 145, 146}) EXPECT_EQ(stored.Page.P(p), expected.Page.P(p)) << p;
  EXPECT_EQ(stored.Page.Paid, expected.Page.Paid);
}

TEST(Pit36LUpToDate, AfterNoTheProposalsWaitEvenThroughAnEdit) {
  ScopedMsgBoxAnswers answers({IDNO});
  PIT36L19::PIT36LReturn stored(0, 2024);
  Stored19(stored);
  EXPECT_FALSE(PIT36L19::CheckUpToDate(stored, Now19({.losses = "3000", .social = "16000", .health = "10000"})));
  ASSERT_EQ(answers.asked().size(), 1u);
  // Two edits that have nothing to do with the deductions. They recalculate the page, which is
  // where the declined 3 000, 16 000 and 10 000 could slip in instead of the filed 1 000, 15 000
  // and 9 000.
  stored.Page.EnterKrs("0000012345");
  stored.Page.EnterExempt(27, CAmount());
  EXPECT_EQ(stored.Page.P(39), A("1000"));
  EXPECT_EQ(stored.Page.P(40), A("15000"));
  EXPECT_EQ(stored.Page.P(41), A("9000"));
}

TEST(Pit36LUpToDate, AFailedFreshFillChangesNothing) {
  // The message only informs, so closing it either way must have the same result.
  for (int answer : {IDOK, IDCANCEL}) {
    ScopedMsgBoxAnswers answers({answer});
    PIT36L19::PIT36LReturn stored(0, 2024);
    Stored19(stored);
    const std::string before = Document(stored);
    const flat::FreshFiller failing = [](flat::FlatReturn& fresh) {
      // The fresh return is changed before the failure is reported. If any of it were copied
      // across, the revenue of 1 or the refund of 5 000 would show in the document compared below.
      Apply19(static_cast<PIT36L19::PIT36LReturn&>(fresh), {.revenue = "1", .refund = "5000"});  // half-filled
      return false;
    };
    EXPECT_FALSE(PIT36L19::CheckUpToDate(stored, failing));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Nie udało się sprawdzić aktualności zeznania");
    EXPECT_EQ(Document(stored), before);
  }
}

TEST(Pit36LUpToDate, ExemptRevenueLeavesTheBusinessIncomeUntold) {
  for (int answer : {IDNO, IDYES}) {
    ScopedMsgBoxAnswers answers({answer});
    PIT36L19::PIT36LReturn stored(0, 2024);
    // The books are the same then and now. The 10 000 of exempt revenue alone raises the question,
    // because with it the stored income can no longer be compared with the books' income.
    Stored19(stored, {}, "10000");
    EXPECT_EQ(PIT36L19::CheckUpToDate(stored, Now19({})), answer == IDYES);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              "Nie sposób stwierdzić czy dochody z działalności na własne nazwisko są w zeznaniu aktualne.\n"
              "Edycja przychodów zwolnionych nie będzie możliwa bez aktualizacji ww. dochodów.\nZaktualizować je?");
    // Exempt revenue can be edited only over business income known to be current, so it opens with
    // the Yes and stays closed after the No.
    EXPECT_EQ(stored.Page.ExemptEditable, answer == IDYES);
  }
}

TEST(Pit36LUpToDate, Edition18ComparesPitBAndTheDeductionsRecomputed) {
  const struct {
    const char* name;
    Books now;
    const char* message;
  } cases[] = {
      {"unchanged", {.health = "4000"}, nullptr},
      {"revenue", {.revenue = "210000", .health = "4000"}, "Zeznanie jest nieaktualne.\nZmienił się PIT/B.\nZaktualizować?"},
      {"health off the tax and losses",
       {.losses = "2000", .health = "5000"},
       "Zeznanie jest nieaktualne.\nZmieniły się:\n - straty z lat ubiegłych\n - składki na ubezpieczenie "
       "zdrowotne\n\nZaktualizować?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int answer : {IDNO, IDYES}) {
      ScopedMsgBoxAnswers answers({answer});
      // The year 2021 is given only to the return being filed. The stored one starts from 0 and
      // learns it from the document.
      PIT36L18::PIT36LReturn made(0, 2021), stored(0, 0);
      Apply18(made, {.health = "4000"});
      StoreAndRead(made, stored);
      const std::string before = Document(stored);
      const bool updated = PIT36L18::CheckUpToDate(stored, Now18(c.now));
      if (!c.message) {
        EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
        EXPECT_FALSE(updated);
        // With no question asked the answer makes no difference, so a second round would repeat
        // the first.
        break;
      }
      ASSERT_EQ(answers.asked().size(), 1u);
      EXPECT_EQ(answers.asked()[0].text, c.message);
      EXPECT_EQ(updated, answer == IDYES);
      // An edit elsewhere after No recomputes with the deductions as filed.
      stored.Page.EnterDeduction(37, CAmount());
      PIT36L18::PIT36LReturn expected(0, 2021);
      // After Yes the return must equal one made from the current books, after No one made from
      // the books as filed, where health is 4 000.
      Apply18(expected, answer == IDYES ? c.now : Books{.health = "4000"});
      for (int p : {21, 33, 34, 70, 73}) EXPECT_EQ(stored.Page.P(p), expected.Page.P(p)) << p;
      if (answer == IDNO) {
        // The edit above entered a zero where there was nothing, so after No the whole document
        // must still be the filed one.
        EXPECT_EQ(Document(stored), before);
      }
    }
  }
}
