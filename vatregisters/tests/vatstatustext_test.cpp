#include <gtest/gtest.h>

#include "base/report/reportdata.h"
#include "documents/record/docrecord.h"
#include "firms/net/testing/fakelookups.h"
#include "firms/net/vatstatus.h"
#include "firms/net/vies.h"
#include "vatregisters/routines/vatstatustext.h"
#include "vatregisters/tests/vatregtest.h"

namespace {

class VatStatusTextTest : public VatRegTest {
 protected:
  VatStatusTextTest() {
    lookups.Use(status.server(), "VatStatusHost");
    status.codes["7740001454"] = {"C", "czynny"};
    status.codes["5261040828"] = {"Z", "zwolniony"};
    vies.valid["DE811569869"] = {"Muster GmbH", "Berlin"};
  }
  static DocRecord Doc(const char* nip, const char* name) {
    DocRecord d;
    d.ID = 7;
    d.DataVAT = MakePackedDate(2024, 3, 5);
    d.SetNumber("FV/1");
    d.SetContractorNip(nip);
    d.SetContractorName(name);
    return d;
  }
  kalder::testing::LookupSandbox lookups;
  kalder::testing::FakeVatStatusService status;
  kalder::testing::FakeViesService vies;
};

// Statuses and verdicts by number, each number asked once in a report.
TEST_F(VatStatusTextTest, EachNumberIsAskedOnce) {
  ReportData report;
  for (int i = 0; i < 6; ++i) report.AddColumn("k", 10, 0, 0, 2);
  VatAnswerCache vatCache, viesCache;
  NewStatusVAT statusClient;
  ASSERT_EQ(statusClient.Open(), "");
  ViesClient viesClient;
  for (const char* nip : {"7740001454", "PL7740001454", "5261040828", "1070001229", "123"})
    VatStatusText(report, Doc(nip, "Firma"), vatCache, statusClient, 1, viesCache, viesClient);
  // The fakes have authorities of their own: VIES is trusted from here on.
  lookups.Use(vies.server(), "ViesHost");
  ASSERT_TRUE(viesClient.Open());
  for (const char* nip : {"DE811569869", "DE811569869", "7740001454", "XX1"})
    VatStatusText(report, Doc(nip, "Firma"), vatCache, statusClient, 0, viesCache, viesClient);
  std::vector<std::string> texts;
  for (const auto& row : report.GetRows()) texts.push_back((*row)[4].GetText() + "|" + (*row)[5].GetText());
  EXPECT_EQ(texts, (std::vector<std::string>{"czynny|", "czynny|", "zwolniony|",
                                             "niezarejestrowany|", "niepoprawny NIP|", "|poprawny",
                                             "|poprawny", "|błąd", "|niepoprawny NIP"}));
  EXPECT_EQ(status.requests().size(), 3u);
  // The VIES client sends no Polish number (its verdict is no answer).
  EXPECT_EQ(vies.requests().size(), 1u);
  EXPECT_EQ(vatCache.at("123"), -1);
  EXPECT_EQ((*report.GetRows()[0])[1].GetText(), "FV/1");
}

}  // namespace
