// A stored estate return, read back from its document, against what the
// deceased's records give now: the messages, No keeping every figure (the
// books' proposals included), Yes taking them, and the failed fresh fill.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/text/identifiers.h"
#include "firms/ownerrecord.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit36l/estate/estateuptodate.h"
#include "pit36l/tests/estatetest.h"

namespace estateuptodate_test {

using estate::EstateReturn;
using namespace estate::ctl;
using estatetest::A;

// What the records hold now, as the filling would put it into a return.
struct Books {
  // The defaults repeat the figures of estatetest::FillSample. If the two drift apart, the
  // unchanged cases start to ask questions.
  bool quarterly = true;
  const char* revenue = "150000";
  const char* proposal63a = "0";
  const char* proposalLosses = "0";
  const char* marchPaid = "1500";
};

// Puts one state of the records into a return. SetDeceased comes first and TakePitBTotals last, so
// that the totals are worked out from the final figures.
void Apply(EstateReturn& r, const Books& b) {
  estatetest::SetDeceased(r, b.revenue);
  r.Marks[kQuarterly] = b.quarterly;
  r.Proposal63a = A(b.proposal63a);
  r.ProposalLosses = A(b.proposalLosses);
  r.V(kAdvance) = A("18000");
  // Cleared first because the loop adds to it. With March at 1000 the sum is 16 000 instead of the
  // sample's 16 500.
  r.V(kAdvancesPaid) = CAmount();
  for (std::size_t m = 0; m < 12; ++m) {
    r.MonthDue[m] = A("1500");
    r.MonthPaid[m] = m == 11 ? CAmount() : m == 2 ? A(b.marchPaid) : A("1500");
    r.V(kAdvancesPaid) += r.MonthPaid[m];
  }
  r.Interest[2] = A("12");
  r.TakePitBTotals();
}

estate::FreshFiller BooksNow(const Books& b) {
  // The books are captured by value, so the filler stays valid after a temporary Books passed in
  // is gone.
  return [b](EstateReturn& fresh) {
    Apply(fresh, b);
    return true;
  };
}

// The sample return as the register gives it back: written, then read.
void ReadStored(EstateReturn& stored, int year) {
  // The sample takes the family, kind and owner of the return it will be read into, so the
  // document fits that return. The year reaches the stored return through the document.
  EstateReturn made(stored.family, stored.kind, stored.Owner, year);
  estatetest::FillSample(made);
  XmlElemRef doc, wz;
  std::string formName, symbol;
  EdekFillerData filler;
  estate::EstateFocus focus;
  ASSERT_TRUE(made.WriteXml(doc, wz, formName, filler, symbol, false, focus));
  ASSERT_TRUE(stored.ReadXml(doc, made.FillerData(), true, wz));
}

// Each case changes the records in one respect and gives the expected question, or nullptr where
// none may be asked. A single change is told in a sentence, several as a list.
TEST(EstateUpToDate, MessagesAndWhatNoAndYesKeep) {
  const struct {
    const char* name;
    int kind, year;
    Books now;
    const char* message;
  } cases[] = {
      {"unchanged 2021", estate::kScale, 2021, {}, nullptr},
      {"unchanged 2020", estate::kFlat, 2020, {}, nullptr},
      {"advance way", estate::kScale, 2021, {.quarterly = false},
       "Zeznanie jest nieaktualne.\nZmienił się sposób wpłacania zaliczek.\nZaktualizować?"},
      {"exempt income", estate::kScale, 2021, {.proposal63a = "1000"},
       "Zeznanie jest nieaktualne.\nZmienił się dochód zwolniony wg art.21 ust.1 pkt 63a.\nZaktualizować?"},
      {"exempt income of PIT-36LS", estate::kFlat, 2021, {.proposal63a = "1000"}, nullptr},
      {"business", estate::kScale, 2020, {.revenue = "160000"},
       "Zeznanie jest nieaktualne.\nZmienił się PIT/B.\nZaktualizować?"},
      {"losses and payments", estate::kFlat, 2023, {.proposalLosses = "3000", .marchPaid = "1000"},
       "Zeznanie jest nieaktualne.\nZmieniły się:\n - straty z lat ubiegłych\n - zaliczki zapłacone\n - "
       "zaliczki wpłacone\n\nZaktualizować?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int answer : {IDNO, IDYES}) {
      // Answers and stored return are made anew for each answer, because Yes alters the return.
      ScopedMsgBoxAnswers answers({answer});
      EstateReturn stored(estatetest::FamilyOf(c.year), c.kind, 0, 0);
      ReadStored(stored, c.year);
      // Taken before the check, as the figures that No must leave standing.
      const CAmount tax = stored.V(kTaxDue), losses = stored.V(kPastLosses);
      bool updated = false;
      ASSERT_TRUE(estate::CheckUpToDate(stored, updated, BooksNow(c.now)));
      if (!c.message) {
        EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
        EXPECT_FALSE(updated);
        // With no question asked the answer plays no part, so a second run would repeat the first.
        break;
      }
      ASSERT_EQ(answers.asked().size(), 1u);
      EXPECT_EQ(answers.asked()[0].text, c.message);
      EXPECT_EQ(answers.asked()[0].type, MB_YESNO | MB_ICONSTOP);
      EXPECT_EQ(updated, answer == IDYES);
      if (answer == IDNO) {
        // The books' proposals stay out of the stored return, also when it
        // is recomputed later.
        stored.TakePitBTotals();
        // Recomputing would bring in the books' proposals if the check had left them in the
        // return, and the tax would move.
        EXPECT_EQ(stored.V(kTaxDue), tax);
        EXPECT_EQ(stored.V(kPastLosses), losses);
        EXPECT_EQ(stored.MonthPaid[2], A("1500"));
      } else {
        EXPECT_EQ(stored.Mark(kQuarterly), c.now.quarterly);
        EXPECT_EQ(stored.V(kRevenue), A(c.now.revenue));
        // The larger of the stored and proposed losses stands: 3000 replaces the sample's 2500.50,
        // while a proposal of 0 leaves it.
        EXPECT_EQ(stored.V(kPastLosses), std::max(losses, A(c.now.proposalLosses)));
        EXPECT_EQ(stored.MonthPaid[2], A(c.now.marchPaid));
        // The proposal under 63a concerns the scale return. For the flat kind the same change
        // raises no question in the cases above.
        if (c.kind == estate::kScale) {
          EXPECT_EQ(stored.V(kExempt63a), A(c.now.proposal63a));
        }
      }
    }
  }
}

// A fresh return that cannot be filled leaves the stored one as read: OK
// opens it, Cancel does not.
TEST(EstateUpToDate, AFailedFreshFillChangesNothing) {
  for (int answer : {IDOK, IDCANCEL}) {
    ScopedMsgBoxAnswers answers({answer});
    EstateReturn stored(estate::Family::Y2021, estate::kScale, 0, 0);
    ReadStored(stored, 2023);
    const CAmount tax = stored.V(kTaxDue);
    // Starts as true so that the check below proves the call itself clears it.
    bool updated = true;
    const bool opens = estate::CheckUpToDate(stored, updated, [](EstateReturn& fresh) {
      // The filler changes the fresh return before it fails. Had any of that reached the stored
      // one, the quarterly mark and the March payment would show it.
      Apply(fresh, {.quarterly = false, .marchPaid = "0"});
      return false;
    });
    EXPECT_EQ(opens, answer == IDOK);
    EXPECT_FALSE(updated);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.lastText(), "Nie udało się sprawdzić aktualności zeznania");
    EXPECT_EQ(stored.V(kTaxDue), tax);
    EXPECT_TRUE(stored.Mark(kQuarterly));
    EXPECT_EQ(stored.MonthPaid[2], A("1500"));
  }
}

// The owner must exist as a record here, hence the fixture instead of the plain tests above.
class EstateUpToDateOwner : public OwnerTaxTest {};

// The deceased's data against the owner record: a changed surname is told
// and taken with Yes.
TEST_F(EstateUpToDateOwner, TheDeceasedsDataFromTheOwnerRecord) {
  const std::int32_t owner = ownertaxdata::MakeOwner("Nowak", "Jan", "5260250274", "44051401359");
  OwnerRecord record;
  ASSERT_TRUE(record.Load(owner));
  const HubOwner now = HubOwner::FromRecord(record, 2023);
  EstateReturn stored(estate::Family::Y2021, estate::kScale, owner, 2023);
  estatetest::FillSample(stored);
  // All but the surname comes from the owner record, so the surname is the difference put there on
  // purpose.
  stored.Persons[0] = {DigitsOnly(now.nip), "", now.firstName, "Nowakowski", now.birthDate.ToPacked()};
  stored.TaxOfficeName = now.taxOffice;
  answers.Push(IDYES);
  bool updated = false;
  // Default books equal the sample, so the message names the taxpayer's data and nothing else.
  ASSERT_TRUE(estate::CheckUpToDate(stored, updated, BooksNow({})));
  EXPECT_EQ(answers.lastText(), "Zeznanie jest nieaktualne.\nZmieniły się dane podatnika.\nZaktualizować?");
  EXPECT_TRUE(updated);
  EXPECT_EQ(stored.Persons[0].lastName, "Nowak");
}

}  // namespace estateuptodate_test
