#include "base/report/reportdata.h"

#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "base/dates/dateformat_scope.h"

namespace {

class TestDocument : public ReportDocument {
 public:
  TestDocument(long id, std::string label) : id_(id), label_(std::move(label)) {}
  std::unique_ptr<ReportDocument> Clone() const override {
    return std::make_unique<TestDocument>(*this);
  }
  long GetId() const override { return id_; }
  std::string GetLabelText() const override { return label_; }
  int GetYear() const override { return 2024; }
  bool HasPurchaseRestriction() const override { return false; }

 private:
  long id_;
  std::string label_;
};

// The first cell of each report row as text ("-" for a separator).
std::vector<std::string> FirstCells(const ReportRows& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r->empty() ? "-" : (*r)[0].GetText());
  return out;
}

}  // namespace

TEST(ReportData, ColumnsAreRefusedOnceARowIsInTheReportOrPast48) {
  ReportData d;
  EXPECT_EQ(d.AddColumn("Nr dokumentu", 15, 0, 0, 2), 0);
  d.AddRow(true, true);  // staging rows do not block columns
  EXPECT_EQ(d.AddColumn("Razem", 10, 1, 1, 2), 1);
  d.AddRow();
  EXPECT_EQ(d.AddColumn("Za późno", 10, 0, 0, 0), -1);
  EXPECT_EQ(d.GetColumnCount(), 2);

  ReportData wide;
  for (int i = 0; i < 48; ++i) EXPECT_EQ(wide.AddColumn("k", 5, 0, 0, 0), i);
  EXPECT_EQ(wide.AddColumn("k", 5, 0, 0, 0), -1);
}

TEST(ReportData, CellsFillInOrderAndEmptyValuesLeaveEmptyCells) {
  ScopedNumberFormat nf(ScopedNumberFormat::Polish());
  ScopedDateFormat df(ScopedDateFormat::Polish());
  ReportData d;
  for (int i = 0; i < 8; ++i) d.AddColumn("k", 10, 0, 0, 2);
  d.AddRow();
  d.AddAmount(CAmount::FromParts(1234, 5000));
  d.AddAmount(CAmount(), true);  // blank if zero
  d.AddAmount(CAmount());        // a zero amount, shown empty
  d.AddDate(0);
  d.AddDate(MakePackedDate(2024, 3, 7));
  d.AddText("");
  d.AddCheck(true);
  d.AddDouble(2.5);
  d.AddText("past the last column");
  d.SetRowTag(77);
  const ReportRow& r = *d.GetRows().at(0);
  ASSERT_EQ(r.size(), 9u);
  int kinds[] = {kCellAmount, kCellEmpty, kCellAmount, kCellEmpty, kCellDate,
                 kCellEmpty,  kCellCheck, kCellDouble, kCellInt};
  for (int j = 0; j < 9; ++j) EXPECT_EQ(r[j].GetKind(), kinds[j]) << j;
  EXPECT_EQ(r[0].Format(2),
            "1\xC2\xA0"
            "234,50");
  EXPECT_EQ(r[2].Format(2), "");
  EXPECT_EQ(r[4].Format(2), "07.03.2024");
  EXPECT_EQ(r[6].Format(2), "X");
  EXPECT_EQ(r[7].Format(2), "2,50");
  EXPECT_EQ(r[8].GetInt(), 77);

  d.SetTextAt(5, "nowy");
  d.SetCheckAt(6, false);
  d.SetTextAt(8, "ignored: the row tag is no column");
  EXPECT_EQ(r[5].GetText(), "nowy");
  EXPECT_EQ(r[6].Format(2), "");
  EXPECT_EQ(r[8].GetInt(), 77);

  d.AddRow(false);  // a separator ends the current row
  d.AddText("nowhere");
  EXPECT_TRUE(d.GetRows().at(1)->empty());
}

TEST(ReportData, MergeStagingRowsInsertsTheBlockAtItsSortedPlace) {
  struct Case {
    std::vector<std::string> staging;  // "" = empty first cell
    int keys;
    std::vector<std::string> expected;
  } cases[] = {
      {{"B", "B2"}, 1, {"A", "-", "B", "B2", "C", "D"}},
      {{"", "x"}, 1, {"", "x", "A", "-", "C", "D"}},
      {{"Z"}, 1, {"A", "-", "C", "D", "Z"}},
      {{"B"}, 0, {"A", "-", "C", "D", "B"}},  // no keys: appended
      {{"B"}, 3, {"A", "-", "C", "D", "B"}},  // more keys than columns: appended
      {{"Ś"}, 1, {"A", "-", "C", "D", "Ś"}},  // Windows-1250 0x8C orders after D
  };
  for (const Case& c : cases) {
    ReportData d;
    d.AddColumn("k", 10, 0, 0, 0);
    d.AddColumn("l", 10, 0, 0, 0);
    for (const char* t : {"A", "-", "C", "D"}) {
      if (std::string(t) == "-") {
        d.AddRow(false);
      } else {
        d.AddRow();
        d.AddText(t);
      }
    }
    for (const std::string& s : c.staging) {
      d.AddRow(true, true);
      d.AddText(s);
    }
    d.MergeStagingRows(c.keys);
    EXPECT_EQ(FirstCells(d.GetRows()), c.expected) << c.staging[0] << " keys " << c.keys;
    EXPECT_TRUE(d.GetStagingRows().empty());
  }
}

TEST(ReportData, MoveAndDeleteStagingRanges) {
  ReportData d;
  d.AddColumn("k", 10, 0, 0, 0);
  for (const char* t : {"a", "b", "c", "d"}) {
    d.AddRow(true, true);
    d.AddText(t);
  }
  d.MoveRows(1, 2);
  d.DeleteRows(0, 0);
  EXPECT_EQ(FirstCells(d.GetRows()), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(FirstCells(d.GetStagingRows()), (std::vector<std::string>{"d"}));
  d.DeleteRows(0, 5);  // the current row went with it
  d.AddText("lost");
  EXPECT_TRUE(d.GetStagingRows().empty());
}

TEST(ReportData, RemoveEmptyColumnsCompactsRowsAndTurnsLayoutSavingOff) {
  ReportData d;
  d.AddColumn("a", 10, 0, 0, 0);
  d.AddColumn("pusta", 10, 0, 0, 0);
  d.AddColumn("c", 10, 0, 0, 0);
  d.AddRow();
  d.AddText("x");
  d.AddEmpty();
  d.AddInt(5);
  d.SetRowTag(9);
  d.AddRow(false);
  d.RemoveEmptyColumns();
  ASSERT_EQ(d.GetColumnCount(), 2);
  EXPECT_EQ(d.GetColumns()[1].title, "c");
  EXPECT_TRUE(d.noSavedLayout);
  const ReportRow& r = *d.GetRows()[0];
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].GetInt(), 5);
  EXPECT_EQ(r[2].GetInt(), 9);  // the row tag moved up with the rest
  EXPECT_TRUE(d.GetRows()[1]->empty());

  ReportData none;
  none.AddColumn("a", 10, 0, 0, 0);
  none.AddRow();
  none.AddRow();
  none.RemoveEmptyColumns();
  EXPECT_EQ(none.GetColumnCount(), 0);
  EXPECT_TRUE(none.GetRows().empty());

  ReportData full;
  full.AddColumn("a", 10, 0, 0, 0);
  full.AddRow();
  full.AddCheck(false);  // a check mark that is not set is still a value
  full.RemoveEmptyColumns();
  EXPECT_EQ(full.GetColumnCount(), 1);
  EXPECT_FALSE(full.noSavedLayout);
}

TEST(ReportData, ShowHandsRowsAndBookingListsToTheWindow) {
  ReportData d;
  d.title = "Zestawienie";
  d.AddColumn("Nr", 10, 0, 0, 0);
  d.AddColumn("Kwota", 10, 1, 1, 2);
  d.AddRow();
  d.AddText("1/2024");
  d.AddAmount(CAmount::FromParts(100, 0));
  TestDocument doc(5, "FV 1/2024");
  d.AddBookEntry(doc);
  d.AddBookEntry(doc, "Własna");
  d.AddDocument(doc);
  d.SetBookingOptions(1, 2, 3, "Uwaga");

  std::optional<ReportContent> shown;
  ReportShowHandler old = SetReportShowHandler([&](ReportContent c) { shown = std::move(c); });
  d.Show("raport", true, 12, 3);
  SetReportShowHandler(old);

  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->name, "raport");
  EXPECT_TRUE(shown->ofOwner);
  EXPECT_EQ(shown->objectId, 12);
  EXPECT_EQ(ReportDateMode(shown->flags), 3);
  EXPECT_EQ(shown->title, "Zestawienie");
  EXPECT_EQ(shown->rows.size(), 1u);
  ASSERT_EQ(shown->bookEntries.size(), 2u);
  EXPECT_EQ(shown->bookEntries[0].label, "FV 1/2024");
  EXPECT_EQ(shown->bookEntries[1].label, "Własna");
  EXPECT_EQ(shown->documents.size(), 1u);
  EXPECT_EQ(shown->editorModeC, 3);
  EXPECT_EQ(shown->bookingText, "Uwaga");
  EXPECT_GT(shown->createdAt, 0);
  EXPECT_TRUE(d.GetRows().empty());
  EXPECT_TRUE(d.GetBookEntries().empty());
  EXPECT_TRUE(d.GetDocuments().empty());
}

TEST(ReportData, TotalsSumFurtherSummedColumnsAndFollowCutRows) {
  ReportContent c;
  c.columns = {
      {"Lp", 4, 1, 1, 0}, {"Netto", 10, 1, 1, 2}, {"Opis", 10, 0, 0, 0}, {"VAT", 10, 1, 1, 2}};
  auto row = [&](int lp, long netto, long vat) {
    auto r = std::make_unique<ReportRow>(5);
    (*r)[0].SetAmount(CAmount::FromParts(lp, 0));
    (*r)[1].SetAmount(CAmount::FromParts(netto, 0));
    (*r)[3].SetAmount(CAmount::FromParts(vat, 0));
    c.rows.push_back(std::move(r));
  };
  row(1, 100, 23);
  row(2, 50, -23);
  c.rows.push_back(std::make_unique<ReportRow>());  // a separator adds nothing
  ReportRow totals = MakeTotalsRow(c);
  EXPECT_EQ(totals[0].GetText(), "Razem");  // a summed first column shows no total
  EXPECT_EQ(totals[1].GetAmount(), CAmount::FromParts(150, 0));
  EXPECT_TRUE(totals[2].IsEmpty());
  EXPECT_TRUE(totals[3].IsEmpty());  // zero sum stays empty
  ApplyRowToTotals(c, *c.rows[0], totals, -1);
  EXPECT_EQ(totals[1].GetAmount(), CAmount::FromParts(50, 0));
  EXPECT_EQ(totals[3].GetAmount(), CAmount::FromParts(-23, 0));
}
