#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "bank/interest/interestrates.h"
#include "bank/tests/banktest.h"
#include "bank/tests/testvalues.h"
#include "base/dates/dateformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/templates/interestrates.h"

namespace {

std::vector<InterestRate> FromTemplate(const std::vector<InterestRateEntry>& entries) {
  std::vector<InterestRate> out;
  for (const InterestRateEntry& e : entries) out.push_back({CDate(e.year, e.month, e.day), e.rate});
  return out;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// n entries a week apart from 2000-01-03 at 1,00 % plus the week's number.
std::vector<InterestRate> Weekly(int n) {
  std::vector<InterestRate> rates;
  CDate d(2000, 1, 3);
  for (int i = 0; i < n; ++i, d.AddDays(7)) rates.push_back({d, 100 + i});
  return rates;
}

class InterestTablesTest : public BankDbTest {
 protected:
  ScopedDateFormat polish_{ScopedDateFormat::Polish()};
};

}  // namespace

TEST_F(InterestTablesTest, FilesAreReadByWholeEntriesUnderAnyCaseAndWrittenSortedWithinTheLimits) {
  // 700 bytes hold 116 whole entries; the file copied from elsewhere is upper case.
  std::string bytes = EncodeInterestRateFile(Weekly(117)).substr(0, 700);
  WriteBytes(folder_.file("IRATEST"), bytes);
  std::vector<InterestRate> read;
  ASSERT_TRUE(ReadInterestRates(InterestKind::Tax, read));
  ASSERT_EQ(read.size(), 116u);
  EXPECT_EQ(read.front(), (InterestRate{CDate(2000, 1, 3), 100}));
  EXPECT_EQ(read.back().rate, 215);

  // No statutory table yet: an empty one.
  ASSERT_TRUE(ReadInterestRates(InterestKind::Statutory, read));
  EXPECT_TRUE(read.empty());

  // Written in date order in place of the upper-case file; read back equal.
  std::vector<InterestRate> table = FromTemplate(TaxArrearsInterestRates());
  std::swap(table.front(), table.back());
  ASSERT_TRUE(WriteInterestRates(InterestKind::Tax, table));
  EXPECT_EQ(ReadBytes(folder_.file("IRATEST")),
            std::string(reinterpret_cast<const char*>(
                            EncodeInterestRates(TaxArrearsInterestRates()).data()),
                        462));
  ASSERT_TRUE(ReadInterestRates(InterestKind::Tax, read));
  EXPECT_EQ(read, FromTemplate(TaxArrearsInterestRates()));

  // 128 entries are written; a 129th, a repeated date or a rate beyond the
  // field are refused with the reason and the file stays as it was.
  ASSERT_TRUE(WriteInterestRates(InterestKind::Statutory, Weekly(128)));
  const std::string kept = ReadBytes(folder_.file("iratesl"));
  EXPECT_EQ(kept.size(), 128u * 6);
  std::vector<InterestRate> repeated = Weekly(3);
  repeated[2].from = repeated[0].from;
  std::vector<InterestRate> tooHigh = Weekly(1);
  tooHigh[0].rate = 40000;
  struct Refused {
    std::vector<InterestRate> rates;
    std::string reason;
  };
  for (const Refused& c : std::vector<Refused>{
           {Weekly(129), "Tabela stóp procentowych może zawierać najwyżej 128 pozycji."},
           {repeated, "Data 03.01.2000 występuje w tabeli więcej niż raz."},
           {tooHigh, "Niepoprawna stopa procentowa od 03.01.2000: 400,00%."}}) {
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(WriteInterestRates(InterestKind::Statutory, c.rates));
    EXPECT_EQ(box.lastText(), c.reason);
    EXPECT_EQ(ReadBytes(folder_.file("iratesl")), kept);
  }
}

TEST(InterestTest, DecodingSkipsImpossibleDatesAndKeepsTheLastRateOfADate) {
  std::string bytes = EncodeInterestRateFile({{CDate(2024, 3, 1), 900}, {CDate(2023, 1, 1), 800}});
  bytes += std::string("\x1e\x02\xe8\x07\x10\x00", 6);  // 30 February 2024
  bytes += EncodeInterestRateFile({{CDate(2024, 3, 1), 950}});
  EXPECT_EQ(DecodeInterestRates(bytes),
            (std::vector<InterestRate>{{CDate(2023, 1, 1), 800}, {CDate(2024, 3, 1), 950}}));
}

TEST(InterestTest, InterestRunsFromTheDayAfterTheDueDateInPeriodsOfOneRate) {
  const auto statutory = FromTemplate(StatutoryInterestRates());
  const auto tax = FromTemplate(TaxArrearsInterestRates());

  // Rates changed on 5 October 2023: 4 days at the old rate, 6 at the new.
  InterestResult s = ComputeInterest(statutory, InterestKind::Statutory, A("1000"),
                                     CDate(2023, 9, 30), CDate(2023, 10, 10));
  ASSERT_TRUE(s.error.empty());
  ASSERT_EQ(s.periods.size(), 2u);
  EXPECT_EQ(s.periods[0].from, CDate(2023, 10, 1));
  EXPECT_EQ(s.periods[0].to, CDate(2023, 10, 4));
  EXPECT_EQ(s.periods[0].days, 4);
  EXPECT_EQ(s.periods[0].rate, 950);
  EXPECT_EQ(s.periods[0].interest, A("1.04"));
  EXPECT_EQ(s.periods[1].from, CDate(2023, 10, 5));
  EXPECT_EQ(s.periods[1].days, 6);
  EXPECT_EQ(s.periods[1].interest, A("1.52"));
  EXPECT_EQ(s.total, A("2.56"));

  InterestResult t = ComputeInterest(tax, InterestKind::Tax, A("1000"), CDate(2023, 9, 30),
                                     CDate(2023, 10, 10));
  ASSERT_EQ(t.periods.size(), 2u);
  EXPECT_EQ(t.periods[0].rate, 1500);
  EXPECT_EQ(t.total, A("4"));

  // Tax interest rounds half up to whole złoty: 100 000 zł at 14,50 % for
  // 1 day is 39,7260...; for 2 days 79,45...
  struct Case {
    const char* amount;
    CDate paid;
    const char* total;
  };
  for (const Case& c : {Case{"100000", CDate(2024, 1, 2), "40"}, Case{"100000", CDate(2024, 1, 3), "79"},
                        Case{"1259.31", CDate(2024, 1, 2), "1"}}) {
    InterestResult r = ComputeInterest(tax, InterestKind::Tax, A(c.amount), CDate(2024, 1, 1), c.paid);
    EXPECT_EQ(r.total, A(c.total)) << c.amount;
  }

  // Refusals: no amount, payment not after the due date, days before the table.
  for (const auto& [amount, due, paid] :
       std::vector<std::tuple<const char*, CDate, CDate>>{
           {"0", CDate(2023, 9, 30), CDate(2023, 10, 10)},
           {"100", CDate(2023, 9, 30), CDate(2023, 9, 30)},
           {"100", CDate(1997, 12, 30), CDate(1998, 1, 10)}}) {
    InterestResult r = ComputeInterest(tax, InterestKind::Tax, A(amount), due, paid);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.periods.empty());
  }
}
