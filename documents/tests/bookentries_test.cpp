#include "documents/rows/bookentries.h"

#include <gtest/gtest.h>

#include "documents/tests/firmdbtest.h"

namespace {

DocRecord CashDoc(int group, double amount) {
  DocRecord r;
  r.Init(regkind::kBook, D(2023, 3, 1), 1);
  r.inVat = 0;
  r.group = static_cast<std::uint8_t>(group);
  r.bookAmount = r.totalAmount = A(amount);
  r.InvDate = D(2023, 3, 1);
  r.kaso_pit = true;
  r.hasPayments = 1;
  return r;
}

struct Entries {
  std::vector<BookEntry> list;
  bool operator==(const std::vector<std::pair<PackedDate, double>>& want) const {
    if (list.size() != want.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i)
      if (list[i].date != want[i].first || list[i].amount != A(want[i].second)) return false;
    return true;
  }
};

std::ostream& operator<<(std::ostream& out, const Entries& e) {
  for (const BookEntry& b : e.list) out << b.date << "=" << b.amount << " ";
  return out;
}

TEST(BookEntries, RowsOfAccrualAndCashDocuments) {
  const struct {
    const char* what;
    DocRecord doc;
    PackedDate first, second;
    std::vector<DocPayment> payments;
    std::vector<std::pair<PackedDate, double>> want;
  } cases[] = {
      {"accrual",
       [] {
         auto r = CashDoc(2, 500);
         r.kaso_pit = false;
         return r;
       }(),
       0,
       0,
       {PayOf(D(2023, 4, 1), 100)},
       {{D(2023, 3, 1), 500}}},
      {"not in the book",
       [] {
         auto r = CashDoc(2, 500);
         r.inBook = 0;
         return r;
       }(),
       0,
       0,
       {},
       {}},
      {"sale to the two-year limit",
       CashDoc(1, 1000),
       0,
       0,
       {PayOf(D(2023, 3, 5), 300), PayOf(D(2023, 3, 5), 200), PayOf(D(2025, 3, 2), 500)},
       {{D(2023, 3, 5), 500}, {D(2025, 3, 1), 500}}},
      {"sale ended by the end of activity",
       CashDoc(1, 1000),
       D(2023, 6, 30),
       0,
       {PayOf(D(2023, 3, 5), 300)},
       {{D(2023, 3, 5), 300}, {D(2023, 6, 30), 700}}},
      {"cost without limit",
       CashDoc(2, 1000),
       0,
       0,
       {PayOf(D(2023, 4, 5), 300), PayOf(D(2023, 5, 5), 200)},
       {{D(2023, 4, 5), 300}, {D(2023, 5, 5), 200}}},
      {"payment before the event",
       CashDoc(2, 1000),
       0,
       0,
       {PayOf(D(2023, 2, 5), 1000)},
       {{D(2023, 3, 1), 1000}}},
      {"cost at the book period's end only as paid after it",
       CashDoc(3, 1000),
       0,
       D(2023, 12, 31),
       {PayOf(D(2023, 4, 5), 300), PayOf(D(2024, 2, 1), 200)},
       {{D(2023, 4, 5), 300}, {D(2023, 12, 31), 200}}},
      {"overpaid, recorded once",
       CashDoc(2, 100),
       0,
       0,
       {PayOf(D(2023, 4, 5), 60), PayOf(D(2023, 5, 5), 60)},
       {{D(2023, 4, 5), 60}, {D(2023, 5, 5), 40}}},
      {"negative cost without limit",
       CashDoc(2, -100),
       0,
       0,
       {PayOf(D(2023, 4, 5), -30)},
       {{D(2023, 4, 5), -30}}},
  };
  for (const auto& c : cases) {
    Entries got{BuildBookEntries(c.doc, c.first, c.second, c.payments)};
    EXPECT_TRUE(got == c.want) << c.what << ": " << got;
  }
}

TEST(BookEntries, AVehicleShareScalesEachPayment) {
  DocRecord r = CashDoc(4, 1000);
  r.vehicleMode = 3;
  r.bookAmount = A(750);
  Entries got{BuildBookEntries(r, 0, 0, std::vector<DocPayment>{PayOf(D(2023, 4, 5), 400)})};
  const std::vector<std::pair<PackedDate, double>> want = {{D(2023, 4, 5), 300}};
  EXPECT_TRUE(got == want) << got;
}

TEST(RegisterLines, PurchaseLinesOfADayMergeSalesLinesStay) {
  const std::vector<RegisterLine> source = {
      {D(2023, 3, 5), A(10), 2}, {D(2023, 3, 5), A(5), 3}, {D(2023, 3, 6), A(1), 1}};
  std::vector<RegisterLine> merged;
  MergeRegisterLines(merged, source, true);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].amount, A(15));
  EXPECT_EQ(merged[0].mask, 2);
  MergeRegisterLines(merged, source, false);
  EXPECT_EQ(merged.size(), 3u);
}

}  // namespace
