/*
 * Drives an estate's return through its checks, its printout and the values of its edition. The
 * check tests fill a valid deceased, compute the totals, spoil something and then compare the
 * place the check points to with the last message shown. The print test records the output by
 * field name and compares single fields across forms. Message answers are queued before a check
 * runs, since the check may ask a question.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/msgbox/msgbox_answers.h"
#include "ownertax/tests/attachtest.h"
#include "pit36l/estate/estatereturn.h"
#include "pit36l/tests/estatetest.h"

namespace estatecheck_test {

using estate::EstateFocus;
using estate::EstateReturn;
using estate::Family;
using namespace estate::ctl;
using estatetest::A;

// The own page's checks in their order: the first failing one speaks.
TEST(EstateCheck, TheOwnPageTellsTheFirstFault) {
  // A case spoils one return that would otherwise pass. A focus of 0 with an empty message means
  // that the check found nothing, as with a KRS of one digit beside a zero amount.
  struct Case {
    const char* what;
    void (*change)(EstateReturn&);
    std::deque<int> answers;
    int focus;
    const char* message;
  } cases[] = {
      {"all names empty", [](EstateReturn& r) { r.Persons[0] = {}; }, {}, kNip, "Trzeba podać NIP podatnika"},
      {"bad NIP", [](EstateReturn& r) { r.Persons[0].nip = "1234563219"; }, {}, kNip, "Niepoprawny NIP podatnika"},
      {"first name of spaces", [](EstateReturn& r) { r.Persons[0].firstName = "   "; }, {}, kFirstName,
       "Trzeba podać imię zmarłego"},
      {"no birth date", [](EstateReturn& r) { r.Persons[0].birthDate = 0; }, {}, kBirth,
       "Niepoprawna data urodzenia zmarłego"},
      {"titles of spaces", [](EstateReturn& r) {
         r.EnterAmount(kAdditions, A("10"));
         r.AdditionsTitles = "  \t ";
       }, {}, kAdditionsTitles, "Trzeba podać tytuły doliczeń do podatku"},
      {"amount above 1,5 % kept, KRS of 9", [](EstateReturn& r) {
         // The KRS and the amount are assigned directly, because EnterKrs would compute the amount
         // anew and 999 would be lost. The amount is asked about before the KRS is looked at: No
         // keeps 999 and the check goes on to the nine digits.
         r.Krs = "000001234";
         r.V(kOppAmount) = A("999");
       }, {IDNO}, kKrs, "Trzeba podać 10-cyfrowy numer KRS"},
      {"amount above 1,5 % mended", [](EstateReturn& r) {
         // The same faults answered with Yes: the check stops at the amount it has just mended, so
         // the short KRS is not told yet.
         r.Krs = "000001234";
         r.V(kOppAmount) = A("999");
       }, {IDYES}, kOppAmount,
       "Kwota dla organizacji pożytku publicznego przekracza 1,5% należnego podatku.\nPoprawić?"},
      {"zero amount skips the KRS", [](EstateReturn& r) { r.Krs.assign(1, '1'); }, {}, 0, ""},
      {"income abroad above the income", [](EstateReturn& r) {
         r.PitZG.SelectCountry(0);
         r.PitZG.SetCountryCode("DE");
         r.PitZG.EnterAmount(1, 1, A("200000"));
       }, {}, kRevenue,
       "W części D. PIT-36S należy wykazać dochody, o których mowa w art.27 ust.9 i 9a ustawy, wykazane w "
       "załącznikach PIT/ZG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EstateReturn r(Family::Y2021, estate::kScale, 7, 2022);
    estatetest::SetDeceased(r);
    // The totals come before the change, so the check meets the spoiled values as the case left
    // them.
    r.TakePitBTotals();
    c.change(r);
    ScopedMsgBoxAnswers answers(c.answers);
    EXPECT_EQ(r.ValidateMainPage(r.variant), c.focus);
    EXPECT_EQ(answers.lastText(), c.message);
    // Yes must also have cut the 999 down to the highest amount allowed, not just moved the focus.
    if (c.focus == kOppAmount) {
      EXPECT_EQ(r.V(kOppAmount), r.OppMaximum());
    }
  }
}

TEST(EstateCheck, BadDebtsWithoutPitBAreRefused) {
  EstateReturn r(Family::Y2021, estate::kFlat, 7, 2023);
  estatetest::SetDeceased(r, "0", "0");
  // With no own activity and zero revenue and costs PIT/B counts as not filled, while the row
  // added next fills PIT/WZ.
  r.PitB.ownActivity = false;
  r.Wz2.rows[0].push_back({"Kontrahent", "", "F/1", MakePackedDate(2023, 3, 1), A("100")});
  r.TakePitBTotals();
  ScopedMsgBoxAnswers answers;
  EstateFocus focus;
  // The whole return is checked here, not only the main page, so the focus names an attachment's
  // page as well.
  EXPECT_FALSE(r.ValidateReturn(r.variant, focus));
  EXPECT_EQ(focus.page, estate::EstatePage::PitB);
  EXPECT_EQ(answers.lastText(), "Jeśli załącznik PIT/WZ jest wypełniony, to musi też być wypełniony załącznik PIT/B");
}

// The printout writes every field whatever its value, the year and the
// titles under their fields, the PIT/BR information with research costs.
TEST(EstatePrint, FieldsOfTheForm) {
  // The field names differ by form: the titles stand under "54", "P57A" or "49", so a case carries
  // its own.
  struct Case {
    int kind, year;
    const char* yearField;
    const char* titlesField;
    const char* br;
  } cases[] = {
      {0, 2021, "P12A", "54", "138"},
      {0, 2020, "P12A", "P57A", "141"},
      {1, 2022, "19", "49", "141"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EstateReturn r(estatetest::FamilyOf(c.year), c.kind, 7, c.year);
    estatetest::SetDeceased(r, "1000", "0");
    r.Marks[kArt44_7f] = true;
    // Differs from the tax year of every case, so the field checked below cannot pass by showing
    // the return's own year.
    r.ExemptionYear = 2019;
    r.AdditionsTitles = "tytuł";
    r.V(kBrCosts) = A("5");
    r.SetTyped(kResearch, A("5"));
    r.TakePitBTotals();
    attachtest::RecordingOutput out;
    r.PrintInto(out, false, false);
    EXPECT_EQ(out.At("1"), "1234563218");
    EXPECT_EQ(out.At("2"), "<none>");
    EXPECT_EQ(out.At("6"), "check:010");
    EXPECT_EQ(out.At("7"), "<none>");
    EXPECT_EQ(out.At("10"), "14-05-1944");
    EXPECT_EQ(out.At(c.yearField), "2019");
    EXPECT_EQ(out.At(c.titlesField), "tytuł");
    // Revenue of 1 000 without costs leaves no loss, and that field is written empty, while the
    // zero overpayment below is written as "0". Position gives the field's number on the form at
    // hand.
    EXPECT_EQ(out.At(std::to_string(r.Position(kLoss))), "");
    EXPECT_EQ(out.At(std::to_string(r.Position(kOverpaid))), "0");
    EXPECT_EQ(out.At(std::to_string(r.Position(kArt14_1j))), "check:00");
    // The PIT/BR information is printed with research costs, PIT/B or not.
    EXPECT_EQ(out.At(c.br), "1");
  }
}

}  // namespace estatecheck_test

namespace estatecheck_test {

// A PIT-36LS of 2022 prints on "PIT36LS19", registers as "PIT-36LS", pays
// with the symbol "PT36LS"; the menus by family and variant.
TEST(EstateFrame, ValuesOfTheKindAndVariant) {
  EstateReturn r(Family::Y2021, estate::kFlat, 7, 2022);
  const EdekEdition e = r.KitEdition(r.variant);
  // The 19 is the variant, also shown in the edition's name; the symbol goes without it.
  EXPECT_EQ(e.formFile, "PIT36LS19");
  EXPECT_EQ(e.symbol, "PIT-36LS");
  EXPECT_EQ(e.name, "PIT-36LS(19)");
  EXPECT_EQ(estate::TransferSymbol(r.kind), "PT36LS");
  EXPECT_EQ(estate::OutputName(r.kind), "PIT36LS");
  // Both the family and the second argument decide: 1 is refused in the later family but allowed
  // in the earlier one.
  EXPECT_TRUE(estate::AllowsAuthData(Family::Y2021, 0));
  EXPECT_FALSE(estate::AllowsAuthData(Family::Y2021, 1));
  EXPECT_TRUE(estate::AllowsAuthData(Family::Y2019, 1));
  EXPECT_EQ(r.KitTarget().lastDay, MakePackedDate(2022, 12, 31));
}

}  // namespace estatecheck_test
