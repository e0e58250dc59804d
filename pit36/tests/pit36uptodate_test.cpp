// A stored return against what the books give now: the messages in their
// grammar, the update after Yes and the returns opened unchanged.
#include "pit36/edition30/pit36uptodate.h"
#include "base/msgbox/msgbox_answers.h"
#include "pit36/tests/pit36test.h"

using namespace PIT36_30;

namespace {

// What the books hold, applied to a stored or a fresh return alike.
struct Books {
  bool joint = true;
  bool spouseQuarterly = false;
  const char* businessLossPrior = "0";
  const char* marchPaid = "500";
  const char* additionalReduction = "0";
  const char* housing = "0";  // deducted in the advances, through PIT/D
};

void Apply(Return& r, const Books& b) {
  r.Joint = b.joint;
  if (b.joint) r.Persons[1] = {"", "02070803628", "Anna", "Nowak", MakePackedDate(1902, 7, 8)};
  r.PitB[0].ownActivity = true;
  r.PitB[0].ownRevenueFilled = A("20000");
  r.PitB[0].totalCosts = r.PitB[0].ownCosts = A("5000");
  r.Person[0].businessLossPrior = A(b.businessLossPrior);
  r.Person[0].additionalReduction = A(b.additionalReduction);
  r.SetMark(55, b.spouseQuarterly);
  r.PitD.Set(25, A(b.housing));
  r.PitD.Recalc();
  r.P(429) = CAmount();
  for (int m = 0; m < 12; ++m) {
    r.P(DueOf(m)) = A("500");
    r.P(PaidOf(m)) = m == 2 ? A(b.marchPaid) : A("500");
    r.P(429) += r.P(PaidOf(m));
  }
}

// A stored return as read: its inputs as the books gave them then.
void MakeStored(Return& r, const Books& b) {
  SetPersons(r, b.joint);
  Apply(r, b);
  r.P(89) = A("100000");  // wages typed on the page, handed to the fresh return
  ASSERT_TRUE(r.RecalcAll());
  for (int q : {218, 220}) r.Typed(q) = r.P(q);
  // A read return knows nothing of the records behind its positions.
  r.Person[0].businessLossPrior = r.Person[0].additionalReduction = CAmount();
}

FreshFiller BooksNow(const Books& b) {
  return [b](Return& fresh, bool jointDefault) {
    Apply(fresh, b);
    fresh.Joint = b.joint && jointDefault;
    return fresh.RecalcAll();
  };
}

}  // namespace

TEST(Pit36UpToDate, MessagesInTheirGrammar) {
  const struct {
    const char* name;
    Books now;
    const char* message;
  } cases[] = {
      {"unchanged", {}, nullptr},
      {"spouse's advances",
       {.spouseQuarterly = true},
       "Zeznanie jest nieaktualne.\nZmienił się sposób wpłacania zaliczek "
       "małżonka.\nZaktualizować?"},
      {"additional reduction",
       {.additionalReduction = "100"},
       "Zeznanie jest nieaktualne.\nZmieniła się dodatkowa obniżka podatnika.\nZaktualizować?"},
      {"housing",
       {.housing = "300"},
       "Zeznanie jest nieaktualne.\nZmieniły się wydatki mieszkaniowe.\nZaktualizować?"},
      {"losses and payments",
       {.businessLossPrior = "3000", .marchPaid = "400"},
       "Zeznanie jest nieaktualne.\nZmieniły się:\n - straty z lat ubiegłych podatnika\n - "
       "zaliczki zapłacone "
       "podatnika\n - zaliczki wpłacone\n\nZaktualizować?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int answer : {IDNO, IDYES}) {
      ScopedMsgBoxAnswers answers({answer});
      Return stored(0, 2023);
      MakeStored(stored, Books{});
      const CAmount tax = stored.P(316);
      bool updated = false;
      ASSERT_TRUE(CheckUpToDate(stored, updated, BooksNow(c.now)));
      if (!c.message) {
        EXPECT_TRUE(answers.asked().empty());
        EXPECT_FALSE(updated);
        break;
      }
      ASSERT_EQ(answers.asked().size(), 1u);
      EXPECT_EQ(answers.asked()[0].text, c.message);
      EXPECT_EQ(updated, answer == IDYES);
      if (answer == IDNO) {
        EXPECT_EQ(stored.P(316), tax);
      }
    }
  }
}

TEST(Pit36UpToDate, AnUpdateTakesTheBooksAndRecomputes) {
  ScopedMsgBoxAnswers answers({IDYES});
  Return stored(0, 2023);
  MakeStored(stored, Books{});
  const CAmount tax = stored.P(316);
  bool updated = false;
  ASSERT_TRUE(
      CheckUpToDate(stored, updated, BooksNow({.businessLossPrior = "3000", .marchPaid = "400", .housing = "300"})));
  EXPECT_TRUE(updated);
  EXPECT_EQ(stored.P(218), A("3000"));
  EXPECT_EQ(stored.P(PaidOf(2)), A("400"));
  EXPECT_EQ(stored.P(429), A("5900"));
  EXPECT_EQ(stored.PitD.Get(22), A("300"));
  EXPECT_EQ(stored.PitD.Get(20), A("300"));
  EXPECT_EQ(stored.P(244), A("300"));
  EXPECT_LT(stored.P(316), tax);
}

TEST(Pit36UpToDate, ReturnsThatOpenUnchanged) {
  // A joint return whose owner has no spouse now: told, opened as stored.
  {
    ScopedMsgBoxAnswers answers;
    Return stored(0, 2023);
    MakeStored(stored, Books{});
    const CAmount tax = stored.P(316);
    bool updated = true;
    ASSERT_TRUE(CheckUpToDate(stored, updated, BooksNow({.joint = false, .marchPaid = "0"})));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text.rfind("Zeznanie jest nieaktualne bo wspólne z małżonkiem", 0),
              0u);
    EXPECT_FALSE(updated);
    EXPECT_EQ(stored.P(316), tax);
    EXPECT_EQ(stored.P(PaidOf(2)), A("500"));
  }
  // A fresh return that cannot be filled: OK opens the stored one as it is,
  // Cancel does not open it.
  for (int answer : {IDOK, IDCANCEL}) {
    ScopedMsgBoxAnswers answers({answer});
    Return stored(0, 2023);
    MakeStored(stored, Books{});
    const CAmount tax = stored.P(316);
    bool updated = true;
    const FreshFiller failing = [](Return& fresh, bool) {
      fresh.P(PaidOf(2)) = A("1");  // half-filled
      return false;
    };
    EXPECT_EQ(CheckUpToDate(stored, updated, failing), answer == IDOK);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Nie udało się sprawdzić aktualności zeznania");
    EXPECT_FALSE(updated);
    EXPECT_EQ(stored.P(316), tax);
    EXPECT_EQ(stored.P(PaidOf(2)), A("500"));
  }
}

TEST(Pit36UpToDate, ExemptBusinessRevenueCannotBeTold) {
  for (bool withChange : {false, true}) {
    ScopedMsgBoxAnswers answers({IDNO});
    Return stored(0, 2023);
    MakeStored(stored, Books{});
    stored.P(87) = A("1000");
    if (withChange) stored.P(88) = A("500");
    bool updated = false;
    ASSERT_TRUE(
        CheckUpToDate(stored, updated, BooksNow({.marchPaid = withChange ? "400" : "500"})));
    ASSERT_EQ(answers.asked().size(), 1u);
    if (!withChange) {
      EXPECT_EQ(answers.asked()[0].text,
                "Nie sposób stwierdzić czy dochody podatnika z działalności na własne nazwisko są "
                "w zeznaniu "
                "aktualne.\nEdycja zwolnionego przychodu z działalności gospodarczej nie będzie "
                "możliwa bez "
                "aktualizacji ww. dochodów.\nZaktualizować je?");
    } else {
      const std::string& text = answers.asked()[0].text;
      EXPECT_NE(text.find(" - być może dochody podatnika i małżonka z działalności na własne "
                          "nazwisko (nie sposób "
                          "stwierdzić)\n"),
                std::string::npos)
          << text;
      EXPECT_NE(text.find("\n\nUwaga: edycja zwolnionych przychodów"), std::string::npos);
    }
    EXPECT_FALSE(stored.Person[0].exemptEditable);
  }
}

// The update keeps the way of taxation a stored return has: a single
// parent (way "4.") is taxed on half the income, twice. Business income
// 200 000 zł in 2023.
TEST(Pit36UpToDate, TheUpdateKeepsTheWayOfTaxation) {
  const auto books = [](Return& r, const char* marchPaid) {
    r.Joint = false;
    r.PitB[0].ownActivity = true;
    r.PitB[0].ownRevenueFilled = A("200000");
    r.PitB[0].totalCosts = r.PitB[0].ownCosts = CAmount();
    r.P(429) = CAmount();
    for (int m = 0; m < 12; ++m) {
      r.P(DueOf(m)) = A("500");
      r.P(PaidOf(m)) = m == 2 ? A(marchPaid) : A("500");
      r.P(429) += r.P(PaidOf(m));
    }
  };
  const struct {
    int way;
    const char* tax;
  } cases[] = {{0, "36400"}, {3, "16800"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    ScopedMsgBoxAnswers answers({IDYES});
    Return stored(0, 2023);
    SetPersons(stored, false);
    books(stored, "500");
    stored.Way = c.way;
    ASSERT_TRUE(stored.RecalcAll());
    EXPECT_EQ(stored.P(306), A(c.tax));
    bool updated = false;
    ASSERT_TRUE(CheckUpToDate(stored, updated, [&books](Return& fresh, bool) {
      books(fresh, "400");
      return fresh.RecalcAll();
    }));
    EXPECT_TRUE(updated);
    EXPECT_EQ(stored.P(PaidOf(2)), A("400"));
    EXPECT_EQ(stored.Way, c.way);
    EXPECT_EQ(stored.P(306), A(c.tax));
  }
}
