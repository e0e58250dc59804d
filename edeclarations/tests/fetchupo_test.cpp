// Fetching the missing receipts of one register, through the e-declaration
// gateway and a JPK gateway, and the employees' summary.
#include <gtest/gtest.h>

#include "base/report/reportdata.h"
#include "base/text/numbers.h"
#include "edeclarations/jpk/jpkgate.h"
#include "edeclarations/tests/fakegateway.h"
#include "edeclarations/tests/fakejpkgate.h"
#include "edeclarations/tests/progressfixture.h"
#include "edeclarations/tests/registerfixture.h"
#include "edeclarations/upo/fetchupo.h"
#include "shell/app/apphelpers.h"

namespace {

class FetchUpoTest : public FakeGatewayTest {
 protected:
  void SetUp() override {
    FakeGatewayTest::SetUp();
    // The handler captures this, so TearDown must put the old one back before the fixture is gone.
    oldShow_ = SetReportShowHandler([this](ReportContent c) { shown.push_back(std::move(c)); });
  }
  void TearDown() override {
    SetReportShowHandler(oldShow_);
    FakeGatewayTest::TearDown();
  }

  // A row already sent and waiting for its receipt: 3301 is the gateway's 301 raised by 3000, and
  // kRef is the number it is asked by.
  static RowSpec Waiting(const std::string& symbol = "VAT-7") {
    RowSpec r;
    r.symbol = symbol;
    r.status = 3301;
    r.ref = kRef;
    r.info = "Dokument w trakcie przetwarzania";
    return r;
  }

  std::vector<ReportContent> shown;
  ScopedTestProgress progress;

 private:
  ReportShowHandler oldShow_;
};

TEST_F(FetchUpoTest, AWaitingRowIsUpdatedOnceAndAnUnchangedAnswerKeepsItsTimeOfChange) {
  RowSpec ready;
  // Not a waiting status: of the three rows only the other two are asked about, hence two requests
  // below.
  ready.status = 16;
  InsertRow(false, 7, ready);
  const std::int32_t waiting = InsertRow(false, 7, Waiting());
  RowSpec other = Waiting("VAT-UE");
  // A fixed time in the past, so that writing the row again with the current time would show.
  other.timeChanged = 1700000000;
  const std::int32_t unchanged = InsertRow(false, 7, other);
  // Replies are used up in order, so the test relies on the VAT-7 row being asked before the
  // VAT-UE one inserted after it.
  replies = {{200, UpoReply(200, "Przetwarzanie dokumentu zakończone poprawnie", kUpo)},
             {200, UpoReply(301, "Dokument w trakcie przetwarzania", "")}};
  EXPECT_TRUE(RefreshWaitingRowsOfRegister("Firma 7", 0, 7, 0));
  EXPECT_EQ((std::vector<std::string>{"requestUPO", "requestUPO"}), ops);
  const EdekRegisterRow row = StoredRow(false, 7, waiting);
  // The final 200 is stored raised by 2000, as 2200, which takes the row out of the waiting ones.
  EXPECT_EQ(2200, row.status);
  EXPECT_EQ("Przetwarzanie dokumentu zakończone poprawnie", row.info);
  EXPECT_EQ(kUpo, row.UPO);
  // Only the row that got a receipt adds an entry; the 301 answer carried none.
  EXPECT_EQ(1u, PendingUpos().Entries().size());
  const EdekRegisterRow same = StoredRow(false, 7, unchanged);
  EXPECT_EQ(3301, same.status);
  EXPECT_EQ(1700000000, same.time_chgd);
  EXPECT_NE(progress.texts.end(),
            std::find(progress.texts.begin(), progress.texts.end(),
                      "Aktualizacja statusu VAT-7 za " +
                          FormatPeriod(MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31))));
  // The second run asks only about the row still waiting.
  ops.clear();
  replies = {{200, UpoReply(301, "Dokument w trakcie przetwarzania", "")}};
  EXPECT_TRUE(RefreshWaitingRowsOfRegister("Firma 7", 0, 7, 0));
  EXPECT_EQ(std::vector<std::string>{"requestUPO"}, ops);
  // Another sub key holds no rows.
  EXPECT_FALSE(RefreshWaitingRowsOfRegister("Jan Nowak", 0, 7, 0x1f));
}

TEST_F(FetchUpoTest, JpkRowsAreAskedThroughTheirGatewayAndRejectionsRaisedBy3000) {
  RowSpec jpk = Waiting("JPK_V7M");
  jpk.type = 1;
  const std::int32_t id = InsertRow(false, 7, jpk);
  // Without the JPK subsystem the row stays waiting and nothing is asked.
  EXPECT_TRUE(RefreshWaitingRowsOfRegister("Firma 7", 0, 7, 0));
  // The call returned true although no request went out, so its result does not mean that a status
  // changed.
  EXPECT_EQ(3301, StoredRow(false, 7, id).status);
  EXPECT_TRUE(ops.empty());
  // Created only here, because the run above needs the JPK services absent; it stays installed to
  // the end of the test.
  FakeJpkGateway jpkGateway;
  jpkGateway.answers = {{"", 1500, "Negatywna weryfikacja", "", ""}};
  EXPECT_TRUE(RefreshWaitingRowsOfRegister("Firma 7", 0, 7, 0));
  EXPECT_EQ(std::vector<std::string>{kRef}, jpkGateway.queried);
  EXPECT_EQ(std::vector<JpkGateKind>{JpkGateKind::EDocuments}, jpkGateway.made);
  const EdekRegisterRow row = StoredRow(false, 7, id);
  // 1500 + 3000 = 4500.
  EXPECT_EQ(4500, row.status);
  EXPECT_EQ("Negatywna weryfikacja", row.info);
  // A refused connection is told and ends the run.
  RowSpec micro = Waiting("JPK_V7K");
  micro.type = 1;
  // The row differs from the first in symbol and auth, and a MicroNew gate is made for it instead
  // of an EDocuments one.
  micro.auth = 2;
  InsertRow(false, 7, micro);
  // No answer is queued for this run: the refusal comes from Connect, before any status is asked.
  jpkGateway.connectError = "Nie można połączyć się z serwerem";
  EXPECT_TRUE(RefreshWaitingRowsOfRegister("Firma 7", 0, 7, 0));
  EXPECT_EQ("Nie można połączyć się z serwerem", LastMessage());
  // A refused connection ends the run, so MicroNew as the last gate made shows that the run did
  // not stop earlier at the row now at 4500.
  EXPECT_EQ(JpkGateKind::MicroNew, jpkGateway.made.back());
}

TEST_F(FetchUpoTest, TheEmployeesSummaryListsTheirRowsOfTheMonths) {
  // A firm without employees.
  answers = {IDNO};
  ReportEmployeesEdeclarationsForMonths(7, "Firma 7", 2024, 1, 12);
  EXPECT_EQ("Zestawienie jest puste", LastMessage());
  const std::int32_t kowalski = AddEmployee(7, "Kowalski", "Jan");
  const std::int32_t adamska = AddEmployee(7, "Adamska", "Ewa");
  AddEmployee(7, "Zieliński", "Piotr");  // no rows
  RowSpec pit = Waiting("PIT-11");
  // The employee's id in hex, as the sub key, ties the row to its employee.
  pit.sub = FormatHex(kowalski);
  pit.from = MakePackedDate(2024, 1, 1);
  pit.thru = MakePackedDate(2024, 12, 31);
  InsertRow(false, 7, pit);
  RowSpec preparing = pit;
  preparing.sub = FormatHex(adamska);
  preparing.status = 0;  // not listed
  InsertRow(false, 7, preparing);
  RowSpec signedRow = preparing;
  // Listed, but not waiting for the gateway, so this row costs no request.
  signedRow.status = 24;
  signedRow.auth = 1;
  InsertRow(false, 7, signedRow);
  RowSpec nextYear = pit;
  // Only the period moves out of the months asked for. The row is still waiting, so the single
  // requestUPO at the end also shows that rows outside the months are not refreshed.
  nextYear.from = MakePackedDate(2025, 1, 1);
  nextYear.thru = MakePackedDate(2025, 12, 31);
  InsertRow(false, 7, nextYear);
  // Yes lets the waiting row be asked about before the list is built, so Kowalski's line carries
  // the final description and not the one stored with the row.
  answers = {IDYES};
  replies = {{200, UpoReply(200, "Przetwarzanie dokumentu zakończone poprawnie", kUpo)}};
  ReportEmployeesEdeclarationsForMonths(7, "Firma 7", 2024, 1, 12);
  // One report after two calls: the empty summary gave a message and showed nothing. The assertion
  // also guards the access to shown[0].
  ASSERT_EQ(1u, shown.size());
  const ReportContent& r = shown[0];
  EXPECT_EQ("DeklPrac2", r.name);
  EXPECT_EQ("Firma 7: Zestawienie e-deklaracji pracowników za " + FormatMonthRangeYear(2024, 1, 12),
            r.title);
  ASSERT_EQ(2u, r.rows.size());
  // Adamska was added and given her rows after Kowalski, yet comes first: the list goes by
  // surname, not by order of insertion.
  EXPECT_EQ("Adamska", (*r.rows[0])[0].GetText());
  EXPECT_EQ("podpisana", (*r.rows[0])[5].GetText());
  EXPECT_EQ("dane autoryzacyjne", (*r.rows[0])[6].GetText());
  EXPECT_EQ("Kowalski", (*r.rows[1])[0].GetText());
  EXPECT_EQ("Przetwarzanie dokumentu zakończone poprawnie", (*r.rows[1])[5].GetText());
  EXPECT_EQ(std::vector<std::string>{"requestUPO"}, ops);
}

}  // namespace
