// The printout of PIT-36 (27) and (28): the same return under each
// variant's field names, the fields one variant lacks, and PIT/WZ counted
// only where the form has it.
#include <gtest/gtest.h>

#include "base/dict/dict.h"
#include "base/text/identifiers.h"
#include "pit36/edition27/pit36return27.h"
#include "pit36/tests/ed29test.h"

namespace ed27print_test {

using PIT36_27::Return;

std::string Money(const char* text, int decimals, bool zeroShown = false) {
  return A(text).FormatEx(true, decimals, zeroShown, false, true);
}

// A joint return with wages, foreign contributions, the 7f year, both
// boxes only (28) has, a loss of earlier years, advances, an organisation,
// the additions' titles and a refund to a foreign account.
void FillJoint(Return& r) {
  SetPersons(r, true);
  r.S(0).marks[6901] = 1;
  r.S(0).year7f = 2015;
  r.S(1).marks[6911] = 1;
  r.S(1).marks[6912] = 1;
  r.S(0).marks[2547] = 1;
  r.EnterSubject(0, 7030, A("60000"));
  r.EnterSubject(0, 7032, A("3000"));
  r.EnterSubject(0, 7036, A("4100.40"));
  r.EnterSubject(1, 7206, A("300.5"));
  r.EnterSubject(1, 7063, A("20000"));
  r.S(0).socialBasis = A("800");
  r.S(0).v[7105] = A("300");
  r.S(0).lossSources = "najem lub dzierżawa";
  r.S(0).v[6991] = A("310");
  r.S(1).v[7010 + 6] = A("3720");
  r.mainPage.krs = "0000012345";
  r.mainPage.oppPurpose = "cel";
  r.mainPage.additionTitles = "zwrot ulgi";
  r.RecalcAll();
  r.S(0).v[7102] = A("100");  // as typed; the chain has no loss basis here
  r.mainPage.holder = "Jan Nowak";
  r.mainPage.iban = "DE89370400440532013000";
  r.mainPage.swift = "COBADEFFXXX";
  r.mainPage.currency = "EUR";
  r.M(7259) = A("10");
}

TEST(Pit36Print27, OneReturnUnderEachVariantsNames) {
  Return r27(1, 2019), r28(1, 2020);
  FillJoint(r27);
  FillJoint(r28);
  RecordingOutput out27, out28;
  r27.PrintInto(out27, 0, false);
  r28.PrintInto(out28, 0, false);
  struct Case {
    const char *f27, *f28;
    std::string value;
  } cases[] = {
      {"36", "36", "check:00"},
      {"42", "42", "check:01"},
      {"P58_1", "P62_1", "2015"},
      {"59", "63", ""},                                // the taxpayer's exempt wages
      {"60", "64", Money("300.5", 2)},                 // the spouse's
      {"63", "67", Money("60000", 2)},                 // wages revenue
      {"67", "71", Money("4100.40", 0)},               // its advance, whole złoty
      {"153", "157", Money("20000", 2)},               // the spouse's author's rights: taxpayer's field + 57
      {"185", "189", "najem lub dzierżawa"},           // the loss sources
      {"186", "190", Money("100", 2)},                 // earlier losses
      {"190", "194", Money("300", 2)},                 // of which abroad
      {"221", "253", r27.M(7137).FormatEx(true, 2, true, false, true)},
      {"242", "274", Money("310", 0)},                 // due, January
      {"352", "384", "0"},
      {"440", "472", "0000012345"},
      {"442", "474", "cel"},
      {"445", "477", "<none>"},                        // no PIT/B pages
      {"464", "497", "check:000"},
      {"465", "498", "Jan Nowak"},
      {"466", "499", LookupCodeText("country", "DE", true)},
      {"467", "500", GroupAccountDigits("DE89370400440532013000")},
      {"468", "501", "check:010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f27);
    EXPECT_EQ(out27.At(c.f27), c.value);
    EXPECT_EQ(out28.At(c.f28), c.value);
  }
  EXPECT_EQ(out27.At("5"), "2019");
  EXPECT_EQ(out28.At("5"), "2020");
  EXPECT_EQ(out27.At("SWIFT"), "COBADEFFXXX");
  EXPECT_EQ(out28.At("SWIFT"), "COBADEFFXXX");
  // The boxes, the bad-debt block and the titles are (28)'s only; neither
  // variant has a currency field.
  EXPECT_EQ(out28.At("58"), "check:00");
  EXPECT_EQ(out28.At("59"), "check:01");
  EXPECT_EQ(out28.At("61"), "check:01");
  EXPECT_EQ(out28.At("225"), r28.M(7210).FormatEx(true, 2, true, false, true));
  EXPECT_EQ(out28.At("250"), r28.M(7235).FormatEx(true, 2, true, false, true));
  EXPECT_EQ(out28.At("P258A"), "zwrot ulgi");
  EXPECT_EQ(out27.At("P258A"), "<none>");
  EXPECT_EQ(out27.At("P58_2"), "<none>");
  EXPECT_EQ(out27.At("P62_1"), "<none>");
  EXPECT_EQ(out27.At("4"), "<none>");
  EXPECT_EQ(out28.At("4"), "<none>");
  for (const char* none : {"58", "248", "259", "273", "286", "300", "311", "325", "338", "439", "447", "449", "450",
                           "456", "460", "469", "490", "499"})
    EXPECT_EQ(out27.At(none), "<none>") << none;
  for (const char* none : {"62", "280", "291", "305", "318", "332", "343", "357", "370", "471", "479", "481", "482",
                           "488", "489", "491", "493", "502", "526", "528"})
    EXPECT_EQ(out28.At(none), "<none>") << none;
}

TEST(Pit36Print27, PitWzCountedOnlyIn28) {
  for (int year : {2019, 2020}) {
    SCOPED_TRACE(year);
    Return r(1, static_cast<std::int16_t>(year));
    SetPersons(r, true);
    WZ1_Row row;
    row.name = "Odbiorca";
    row.nip = "5260250995";
    row.number = "FV 1/2019";
    row.date = MakePackedDate(2019, 3, 1);
    row.due = MakePackedDate(2019, 3, 15);
    row.amount = A("1000");
    r.wz1[1].AddRow(WZ1_Pg::B, row);
    RecordingOutput out;
    r.PrintInto(out, 1, false);
    EXPECT_EQ(out.At("490"), year == 2020 ? std::to_string(r.wz1[1].GetPageCount()) : "<none>");
    EXPECT_EQ(r.HasAttachments(), year == 2020);
    EXPECT_EQ(r.PitWzPageCount(1), year == 2020 ? r.wz1[1].GetPageCount() : 0);
  }
}

TEST(Pit36Print27, MethodPitDElsewhereAndTheSpousesFields) {
  for (int year : {2019, 2020}) {
    SCOPED_TRACE(year);
    Return r(1, static_cast<std::int16_t>(year));
    SetPersons(r, false);
    r.persons[1] = {"", "46021012349", "Anna", "Nowak", 0};
    r.mainPage.pitDFiler = 2;
    r.mainPage.pitDReturn = 2;
    r.mainPage.spouseOffice = "US Gniezno";
    r.mainPage.method = 3;
    RecordingOutput out;
    r.PrintInto(out, 0, false);
    const bool v28 = year == 2020;
    EXPECT_EQ(out.At("6"), "check:00001");
    EXPECT_EQ(out.At(v28 ? "494" : "461"), "check:001");
    EXPECT_EQ(out.At(v28 ? "495" : "462"), "check:0001");
    EXPECT_EQ(out.At(v28 ? "p496A" : "p463A"), "46021012349");
    EXPECT_EQ(out.At(v28 ? "p496B" : "p463B"), "Nowak Anna");
    EXPECT_EQ(out.At(v28 ? "p496C" : "p463C"), "US Gniezno");
    EXPECT_EQ(out.At(v28 ? "483" : "451"), "<none>");
  }
}

}  // namespace ed27print_test
