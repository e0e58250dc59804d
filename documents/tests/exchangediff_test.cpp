// The exchange-rate difference of a payment and the fields of its voucher.
#include <gtest/gtest.h>

#include <string>

#include "base/amount/numberformat_scope.h"
#include "documents/payments/exchangediff.h"
#include "documents/tests/firmdbtest.h"

namespace {

std::string Field(const std::vector<ExchangeVoucherField>& fields, const char* name) {
  for (const auto& f : fields)
    if (f.name == name) return f.value;
  return "?";
}

TEST(ExchangeDifference, TheAmountCountedAndTheDifference) {
  ExchangeDiffContext c;
  c.gross = A(1230);
  c.net = A(1000);
  struct Case {
    bool netBasis;
    const char* currency;
    double amount;
    std::int32_t rate1, rate2;
    double base, difference;
    bool both;
  };
  const Case cases[] = {
      {false, "EUR", 1230, 432154, 432154, 1230, 0, true},   // same day, same rate
      {true, "EUR", 1230, 430004, 440004, 1000, 100, true},  // the whole gross: its net
      {true, "EUR", 615, 430004, 440004, 500, 50, true},     // a part: scaled by net / gross
      {true, "USD", 1230, 400004, 0, 1000, 0, false},        // another currency's amount scaled
      {false, "EUR", 100, 0, 440004, 100, 0, false},         // no rate of the event day
  };
  for (const Case& k : cases) {
    c.netBasis = k.netBasis;
    ExchangePayment p;
    p.amount = A(k.amount);
    p.currency = k.currency;
    p.eventRate = k.rate1;
    p.paymentRate = k.rate2;
    const ExchangeAmounts a = ComputeExchangeAmounts(c, p, "EUR");
    EXPECT_EQ(a.base, A(k.base)) << k.amount;
    EXPECT_EQ(a.hasPln1 && a.hasPln2, k.both) << k.amount;
    EXPECT_EQ(a.difference, A(k.difference)) << k.amount;
  }
}

TEST(ExchangeDifference, TheVoucherPostsTheDifferenceByTheRegister) {
  ScopedNumberFormat numbers(ScopedNumberFormat::Polish());
  struct Case {
    bool taxBook, revenue;
    std::int32_t rate2;  // the event day's rate is 4,4
    const char* difference;
    const char* posting;
  };
  const Case cases[] = {
      {true, true, 430004, "10,00", "pozostałe wydatki"},
      {true, false, 430004, "10,00", "pozostałe przychody"},
      {true, true, 450004, "10,00", "pozostałe przychody"},
      {false, true, 430004, "-10,00", "przychód"},
  };
  for (const Case& k : cases) {
    ExchangeDiffContext c;
    c.taxBook = k.taxBook;
    c.revenue = k.revenue;
    ExchangePayment p;
    p.date = D(2024, 3, 20);
    p.amount = A(100);
    p.currency = "EUR";
    p.eventRate = 440004;
    p.paymentRate = k.rate2;
    const auto fields = ExchangeVoucherFields(c, p, "EUR", D(2024, 3, 5));
    EXPECT_EQ(Field(fields, "ROZNICA_KURSOWA"), k.difference) << k.posting;
    EXPECT_EQ(Field(fields, "DEKRETACJA"), k.posting);
    EXPECT_EQ(Field(fields, "RODZAJ"), k.revenue ? "przychodu" : "kosztu");
  }
}

}  // namespace
