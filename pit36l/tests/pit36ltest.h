/*
 * Provides sample taxpayers and write helpers for the tests of the flat-rate return's editions.
 * The FillSample functions set the input positions and finish with a full recalculation, so a test
 * that changes an input afterwards has to recalculate again itself. Edition 19 gets its months
 * directly on the page, and the earlier editions get them through SampleMonths and TakeMonths.
 * Write then turns a return into its documents and the data that accompany them in the register.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/amount/amount.h"
#include "base/tests/amounttext.h"
#include "docgen/forms/makesth.h"
#include "docgen/tests/fieldrecording.h"
#include "pit36l/edition16/pit36lreturn.h"
#include "pit36l/edition18/pit36lreturn.h"
#include "pit36l/edition19/pit36lreturn.h"
#include "platform/testing/tempdir.h"

namespace pit36ltest {

using kalder::testing::ReadFile;

inline void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path = std::string(KALDER_TEST_DATA_DIR) + "/" + name + ".xml";
  EXPECT_EQ(text, kalder::testing::GoldenFileText(path, text)) << name;
}

using ::A;

using Recording = FieldRecording;

// A taxpayer running one business alone: revenue 200 000,00, costs
// 50 000,00, advances of 2 000 zł a month of which December unpaid.
inline void FillSample19(PIT36L19::PIT36LReturn& r) {
  r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
  r.TaxOfficeCode = "1016";
  r.TaxOfficeName = "PIERWSZY URZĄD SKARBOWY ŁÓDŹ-BAŁUTY";
  r.PitB.ownActivity = true;
  r.PitB.ownRevenueFilled = r.PitB.ownRevenue = A("200000");
  r.PitB.ownCosts = r.PitB.totalCosts = A("50000");
  r.Page.LossesFromBooks = A("1000");
  r.Page.SocialFromBooks = A("15000");
  r.Page.HealthFromBooks = A("9000");
  // Twelve advances due make 24 000 and eleven paid make 22 000. P(32) and P(137) are set below by
  // hand to these sums, so a change here must be made there as well.
  for (int m = 0; m < 12; ++m) {
    r.Page.Due[static_cast<std::size_t>(m)] = A("2000");
    r.Page.Paid[static_cast<std::size_t>(m)] = m < 11 ? A("2000") : CAmount();
    r.Page.Interest[static_cast<std::size_t>(m)] = m == 4 ? A("12") : CAmount();
  }
  r.Page.P(32) = A("24000");
  r.Page.P(137) = A("22000");
  r.Page.LossSources = "pozarolnicza działalność gospodarcza";
  r.Page.Mark[17] = true;
  // Comes last because it derives the remaining positions from everything set above: an income of
  // 150 000 from the business, then the deductions, the tax and the settlement.
  r.Page.RecalcAllAndAccount();
}

// The sample's PIT-5L months: 2 000 zł advances a month, December unpaid;
// losses 1 000, social contributions 15 000, health 4 000 off the tax.
inline flat::AdvanceMonths SampleMonths() {
  flat::AdvanceMonths a;
  for (std::size_t m = 0; m < 12; ++m) {
    a.due[m] = A("2000");
    a.paid[m] = m < 11 ? A("2000") : CAmount();
  }
  // The totals are given, not summed from the arrays, and must agree with them: 12 x 2 000 due and
  // 11 x 2 000 paid.
  a.dueTotal = A("24000");
  a.paidTotal = A("22000");
  a.losses = A("1000");
  a.social = A("15000");
  a.healthFromTax = A("4000");
  return a;
}

// The same business as the later editions' sample for 2019 to 2021: 200 000
// revenue, 50 000 costs and the sample's months.
template <class Return>
void FillSampleFrom2019(Return& r) {
  r.Persons[0] = {"5260250274", "", "Jan", "Nowak", MakePackedDate(1975, 5, 17)};
  r.TaxOfficeCode = "1016";
  r.TaxOfficeName = "PIERWSZY URZĄD SKARBOWY ŁÓDŹ-BAŁUTY";
  r.PitB.ownActivity = true;
  r.PitB.ownRevenueFilled = r.PitB.ownRevenue = r.PitB.totalRevenue = A("200000");
  r.PitB.ownCosts = r.PitB.totalCosts = A("50000");
  // The limit is applied once revenue and costs are set and before the page is recalculated from
  // PIT/B. A test that changes the revenue later has to repeat both steps.
  r.PitB.ApplyRevenueLimit(CAmount());
  flat::AdvanceMonths a = SampleMonths();
  a.advanceKind = 2;
  r.Page.TakeMonths(a);
  r.Page.RecalcAllAndAccount();
}
inline void FillSample18(PIT36L18::PIT36LReturn& r) { FillSampleFrom2019(r); }
inline void FillSample16(PIT36L16::PIT36LReturn& r) { FillSampleFrom2019(r); }

// Writes the declaration; the separate PIT/WZ and filler data kept.
struct Written {
  bool ok = false;
  XmlElemRef doc, wz;
  std::string formName, symbol;
  EdekFillerData filler;
  flat::FlatFocus focus;
};
// Takes the common base class, so one helper writes each edition. The documents are to be used
// only when ok is true, which callers check first.
inline Written Write(flat::FlatReturn& r, bool sending = false) {
  Written w;
  w.ok = r.WriteXml(w.doc, w.wz, w.formName, w.filler, w.symbol, sending, w.focus);
  return w;
}

}  // namespace pit36ltest
