/*
 * Checks what ClipInvoice::ComputeTotals gives for hand-built invoices, then compares the FA
 * schema constants with the XSD files on disk. Expected amounts are written as decimal text and
 * parsed into CAmount, so nothing is compared in floating point. The results come back as document
 * totals plus rows indexed by rate code, which the tests read by that code. The schema test reads
 * its files below KALDER_SOURCE_DIR, a macro the build has to define.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "invoicing/model/clipinvoice.h"
#include "invoicing/tests/invoicingtest.h"

namespace totals_test {

using namespace invoicing_test;

// A text that does not parse fails the running test and names itself, but the function still
// returns, so the comparisons after it run too.
CAmount A(const char* text) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}

struct Totals {
  CAmount gross, net, art100;
  RateSummary rows;
};

// The out arguments go in the order gross, net, rows, art100, which is not the member order of
// Totals.
Totals Compute(const ClipInvoice& doc) {
  Totals t;
  doc.ComputeTotals(Rates2011(), t.gross, t.net, t.rows, t.art100);
  return t;
}

TEST(InvoiceTotals, PricingTaxByItemMarginAndAdvances) {
  struct Row {
    int code;
    const char* value;
    const char* vat;
  };
  struct Case {
    const char* what;
    ClipInvoice doc;
    const char* gross;
    const char* net;
    std::vector<Row> rows;  // every other row is zero
  };
  // The fourth argument of Line is the whole part of the price and the fifth its ten-thousandths:
  // 0, 1000 is 0.10.
  auto doc = [](std::vector<InvLine> lines, bool gross, bool byItem) {
    ClipInvoice d = Invoice(CDate(2024, 5, 10), 1, std::move(lines));
    d.grossPricing = gross;
    d.taxByItem = byItem;
    return d;
  };
  // The car's margin is 120 - 100 = 20, with VAT 20 x 23/123 = 3.74. The second line sells at a
  // loss, which does not reduce that margin: its whole 50 joins the 100 in row 9, making 150. Net
  // is 170 - 3.74 = 166.26.
  ClipInvoice margin = doc({Line("M", "used car", 1, 120, 0), Line("L", "below cost", 1, 50, 0)}, true, false);
  margin.marginKind = 2;
  margin.lines[0].SetPurchasePrice(A("100"));
  margin.lines[1].SetPurchasePrice(A("80"));
  // Copied after the purchase prices are set, so both margin cases hold the same lines.
  ClipInvoice marginByItem = margin;
  marginByItem.taxByItem = 1;
  // Only the rate rows shrink to the advance; the expected gross and net stay those of the whole
  // order, 177 and 150.
  ClipInvoice advance = doc({Line("A", "a", 1, 100, 0), Line("B", "b", 1, 50, 0, 1)}, false, false);
  advance.typex = 1;
  advance.advanceAmount = A("88.50");  // half of 123.00 + 54.00 gross
  // Art. 120 ust. 4: the VAT of a margin sale is in its margin, 1 230,00 -
  // 800,00 = 430,00 x 23/123 = 80,41.
  ClipInvoice bike = doc({Line("R", "used bike", 1, 1230, 0)}, true, false);
  bike.marginKind = 2;
  bike.lines[0].SetPurchasePrice(A("800"));
  ClipInvoice reverse = doc({Line("R", "r", 2, 100, 0)}, false, false);
  reverse.reverseCharge = 1;
  const Case cases[] = {
      {"gross 123.00 at 23%", doc({Line("G", "g", 1, 123, 0)}, true, false), "123", "100", {{0, "123", "23"}}},
      {"VAT per rate: 0.05 on 0.20", doc({Line("a", "a", 1, 0, 1000), Line("b", "b", 1, 0, 1000)}, false, false),
       "0.25", "0.20", {{0, "0.20", "0.05"}}},
      {"VAT per line: 0.02 + 0.02", doc({Line("a", "a", 1, 0, 1000), Line("b", "b", 1, 0, 1000)}, false, true),
       "0.24", "0.20", {{0, "0.20", "0.04"}}},
      {"margin: the purchase part is not subject", margin, "170", "166.26",
       {{0, "20", "3.74"}, {9, "150", "0"}}},
      {"margin by item: VAT of the margin only", marginByItem, "170", "166.26",
       {{0, "20", "3.74"}, {9, "150", "0"}}},
      {"advance of half the order", advance, "177", "150", {{0, "50", "11.50"}, {1, "25", "2"}}},
      {"reverse charge: no VAT", reverse, "200", "200", {{0, "200", "0"}}},
      {"margin of 430,00 on 1 230,00", bike, "1230", "1149.59", {{0, "430", "80.41"}, {9, "800", "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Totals t = Compute(c.doc);
    EXPECT_EQ(t.gross, A(c.gross));
    EXPECT_EQ(t.net, A(c.net));
    // Goes through the codes 0 to 11, not just the listed ones, so an amount landing in a wrong
    // row fails as well.
    for (int code = 0; code < 12; ++code) {
      Row expected{code, "0", "0"};
      for (const Row& r : c.rows)
        if (r.code == code) expected = r;
      EXPECT_EQ(t.rows[static_cast<std::size_t>(code)].value, A(expected.value)) << code;
      EXPECT_EQ(t.rows[static_cast<std::size_t>(code)].vat, A(expected.vat)) << code;
      // No case here sets a currency, so the VAT in PLN has to equal the VAT.
      EXPECT_EQ(t.rows[static_cast<std::size_t>(code)].vatPln, A(expected.vat)) << code;
    }
  }
}

// Art. 106f ust. 1 pkt 4 of the VAT act: an advance is shared among the
// order's rates in proportion to their gross values and the shares make the
// advance; the last rate (5 %) takes the rounding. Order: gross 123,00 at
// each of 23, 8 and 5 % (369,00); advance 100,00: 123 x 100 / 369 = 33,3333
// gives 33,33, 33,33 and 100,00 - 66,66 = 33,34; VAT 33,33 x 23/123 = 6,23,
// 33,33 x 8/108 = 2,47, 33,34 x 5/105 = 1,59. The control: an advance of
// 123,00 shares exactly (41,00 each).
TEST(InvoiceTotals, AnAdvanceAtSeveralRatesIsSharedToTheWholeAdvance) {
  struct Case {
    const char* advance;
    bool grossPricing;
    const char* gross[3];
    const char* vat[3];
  };
  const Case cases[] = {
      {"100", true, {"33.33", "33.33", "33.34"}, {"6.23", "2.47", "1.59"}},
      {"100", false, {"33.33", "33.33", "33.34"}, {"6.23", "2.47", "1.59"}},
      {"123", true, {"41", "41", "41"}, {"7.67", "3.04", "1.95"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.advance) + (c.grossPricing ? " gross" : " net"));
    // The net prices are chosen to reach the same 123.00 gross at each rate: 113.8889 x 1.08 and
    // 117.1429 x 1.05 both round to it.
    ClipInvoice doc = c.grossPricing
                          ? Invoice(CDate(2025, 5, 10), 1,
                                    {Line("A", "a", 1, 123, 0, 0), Line("B", "b", 1, 123, 0, 1), Line("C", "c", 1, 123, 0, 7)})
                          : Invoice(CDate(2025, 5, 10), 1,
                                    {Line("A", "a", 1, 100, 0, 0), Line("B", "b", 1, 113, 8889, 1),
                                     Line("C", "c", 1, 117, 1429, 7)});
    doc.grossPricing = c.grossPricing;
    doc.typex = 1;
    doc.advanceAmount = A(c.advance);
    const Totals t = Compute(doc);
    CAmount shared;
    const int codes[] = {0, 1, 7};
    for (int i = 0; i < 3; ++i) {
      const RateRow& row = t.rows[static_cast<std::size_t>(codes[i])];
      // With gross pricing a row's value already contains the VAT; with net pricing it has to be
      // added before the shares can be compared.
      const CAmount gross = c.grossPricing ? row.value : row.value + row.vat;
      EXPECT_EQ(gross, A(c.gross[i])) << codes[i];
      EXPECT_EQ(row.vat, A(c.vat[i])) << codes[i];
      shared += gross;
    }
    EXPECT_EQ(shared, A(c.advance));
  }
}

TEST(InvoiceTotals, VatInPlnAtTheDocumentsRateAndArt100Services) {
  ClipInvoice doc = Invoice(CDate(2024, 5, 10), 1, {Line("E", "e", 3, 33, 3300), Line("S", "s", 1, 10, 0, 9)});
  doc.lines[1].art100 = 1;
  doc.currency.Set("EUR", 43125 * 10 + 4);  // 4.3125
  // Starts at -1 so that the 0 expected below proves the call wrote it.
  int decimals = -1;
  Totals t;
  doc.ComputeTotals(Rates2011(), t.gross, t.net, t.rows, t.art100, &decimals);
  EXPECT_EQ(t.rows[0].value, A("99.99"));
  EXPECT_EQ(t.rows[0].vat, A("23.00"));
  // The rounded VAT is what gets converted: the unrounded 22.9977 x 4.3125 would give 99.18.
  EXPECT_EQ(t.rows[0].vatPln, A("99.19"));  // 23.00 x 4.3125 = 99.1875
  EXPECT_EQ(t.art100, A("10"));
  EXPECT_EQ(t.gross, A("132.99"));
  EXPECT_EQ(decimals, 0);
  EXPECT_EQ(PaymentMethodName(1), "przelew");
  // Codes without a name, negative ones included, give an empty text.
  EXPECT_EQ(PaymentMethodName(6), "");
  EXPECT_EQ(PaymentMethodName(-1), "");
}

// A file that cannot be opened gives an empty string, which the caller has to check.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Capture(const std::string& text, const std::string& pattern) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(pattern))) return "<none>";
  return m[1];
}

TEST(FaSchemaConstants, EqualTheOfficialSchemas) {
  // The order matters: position i is the index passed to the Fa functions, and its variant text is
  // i + 1.
  const char* files[] = {"schemat_FA(1)_v1-0E.xsd", "schemat_FA(2)_v1-0E.xsd",
                         "schemat_FA(3)_v1-0E.xsd"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(files[i]);
    const std::string xsd = ReadText(std::string(KALDER_SOURCE_DIR) + "/schemas/ksef/" + files[i]);
    ASSERT_FALSE(xsd.empty());
    // [^>]* keeps the match inside one tag, and the name has to stand before the fixed value.
    EXPECT_EQ(FaSystemCode(i), Capture(xsd, "name=\"kodSystemowy\"[^>]*fixed=\"([^\"]+)\""));
    EXPECT_EQ(FaSchemaVersionText(i), Capture(xsd, "name=\"wersjaSchemy\"[^>]*fixed=\"([^\"]+)\""));
    EXPECT_EQ(FaSchemaNamespace(i), Capture(xsd, "targetNamespace=\"([^\"]+)\""));
    EXPECT_EQ(FaTypesNamespace(i), Capture(xsd, "xmlns:etd=\"([^\"]+)\""));
    EXPECT_EQ(FaVariantText(i), std::to_string(i + 1));
  }
  EXPECT_EQ(FaLatestVariant(), 3);
  // An index past the last schema falls back to the newest one, index 2.
  EXPECT_EQ(FaSystemCode(5), "FA (3)");
  EXPECT_EQ(FaSchemaNamespace(255), FaSchemaNamespace(2));
}

}  // namespace totals_test
