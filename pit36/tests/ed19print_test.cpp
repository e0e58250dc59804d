// The printout of PIT-36 (19) to (26) and PIT-36S (26) through a recording
// output.
#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "pit36/edition19/pit36return19.h"
#include "pit36/tests/ed29test.h"

namespace ed19print_test {

using PIT36_19::Return;

// A zero as the form prints it, made by the amount's own formatting, so that a printed zero can be
// told from an empty box.
std::string Zero(int decimals) { return CAmount().FormatEx(true, decimals, true, false, true); }

TEST(Pit36Print19, IdentificationAndKindByVariant) {
  struct Case {
    int year;
    bool estate;
    int mode;
    const char *year5, *kind0, *kind0S, *post;
  } cases[] = {
      {2013, false, 0, "2013", "<none>", "<none>", "Gniezno"},
      {2014, false, 0, "<none>", "<none>", "<none>", "Gniezno"},
      {2018, false, 0, "2018", "<none>", "________", "Gniezno"},
      {2018, true, 0, "2018", "_________", "<none>", "Gniezno"},
      {2018, true, 1, "2018", "<none>", "<none>", "Gniezno"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Return r(1, static_cast<std::int16_t>(c.year), c.estate);
    SetPersons(r, false);
    r.S(0).postOffice = "Gniezno";
    r.RecalcAll();
    RecordingOutput out;
    r.PrintInto(out, c.mode, false);
    EXPECT_EQ(out.At("5"), c.year5);
    EXPECT_EQ(out.At("0"), c.kind0);
    EXPECT_EQ(out.At("0S"), c.kind0S);
    EXPECT_EQ(out.At("11"), "Nowak");
    EXPECT_EQ(out.At("23"), c.post);
    // Not joint: no spouse's identity, yet the spouse's page and amounts.
    EXPECT_EQ(out.At("24"), "<none>");
    EXPECT_EQ(out.At("36"), "");
    // The box of the spouse's wages, 7030 in the position test: 90 in (19) and (20), 98 in (26).
    // The editions between use 94, so a case for one of them needs another branch.
    EXPECT_EQ(out.At(c.year == 2018 ? "98" : "90"), "");
  }
}

TEST(Pit36Print19, AmountsChecksAndBlocks) {
  // (19): method 4, a correction, whole złoty of 196 to 198, the zeros
  // shown, the loss sources once or joined, PIT/D of the spouse to PIT-37.
  Return r(1, 2013);
  SetPersons(r, false);
  r.persons[1] = {"", "46021012349", "Anna", "Nowak", MakePackedDate(1946, 2, 10)};
  r.mainPage.method = 3;
  r.mainPage.purpose = 1;
  r.mainPage.pitDFiler = 2;
  r.mainPage.pitDReturn = 2;
  r.mainPage.spouseOffice = "Urząd Skarbowy w Poznaniu";
  r.S(0).v[7042] = A("5000");
  r.S(0).v[7040] = A("5000");
  r.S(0).lossSources = "najem";
  r.S(0).edit[7102] = A("100");
  r.RecalcAll();
  // Set after the recalculation, which could otherwise replace them; printing shows the amounts as
  // they stand.
  r.M(7181) = A("1234");
  r.M(7182) = A("50");
  RecordingOutput out;
  r.PrintInto(out, 0, false);
  // Each digit is one box and the 1 is the ticked one: method 3 ticks the fifth box of position 6,
  // purpose 1 the third of position 10.
  EXPECT_EQ(out.At("6"), "check:00001");
  EXPECT_EQ(out.At("10"), "check:001");
  EXPECT_EQ(out.At("196"), A("1234").FormatEx(true, 0, false, false, true));
  EXPECT_EQ(out.At("197"), A("50").FormatEx(true, 0, false, false, true));
  // Printed with two decimals, unlike 196 and 197 just above, so the precision belongs to the box
  // and not to the printout.
  EXPECT_EQ(out.At("177"), r.M(7141).FormatEx(true, 2, true, false, true));
  EXPECT_EQ(out.At("207"), Zero(2));
  EXPECT_EQ(out.At("P143A"), "najem");
  EXPECT_EQ(out.At("326"), "check:001");
  EXPECT_EQ(out.At("327"), "check:0001");
  EXPECT_EQ(out.At("p328A"), "46021012349");
  EXPECT_EQ(out.At("p328B"), "Nowak Anna");
  EXPECT_EQ(out.At("p328C"), "Urząd Skarbowy w Poznaniu");
  EXPECT_EQ(out.At("316"), "<none>");
  EXPECT_EQ(out.At("315"), "<none>");
  // Both persons' sources: the same once, different joined.
  struct Sources {
    const char *spouse, *printed;
  } sources[] = {{"najem", "najem"}, {"działalność", "najem; działalność"}};
  for (const Sources& s : sources) {
    Return j(1, 2016);
    SetPersons(j, true);
    // Both persons get a business income and a typed loss, so that the printout has two source
    // texts to put into one box.
    for (int p = 0; p < 2; ++p) {
      j.S(p).v[7040] = j.S(p).v[7042] = A("5000");
      j.S(p).edit[7102] = A("100");
    }
    j.S(0).lossSources = "najem";
    j.S(1).lossSources = s.spouse;
    j.RecalcAll();
    RecordingOutput o;
    j.PrintInto(o, 0, false);
    EXPECT_EQ(o.At("P151A"), s.printed);
  }
  // (26): "0" after the advances paid, the large-family card, the counts
  // where the form puts them.
  Return k(1, 2018);
  SetPersons(k, false);
  k.S(0).marks[2547] = 1;
  // The spouse has an amount although the return is not joint.
  k.S(1).v[7200] = A("10");
  k.mainPage.pitDFiler = 1;
  k.mainPage.pitDReturn = 1;
  k.RecalcAll();
  RecordingOutput o;
  k.PrintInto(o, 0, false);
  EXPECT_EQ(o.At("329"), "0");
  EXPECT_EQ(o.At("436_1"), "check:01");
  // The card was marked for the taxpayer only, so the spouse's boxes are printed with none ticked.
  EXPECT_EQ(o.At("436_2"), "check:00");
  EXPECT_EQ(o.At("421"), "1");
  EXPECT_EQ(o.At("425"), "1");
  EXPECT_EQ(o.At("433"), "<none>");
  // Neighbouring boxes differ here: 201 is printed blank, while 202 shows its zero.
  EXPECT_EQ(o.At("201"), "");
  EXPECT_EQ(o.At("202"), Zero(2));
  EXPECT_EQ(o.At("213"), Zero(2));
}

}  // namespace ed19print_test
