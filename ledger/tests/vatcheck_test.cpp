/*
 * Runs the VAT status check of contractors against a fake service that records the questions put
 * to it, then reads the captured report and message box. A month with three purchases fixes the
 * expected rows, questions and counts. A second month without purchases must give a message and no
 * report.
 */
#include <gtest/gtest.h>

#include "documents/tests/postingtest.h"
#include "firms/net/vatstatus.h"
#include "firms/net/vies.h"
#include "ledger/analyses/vatcheck.h"
#include "ledger/tests/reporttest.h"

namespace {

// A status service that answers from a table and counts the questions.
class FakeStatus : public StatusVAT {
 public:
  std::string Open() override { return {}; }
  std::vector<std::string> asked;

 protected:
  int Ask(const std::string& nip, std::string& text) override {
    asked.push_back(nip);
    text = "odpowiedź";
    // The assertions below expect 2 to be reported as "czynny" and 1 as "niezarejestrowany".
    return nip == "5260250274" ? 2 : 1;
  }
};

class VatCheckTest : public PostingTest {
 protected:
  ScopedReports reports;
  ScopedMsgBoxAnswers answers;
};

TEST_F(VatCheckTest, EachNumberIsAskedOnceAndCountedOnce) {
  Doc a = Purchase(3, 100), b = Purchase(4, 200), c = Purchase(5, 300);
  // The same number with and without its country prefix: the report still gets three rows, but the
  // service only two questions, both without the prefix.
  a.record.SetContractorNip("PL5260250274");
  b.record.SetContractorNip("5260250274");
  c.record.SetContractorNip("1234563218");
  for (Doc* d : {&a, &b, &c}) d->record.SetContractorName("Dostawca");
  Save({a, b, c});
  FakeStatus status;
  ViesClient vies;  // no intra-community transaction: never asked
  CheckContractorsVatStatusWith(status, vies, kFirm, 4, 0, 2, "Firma", 2024, 3);
  ASSERT_EQ(reports.shown.size(), 1u);
  const ReportContent& r = reports.shown[0];
  EXPECT_EQ(r.title, "Sprawdzenie w VAT kontrahentów za MAR.2024");
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_NE(ScopedReports::Row(r, 0).find("|PL5260250274|Dostawca|czynny|"), std::string::npos)
      << ScopedReports::Row(r, 0);
  EXPECT_NE(ScopedReports::Row(r, 2).find("|niezarejestrowany|"), std::string::npos);
  EXPECT_EQ(status.asked, (std::vector<std::string>{"5260250274", "1234563218"}));
  EXPECT_EQ(answers.lastText(),
            "Liczba kontrahentów niezarejestrowanych jako czynni podatnicy VAT: 1\n"
            "Liczba kontrahentów, których numer VAT nie jest poprawny wg VIES: 0");

  // Reports pile up in the recorder, so without this the March one would fail the emptiness check
  // after the April run.
  reports.shown.clear();
  CheckContractorsVatStatusWith(status, vies, kFirm, 4, 0, 2, "Firma", 2024, 4);
  EXPECT_TRUE(reports.shown.empty());
  EXPECT_EQ(answers.lastText(), "Nie ma transakcji, dla których należałoby sprawdzić kontrahentów");
}

}  // namespace
