#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "invoicing/model/invoicesave.h"
#include "invoicing/model/numbering.h"
#include "invoicing/tests/invoicingtest.h"

namespace {

using namespace invoicing_test;

class NumberingTest : public InvoicingTest {
 protected:
  std::int32_t Add(const char* series, std::int16_t type, const CDate& date, std::int32_t no,
                   const char* suffix = "", bool monthly = false) {
    ClipInvoice doc = Invoice(date, no);
    doc.series = series;
    doc.type = type;
    doc.suffix = suffix;
    return Store(doc, monthly);
  }
};

TEST_F(NumberingTest, ProposesTheNextNumberAndCarriesTheSuffix) {
  Add("A", 0, CDate(2024, 1, 30), 7, "/01/2024", true);
  Add("A", 0, CDate(2024, 1, 31), 8, "/01/2024", true);
  Add("Y", 0, CDate(2024, 12, 30), 41, "/2024");
  Add("J", 1, CDate(2024, 5, 2), 3);   // bill
  Add("J", 0, CDate(2024, 5, 3), 4);   // invoice, numbered jointly with the bill
  Add("J", -1, CDate(2024, 5, 4), 9);  // pro formas stand apart
  struct Case {
    const char* what;
    const char* series;
    bool monthly;
    bool joint;
    std::int16_t type;
    CDate date;
    std::int32_t number;
    const char* suffix;
  };
  const Case cases[] = {
      {"same month", "A", true, false, 0, CDate(2024, 1, 31), 9, "/01/2024"},
      {"new month starts at 1 with its month", "A", true, false, 0, CDate(2024, 2, 3), 1, "/02/2024"},
      {"yearly: December's suffix into January", "Y", false, false, 0, CDate(2025, 1, 2), 1, "/2025"},
      {"yearly: same year", "Y", false, false, 0, CDate(2024, 12, 31), 42, "/2024"},
      {"another type has its own sequence", "A", true, false, 1, CDate(2024, 1, 31), 1, ""},
      {"joint: after the invoice", "J", false, true, 1, CDate(2024, 6, 1), 5, ""},
      {"joint: the bill follows the invoice too", "J", false, true, 0, CDate(2024, 6, 1), 5, ""},
      {"pro formas are numbered by type", "J", false, true, -1, CDate(2024, 6, 1), 10, ""},
      {"series compare without case", "a", true, false, 0, CDate(2024, 1, 31), 9, "/01/2024"},
      {"empty series", "", false, false, 0, CDate(2024, 1, 31), 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t number = -1;
    std::string suffix = "x";
    EXPECT_TRUE(NextInvoiceNumber(*db, c.series, c.monthly, c.joint, c.type, c.date, number, suffix));
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(suffix, c.suffix);
  }
}

TEST_F(NumberingTest, ChecksATypedNumberAgainstItsSequence) {
  const std::int32_t own = Add("S", 0, CDate(2024, 3, 1), 1);
  Add("S", 0, CDate(2024, 3, 2), 2);
  Add("S", 1, CDate(2024, 3, 3), 3);
  Add("S", -1, CDate(2024, 3, 4), 4);
  struct Case {
    const char* what;
    std::int32_t number;
    std::int32_t id;
    bool joint;
    std::int16_t type;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"a free number stays", 5, 0, false, 0, 5},
      {"the document itself is no conflict", 1, own, false, 0, 1},
      {"taken: the last number + 1", 1, 0, false, 0, 3},
      {"another type's number is free apart", 3, 0, false, 0, 3},
      {"jointly another type's number is taken", 3, 0, true, 0, 4},
      {"jointly a pro forma's number is free", 4, 0, true, 0, 4},
      {"a pro forma is never joint", 4, 0, true, -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckInvoiceNumber(*db, "S", CDate(2024, 3, 20), c.number, c.id, false, c.joint, c.type),
              c.expected);
  }
}

TEST_F(NumberingTest, TheNumberingModeFollowsTheYearsDocumentsOrIsAsked) {
  Add("M", 0, CDate(2024, 4, 1), 1, "", true);
  std::uint8_t monthly = 0;
  EXPECT_TRUE(AskSeriesNumberingMode(*db, "M", 2024, monthly, true));
  EXPECT_EQ(monthly, 1);
  monthly = 1;
  EXPECT_FALSE(AskSeriesNumberingMode(*db, "M", 2025, monthly, true));
  EXPECT_EQ(monthly, 1);
  answers.Push(IDNO);
  EXPECT_TRUE(AskSeriesNumberingMode(*db, "M", 2025, monthly, false));
  EXPECT_EQ(monthly, 0);
  EXPECT_EQ(answers.lastText(),
            "Nie wystawiono jeszcze dokumentów tej serii w roku 2025.\nCzy zastosować numerację "
            "miesięczną?\n[Nie] oznacza wybór numeracji rocznej,\n[Anuluj] - rezygnację z wystawienia.");
  answers.Push(IDCANCEL);
  EXPECT_FALSE(AskSeriesNumberingMode(*db, "M", 2025, monthly, false));
}

// The worker of the test below: saves invoices of one series and month as a
// user would, taking the proposed number when the typed one was taken meanwhile.
TEST(InvoiceWorker, DISABLED_Save) {
  const char* path = std::getenv("INVOICE_WORKER_DB");
  const char* count = std::getenv("INVOICE_WORKER_COUNT");
  ASSERT_TRUE(path && count);
  ScopedMsgBoxAnswers quiet;
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(path);
  const CDate date(2024, 7, 15);
  for (int i = 0, attempts = 0; i < std::atoi(count); ++attempts) {
    ASSERT_LT(attempts, 10000);
    ClipInvoice doc = Invoice(date, 0, {Line("T", "towar", 1, 10, 0)});
    doc.series = std::string(1, 'R');
    std::string suffix;
    ASSERT_TRUE(NextInvoiceNumber(db, "R", true, false, 0, date, doc.number, suffix));
    InvoiceSaveRequest req;
    req.doc = &doc;
    req.monthly = true;
    req.rememberChoices = false;
    for (int tries = 0; tries < 100; ++tries) {
      const InvoiceSaveOutcome out = SaveInvoiceDocument(db, req);
      if (out.result == InvoiceSaveResult::kSaved) {
        ++i;
        break;
      }
      if (out.result == InvoiceSaveResult::kNumberTaken) doc.number = out.proposedNumber;
      if (out.result == InvoiceSaveResult::kFailed) ADD_FAILURE() << quiet.lastText();
      if (HasFatalFailure() || HasFailure()) return;
    }
  }
}

TEST_F(NumberingTest, TwoProcessesSavingOneSequenceGiveEveryNumberOnce) {
  constexpr int kPerProcess = 30;
  RunTwoWorkers("InvoiceWorker.DISABLED_Save",
                {{"INVOICE_WORKER_DB", GetFirmDatabasePath(firmId)},
                 {"INVOICE_WORKER_COUNT", std::to_string(kPerProcess)}});
  dao::CdbRecordset rs = db->OpenRecordset("SELECT [No] FROM Invoice ORDER BY [No]", dao::dbOpenSnapshot);
  std::vector<std::int32_t> numbers;
  for (; !rs.GetEOF(); rs.MoveNext()) numbers.push_back(rs.GetField(0).lVal());
  ASSERT_EQ(numbers.size(), 2u * kPerProcess);
  for (int i = 0; i < 2 * kPerProcess; ++i) EXPECT_EQ(numbers[static_cast<std::size_t>(i)], i + 1);
}

}  // namespace

namespace {

using namespace invoicing_test;

TEST_F(NumberingTest, SavingAnAdvanceInvoiceAgainListsItsEarlierAdvancesOnce) {
  ClipInvoice doc = Invoice(CDate(2024, 4, 10), 2, {Line("A", "a", 1, 100, 0)});
  doc.typex = 1;
  doc.advanceAmount = CAmount::FromParts(50, 0);
  AdvList advances;
  AdvEntry earlier;
  earlier.Set(MakePackedDate(2024, 4, 1), 0, 1, "", "", "KSEF-1");
  advances.InsertSorted(earlier);
  AdvEntry later;
  later.Set(MakePackedDate(2024, 4, 20), 0, 3, "", "", "");
  advances.InsertSorted(later);
  InvoiceSaveRequest req;
  req.doc = &doc;
  req.advances = &advances;
  req.rememberChoices = false;
  const InvoiceSaveOutcome first = SaveInvoiceDocument(*db, req);
  ASSERT_EQ(first.result, InvoiceSaveResult::kSaved);
  req.id = first.id;
  ASSERT_EQ(SaveInvoiceDocument(*db, req).result, InvoiceSaveResult::kSaved);
  dao::CdbRecordset rs = db->OpenRecordset("SELECT full_no, ref FROM prev_adv WHERE inv_id = ?", dao::dbOpenSnapshot,
                                           0, {dao::Variant(first.id)});
  ASSERT_FALSE(rs.GetEOF());
  EXPECT_EQ(rs.GetField(0).bstrVal(), "1");
  EXPECT_EQ(rs.GetField(1).bstrVal(), "KSEF-1");
  rs.MoveNext();
  EXPECT_TRUE(rs.GetEOF());  // once, and not the later one
  // An advance invoice is stored settled without a balance date.
  dao::CdbRecordset row = db->OpenRecordset("SELECT Bal, BalDate, DocAmt FROM Invoice WHERE ID = ?",
                                            dao::dbOpenSnapshot, 0, {dao::Variant(first.id)});
  EXPECT_TRUE(row.GetField(0).boolVal());
  EXPECT_EQ(row.GetField(1).lVal(), 0);
  EXPECT_EQ(row.GetField(2).cyVal(), 500000);
}

}  // namespace
