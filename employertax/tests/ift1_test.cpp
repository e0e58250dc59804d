// The IFT-1/IFT-1R information of edition 17: the tax of a line, the checks,
// the lump-sum bills of the year, and the document both ways (no IFT-1
// schema is at hand: the golden files wait for "IFT-1(17)" / "IFT-1R(17)").
#include <gtest/gtest.h>

#include <string>

#include "base/xml/xmldom.h"
#include "employertax/ift1/ift1xml.h"
#include "employertax/tests/ordzucheck.h"
#include "employertax/tests/yearlytest.h"
#include "payroll/contracts/contract.h"
#include "payroll/tests/payrolltest.h"
#include "vatdeclarations/tests/vatdecltest.h"

namespace dao = platform::dao;

namespace {

using RecordingPrompter = RecordingPit11Prompter;

Ift1Line& N0(Ift1Data& d) { return d.lines[kIft1BillKind][0]; }

// A complete annual information of 2024 with kind N computed from the bills.
Ift1Data Filled() {
  Ift1Data d;
  d.year = 2024;
  d.officeCode = "1471";
  d.officeName = "Urząd Skarbowy Warszawa-Mokotów";
  d.payer.natural = false;
  d.payer.nip = "5260250274";
  d.payer.fullName = "Przykładowa Spółka z o.o.";
  d.payerAddress = {"PL", "MAZOWIECKIE", "WARSZAWA", "WARSZAWA", "Polna", "1", "", "Warszawa", "00-001", {}};
  d.payerCountryName = "POLSKA";
  Ift1Recipient& r = d.recipient;
  FillForeignRecipient(r);
  r.countryName = "UKRAINA";
  r.street = "Zielona";
  r.house = "7";
  d.signerFirstName = "Anna";
  d.signerSurname = "Nowak";
  d.from = MakePackedDate(2024, 1, 1);
  d.to = MakePackedDate(2024, 3, 31);
  d.passed = d.filled = MakePackedDate(2025, 1, 15);
  d.phone = "221234567";
  N0(d) = {CRatio(2000), CAmount(), A("1234.00"), A("246.80"), A("100.00")};
  return d;
}

std::string Build(const Ift1Data& d, RecordingPrompter& ui, std::string* symbol = nullptr) {
  std::string s;
  EdekFillerData filler;
  XmlElemRef root = BuildIft1Xml(d, ui, s, filler);
  if (symbol) *symbol = s;
  return root ? root.ToXmlText(true) : std::string();
}

TEST(Ift1, TheTaxOfALineByTheKindsDecimals) {
  const struct {
    const char* taxed;
    int rate;
    int kind;
    const char* tax;
  } cases[] = {{"1234.56", 2000, 2, "246.91"},  // G: grosze
               {"1234", 2000, 3, "247"},        // H: 246,8 to whole złoty
               {"1000", 1900, 1, "190"},
               {"0.05", 1000, 9, "0.01"}};      // half away from zero
  for (const auto& c : cases) {
    const int decimals = Ift1KindTable()[static_cast<std::size_t>(c.kind)].decimals;
    EXPECT_EQ(Ift1LineTax(A(c.taxed), CRatio(static_cast<std::int16_t>(c.rate)), decimals), A(c.tax)) << c.taxed;
  }
}

TEST(Ift1, EachMaximumRatePassesAndOneHundredthAboveFails) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  for (int k = 0; k < kIft1Kinds; ++k) {
    const Ift1Kind& kind = Ift1KindTable()[static_cast<std::size_t>(k)];
    for (int line = 0; line < 2; ++line) {
      Ift1Data d = Filled();
      RecordingPrompter ui;
      Ift1Line& l = d.lines[static_cast<std::size_t>(k)][static_cast<std::size_t>(line)];
      l.rate = CRatio(kind.maxRate);
      EXPECT_TRUE(ValidateIft1(d, ui)) << kind.letter << ": " << ui.told;
      l.rate = CRatio(static_cast<std::int16_t>(kind.maxRate + 1));
      EXPECT_FALSE(ValidateIft1(d, ui)) << kind.letter;
      const std::string max = kind.maxRate == 1000 ? "10%" : kind.maxRate == 1900 ? "19%" : kind.maxRate == 7500 ? "75%" : "20%";
      EXPECT_EQ(ui.told, "Stawka podatku nie może być wyższa niż " + max) << kind.letter;
      EXPECT_EQ(ui.focus, ift1::Cell(k, line, 0));
    }
  }
}

TEST(Ift1, TheChecksOfDatesAndTheArt41Amount) {
  const struct {
    void (*change)(Ift1Data&);
    const char* told;  // "" passes
    int focus;
  } cases[] = {
      {[](Ift1Data&) {}, "", 0},
      {[](Ift1Data& d) { d.from = 0; }, "Data początkowa okresu nie może być pusta", ift1::kFrom},
      {[](Ift1Data& d) { d.to = MakePackedDate(2023, 12, 31); },
       "Data końcowa okresu nie może być wcześniejsza niż 01.01.2024", ift1::kTo},
      {[](Ift1Data& d) { d.from = MakePackedDate(2024, 4, 1); },
       "Data początkowa okresu nie może być późniejsza niż jego data końcowa", ift1::kFrom},
      {[](Ift1Data& d) { d.passed = MakePackedDate(2024, 1, 1); }, "", 0},
      {[](Ift1Data& d) { d.annual = false; }, "Data złożenia wniosku przez podatnika nie może być pusta",
       ift1::kRequest},
      {[](Ift1Data& d) {
         d.annual = false;
         d.from = MakePackedDate(2024, 2, 1);
         d.requested = MakePackedDate(2024, 1, 31);
       },
       "Data złożenia wniosku przez podatnika nie może być wcześniejsza niż data początkowa okresu", ift1::kRequest},
      {[](Ift1Data& d) {
         d.annual = false;
         d.requested = MakePackedDate(2024, 5, 2);
         d.passed = MakePackedDate(2024, 5, 1);
       },
       "Data przekazania informacji podatnikowi nie może być wcześniejsza niż data złożenia wniosku przez podatnika",
       ift1::kPassed},
      {[](Ift1Data& d) {
         d.from = MakePackedDate(2024, 2, 1);
         d.passed = MakePackedDate(2024, 1, 31);
       },
       "Data przekazania informacji podatnikowi nie może być wcześniejsza niż data początkowa okresu", ift1::kPassed},
      {[](Ift1Data& d) { N0(d).art41 = N0(d).tax; }, "", 0},
      {[](Ift1Data& d) { N0(d).art41 = N0(d).tax + A("0.01"); },
       "Kwota wg art. 41 ust. 12 nie może być większa niż pobrany podatek", ift1::Cell(9, 0, 4)},
      {[](Ift1Data& d) { d.email = "nie-adres"; }, "Niepoprawny adres e-mail.\n", ift1::kEmail},
  };
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  int i = 0;
  for (const auto& c : cases) {
    Ift1Data d = Filled();
    c.change(d);
    RecordingPrompter ui;
    EXPECT_EQ(ValidateIft1(d, ui), *c.told == 0) << i;
    EXPECT_EQ(ui.told.substr(0, std::string(c.told).size()), c.told) << i;
    EXPECT_EQ(ui.focus, c.focus) << i++;
  }
}

class Ift1BillsTest : public PayrollDatabaseTest {
 protected:
  // A bill of the amount at the rate (a resident's flat rate when resident).
  void AddBill(std::int32_t ee, PackedDate bill, PackedDate from, PackedDate thru, const char* amount, bool lumpSum,
               bool resident = false, std::int16_t rate = 2000) {
    ContractRec b;
    b.doc_date = from != 0 ? from : bill;
    b.bill_date = bill;
    b.from_date = from;
    b.thru_date = thru;
    b.number = 1;
    b.bill_amt = Amt(amount);
    b.tax_due = Amt(amount);
    b.tax_due.MulRatio(CRatio(rate));
    if (lumpSum) b.flags |= contractflag::kRyczalt | (resident ? 0 : contractflag::kNonResident);
    dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
    rs.AddNew();
    SetFieldLong(rs, "ee_id", ee);
    b.Write(rs);
    rs.Update();
  }
};

TEST_F(Ift1BillsTest, TheLumpSumBillsOfTheYearAndTheirPeriod) {
  const PackedDate jan3 = MakePackedDate(2024, 1, 3);
  AddBill(1, jan3, MakePackedDate(2023, 11, 15), MakePackedDate(2024, 3, 31), "1000,00", true);
  AddBill(1, MakePackedDate(2024, 2, 10), MakePackedDate(2024, 2, 1), 0, "500,00", true);  // no end: no widening
  AddBill(1, MakePackedDate(2024, 6, 1), MakePackedDate(2024, 6, 1), MakePackedDate(2024, 12, 31), "300,00", false);
  AddBill(2, MakePackedDate(2024, 5, 1), MakePackedDate(2024, 5, 1), MakePackedDate(2024, 5, 31), "900,00", true);
  AddBill(1, MakePackedDate(2025, 1, 2), MakePackedDate(2025, 1, 1), MakePackedDate(2025, 1, 31), "700,00", true);
  Ift1Computed c;
  ASSERT_TRUE(SumForeignContractBills(kFirm, 1, 2024, c)) << answers.lastText();
  EXPECT_EQ(c.from, MakePackedDate(2024, 1, 1));
  EXPECT_EQ(c.to, MakePackedDate(2024, 3, 31));
  ASSERT_EQ(c.lines.size(), 1u);
  EXPECT_EQ(c.lines[0].rate, CRatio(2000));
  ContractRec one;
  one.bill_amt = Amt("1500,00");
  one.flags = contractflag::kRyczalt | contractflag::kNonResident;
  ContractCalc calc;
  calc.Compute(one);
  EXPECT_EQ(c.lines[0].taxed, calc.tax_base);
  EXPECT_EQ(c.lines[0].tax, Amt("300,00"));

  Ift1Computed none;
  ASSERT_TRUE(SumForeignContractBills(kFirm, 3, 2024, none));
  EXPECT_EQ(none.from, 0u);
  EXPECT_TRUE(none.lines.empty());
}

// IFT-1R holds only the revenue taxed under art. 29 of the PIT act (art. 42
// ust. 2 pkt 2), each at the rate applied (art. 29 ust. 2), the period from
// the year's payouts:
// - a person who moved abroad in July 2025: his resident's flat-rate bill of
//   150,00 at 12 % (art. 30 ust. 1 pkt 5a, 18,00: PIT-8AR's) stays out, the
//   non-resident's 1 000,00 at 20 % gives 1 000 / 200 (not 1 150 / 218);
// - a certificate of residence with the treaty's 0 %: 800,00 exempt, no tax,
//   the rate 0 % (not 20 %);
// - the only payout of 2025, 8 January, of a contract of December 2024: the
//   period 8 January (not empty).
TEST_F(Ift1BillsTest, OnlyTheBillsOfArt29EachAtItsRateWithThePeriodOfThePayouts) {
  AddBill(1, MakePackedDate(2025, 3, 10), MakePackedDate(2025, 3, 1), MakePackedDate(2025, 3, 31), "150,00", true,
          true, 1200);
  AddBill(1, MakePackedDate(2025, 9, 10), MakePackedDate(2025, 9, 1), MakePackedDate(2025, 9, 30), "1000,00", true);
  AddBill(2, MakePackedDate(2025, 5, 20), MakePackedDate(2025, 5, 1), MakePackedDate(2025, 5, 31), "800,00", true,
          false, 0);
  Run("UPDATE contract SET cert_rez = -1, rt_umowa = 0 WHERE ee_id = 2");
  AddBill(3, MakePackedDate(2025, 1, 8), MakePackedDate(2024, 12, 1), MakePackedDate(2024, 12, 31), "500,00", true);
  const auto n = [](const Ift1Data& d) { return d.lines[kIft1BillKind][0]; };

  Ift1Data abroad;
  ASSERT_TRUE(SumForeignContractBills(kFirm, 1, 2025, abroad.computed)) << answers.lastText();
  abroad.TakeComputed();
  EXPECT_EQ(n(abroad).rate, CRatio(2000));
  EXPECT_EQ(n(abroad).taxed, Amt("1000,00"));
  EXPECT_EQ(n(abroad).tax, Amt("200,00"));
  EXPECT_EQ(abroad.from, MakePackedDate(2025, 9, 1));
  EXPECT_EQ(abroad.to, MakePackedDate(2025, 9, 30));

  Ift1Data certificate;
  ASSERT_TRUE(SumForeignContractBills(kFirm, 2, 2025, certificate.computed));
  certificate.TakeComputed();
  EXPECT_EQ(n(certificate).rate, CRatio());
  EXPECT_EQ(n(certificate).exempt, Amt("800,00"));
  EXPECT_EQ(n(certificate).taxed, CAmount());
  EXPECT_EQ(n(certificate).tax, CAmount());

  Ift1Data january;
  ASSERT_TRUE(SumForeignContractBills(kFirm, 3, 2025, january.computed));
  january.TakeComputed();
  EXPECT_EQ(january.from, MakePackedDate(2025, 1, 8));
  EXPECT_EQ(january.to, MakePackedDate(2025, 1, 8));
  EXPECT_EQ(n(january).taxed, Amt("500,00"));
}

// The tax of a line is its taxed income at its rate (art. 29 ust. 1): a line
// that says 20 % of 1 000,00 with no tax is asked about, and kept only when
// the user goes on.
TEST(Ift1, ALinesTaxIsItsIncomeAtItsRate) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  Ift1Data d = Filled();
  N0(d) = {CRatio(2000), CAmount(), A("1000.00"), CAmount(), CAmount()};
  RecordingPrompter no;
  no.accept = false;
  EXPECT_FALSE(ValidateIft1(d, no));
  EXPECT_EQ(no.asked,
            "Pobrany podatek w pozycji N, wiersz 1 (0,00 zł) nie jest równy dochodowi opodatkowanemu 1\u00a0000,00 zł "
            "razy stawka 20% (200,00 zł).\nCzy mimo to kontynuować?");
  RecordingPrompter yes;
  EXPECT_TRUE(ValidateIft1(d, yes));
  N0(d).tax = A("200.00");
  RecordingPrompter none;
  EXPECT_TRUE(ValidateIft1(d, none));
  EXPECT_EQ(none.asked, "");
}

TEST_F(Ift1BillsTest, AFaultInTheBillsOpensNoForm) {
  Run("ALTER TABLE contract RENAME TO gone");
  Ift1Computed c;
  EXPECT_FALSE(SumForeignContractBills(kFirm, 1, 2024, c));
  EXPECT_FALSE(answers.asked().empty());
  Run("ALTER TABLE gone RENAME TO contract");
}

TEST(Ift1Xml, GoldenFilesAndRoundTrip) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  for (bool annual : {true, false}) {
    Ift1Data d = Filled();
    d.annual = annual;
    d.requested = MakePackedDate(2024, 4, 2);
    d.related = !annual;
    d.lines[2][0] = {CRatio(2000), A("10.00"), A("1234.56"), A("246.91"), {}};  // G twice
    d.lines[2][1] = {CRatio(1000), {}, A("100.00"), A("10.00"), {}};
    d.lines[0][1] = {CRatio(1000), {}, {}, {}, {}};  // a rate alone writes nothing
    if (!annual) {
      d.correction = true;
      d.justification = "Błędna kwota dochodu.";
      d.email = "biuro@example.pl";
    }
    RecordingPrompter ui;
    std::string symbol;
    const std::string text = Build(d, ui, &symbol);
    ASSERT_FALSE(text.empty()) << ui.told;
    EXPECT_EQ(symbol, annual ? "IFT-1R(17)" : "IFT-1(17)");
    const std::string golden = std::string("ift1_17_") + (annual ? "annual" : "request") + ".xml";
    EXPECT_EQ(text, GoldenText(golden, text)) << golden;
    EXPECT_EQ(text.find("<P_E"), std::string::npos);
    EXPECT_NE(text.find("<P_63>1234.00</P_63>"), std::string::npos);
    EXPECT_EQ(text.find("<P_73>") == std::string::npos, annual);
    XmlElemRef root = ParseXml(text, "Deklaracja", true);
    ASSERT_TRUE(root);
    Ift1Data back;
    EdekFillerData filler;
    filler.US = d.officeName;
    filler.kraj1 = d.payerCountryName;
    filler.kraj2 = d.recipient.countryName;
    filler.first_name = d.signerFirstName;
    filler.last_name = d.signerSurname;
    filler.date_filled = d.filled;
    ASSERT_TRUE(ReadIft1Xml(root, filler, back, ui)) << ui.told;
    EXPECT_EQ(back.annual, annual);
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.justification, d.justification);
    EXPECT_EQ(back.lines[2][1].tax, A("10.00"));
    EXPECT_EQ(back.lines[2][0].rate, CRatio(2000));
    EXPECT_EQ(Build(back, ui), text) << ui.told;
  }
}

TEST(Ift1Xml, TheCorrectionsAttachmentValidates) {
  Ift1Data d = Filled();
  d.correction = true;
  d.justification = "Błędna kwota dochodu.";
  RecordingPrompter ui;
  const std::string text = Build(d, ui);
  ASSERT_FALSE(text.empty()) << ui.told;
  const OrdZuCheck check = ValidateOrdZuAttachment(text);
  if (!check.atHand) GTEST_SKIP() << check.output;
  EXPECT_NE(check.output.find("validates"), std::string::npos) << check.output;
}

TEST(Ift1Xml, StoredDocumentsThatDoNotFit) {
  RecordingPrompter ui;
  Ift1Data d = Filled();
  d.lines[2][0].taxed = A("5");
  d.lines[2][1].taxed = A("6");
  const std::string text = Build(d, ui);
  ASSERT_FALSE(text.empty()) << ui.told;
  const auto read = [&ui](std::string doc) {
    Ift1Data back;
    XmlElemRef root = ParseXml(doc, "Deklaracja", true);
    return root && ReadIft1Xml(root, {}, back, ui);
  };
  std::string third = text;
  const std::size_t g = third.find("<P_G ");
  const std::size_t end = third.find("</P_G>", g) + 6;
  third.insert(end, third.substr(g, end - g));
  EXPECT_FALSE(read(third));
  EXPECT_EQ(ui.told, "Deklaracja zawiera za wiele stawek w części G.");
  std::string high = text;
  high.insert(high.find("</PozycjeSzczegolowe>"), "<P_95>1</P_95>");
  EXPECT_TRUE(read(high)) << ui.told;  // ignored
  std::string other = text;
  other.replace(other.find("wersjaSchemy=\"1-0E\""), 19, "wersjaSchemy=\"2-0E\"");
  EXPECT_FALSE(read(other));
  EXPECT_EQ(ui.told, "Ta wersja programu nie obsługuje IFT-1R (17) v2-0E");
}

TEST(Ift1Xml, WhatStopsTheDocument) {
  const struct {
    void (*change)(Ift1Data&);
    const char* told;
  } cases[] = {
      {[](Ift1Data& d) { d.officeCode = "123"; }, "Niepoprawny kod urzędu skarbowego"},
      {[](Ift1Data& d) { d.officeCode = "12a4"; }, "Niepoprawny kod urzędu skarbowego"},
      {[](Ift1Data& d) { d.recipient.birthPlace.clear(); }, "Brak miejsca urodzenia pracownika"},
      {[](Ift1Data& d) { d.recipient.foreignIdKind = 99; }, "Brak rodzaju zagranicznego numeru identyfikacyjnego"},
      {[](Ift1Data& d) { d.recipient.town.clear(); }, "Brak miejscowości podatnika"},
  };
  for (const auto& c : cases) {
    Ift1Data d = Filled();
    c.change(d);
    RecordingPrompter ui;
    EXPECT_TRUE(Build(d, ui).empty()) << c.told;
    EXPECT_EQ(ui.told, c.told);
  }
}

}  // namespace

namespace {

TEST(Ift1Print, TheFieldsOfTheFormAndTheList) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  Ift1Data d = Filled();
  d.payer.nip = "526-025-02-74";
  d.requested = MakePackedDate(2024, 4, 2);  // printed on an annual form too
  d.lines[2][1] = {CRatio(1000), {}, A("100.00"), A("10.00"), {}};
  for (bool list : {false, true}) {
    RecordingMaker out;
    out.Open({});
    ASSERT_TRUE(WriteIft1Positions(d, out, list, "REF-1"));
    const auto& f = out.pages.back();
    const auto at = [&f](const char* name) {
      const auto it = f.find(name);
      return it == f.end() ? std::string("<none>") : it->second;
    };
    EXPECT_EQ(at("1"), "5260250274");
    EXPECT_EQ(at("2"), "REF-1");
    EXPECT_EQ(at("0"), list ? "<none>" : "_____");
    EXPECT_EQ(at("4"), "01-01-2024");
    EXPECT_EQ(at("8"), "[010]");
    EXPECT_EQ(at("9"), "Przykładowa Spółka z o.o.");
    EXPECT_EQ(at("20"), "Kowalenko");
    EXPECT_EQ(at("24"), "06-05-1990");
    EXPECT_EQ(at("34"), "");  // the recipient's flat
    EXPECT_EQ(at("42"), "100,00");
    EXPECT_EQ(at("G2_1"), "10,00");
    EXPECT_EQ(at("G1_1"), "");
    EXPECT_EQ(at("63"), "1\u00a0234,00");
    EXPECT_EQ(at("65"), "100,00");
    EXPECT_EQ(at("N1_5"), "100,00");
    EXPECT_EQ(at("73"), "02-04-2024");
    EXPECT_EQ(at("76"), "Nowak");
    EXPECT_EQ(at("77"), "15-01-2025");
    EXPECT_EQ(at("80"), "221234567");
  }
  EXPECT_EQ(Ift1PrintTitle(d), "IFT-1R - Olena Kowalenko");
}

}  // namespace
