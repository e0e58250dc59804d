#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "invoicing/model/clipinvoice.h"
#include "invoicing/tests/invoicingtest.h"

namespace totals_test {

using namespace invoicing_test;

CAmount A(const char* text) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}

struct Totals {
  CAmount gross, net, art100;
  RateSummary rows;
};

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
  auto doc = [](std::vector<InvLine> lines, bool gross, bool byItem) {
    ClipInvoice d = Invoice(CDate(2024, 5, 10), 1, std::move(lines));
    d.grossPricing = gross;
    d.taxByItem = byItem;
    return d;
  };
  ClipInvoice margin = doc({Line("M", "used car", 1, 120, 0), Line("L", "below cost", 1, 50, 0)}, true, false);
  margin.marginKind = 2;
  margin.lines[0].SetPurchasePrice(A("100"));
  margin.lines[1].SetPurchasePrice(A("80"));
  ClipInvoice marginByItem = margin;
  marginByItem.taxByItem = 1;
  ClipInvoice advance = doc({Line("A", "a", 1, 100, 0), Line("B", "b", 1, 50, 0, 1)}, false, false);
  advance.typex = 1;
  advance.advanceAmount = A("88.50");  // half of 123.00 + 54.00 gross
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Totals t = Compute(c.doc);
    EXPECT_EQ(t.gross, A(c.gross));
    EXPECT_EQ(t.net, A(c.net));
    for (int code = 0; code < 12; ++code) {
      Row expected{code, "0", "0"};
      for (const Row& r : c.rows)
        if (r.code == code) expected = r;
      EXPECT_EQ(t.rows[static_cast<std::size_t>(code)].value, A(expected.value)) << code;
      EXPECT_EQ(t.rows[static_cast<std::size_t>(code)].vat, A(expected.vat)) << code;
      EXPECT_EQ(t.rows[static_cast<std::size_t>(code)].vatPln, A(expected.vat)) << code;
    }
  }
}

TEST(InvoiceTotals, VatInPlnAtTheDocumentsRateAndArt100Services) {
  ClipInvoice doc = Invoice(CDate(2024, 5, 10), 1, {Line("E", "e", 3, 33, 3300), Line("S", "s", 1, 10, 0, 9)});
  doc.lines[1].art100 = 1;
  doc.currency.Set("EUR", 43125 * 10 + 4);  // 4.3125
  int decimals = -1;
  Totals t;
  doc.ComputeTotals(Rates2011(), t.gross, t.net, t.rows, t.art100, &decimals);
  EXPECT_EQ(t.rows[0].value, A("99.99"));
  EXPECT_EQ(t.rows[0].vat, A("23.00"));
  EXPECT_EQ(t.rows[0].vatPln, A("99.19"));  // 23.00 x 4.3125 = 99.1875
  EXPECT_EQ(t.art100, A("10"));
  EXPECT_EQ(t.gross, A("132.99"));
  EXPECT_EQ(decimals, 0);
  EXPECT_EQ(PaymentMethodName(1), "przelew");
  EXPECT_EQ(PaymentMethodName(6), "");
  EXPECT_EQ(PaymentMethodName(-1), "");
}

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
  const char* files[] = {"schemat_FA(1)_v1-0E.xsd", "schemat_FA(2)_v1-0E.xsd"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(files[i]);
    const std::string xsd = ReadText(std::string(KALDER_SOURCE_DIR) + "/schemas/ksef/" + files[i]);
    ASSERT_FALSE(xsd.empty());
    EXPECT_EQ(FaSystemCode(i), Capture(xsd, "name=\"kodSystemowy\"[^>]*fixed=\"([^\"]+)\""));
    EXPECT_EQ(FaSchemaVersionText(i), Capture(xsd, "name=\"wersjaSchemy\"[^>]*fixed=\"([^\"]+)\""));
    EXPECT_EQ(FaSchemaNamespace(i), Capture(xsd, "targetNamespace=\"([^\"]+)\""));
    EXPECT_EQ(FaTypesNamespace(i), Capture(xsd, "xmlns:etd=\"([^\"]+)\""));
    EXPECT_EQ(FaVariantText(i), std::to_string(i + 1));
  }
  EXPECT_EQ(FaLatestVariant(), 2);
  EXPECT_EQ(FaSystemCode(5), "FA (2)");
  EXPECT_EQ(FaSchemaNamespace(5), FaSchemaNamespace(1));
}

}  // namespace totals_test
