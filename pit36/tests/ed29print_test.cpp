#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "pit36/tests/ed29test.h"

namespace ed29print_test {

using PIT36_29::Return;

std::string Zero(int decimals) { return CAmount().FormatEx(true, decimals, true, false, true); }

TEST(Pit36Print29, IdentificationByModeAndPersons) {
  struct Case {
    bool joint;
    int mode;
    const char* field1;
    const char* box;  // the strike-out field written
  } cases[] = {{false, 0, "1234563218", "1N"}, {false, 1, "NIP 1234563218", nullptr}, {true, 0, "1234563218", "1N"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Return r(1, 2021);
    SetPersons(r, c.joint);
    r.RecalcAll();
    RecordingOutput out;
    r.PrintInto(out, c.mode, false);
    EXPECT_EQ(out.At("1"), c.field1);
    EXPECT_EQ(out.At("1N"), c.box ? "______" : "<none>");
    EXPECT_EQ(out.At("1P"), "<none>");
    EXPECT_EQ(out.At("3"), "<none>");
    EXPECT_EQ(out.At("5"), "2021");
    // The spouse's identity only on a joint return; a spouse without NIP
    // shows the PESEL under the eighteen boxes.
    EXPECT_EQ(out.At("2"), c.joint ? "46021012349" : "<none>");
    EXPECT_EQ(out.At("2P"), c.joint && c.mode == 0 ? "__________________" : "<none>");
    EXPECT_EQ(out.At("24"), c.joint ? "Nowak" : "<none>");
    EXPECT_EQ(out.At("26"), c.joint ? "10-02-1946" : "<none>");
    // The spouse's columns are printed either way.
    EXPECT_EQ(out.At("129"), "");
    EXPECT_EQ(out.At("37"), "check:00");
    // Zero shown where the form shows it, and whole złoty for the base.
    EXPECT_EQ(out.At("280"), Zero(2));
    EXPECT_EQ(out.At("283"), Zero(0));
    EXPECT_EQ(out.At("296"), "");
    EXPECT_EQ(out.At("528"), "check:000");
  }
}

TEST(Pit36Print29, MethodPurposeAndMarks) {
  Return r(1, 2021);
  SetPersons(r, false);
  r.mainPage.method = 3;
  r.mainPage.purpose = 2;
  r.S(0).marks[6901] = 1;
  r.S(0).year7f = 2015;
  r.S(1).marks[6901] = 1;
  r.S(0).marks[2547] = 1;
  RecordingOutput out;
  r.PrintInto(out, 0, true);
  EXPECT_EQ(out.At("6"), "check:00001");
  EXPECT_EQ(out.At("10"), "check:001");
  EXPECT_EQ(out.At("11"), "check:001");
  EXPECT_EQ(out.At("3"), "");
  EXPECT_EQ(out.At("42"), "check:01");
  // The year is the page's data, printed without its page having been shown.
  EXPECT_EQ(out.At("P60_1"), "2015");
  EXPECT_EQ(out.At("P60_2"), "");
  EXPECT_EQ(out.At("528"), "check:010");
  r.mainPage.purpose = 0;
  RecordingOutput filing;
  r.PrintInto(filing, 0, false);
  EXPECT_EQ(filing.At("10"), "check:010");
  EXPECT_EQ(filing.At("11"), "<none>");
}

TEST(Pit36Print29, LossSourcesOnceOrBothJoined) {
  struct Case {
    const char *taxpayer, *spouse, *printed;
  } cases[] = {{"najem", "najem", "najem"}, {"najem", "działalność", "najem; działalność"}, {"", "działalność", "działalność"}};
  for (const Case& c : cases) {
    Return r(1, 2021);
    SetPersons(r, true);
    for (int p = 0; p < 2; ++p) {
      r.S(p).lossSources = p == 0 ? c.taxpayer : c.spouse;
      r.S(p).v[7102] = *r.S(p).lossSources.c_str() ? A("100") : CAmount();
    }
    RecordingOutput out;
    r.PrintInto(out, 1, false);
    EXPECT_EQ(out.At("199"), c.printed);
  }
}

TEST(Pit36Print29, PitDOnAnotherReturnAndTheRefundAccount) {
  Return r(1, 2021);
  SetPersons(r, false);
  r.persons[1] = {"", "46021012349", "Anna", "Nowak", 0};
  r.mainPage.pitDFiler = 2;
  r.mainPage.pitDReturn = 1;
  r.mainPage.spouseOffice = "US Gniezno";
  r.EnterSubject(0, 7030, A("1000"));
  r.EnterSubject(0, 7036, A("900"));
  r.mainPage.holder = "Jan Nowak";
  r.mainPage.iban = "PL61109010140000071219812874";
  r.mainPage.claimTaxpayer = true;
  RecordingOutput out;
  r.PrintInto(out, 0, false);
  EXPECT_EQ(out.At("520"), "check:001");
  EXPECT_EQ(out.At("521"), "check:0010");
  EXPECT_EQ(out.At("p522A"), "46021012349");
  EXPECT_EQ(out.At("p522B"), "Nowak Anna");
  EXPECT_EQ(out.At("p522C"), "US Gniezno");
  EXPECT_EQ(out.At("509"), "<none>");
  EXPECT_EQ(out.At("523"), "check:010");
  EXPECT_EQ(out.At("524"), "Jan Nowak");
  EXPECT_EQ(out.At("525"), "<none>");
  EXPECT_EQ(out.At("SWIFT"), "<none>");
  EXPECT_EQ(out.At("527"), "PL61 1090 1014 0000 0712 1981 2874");
  // Attached by the taxpayer to this PIT-36: "509" and no block.
  r.mainPage.pitDFiler = 1;
  RecordingOutput attached;
  r.PrintInto(attached, 0, false);
  EXPECT_EQ(attached.At("509"), "1");
  EXPECT_EQ(attached.At("520"), "<none>");
}

TEST(Pit36Print29, RunAsksAboutAttachmentsAndStopsOnCancel) {
  Return r(1, 2021);
  SetPersons(r, false);
  r.S(0).v[7200] = A("100");
  PIT36_29::Focus focus;
  {
    ScopedMsgBoxAnswers answers({IDCANCEL});
    EXPECT_FALSE(r.PrintRun(41985, false, focus));
    EXPECT_EQ(answers.asked().size(), 1u);
  }
  {
    // With the attachments, PIT/BR is made outside the program: Cancel stops.
    ScopedMsgBoxAnswers answers({IDYES, IDCANCEL});
    EXPECT_FALSE(r.PrintRun(41985, false, focus));
    EXPECT_EQ(answers.lastText(), "Załącznik PIT/BR trzeba sporządzić poza programem");
  }
}

}  // namespace ed29print_test
