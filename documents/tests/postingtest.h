/*
 * Gives the posting tests ready documents, ways to save and read them, and checks on the numbering
 * and the cached sums. Sale and Purchase build a Doc, Save puts several through one DocSeries and
 * returns their IDs, and GoTo and Read find one again, moving the shared position of t.ledger as
 * they do. Numbering writes the stored running numbers as text and Gapless the expected ones in
 * the same form, so the two must change together. RecordedProgress stands apart: while it lives,
 * it replaces the progress windows with ones that record what they are told.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/folder/stepprogress.h"
#include "documents/posting/docseries.h"
#include "documents/sums/monthsums.h"
#include "documents/tests/firmdbtest.h"

// Documents of a firm keeping the tax book with VAT (kind 4) in March 2024.
class PostingTest : public FirmDbTest {
 protected:
  struct Doc {
    DocRecord record;
    std::vector<RegisterLine> lines;
    std::vector<DocPayment> payments;
  };

  // Sale(5, 1000, 7) has net 1000, VAT 230, gross 1230 and the number FV/7/2024. The number is
  // made from ord, so two sales with the same ord and year share it.
  static Doc Sale(int day, double net, int ord, int month = 3, int year = 2024) {
    Doc d;
    DocRecord& r = d.record;
    r.Init(regkind::kBookVat, D(year, month, day), 1);
    r.group = 1;
    r.subKind = 1;
    r.netBasic = A(net);
    r.vatBasic = A(net * 0.23);
    r.ComputeTotals();
    r.ord = ord;
    r.SetNumber(std::string("FV/") + std::to_string(ord) + std::string("/") + std::to_string(year));
    r.DataVAT = r.DocDate;
    r.InvDate = r.DocDate;
    // One line for the whole gross on the VAT date, so DataVAT and the totals must be set by now.
    d.lines.push_back({r.DataVAT, r.GrossTotal(), RegisterLine::kClosing});
    return d;
  }

  // Group 2 is numbered under RZ and RZB, group 4 under RZ alone and group 5 under RST. The
  // document number is made from the day, so purchases of one day share it.
  static Doc Purchase(int day, double net, int group = 2, int month = 3, int year = 2024) {
    Doc d;
    DocRecord& r = d.record;
    r.Init(regkind::kBookVat, D(year, month, day), 1);
    r.group = static_cast<std::uint8_t>(group);
    r.subKind = group == 4 ? 3 : 1;
    // A fixed asset goes to the VAT register alone.
    r.inBook = group != 5;
    r.netToBook = 1;
    r.netBasic = A(net);
    r.vatBasic = A(net * 0.23);
    r.ComputeTotals();
    r.SetNumber(std::string("Z/") + std::to_string(day));
    r.DataVAT = r.DocDate;
    r.InvDate = r.receiptDate = r.DocDate;
    d.lines.push_back({r.DataVAT, r.GrossTotal(), RegisterLine::kClosing});
    return d;
  }

  DocSeries NewSeries(int month = 3, int year = 2024) {
    return DocSeries(t, regkind::kBookVat, kFirm, year, month, false);
  }

  // Saves the documents as one series; the IDs in order.
  std::vector<std::int32_t> Save(const std::vector<Doc>& docs, int month = 3, int year = 2024) {
    DocSeries series = NewSeries(month, year);
    for (const Doc& d : docs) series.Add(d.record, d.lines, d.payments);
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(series.Save());
    return series.savedIds();
  }

  // Positions the Ledger on a document.
  void GoTo(std::int32_t id) {
    // The search runs on a recordset of its own; t.ledger is moved only by the bookmark found.
    auto rs = db().OpenRecordset("Ledger", platform::dao::dbOpenTable);
    rs.SetIndex("ID");
    rs.Seek("=", {platform::dao::Variant::Long(id)});
    // Ends this helper alone; the calling test goes on with the Ledger unmoved.
    ASSERT_FALSE(rs.GetNoMatch());
    t.ledger.SetBookmark(rs.GetBookmark());
  }

  DocRecord Read(std::int32_t id) {
    GoTo(id);
    DocRecord r;
    EXPECT_TRUE(r.ReadLedgerRow(t.ledger, false));
    return r;
  }

  // The running numbers of a month in register order, and the numbers they
  // should be: 1, 2, ... (lines of one key sharing theirs).
  std::string Numbering(int year, int month) {
    const std::string y = std::to_string(year), m = std::to_string(month);
    // Days 0 and 32 enclose any day of the month, so BETWEEN needs no month length.
    const std::string from = std::to_string(MakePackedDate(year, month, 0));
    const std::string to = std::to_string(MakePackedDate(year, month, 32));
    std::string out = "book";
    for (auto n : Column(std::string("SELECT reg_no FROM pkpir WHERE Year(reg_date) = ") + y +
                         " AND Month(reg_date) = " + m + " ORDER BY reg_date, doc_ord, doc_id"))
      out += ' ', out += std::to_string(n);
    out += " | sales";
    for (auto n : Column(std::string("SELECT RegNum FROM SR WHERE RegDate BETWEEN ") + from +
                         " AND " + to + " ORDER BY RegDate, DocOrd, DocID"))
      out += ' ', out += std::to_string(n);
    for (const char* reg : {"RZ", "RST", "RZB"}) {
      out += std::string(" | ") + reg;
      for (auto n :
           Column(std::string("SELECT ") + reg + " FROM InputVAT WHERE " + reg +
                  " <> 0 AND RegDate BETWEEN " + from + " AND " + to + " ORDER BY RegDate, DocID"))
        out += ' ', out += std::to_string(n);
    }
    return out;
  }

  // Gapless(4, {1, 2}, 2, 0, 1) gives "book 1 2 3 4 | sales 1 2 | RZ 1 2 | RST | RZB 1". Sales
  // numbers are listed one by one because lines can share a number, as in {1, 2, 2, 3}.
  static std::string Gapless(int book, std::vector<int> salesKeys, int rz, int rst, int rzb) {
    std::string out = "book";
    auto number = [&](int n) {
      out += ' ';
      out += std::to_string(n);
    };
    for (int i = 1; i <= book; ++i) number(i);
    out += " | sales";
    for (int n : salesKeys) number(n);
    for (auto [reg, count] : {std::pair{"RZ", rz}, {"RST", rst}, {"RZB", rzb}}) {
      out += " | ";
      out += reg;
      for (int i = 1; i <= count; ++i) number(i);
    }
    return out;
  }

  // The cached sums of the months equal a computation from nothing.
  void ExpectSumsFresh(int year, int first, int last) {
    // Computed before the delete; otherwise both sides would be fresh computations and a stale
    // cache would go unnoticed.
    MonthSumsArray cached(kFirm, year, first, last);
    ASSERT_TRUE(cached.Compute(false));
    Sql("DELETE FROM sums2");
    MonthSumsArray fresh(kFirm, year, first, last);
    ASSERT_TRUE(fresh.Compute(false));
    for (int m = first; m <= last; ++m) EXPECT_TRUE(cached[m] == fresh[m]) << "month " << m;
  }
};

// Records what the progress windows showed.
class RecordedProgress {
 public:
  RecordedProgress() {
    // The lambda holds this, so the recorder must stay in place while its factory is installed.
    previous_ = SetStepProgressFactory([this] {
      ++windows;
      return std::make_unique<Window>(*this);
    });
  }
  // Puts back the factory found on construction, so that later tests get the usual windows.
  ~RecordedProgress() { SetStepProgressFactory(previous_); }
  int windows = 0;
  std::vector<std::string> texts;
  std::vector<int> ranges;

 private:
  class Window : public StepProgress {
   public:
    explicit Window(RecordedProgress& r) : r_(r) {}
    void SetRange(int total) override { r_.ranges.push_back(total); }
    void SetPos(int) override {}
    // Stored as a string, since the text behind a string_view may be gone after the call.
    void SetText(std::string_view text) override { r_.texts.emplace_back(text); }

   private:
    RecordedProgress& r_;
  };
  StepProgressFactory previous_;
};
