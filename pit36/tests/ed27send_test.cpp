// Registering, sending and printing PIT-36 (27)/(28) through the kit and
// the local gateway: the PIT/BR guard, the incomes stored for next year,
// the row read back in its variant, each variant's instructions, the filled
// form of (28) a sound PDF. A failed send: with edition (29)'s.
#include <gtest/gtest.h>

#include "base/xml/xmldom.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/register/edekregister.h"
#include "employertax/ui/tests/formpdf.h"
#include "pit36/edition27/pit36return27.h"
#include "pit36/tests/ed29sending.h"

namespace ed27send_test {

using PIT36_27::Return;
using Pit36Send27Test = Pit36SendTest;

TEST_F(Pit36Send27Test, SpousesResearchCostsBlockSendingAndTheRegisteredRowReadsBack) {
  for (int year : {2019, 2020}) {
    SCOPED_TRACE(year);
    Return r(3, static_cast<std::int16_t>(year));
    Fill(r);
    r.EnterSubject(1, 7200, A("10"));
    ops.clear();
    EXPECT_FALSE(Run(r, edekcmd::kSendSigned));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(),
              "Nie można wysłać PIT-36 z niezerowymi kosztami kwalifikowanymi wg PIT/BR dopóki ten załącznik jest "
              "nieobsługiwany");
    EXPECT_TRUE(ops.empty());
    ASSERT_TRUE(Run(r, edekcmd::kRegisterReady)) << messages.back();
    EXPECT_EQ(StoredIncome("1234563218", "44051401359", year), A("40000"));
    EXPECT_EQ(StoredIncome("", "46021012349", year), A("30000"));
    // The register's row opens again in its variant with what went in.
    EdekFillerData filler;
    const std::string text =
        EdekRegKey(1, 3, "").FindLatestFiled("PIT-36", MakePackedDate(year, 12, 31), true, &filler);
    ASSERT_FALSE(text.empty());
    Return back(3, 0);
    ASSERT_TRUE(back.ReadXml(ParseXml(text, "Deklaracja", false), filler, false));
    EXPECT_EQ(back.taxYear, year);
    EXPECT_EQ(back.formVariant, r.formVariant);
    EXPECT_EQ(back.S(1).v[7200], A("10"));
    EXPECT_EQ(back.S(0).v[7030], A("40000"));
    EXPECT_EQ(back.M(7137), r.M(7137));
    EXPECT_EQ(back.M(7172), r.M(7172));
  }
}

TEST_F(Pit36Send27Test, EachVariantQuotesItsOwnPositions) {
  struct Case {
    int year;
    const char* start;
  } cases[] = {{2019, "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 363 albo 364, 367-414"},
               {2020, "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 395 albo 396 i 399-446"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Return r(3, static_cast<std::int16_t>(c.year));
    Fill(r);
    messages.clear();
    answers = {IDOK, IDCANCEL};
    EXPECT_FALSE(Run(r, edekcmd::kSendSigned));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind(c.start, 0), 0u) << messages[1];
    EXPECT_NE(messages[1].find("z późn. zm.).\n\nZa podanie nieprawdy"), std::string::npos);
  }
}

TEST_F(Pit36Send27Test, TheFilled28FormIsASoundPdf) {
  Return r(3, 2020);
  Fill(r);
  const FilledPdf pdf = PrintFilledPdf(r.KitEdition(), [&r](CMakeSth& out) {
    r.PrintInto(out, 0, false);
    return true;
  });
  ASSERT_TRUE(pdf.printed) << ::testing::PrintToString(messages);
  EXPECT_TRUE(pdf.sound);
  EXPECT_NE(pdf.text.find("Urząd Skarbowy w Gnieźnie"), std::string::npos) << pdf.text;
  EXPECT_NE(pdf.text.find("40000.00"), std::string::npos) << pdf.text;
}

}  // namespace ed27send_test
