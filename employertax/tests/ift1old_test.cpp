// The IFT-1/IFT-1R of 2018 to 2023: the variant by year, the rows' maximum
// rates, the lines of row 10, the documents both ways (golden files wait for
// the schemas of IFT-1(14) to IFT-1(16)) and the change of edition.
#include <gtest/gtest.h>

#include <string>

#include "base/amount/numberformat_scope.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "employertax/ift1/ift1old.h"
#include "employertax/tests/yearlytest.h"
#include "vatdeclarations/tests/vatdecltest.h"

namespace ift1old_test {

using Prompter = RecordingPit11Prompter;

Ift1OldData Filled(int year) {
  Ift1OldData d;
  d.year = year;
  d.variant = Ift1OldVariantForYear(year);
  d.officeCode = "1471";
  d.payer.natural = false;
  d.payer.nip = "5260250274";
  d.payer.fullName = "Przykładowa Spółka z o.o.";
  d.payer.regon = "012345678";
  d.payerAddress = {"PL", "MAZOWIECKIE", "WARSZAWA", "WARSZAWA", "Polna", "1", "", "Warszawa", "00-001", {}};
  d.payerPostOffice = "Warszawa";
  FillForeignRecipient(d.recipient);
  d.from = MakePackedDate(year, 1, 1);
  d.to = MakePackedDate(year, 12, 31);
  d.passed = MakePackedDate(year + 1, 1, 15);
  d.lines[2] = {CRatio(2000), {}, A("1234.56"), A("246.91"), {}};
  d.lines[11] = {CRatio(2000), {}, A("1000.00"), A("200.00"), {}};  // only the third line of row 10
  return d;
}

std::string Build(const Ift1OldData& d, Prompter& ui, bool sending = false, std::string* symbol = nullptr) {
  std::string s;
  EdekFillerData filler;
  XmlElemRef root = BuildIft1OldXml(d, sending, ui, s, filler);
  if (symbol) *symbol = s;
  return root ? root.ToXmlText(true) : std::string();
}

TEST(Ift1Old, TheVariantOfEachYear) {
  const struct {
    int year, variant;
    const char* symbol;
    const char* schema;
  } cases[] = {{2018, 0, "IFT-1(14)", "1-1E"}, {2019, 1, "IFT-1(15)", "1-0E"}, {2021, 2, "IFT-1(16)", "1-0E"},
               {2022, 3, "IFT-1(16)", "2-0E"}, {2023, 3, "IFT-1(16)", "2-0E"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Ift1OldVariantForYear(c.year), c.variant) << c.year;
    EXPECT_STREQ(Ift1OldVariantAt(c.variant).symbol, c.symbol);
    EXPECT_STREQ(Ift1OldVariantAt(c.variant).schemaVersion, c.schema);
  }
  EXPECT_EQ(Ift1OldVariantForYear(2024), kIft1OldNoVariant);
  Prompter ui;
  Ift1OldData d = Filled(2023);
  d.year = 2024;
  EXPECT_TRUE(Build(d, ui).empty());
  EXPECT_EQ(ui.told.rfind("Za dany okres wymagana jest nowsza wersja IFT-1.", 0), 0u);
}

TEST(Ift1Old, TheRatesOfTheRows) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  const struct {
    int line, rate;
    const char* told;
  } cases[] = {{0, 1000, ""},
               {0, 1001, "Stawka podatku w wierszu nr 1 nie może być wyższa niż 10%"},
               {1, 1900, ""},
               {1, 1901, "Stawka podatku w wierszu nr 2 nie może być wyższa niż 19%"},
               {10, 2001, "Stawka podatku w wierszu nr 10 nie może być wyższa niż 20%"},
               {11, 2000, ""}};
  for (const auto& c : cases) {
    Ift1OldData d = Filled(2021);
    d.lines[static_cast<std::size_t>(c.line)].rate = CRatio(static_cast<std::int16_t>(c.rate));
    Prompter ui;
    EXPECT_EQ(ValidateIft1Old(d, ui), *c.told == 0) << c.line << " " << c.rate;
    EXPECT_EQ(ui.told, c.told);
    if (*c.told) {
      EXPECT_EQ(ui.focus, ift1old::Cell(c.line, 2));
    }
  }
}

TEST(Ift1Old, GoldenFilesAndRoundTrip) {
  for (int year : {2018, 2019, 2021, 2022}) {
    Prompter ui;
    Ift1OldData d = Filled(year);
    if (year < 2020) d.lines[11] = {}, d.lines[9] = {CRatio(2000), {}, A("1000.00"), A("200.00"), {}};
    std::string symbol;
    const std::string text = Build(d, ui, false, &symbol);
    ASSERT_FALSE(text.empty()) << year << ": " << ui.told;
    EXPECT_TRUE(ui.asked.empty()) << year;
    EXPECT_EQ(symbol, std::string("IFT-1R(") + (year == 2018 ? "14" : year == 2019 ? "15" : "16") + ")");
    const std::string golden = "ift1old_" + std::to_string(year) + ".xml";
    EXPECT_EQ(text, GoldenText(golden, text)) << golden;
    if (year >= 2020) {
      // Three P_D lines, the first two with zeros.
      EXPECT_NE(text.find("<P_D><P_D70>0.00</P_D70><P_D71>0.00</P_D71>"), std::string::npos) << text;
      EXPECT_EQ(text.find("<P_D>", text.find("<P_D>", text.find("<P_D>") + 1) + 1) == std::string::npos, false);
    }
    XmlElemRef root = ParseXml(text, "Deklaracja", true);
    ASSERT_TRUE(root) << year;
    Ift1OldData back;
    ASSERT_TRUE(ReadIft1OldXml(root, {}, back, ui)) << year << ": " << ui.told;
    EXPECT_EQ(back.variant, d.variant);
    EXPECT_EQ(back.lines[2].tax, A("246.91"));
    EXPECT_EQ(back.lines[year < 2020 ? 9 : 11].taxed, A("1000.00"));
    EXPECT_EQ(Build(back, ui), text) << year << ": " << ui.told;
  }
}

TEST(Ift1Old, AnotherEditionAsksAndTooManyLinesAreRefused) {
  // A stored IFT-1(14) whose period lies in 2019 becomes IFT-1(15).
  Prompter ui;
  Ift1OldData d = Filled(2019);
  d.variant = 0;
  d.lines[11] = {};
  std::string symbol;
  EXPECT_FALSE(Build(d, ui, true, &symbol).empty()) << ui.told;
  EXPECT_EQ(ui.asked, "Deklaracja zostanie wysłana w postaci IFT-1R(15)");
  ui.accept = false;
  EXPECT_TRUE(Build(d, ui).empty());
  EXPECT_EQ(ui.asked, "Deklaracja zostanie zarejestrowana w postaci IFT-1R(15)");
  // A (16) of "1-0E" for 2022 is written as "2-0E" without a question.
  Prompter quiet;
  Ift1OldData s = Filled(2022);
  s.variant = 2;
  EXPECT_NE(Build(s, quiet).find("wersjaSchemy=\"2-0E\""), std::string::npos) << quiet.told;
  EXPECT_TRUE(quiet.asked.empty());
  // Four P_D lines do not fit the form.
  std::string text = Build(Filled(2022), quiet);
  const std::size_t first = text.find("<P_D>");
  const std::size_t end = text.find("</P_D>", first) + 6;
  text.insert(end, text.substr(first, end - first));
  ScopedMsgBoxAnswers answers;
  Ift1OldData back;
  EXPECT_FALSE(ReadIft1OldXml(ParseXml(text, "Deklaracja", true), {}, back, quiet));
  EXPECT_FALSE(answers.asked().empty());
}

}  // namespace ift1old_test

namespace ift1old_test {

TEST(Ift1Old, ThePrintedFieldsOfEachVariant) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  const struct {
    int year;
    const char* recipientSurname;  // the field of the recipient's surname
    const char* row3Tax;
    const char* row10Taxed;
    const char* filled;
  } cases[] = {{2018, "20", "46", "72", "79"}, {2021, "19", "45", "P71_2", "78"}};
  for (const auto& c : cases) {
    Ift1OldData d = Filled(c.year);
    if (c.year < 2020) d.lines[9] = d.lines[11], d.lines[11] = {};
    d.filled = MakePackedDate(c.year + 1, 1, 20);
    RecordingMaker out;
    out.Open({});
    ASSERT_TRUE(WriteIft1OldPositions(d, out, false, ""));
    const auto& f = out.pages.back();
    EXPECT_EQ(f.at(c.recipientSurname), "Kowalenko") << c.year;
    EXPECT_EQ(f.at(c.row3Tax), "246,91") << c.year;
    EXPECT_EQ(f.at(c.row10Taxed), "1\u00a0000,00") << c.year;
    EXPECT_EQ(f.at(c.filled), "20-01-" + std::to_string(c.year + 1)) << c.year;
    EXPECT_EQ(f.count("19") && c.year == 2018 ? f.at("19") : std::string("Warszawa"), "Warszawa");
  }
}

}  // namespace ift1old_test
