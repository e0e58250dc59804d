#include "documents/sums/ratefigures.h"

#include <gtest/gtest.h>

#include <functional>

#include "documents/record/docrecord.h"
#include "documents/tests/firmdbtest.h"

namespace {

struct Pair {
  CAmount DocRecord::*record;
  CAmount RateFigures::*figures;
};

constexpr Pair kPairs[] = {
    {&DocRecord::netBasic, &RateFigures::netBasic},
    {&DocRecord::vatBasic, &RateFigures::vatBasic},
    {&DocRecord::netReduced, &RateFigures::netReduced},
    {&DocRecord::vatReduced, &RateFigures::vatReduced},
    {&DocRecord::netSuperReduced, &RateFigures::netSuperReduced},
    {&DocRecord::vatSuperReduced, &RateFigures::vatSuperReduced},
    {&DocRecord::netFarmer, &RateFigures::netFarmer},
    {&DocRecord::vatFarmer, &RateFigures::vatFarmer},
    {&DocRecord::netTaxi, &RateFigures::netTaxi},
    {&DocRecord::vatTaxi, &RateFigures::vatTaxi},
    {&DocRecord::netZero, &RateFigures::netZero},
    {&DocRecord::netExempt, &RateFigures::netExempt},
    {&DocRecord::netNotSubject, &RateFigures::netNotSubject},
};

void ExpectSame(const DocRecord& r, const RateFigures& f, const char* what) {
  for (const Pair& p : kPairs) EXPECT_EQ((r.*p.record).GetRaw(), (f.*p.figures).GetRaw()) << what;
  EXPECT_EQ(r.NetTotal().GetRaw(), f.NetTotal().GetRaw()) << what;
  EXPECT_EQ(r.VatTotal().GetRaw(), f.VatTotal().GetRaw()) << what;
  EXPECT_EQ(r.GrossTotal().GetRaw(), f.GrossTotal().GetRaw()) << what;
  EXPECT_EQ(r.TaxedNetTotal().GetRaw(), f.TaxedNetTotal().GetRaw()) << what;
}

// The figures scaled and converted alone give what the whole record gives
// scaled and converted, for every kind of document the sums meet.
TEST(RateFigures, ScaledAndConvertedAsTheWholeRecord) {
  const auto every = [](DocRecord& r) {
    r.netBasic = A(1000.01), r.vatBasic = A(230);
    r.netReduced = A(333.33), r.vatReduced = A(26.67);
    r.netSuperReduced = A(77.77), r.vatSuperReduced = A(3.89);
    r.netFarmer = A(100.03), r.vatFarmer = A(7);
    r.netTaxi = A(50.05), r.vatTaxi = A(2);
    r.netZero = A(11.11), r.netExempt = A(22.22), r.netNotSubject = A(9.99);
  };
  const auto basic = [](DocRecord& r) { r.netBasic = A(100), r.vatBasic = A(23); };
  const auto negative = [](DocRecord& r) {
    r.netBasic = A(-100.01), r.vatBasic = A(-23), r.netExempt = A(-0.03);
  };
  const auto margin = [](DocRecord& r) {
    r.proc = procmark::kMR_UZ;
    r.netBasic = A(-50), r.netReduced = A(-0.01), r.netExempt = A(300.07);
  };
  const auto vehicle = [](DocRecord& r) {
    r.group = 4, r.subKind = 1, r.vehicleMode = 2;
    r.netBasic = A(1000), r.vatBasic = A(230.01);
  };
  const auto nullVat = [](DocRecord& r) { r.netBasic = A(100), r.vatBasic = CAmount::Null(); };
  const auto zero = [](DocRecord& r) { r.netBasic = A(100), r.netExempt = A(-100); };
  const std::int32_t euro = 43000 * 10 + 4;    // 4,3000
  const std::int32_t odd = 41234567 * 10 + 7;  // 4,1234567
  const struct {
    const char* what;
    std::function<void(DocRecord&)> fill;
    const char* code;
    std::int32_t rate;
    CAmount gross;
  } cases[] = {
      {"every rate, a third", every, "PLN", 10, A(617.31)},
      {"every rate in euro, rounding", every, "EUR", euro, A(0.07)},
      {"every rate at an odd rate", every, "USD", odd, A(1234.56)},
      {"the whole gross", basic, "EUR", euro, A(123)},
      {"above the gross stays", basic, "PLN", 10, A(200)},
      {"null gross asked", basic, "EUR", euro, CAmount::Null()},
      {"zero asked", basic, "PLN", 10, CAmount()},
      {"negative gross, part", negative, "EUR", euro, A(-61.5)},
      {"negative gross, beyond stays", negative, "PLN", 10, A(-500)},
      {"negative gross, positive asked", negative, "PLN", 10, A(10)},
      {"margin procedure", margin, "EUR", euro, A(150)},
      {"vehicle mode", vehicle, "PLN", 10, A(615.01)},
      {"null VAT", nullVat, "EUR", euro, A(50)},
      {"zero gross", zero, "EUR", euro, A(50)},
      {"no rate: in the currency", basic, "EUR", 5, A(61.5)},
      {"a negative rate", basic, "EUR", -euro, A(61.5)},
      {"no code", basic, "", euro, A(61.5)},
  };
  for (const auto& c : cases) {
    DocRecord doc;
    c.fill(doc);
    doc.cy_code = c.code;
    doc.xrate = c.rate;
    DocRecord whole = doc;
    whole.ScaleAmounts(c.gross);
    whole.ConvertToPln();
    RateFigures f(doc);
    f.Scale(c.gross);
    f.ConvertToPln(doc);
    ExpectSame(whole, f, c.what);
    // Converted alone, and scaled alone.
    DocRecord converted = doc;
    converted.ConvertToPln();
    RateFigures g(doc);
    g.ConvertToPln(doc);
    ExpectSame(converted, g, c.what);
    DocRecord scaled = doc;
    scaled.ScaleAmounts(c.gross);
    RateFigures h(doc);
    h.Scale(c.gross);
    ExpectSame(scaled, h, c.what);
  }
}

// A register line's part is the document's share up to and including it less
// the share up to it, so the parts of a document registered whole add up to
// it (art. 21 ust. 1 of the VAT act): 100,00 + 23,00 in three 41,00 is
// 33,33/7,67, 33,34/7,66 (66,67 - 33,33, 15,33 - 7,67), 33,33/7,67; the same
// of a correction of -123,00 in three -41,00 with the signs turned; a line
// past what is due takes nothing more.
TEST(RateFigures, TheLinesPartsAddUpToTheDocument) {
  struct Case {
    double net, vat, before, part, netPart, vatPart;
  } cases[] = {
      {100, 23, 0, 41, 33.33, 7.67},        {100, 23, 41, 41, 33.34, 7.66},
      {100, 23, 82, 41, 33.33, 7.67},       {-100, -23, -41, -41, -33.34, -7.66},
      {-100, -23, -82, -41, -33.33, -7.67}, {100, 23, 123, 10, 0, 0},
  };
  for (const Case& c : cases) {
    DocRecord r;
    r.netBasic = A(c.net);
    r.vatBasic = A(c.vat);
    RateFigures f(r);
    f.ScalePart(A(c.before), A(c.part));
    EXPECT_EQ(f.netBasic, A(c.netPart)) << c.before << " + " << c.part;
    EXPECT_EQ(f.vatBasic, A(c.vatPart)) << c.before << " + " << c.part;
  }
}

}  // namespace
