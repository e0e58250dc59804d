/*
 * Tests the goods side of invoicing: barcode check digits, prices and their rounding, stock
 * changes, warehouse reports and the goods text file. The first tests work on item records in
 * memory and compare the goods list, the dialog's sides and the quick entry, which have to agree
 * on a price. The database tests store items through the fixture, run an operation and read the
 * item or the report back. Message boxes are answered from a queue and their text is compared, and
 * reports are caught by a handler in place of being shown. Expected amounts are written as decimal
 * text, so no binary fraction enters the comparison.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <optional>

#include "base/report/reportcontent.h"
#include "base/report/reportdata.h"

#include "base/settings/machineini.h"
#include "invoicing/goods/accumulator.h"
#include "invoicing/goods/barcodes.h"
#include "invoicing/goods/goodsfile.h"
#include "invoicing/goods/goodsprices.h"
#include "invoicing/goods/itemrecord.h"
#include "invoicing/goods/quickentry.h"
#include "invoicing/goods/warehouse.h"
#include "invoicing/tests/invoicingtest.h"
#include "platform/win/codepage.h"

namespace goods_test {

using namespace invoicing_test;

// Turns decimal text into an exact amount. It uses EXPECT because it returns a value, and prints
// the text that could not be parsed.
CAmount A(const char* text) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}

// A quantity as a line holds it.
CAmount Q(double quantity) { return QuantityAsAmount(quantity); }

TEST(Barcodes, CheckDigitsByKind) {
  struct Case {
    const char* code;
    const char* failed;  // the kind named when the check digit fails
  };
  // The check digit of 5901234123457 comes from its first twelve digits: the odd places sum to 17,
  // the even ones to 22, and 17 + 3 x 22 = 83 needs 7 to reach 90. An eight-digit code may be
  // EAN-8 or UPC-E and passes if either holds; 04252614 would need 0 as EAN-8, but is right as
  // UPC-E. Seven digits are taken as UPC-E without the leading zero.
  const Case cases[] = {
      {"5901234123457", ""},       {"5901234123458", "EAN-13"}, {"96385074", ""},
      {"96385075", "EAN-8"},       {"04252614", ""},             // EAN-8 fails, UPC-E holds
      {"00000018", "EAN-8 lub UPC-E"}, {"036000291452", ""},     {"036000291453", "UPC-A"},
      {"10012345678902", ""},      {"10012345678903", "ITF-14"}, {"4252614", ""},
      {"4252615", "UPC-E"},
      {"12345678901", ""},         // 11 digits are not tested
      {"ABC", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FailedBarcodeKind(c.code), c.failed) << c.code;
  // Ten digits look like a barcode with false and not with true, so the second argument narrows
  // what is accepted. Six digits pass even then, and five do not pass even with false.
  EXPECT_TRUE(IsBarcodeLike("1234567890", false));
  EXPECT_FALSE(IsBarcodeLike("1234567890", true));
  EXPECT_TRUE(IsBarcodeLike("123456", true));
  EXPECT_FALSE(IsBarcodeLike("12345", false));
  // The last digit before the check digit, 1, says how the zeros were dropped: 42, 1 and 00 make
  // the maker's part, 00526 the item, and the check digit 4 is kept.
  EXPECT_EQ(ExpandUpcE("04252614"), "042100005264");
}

TEST(GoodsItems, CodeChecksAndPrices) {
  struct Code {
    const char* code;
    const char* first;
    int goOn;
  };
  // An empty first text means that no finding is expected. The question asks whether to correct
  // the code, so IDNO is the answer that keeps it; the plain refusals have 0. Eleven digits pass
  // because the limit of 10 characters is for codes that are not all digits.
  const Code codes[] = {
      {"", "Trzeba podać kod towaru", 0},
      {"5901234123457", "", 0},
      {"5901234123450", "Kod towaru wygląda na EAN-13, ale nie zgadza się cyfra kontrolna. Poprawiamy?", IDNO},
      {"ABCDEFGHIJK", "Tylko kody złożone z samych cyfr mogą mieć więcej niż 10 znaków", 0},
      {"12345678901", "", 0},
  };
  for (const Code& c : codes) {
    ItemRecord item;
    item.code = c.code;
    const auto findings = ItemCodeFindings(item);
    if (*c.first == 0) {
      EXPECT_TRUE(findings.empty()) << c.code;
    } else {
      ASSERT_FALSE(findings.empty()) << c.code;
      EXPECT_EQ(findings.front().text, c.first);
      EXPECT_EQ(findings.front().goOn, c.goOn);
    }
  }
  ItemRecord item;
  item.prices[0] = A("100");
  // With grossFlags 1 the price at level 0 is gross and the net is worked out, 100 / 1.23 = 81.30.
  // With 0 the same 100 is net and gives 123 gross.
  item.grossFlags = 1;
  CAmount net, gross;
  ItemLevelSides(item, 0, CRatio(2300), net, gross);
  EXPECT_EQ(net, A("81.30"));
  EXPECT_EQ(gross, A("100"));
  item.grossFlags = 0;
  ItemLevelSides(item, 0, CRatio(2300), net, gross);
  EXPECT_EQ(gross, A("123"));
  item.prices[0] = A("9.99");
  item.grossFlags = 1;
  const CurrencyRate pln;
  // The discount is a fraction, not a percentage: 9.99 x 0.9 = 8.991, rounded to 8.99.
  EXPECT_EQ(ListItemPrice(item, 0, 0.1, CRatio(2300), pln).gross, A("8.99"));
  CurrencyRate eur;
  eur.Set("EUR", 40000 * 10 + 4);
  const ItemListPrice inEuro = ListItemPrice(item, 0, 0, CRatio(2300), eur);
  EXPECT_EQ(inEuro.gross, A("2.4975"));  // 9,99 / 4, a price's four decimals
  EXPECT_EQ(inEuro.currency, "EUR");
  // The margin is counted on the purchase price, the second argument: (100 - 80) / 80 = 25 %. With
  // no purchase price the result is zero, which avoids a division by zero.
  EXPECT_EQ(MarginPercent(A("100"), A("80")), A("25"));
  EXPECT_EQ(MarginPercent(A("100"), CAmount()), CAmount());
  EXPECT_EQ(PriceWithMargin(A("80"), A("50")), A("120"));
  item.prices[0] = A("50");
  item.grossFlags = 0;
  // Price A is 50 against a purchase price of 60, which is what raises the warning.
  item.basePrice = A("60");
  ASSERT_FALSE(ItemPriceFindings(item, CRatio(2300), 10).empty());
  EXPECT_EQ(ItemPriceFindings(item, CRatio(2300), 10).front().text,
            "Cena \"A\" nie powinna być niższa niż cena zakupu.\nPoprawiamy?");
}

// Each price is figured whole and rounded once, half up: a discounted price
// to the grosz or to the decimals of a price that has more, a margin's price
// to the grosz.
TEST(GoodsPrices, DiscountsAndMarginsAreRoundedOnceHalfUp) {
  const CurrencyRate pln;
  // Four rows fall exactly on a half at the last kept decimal: 12,985, 0,075, 0,00625 and 8,6415.
  // A calculation in binary fractions may land a shade below such a half and round down, so these
  // rows are the ones to keep when the table is changed.
  const struct {
    const char* price;
    double discount;
    const char* net;  // worked by hand
  } discounts[] = {
      {"18.55", 0.30, "12.99"},  // 18,55 x 0,70 = 12,985
      {"9.99", 0.125, "8.74"},   // 8,74125
      {"0.15", 0.50, "0.08"},    // 0,075
      {"100", 0, "100"},
      {"12.3456", 0, "12.3456"},
      {"12.3456", 0.10, "11.111"},  // 11,11104
      {"0.0125", 0.50, "0.0063"},   // 0,00625
      {"12.345", 0.30, "8.642"},    // 8,6415
  };
  for (const auto& c : discounts) {
    ItemRecord item;
    item.prices[0] = A(c.price);
    EXPECT_EQ(ListItemPrice(item, 0, c.discount, CRatio(2300), pln).net, A(c.net)) << c.price;
    // The quick entry of a line prices it alike.
    InvLine line;
    // No answer is queued, and the box is created anew for each row, so the check at the end of
    // the loop shows that this very entry asked nothing.
    ScopedMsgBoxAnswers none;
    ASSERT_TRUE(QuickEntryLine(item, 0, c.discount, 2, false, false, pln, line)) << c.price;
    EXPECT_EQ(line.price, A(c.net)) << c.price;
    EXPECT_TRUE(none.asked().empty()) << none.lastText();
  }
  const struct {
    const char* purchase;
    const char* margin;
    const char* price;
  } margins[] = {
      {"10.01", "33.33", "13.35"},  // 10,01 x 1,3333 = 13,346333
      {"2.50", "25.10", "3.13"},    // 3,1275
      {"80", "250", "280"},
  };
  for (const auto& c : margins)
    EXPECT_EQ(PriceWithMargin(A(c.purchase), A(c.margin)), A(c.price)) << c.purchase << " " << c.margin;
  EXPECT_EQ(MarginPercent(A("10"), A("3")), A("233.33"));  // 233,333...
  // A margin does not come back unchanged from a rounded price: 25.10 % on 2.50 gives 3.13 above,
  // and 3.13 over 2.50 is 0.63 / 2.50 = 25.2 %.
  EXPECT_EQ(MarginPercent(A("3.13"), A("2.50")), A("25.2"));
}

// A unit price's other side is figured exactly and rounded once, half up, to
// the price's own decimals (two at least), wherever it is shown or used: the
// goods dialog's sides, the goods list, the quick entry of a line and the
// unit net of a gross-priced line. The VAT rounded to the grosz and added to
// the price made 12,3456 net at 23 % 15,1856 gross.
TEST(GoodsPrices, AUnitPricesOtherSideIsRoundedOnceToItsDecimals) {
  const CurrencyRate pln;
  const struct {
    const char* net;
    std::int16_t rate;
    const char* gross;  // worked by hand
  } toGross[] = {
      {"12.3456", 2300, "15.1851"},  // 15,185088
      {"12.3456", 800, "13.3332"},   // 13,333248
      {"0.0125", 2300, "0.0154"},    // 0,015375
      {"12.345", 2300, "15.184"},    // 15,18435
      {"10.01", 2300, "12.31"},      // 12,3123
      {"0.50", 500, "0.53"},         // 0,525
      {"100", 2300, "123"},
  };
  for (const auto& c : toGross) {
    ItemRecord item;
    item.prices[0] = A(c.net);
    CAmount net, gross;
    ItemLevelSides(item, 0, CRatio(c.rate), net, gross);
    EXPECT_EQ(gross, A(c.gross)) << c.net;
    EXPECT_EQ(ListItemPrice(item, 0, 0, CRatio(c.rate), pln).gross, A(c.gross)) << c.net;
    // QuickEntryLine is given no VAT rate and the item keeps its default rate code, so only the
    // rows at 23 % can be compared with it.
    if (c.rate == 2300) {
      // The quick entry of a gross-priced invoice takes the same gross.
      InvLine line;
      ScopedMsgBoxAnswers none;
      ASSERT_TRUE(QuickEntryLine(item, 0, 0, 2, true, false, pln, line)) << c.net;
      EXPECT_EQ(line.price, A(c.gross)) << c.net;
    }
  }
  // Two rows undo rows of the table above: 15.1851 leads back to 12.3456 and 0.0154 to 0.0125.
  const struct {
    const char* gross;
    const char* net;  // worked by hand, at 23 %
  } toNet[] = {
      {"15.1851", "12.3456"},  // 12,34560976
      {"1.2345", "1.0037"},    // 1,00365854
      {"100", "81.30"},        // 81,300813
      {"0.0154", "0.0125"},    // 0,01252033
  };
  for (const auto& c : toNet) {
    ItemRecord item;
    item.prices[0] = A(c.gross);
    item.grossFlags = 1;
    CAmount net, gross;
    ItemLevelSides(item, 0, CRatio(2300), net, gross);
    EXPECT_EQ(net, A(c.net)) << c.gross;
    EXPECT_EQ(ListItemPrice(item, 0, 0, CRatio(2300), pln).net, A(c.net)) << c.gross;
    InvLine line;
    // The line is built by hand with one piece. The first argument of SplitAmounts says that its
    // price is gross, and only the unit's net is compared here.
    line.price = A(c.gross);
    line.quantity = 1;
    CAmount unitNet, lineNet, vat;
    line.SplitAmounts(true, CRatio(2300), unitNet, lineNet, vat);
    EXPECT_EQ(unitNet, A(c.net)) << c.gross;
  }
  // 2,5 at a gross of 15,1851: 37,96275 is 37,96, its VAT 7,10 (7,09837), so
  // the net 30,86 is 2,5 x the unit's 12,3456 (30,864).
  InvLine line;
  line.price = A("15.1851");
  line.quantity = 2.5;
  CAmount unitNet, net, vat;
  // The line's net is what is left of the rounded gross after the VAT, so the two add up to the
  // gross: 30.86 + 7.10 = 37.96.
  line.SplitAmounts(true, CRatio(2300), unitNet, net, vat);
  EXPECT_EQ(unitNet, A("12.3456"));
  EXPECT_EQ(net, A("30.86"));
  EXPECT_EQ(vat, A("7.10"));
}

// A goods item's price in złoty on an invoice in euro keeps the four decimals
// of a price: 100,00 at 4,3210 is 23,1428 (23,142791), in the goods list
// and in the quick entry of a line alike.
TEST(GoodsPrices, APriceConvertedIntoTheInvoicesCurrencyKeepsFourDecimals) {
  ItemRecord item;
  item.prices[0] = A("100");
  CurrencyRate eur;
  // 43210 stands for the rate 4.3210.
  eur.Set("EUR", 43210 * 10 + 4);
  EXPECT_EQ(ListItemPrice(item, 0, 0, CRatio(2300), eur).net, A("23.1428"));
  InvLine line;
  ScopedMsgBoxAnswers none;
  ASSERT_TRUE(QuickEntryLine(item, 0, 0, 2, false, false, eur, line));
  EXPECT_EQ(line.price, A("23.1428"));
  // A large quantity shows what the two extra decimals are worth: a price cut to 23.14 would give
  // 23140.00, 2.80 less.
  line.quantity = 1000;
  EXPECT_EQ(line.Value(), A("23142.80"));
}

// Adds items to the test's database and reads them back by code, so the tests see what was stored
// and not the record they hold.
class GoodsDbTest : public InvoicingTest {
 protected:
  void AddItem(const ItemRecord& item) {
    dao::CdbRecordset rs = db->OpenRecordset("Item", dao::dbOpenTable);
    ASSERT_TRUE(SaveItemRecord(rs, item, true));
  }
  ItemRecord ReadItem(const std::string& code) {
    dao::CdbRecordset rs = db->OpenRecordset("Item", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(code)});
    ItemRecord item;
    // A missing code fails the test but does not stop it: the caller then gets an empty record and
    // its own comparisons go on.
    EXPECT_FALSE(rs.GetNoMatch()) << code;
    if (!rs.GetNoMatch()) item.Load(rs);
    return item;
  }
  // Only builds the record; nothing is stored until AddItem. The code doubles as the description.
  ItemRecord Stock(const char* code, double qty, double reserved) {
    ItemRecord item;
    item.code = code;
    item.stock = true;
    item.quantity = qty;
    item.reserved = reserved;
    item.description = SplitDescription(code);
    return item;
  }
};

TEST_F(GoodsDbTest, TheAccumulatorConsolidatesChecksAndApplies) {
  AddItem(Stock("T1", 10, 4));
  AddItem(Stock("T2", 10, 0));
  // An item that is no longer kept in stock, for the refusal further down.
  ItemRecord service = Stock("S", 0, 0);
  service.stock = false;
  AddItem(service);

  GoodsQtyAccumulator acc(db);
  // Changes are signed, and a sale is negative. T2 collects -3 - 2 = -5; T1 collects -7 + 7 - 7 =
  // -7, as when a line is taken back and entered again.
  acc.Add("T2", Q(-3));
  acc.Add("T2", Q(-2));
  acc.Add("T1", Q(-7));
  acc.Add("T1", Q(7));
  acc.Add("T1", Q(-7));
  // Merges the entries of one code into one and orders them by code, which is why T2 is second
  // although it was added first. It is called here to look at the entries; Check and Apply are
  // used without it in the next test.
  acc.Consolidate();
  ASSERT_EQ(acc.Entries().size(), 2u);
  EXPECT_EQ(acc.Entries()[1].code, "T2");
  EXPECT_EQ(acc.Entries()[1].change, Q(-5));

  // 10 - 4 - 7 < 0 warns; OK goes on and writes Qty 3.
  answers.Push(IDOK);
  EXPECT_TRUE(acc.Check());
  EXPECT_EQ(answers.lastText(),
            "Ilość towaru \"T1\" w magazynie, pomniejszona o ilość zarezerwowaną, będzie mniejsza od zera");
  // Check only asks and Apply writes, so a caller has to run Check first and stop when it returns
  // false.
  acc.Apply();
  EXPECT_EQ(ReadItem("T1").quantity, 3);
  EXPECT_EQ(ReadItem("T2").quantity, 5);

  GoodsQtyAccumulator gone(db);
  gone.Add("S", Q(-1));
  // Cancel makes Check return false. OK in the case above let the same kind of warning pass.
  answers.Push(IDCANCEL);
  EXPECT_FALSE(gone.Check());
  EXPECT_EQ(answers.lastText(), "Towar \"S\" pochodzi z magazynu, ale aktualnie nie jest już magazynowany");

  GoodsQtyAccumulator reserve(db);
  reserve.SetMode(GoodsQtyAccumulator::kReservation);
  // In this mode the change goes to the reserved quantity with its sign turned: -5 reserves 5
  // pieces and leaves Qty as it is.
  reserve.Add("T2", Q(-5));
  reserve.Apply();
  EXPECT_EQ(ReadItem("T2").reserved, 5);
  EXPECT_EQ(ReadItem("T2").quantity, 5);

  GoodsQtyAccumulator many(db);
  // The codes all differ, so merging cannot bring their number down. Add reports nothing itself;
  // the overflow is remembered and Check refuses the document.
  for (int i = 0; i < 513; ++i) many.Add(std::string("X").append(std::to_string(i)), Q(-1));
  EXPECT_TRUE(many.Overflowed());
  EXPECT_FALSE(many.Check());
  EXPECT_EQ(answers.lastText(), "Dokument zawiera zbyt wiele pozycji");
}

// Quantities count in the four decimals a line holds: 0,3 kg sold as 0,1 kg
// three times empties the stock, without a word.
TEST_F(GoodsDbTest, ATenthSoldThreeTimesFromThreeTenthsLeavesNothing) {
  // In binary fractions 0.3 less 0.1 three times ends a hair below zero, which would bring up the
  // shortage warning on the third sale.
  AddItem(Stock("KAWA", 0.3, 0));
  InvLine tenth;
  tenth.quantity = 0.1;
  for (int sale = 1; sale <= 3; ++sale) {
    // A new accumulator for each sale makes Check start from the quantity the last Apply stored.
    GoodsQtyAccumulator acc(db);
    acc.Add("KAWA", -tenth.QuantityAsAmount());
    EXPECT_TRUE(acc.Check()) << sale;
    EXPECT_TRUE(answers.asked().empty()) << sale << ": " << answers.lastText();
    acc.Apply();
  }
  EXPECT_EQ(ReadItem("KAWA").quantity, 0.0);
  // A fourth sale is short.
  GoodsQtyAccumulator more(db);
  more.Add("KAWA", -tenth.QuantityAsAmount());
  answers.Push(IDCANCEL);
  EXPECT_FALSE(more.Check());
  EXPECT_EQ(answers.lastText(),
            "Ilość towaru \"KAWA\" w magazynie, pomniejszona o ilość zarezerwowaną, będzie mniejsza od zera");
}

// The warehouse reports value quantity x price as an invoice line does.
TEST_F(GoodsDbTest, TheStockAndShortageReportsValueQuantitiesRoundedHalfUp) {
  // 2.675 x 4.60 is exactly 12.305, a half, so the row shows whether the report rounds half up.
  ItemRecord cheese = Stock("SER", 2.675, 0);
  cheese.basePrice = A("4.60");
  AddItem(cheese);
  ItemRecord flour = Stock("MAKA", 0.3, 0.1);
  flour.minimum = 1.125;
  flour.basePrice = A("4.60");
  AddItem(flour);
  std::optional<ReportContent> shown;
  // The handler keeps the report's content in place of showing it. The former one is saved and put
  // back after the second report.
  const ReportShowHandler old = SetReportShowHandler([&](ReportContent c) { shown = std::move(c); });
  ASSERT_TRUE(ReportStock(7, *db));
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->rows.size(), 2u);
  // Code order: MAKA, SER.
  EXPECT_EQ((*shown->rows[1])[6].GetAmount(), A("12.31"));  // 2,675 x 4,60 = 12,305
  EXPECT_EQ((*shown->rows[0])[6].GetAmount(), A("1.38"));   // 0,3 x 4,60
  // Cleared so that the check after the shortage report cannot pass on the content of the stock
  // report.
  shown.reset();
  ASSERT_TRUE(ReportShortages(7, *db));
  SetReportShowHandler(old);
  ASSERT_TRUE(shown);
  // Only MAKA is listed: SER has no minimum set, so it cannot be short.
  ASSERT_EQ(shown->rows.size(), 1u);
  const ReportRow& row = *shown->rows[0];
  EXPECT_EQ(row[7].GetDouble(), 0.925);                 // 1,125 - 0,3 + 0,1
  EXPECT_EQ(row[9].GetAmount(), A("4.26"));             // 0,925 x 4,60 = 4,255
}

// A stored quantity past what a line can hold cannot be read: the reports
// show it as an error, not as some other figure.
TEST_F(GoodsDbTest, AQuantityThatCannotBeReadShowsAsAnErrorInTheReports) {
  // An amount with four decimals ends at 922 337 203 685 477.5807, and 1e15 is beyond that. The
  // column itself is a floating-point number and takes it.
  ItemRecord huge = Stock("DUZO", 1e15, 0);
  huge.basePrice = A("1");
  AddItem(huge);
  std::optional<ReportContent> shown;
  const ReportShowHandler old = SetReportShowHandler([&](ReportContent c) { shown = std::move(c); });
  ASSERT_TRUE(ReportStock(7, *db));
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->rows.size(), 1u);
  EXPECT_EQ((*shown->rows[0])[4].Format(4), "błąd");  // Ilość
  shown.reset();
  ASSERT_TRUE(ReportShortages(7, *db));
  SetReportShowHandler(old);
  ASSERT_TRUE(shown);
  // The item has no minimum and still appears among the shortages: a quantity that cannot be read
  // keeps its row, so the error is seen and not left out.
  ASSERT_EQ(shown->rows.size(), 1u);
  EXPECT_EQ((*shown->rows[0])[5].Format(4), "błąd");  // Ilość aktualna
  EXPECT_EQ((*shown->rows[0])[7].Format(4), "błąd");  // Niedobór
}

// Prices of four decimals and quantities travel whole, whatever the locale's
// decimal separator (the program runs with the user's, a comma in Polish).
TEST_F(GoodsDbTest, TheGoodsFileRoundTripsEveryItem) {
  // Copied into a string because the pointer setlocale returns may be overwritten by the next
  // call. The value is needed at the end to restore the locale.
  const std::string locale = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");
  // The values are picked to be lost easily: a 14-digit code, four decimals in quantity and price,
  // a negative price, a blank line in the description and a reservation.
  ItemRecord a = Stock("12345678901234", 12.3456, 1);
  a.description = SplitDescription("Śruba M8\n\nocynkowana");
  a.symbol = "25.94.11.0";
  a.unit = "kg";
  a.prices[0] = A("12.50");
  a.prices[1] = A("12.3456");
  a.prices[2] = A("-1.25");
  a.basePrice = A("8");
  a.grossFlags = 5;
  a.minimum = 2;
  a.maximum = 100;
  a.account = "731";
  a.gtu = 6;  // the file does not carry it
  a.currency = "EUR";
  a.rateCode = 3;
  a.exemptKind = 1;
  a.exemptBasis = "art. 132\tust. 1";  // a TAB cannot travel: a blank
  a.annex15 = true;
  ItemRecord b;
  b.code = "USŁUGA";
  // In Windows-1250 this dot is the byte 0xFF, which the file uses to separate the lines of a
  // description. It is written as a blank, so three blanks are read back and the text stays one
  // line.
  b.description = SplitDescription("Montaż ˙ na miejscu");
  b.rateCode = 9;
  b.art100 = true;
  b.prices[0] = A("100");
  AddItem(a);
  AddItem(b);

  const std::string path = folder.file("towary.txt");
  ASSERT_TRUE(ExportGoods(*db, path));
  EXPECT_EQ(answers.lastText(), "Eksport zakończony pomyślnie");
  // The table is emptied so that the import has to create both items and the records read below
  // come from the file.
  Run("DELETE FROM Item");
  GoodsImportCounts counts;
  ASSERT_TRUE(ImportGoods(*db, path, counts));
  EXPECT_EQ(counts.created, 2);
  EXPECT_EQ(answers.lastText(), "Import zakończony. Ilość utworzonych rekordów: 2");

  const ItemRecord ra = ReadItem(a.code);
  EXPECT_EQ(ra.description, a.description);
  EXPECT_EQ(ra.symbol, a.symbol);
  EXPECT_EQ(ra.unit, a.unit);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ra.prices[i], a.prices[i]);
  EXPECT_EQ(ra.basePrice, a.basePrice);
  EXPECT_EQ(ra.grossFlags, 5);
  EXPECT_EQ(ra.quantity, 12.3456);
  EXPECT_EQ(ra.reserved, 0);  // reservations stay with their documents
  EXPECT_EQ(ra.minimum, 2);
  EXPECT_EQ(ra.maximum, 100);
  EXPECT_EQ(ra.account, "731");
  EXPECT_EQ(ra.currency, "EUR");
  EXPECT_EQ(ra.exemptKind, 1);
  EXPECT_EQ(ra.exemptBasis, "art. 132 ust. 1");
  EXPECT_TRUE(ra.annex15);
  const ItemRecord rb = ReadItem("USŁUGA");
  EXPECT_EQ(rb.description[0], "Montaż   na miejscu");
  EXPECT_TRUE(rb.art100);
  // No currency was set for this item, and it reads back as PLN.
  EXPECT_EQ(rb.currency, "PLN");

  // A second import skips the codes that exist. The counts start from zero again although the same
  // object is passed.
  ASSERT_TRUE(ImportGoods(*db, path, counts));
  EXPECT_EQ(counts.created, 0);
  EXPECT_EQ(counts.duplicates, 2);
  EXPECT_EQ(answers.lastText(),
            "Import zakończony. Ilość utworzonych rekordów: 0\nIlość pominiętych z powodu powtórzonego kodu: 2");
  std::setlocale(LC_NUMERIC, locale.c_str());
}

TEST_F(GoodsDbTest, AHostileGoodsFileAddsOnlyItsSoundLines) {
  // Builds one line of the file from 20 fields joined by tabs. A smaller count of fields cuts the
  // line off at the end.
  auto line = [](const std::string& code, const std::string& descr, const std::string& price = "1.00",
                 int fields = 20) {
    std::string out;
    const std::string values[20] = {code, "", "szt.", price, "0.00", "0.00", "0.00", "0", "0", "1",
                                    "1.0000", "0.0000", "0.0000", "", descr, "PLN", "0", "", "0", "0"};
    for (int i = 0; i < fields; ++i) out += (i ? "\t" : "") + values[i];
    return out + "\r\n";
  };
  const std::string longDescr(3000, 'x');
  // The literals are joined with + because d is a hexadecimal digit: written as one, the escape
  // would run on into the word.
  const std::string marked = platform::win::FromUtf8("pierwsza", platform::win::CodePage::Windows1250) + "\xFF" + "druga";
  std::string file = line("LONG", longDescr) + line("EIGHTEEN", "d", "1.00", 18) + line("", "empty code") +
                     line("MARK", marked) + line("BADAMT", "d", "12,50") + line("ABCDEFGHIJK", "d") +
                     line("NINETEEN", "d", "1.00", 19) + line("12345678901234", "barcode");
  const std::string path = folder.file("hostile.txt");
  ASSERT_TRUE(kalder::testing::WriteFile(path, file));
  GoodsImportCounts counts;
  ASSERT_TRUE(ImportGoods(*db, path, counts));
  EXPECT_EQ(counts.created, 4);
  EXPECT_EQ(counts.faulty, 4);
  EXPECT_EQ(
      answers.lastText(),
      "Import zakończony. Ilość utworzonych rekordów: 4\nIlość pominiętych, wadliwych pozycji: 4\n"
      "Pierwsza wadliwa pozycja - wiersz 2: za mało pól");
  // An overlong description does not make the line faulty: its 3000 characters are cut to 41.
  EXPECT_EQ(ReadItem("LONG").description[0], std::string(41, 'x'));
  EXPECT_EQ(ReadItem("MARK").description[1], "druga");
  // The last field may be absent, as in the line of 19 fields, and then reads as false.
  EXPECT_FALSE(ReadItem("NINETEEN").annex15);
  EXPECT_EQ(ReadItem("12345678901234").description[0], "barcode");
}

TEST_F(GoodsDbTest,
       NumbersOfTheGoodsFileAreReadWholeWithinTheirColumnsOrTheLineIsRefusedNamingThem) {
  // A sound line with one field replaced.
  auto line = [](int field, const std::string& value) {
    std::string values[20] = {"K1",    "",    "szt.", "1.00",   "0.00",   "0.00",   "0.00",
                              "0",     "0",   "1",    "1.0000", "0.0000", "0.0000", "",
                              "Towar", "PLN", "0",    "",       "0",      "0"};
    if (field >= 0) values[field] = value;
    std::string out;
    for (int i = 0; i < 20; ++i) out += (i ? "\t" : "") + values[i];
    return out + "\r\n";
  };
  const struct {
    int field;
    const char* value;
    const char* named;
  } cases[] = {
      {3, "1 000.00", "cena A \"1 000.00\""},
      {4, "12,50", "cena B \"12,50\""},
      {5, "1e400", "cena C \"1e400\""},
      {6, "99999999999999999.00", "cena nabycia \"99999999999999999.00\""},  // was stored as NULL
      {10, "99999999999999999.0000", "stan \"99999999999999999.0000\""},     // was -922337203685478
      {11, "1.00001", "stan minimalny \"1.00001\""},
      {12, "+5", "stan maksymalny \"+5\""},
      {7, "abc", "brutto \"abc\""},
      {7, "70000", "brutto \"70000\""},
      {8, "70000", "stawka VAT \"70000\""},  // was wrapped into a 16-bit code
      {8, "", "stawka VAT \"\""},
      {8, "3x", "stawka VAT \"3x\""},
      {0, "ABCDEFGHIJK", "kod \"ABCDEFGHIJK\""},
  };
  const std::string path = folder.file("towary.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    ASSERT_TRUE(kalder::testing::WriteFile(path, line(c.field, c.value)));
    GoodsImportCounts counts;
    ASSERT_TRUE(ImportGoods(*db, path, counts));
    EXPECT_EQ(counts.created, 0);
    EXPECT_EQ(counts.faulty, 1);
    EXPECT_EQ(answers.lastText(), std::string("Import zakończony. Ilość utworzonych rekordów: "
                                              "0\nIlość pominiętych, wadliwych pozycji: "
                                              "1\nPierwsza wadliwa pozycja - wiersz 1: ") +
                                      c.named);
    // A refused line leaves no record behind, not even one with the bad field empty. It also keeps
    // K1 free, so the next case is not skipped as a duplicate.
    EXPECT_TRUE(db->OpenRecordset("Item", dao::dbOpenTable).GetEOF());
  }
  // An exemption kind counts only with the exempt rate, and then must fit its byte.
  std::string exempt = line(8, "3");
  ASSERT_TRUE(
      kalder::testing::WriteFile(path, exempt.replace(exempt.find("PLN\t0"), 5, "PLN\t300")));
  GoodsImportCounts counts;
  ASSERT_TRUE(ImportGoods(*db, path, counts));
  EXPECT_EQ(counts.faulty, 1);
  EXPECT_NE(answers.lastText().find("rodzaj zwolnienia \"300\""), std::string::npos)
      << answers.lastText();
  // The first line has kind 300 but not the exempt rate, so the kind does not matter and the item
  // is created. The second line has the same code K1 and counts as a duplicate.
  ASSERT_TRUE(kalder::testing::WriteFile(path, line(16, "300") + line(-1, "")));
  ASSERT_TRUE(ImportGoods(*db, path, counts));
  EXPECT_EQ(counts.created, 1);
  EXPECT_EQ(counts.duplicates, 1);

  // The largest amount the column holds is taken as it is.
  Run("DELETE FROM Item");
  ASSERT_TRUE(kalder::testing::WriteFile(path, line(3, "922337203685477.5807")));
  ASSERT_TRUE(ImportGoods(*db, path, counts));
  // The largest 64-bit integer, read in ten-thousandths, is 922337203685477.5807. A double cannot
  // hold that many digits, so the price must be read without passing through one.
  EXPECT_EQ(ReadItem("K1").prices[0], CAmount::FromRaw(INT64_MAX));
}

TEST_F(GoodsDbTest, AGoodsFileOverItsSizeLimitIsRefusedUnread) {
  ASSERT_TRUE(SetMachineIniString("Towary", "ImportMaxMB", "1"));
  const std::string path = folder.file("towary.txt");
  // One byte over the limit of 1 MB. The import returns false here, whereas a file with faulty
  // lines still returns true.
  ASSERT_TRUE(kalder::testing::WriteFile(path, std::string(1024 * 1024 + 1, 'x')));
  GoodsImportCounts counts;
  EXPECT_FALSE(ImportGoods(*db, path, counts));
  EXPECT_EQ(answers.lastText(), "Plik jest za duży, by go zaimportować (ponad 1 MB)");
  EXPECT_TRUE(db->OpenRecordset("Item", dao::dbOpenTable).GetEOF());
  // The setting is in the machine's ini file and not in the test's database, so it is emptied to
  // keep the limit from reaching other tests.
  ASSERT_TRUE(SetMachineIniString("Towary", "ImportMaxMB", ""));
}

}  // namespace goods_test
