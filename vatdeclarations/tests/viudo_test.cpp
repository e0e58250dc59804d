#include <string>

#include "edeclarations/tests/storedhostile.h"
#include "vatdeclarations/tests/infotest.h"
#include "vatdeclarations/viudo/viudo.h"
#include "vatdeclarations/viudo/viudopdf.h"
#include "vatregisters/oss/ossregister.h"

namespace {

class ViuDoTest : public InfoTest {
 protected:
  ViuDoForm New(int year, int lastMonth, bool* ok = nullptr) {
    ViuDoForm f;
    f.firmId = kFirm;
    f.year = year;
    f.firstMonth = lastMonth - 2;
    f.lastMonth = lastMonth;
    const bool result = f.InitNew();
    if (ok) *ok = result;
    return f;
  }
  // The register of the third quarter of 2023: Germany twice alike, France
  // reduced, a dispatch from Slovakia, a correction that makes Austria's
  // balance negative.
  void Register() {
    Oss(D(2023, 7, 3), "DE", Zloty(19), 1900, Zloty(100), true);
    Oss(D(2023, 7, 4), "DE", Zloty(38), 1900, Zloty(200), true, "PL");
    Oss(D(2023, 8, 1), "FR", Zloty(5, 50), 550, Zloty(100), false, "", "", false, true);
    Oss(D(2023, 8, 2), "DE", Zloty(21), 2100, Zloty(100), true, "SK", "SK1234567890");
    Oss(D(2023, 8, 3), "IT", Zloty(22), 2200, Zloty(100), false, "CZ", "");
    Oss(D(2023, 9, 5), "AT", Zloty(10), 2000, Zloty(50), true, "DE", "12/345/678", true);
    Oss(D(2023, 9, 6), "AT", Zloty(-30), 0, Zloty(0), false, "", "", false, false, 2023 * 12 + 5);
    Oss(D(2023, 10, 1), "DE", Zloty(99), 1900, Zloty(1), true);  // the next quarter
  }
};

TEST_F(ViuDoTest, TheRegisterGivesListsTotalsAndBalances) {
  Register();
  bool ok = false;
  const ViuDoForm f = New(2023, 9, &ok);
  ASSERT_TRUE(ok);
  const ViuCopy& c = f.copies[0];
  ASSERT_EQ(c.supply1.Count(), 2u);  // DE (joined, "PL" and empty alike) and FR
  EXPECT_EQ(c.supply1[0].vat, Zloty(57));
  EXPECT_EQ(c.supply1[0].taxable, Zloty(300));
  ASSERT_EQ(c.supply2.Count(), 3u);
  EXPECT_EQ(c.supply2[0].country, "AT");
  EXPECT_EQ(c.supply2[0].numberKind, 1);
  ASSERT_EQ(c.corrections.Count(), 1u);
  EXPECT_EQ(c.totals[kTotalIdServices], Zloty(5, 50));
  EXPECT_EQ(c.totals[kTotalIdGoods], Zloty(57));
  EXPECT_EQ(c.totals[kTotalEstServices], Zloty(22));
  EXPECT_EQ(c.totals[kTotalEstGoods], Zloty(31));
  EXPECT_EQ(c.totals[kGrandTotal], Zloty(115, 50));
  // AT 10 - 30 = -20 stays in the list and adds nothing to the amount due.
  ASSERT_EQ(c.balances.Count(), 4u);
  EXPECT_EQ(c.balances[0].balance, Zloty(-20));
  EXPECT_EQ(c.totals[kTotalDue], Zloty(78) + Zloty(5, 50) + Zloty(22));
  EXPECT_EQ(f.earliest, D(2023, 7, 3));
  EXPECT_EQ(f.latest, D(2023, 9, 6));
  EXPECT_EQ(f.version, 0);
  EXPECT_EQ(f.fillDate, D(2023, 10, 1) > D(2021, 7, 15) ? D(2023, 10, 1) : D(2021, 7, 15));
  EXPECT_EQ(f.Caption(), "Nowo tworzony VIU-DO(1) za 3 kw. 2023");
}

TEST_F(ViuDoTest, AListThatWouldOverflowStopsWithTheMemoryMessage) {
  // 257 corrections, each of its own state and quarter: 22 states times
  // the twelve quarters a return of the fourth quarter of 2025 may correct.
  const char* states[] = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "EL", "ES", "FI",
                          "FR", "HR", "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PT"};
  for (int i = 0; i < 257; ++i)
    Oss(D(2025, 10, 3), states[i / 12], Zloty(1), 0, Zloty(0), false, "", "", false, false,
        static_cast<std::uint16_t>(2025 * 12 + 11 - 3 * (i % 12 + 1)));
  bool ok = true;
  New(2025, 12, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(answers.lastText(), "Jest zbyt wiele pozycji - nie mieszczą się w pamięci");
}

TEST_F(ViuDoTest, BothEditionsAreWrittenAsTheirGoldenFilesAndReadBackWithoutDifferences) {
  Register();
  today = CDate(2024, 1, 20);
  struct Case {
    const char* golden;
    int year, last;
  } cases[] = {{"VIU-DO(1)", 2023, 9}, {"VIU-DO(2)", 2024, 3}};
  for (const Case& c : cases) {
    ViuDoForm f = New(c.year, c.last);
    f.periodStart = D(c.year, c.last - 2, 1);
    f.periodEnd = PackedLastDayOfMonth(c.year, c.last);
    const std::string text = f.BuildXml(false, {}).ToXmlText(true);
    EXPECT_EQ(text, Golden(c.golden, text)) << c.golden;
    ViuDoForm back;
    back.firmId = kFirm;
    ASSERT_TRUE(back.LoadStored(Parse(text))) << c.golden;
    EXPECT_EQ(back.mask, 0) << c.golden;
    EXPECT_EQ(back.view, 1);
    EXPECT_EQ(back.BuildXml(false, {}).ToXmlText(true), text) << c.golden;
  }
  const std::string first = ReadGolden("VIU-DO(1)");
  // Rates with two decimals, the tax reference number issued by its state.
  EXPECT_NE(first.find("<dto:VATRate type=\"REDUCED\">5.50</dto:VATRate>"), std::string::npos);
  EXPECT_NE(first.find("<dto:TaxReferenceNumber issuedBy=\"DE\">12/345/678</dto:TaxReferenceNumber>"),
            std::string::npos);
  EXPECT_NE(first.find("<CountryCode>CZ</CountryCode>"), std::string::npos);
}

TEST_F(ViuDoTest, AStoredReturnThatDiffersFromTheRegisterIsMarkedAndCanBeUpdated) {
  Register();
  ViuDoForm f = New(2023, 9);
  std::string text = f.BuildXml(false, {}).ToXmlText(true);
  // The other-state supply to Italy was 22 when stored.
  text.replace(text.find("<dto:VATAmount currency=\"EUR\">22.00</dto:VATAmount>"), 50,
               "<dto:VATAmount currency=\"EUR\">23.00</dto:VATAmount>");
  ViuDoForm back;
  back.firmId = kFirm;
  ASSERT_TRUE(back.LoadStored(Parse(text)));
  EXPECT_EQ(back.mask, viumask::kSupply2);
  back.ShowComputed();
  EXPECT_EQ(back.view, 0);
  EXPECT_TRUE(back.modified);
  EXPECT_EQ(back.mask, viumask::kSupply2);
}

TEST_F(ViuDoTest, RatesReadBackCutTowardZeroAndCorrectionsAloneMakeNoSupplies) {
  EXPECT_EQ(ViuRateText(CRatio(800)), "8.00");
  EXPECT_EQ(ViuRateOf("8.00"), CRatio(800));
  EXPECT_EQ(ViuRateOf("8.005"), CRatio(800));
  EXPECT_EQ(ViuRateOf("5.5"), CRatio(550));
  Oss(D(2023, 8, 1), "FR", Zloty(12), 0, Zloty(0), false, "", "", false, false, 2023 * 12 + 2);
  ViuDoForm f = New(2023, 9);
  const std::string text = f.BuildXml(false, {}).ToXmlText(false);
  EXPECT_NE(text.find("<VATReturnMSCON><Corrections><MSCONCountryCode>FR</MSCONCountryCode>"
                      "<MSCONCorrections><dto:Correction><dto:Period><dto:Year>2023</dto:Year>"
                      "<dto:Quarter>1</dto:Quarter></dto:Period>"),
            std::string::npos);
  EXPECT_EQ(text.find("GrandTotal"), std::string::npos);
  EXPECT_NE(text.find("<TotalAmountOfVATDue currency=\"EUR\">12.00</TotalAmountOfVATDue>"),
            std::string::npos);
  // Nothing at all: no return part, a zero amount due.
  FirmSql("DELETE FROM oss");
  ViuDoForm none = New(2023, 9);
  const std::string empty = none.BuildXml(false, {}).ToXmlText(false);
  EXPECT_EQ(empty.find("VATReturnMSCON"), std::string::npos);
  EXPECT_NE(empty.find("<TotalAmountOfVATDue currency=\"EUR\">0.00</TotalAmountOfVATDue>"),
            std::string::npos);
  EXPECT_EQ(none.earliest, 0u);
}

TEST_F(ViuDoTest, StoredReturnsOfAnUnknownVariantOrWithoutTheirPeriodAreRefused) {
  Register();
  const std::string good = New(2023, 9).BuildXml(false, {}).ToXmlText(true);
  std::string variant = good;
  variant.replace(variant.find("<WariantFormularza>1<"), 21, "<WariantFormularza>3<");
  std::string noQuarter = good;
  noQuarter.replace(noQuarter.find("<Kwartal>3</Kwartal>"), 20, "");
  struct Case {
    const std::string& text;
    const char* message;
  } cases[] = {{variant, "Ta wersja programu nie obsługuje VIU-DO(3) v1-0E"},
               {noQuarter, "Zapisana deklaracja jest niekompletna lub nie można jej odczytać"}};
  for (const Case& c : cases) {
    ViuDoForm f;
    f.firmId = kFirm;
    EXPECT_FALSE(f.LoadStored(Parse(c.text)));
    EXPECT_EQ(answers.lastText(), c.message);
  }
}

TEST_F(ViuDoTest, AStoredValueNotReadKeepsTheReturnClosed) {
  Register();
  const std::string good = New(2023, 9).BuildXml(false, {}).ToXmlText(true);
  const struct {
    const char* element;
    const char* place;
    const char* value;
  } cases[] = {{"TotalAmountOfVATDue", "TotalAmountOfVATDue", "1e400"},
               {"dto:TaxableAmount", "TaxableAmount", "1 000,00"},
               {"dto:VATAmount", "VATAmount", "NaN"},
               {"dto:VATRate", "VATRate", "-"},
               {"dto:VATRate", "VATRate", "99999999999999999999"},
               {"Kwartal", "Kwartal", "3.5"},
               {"DataWypelnienia", "DataWypelnienia", "2024-02-30"},
               {"DataWypelnienia", "DataWypelnienia", "0000-00-00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.value);
    ViuDoForm f;
    f.firmId = kFirm;
    EXPECT_FALSE(f.LoadStored(Parse(WithValue(good, c.element, c.value))));
    EXPECT_NE(answers.lastText().find(UnreadLine("VIU-DO", c.place, c.value)), std::string::npos)
        << answers.lastText();
  }
}

TEST_F(ViuDoTest, TheChecksRefuseDatesAndNipsAsTheFormShows) {
  Register();
  ViuDoForm f = New(2023, 9);
  struct Case {
    const char* name;
    PackedDate fill, start, end;
    int focus;
    const char* message;
  } cases[] = {
      {"fill in the quarter", D(2023, 9, 30), 0, 0, viuctl::kFillDate,
       "Data wypełnienia musi być późniejsza niż rozliczany kwartał"},
      {"no end", D(2023, 10, 5), D(2023, 7, 1), 0, viuctl::kPeriodEnd, "Brak daty końcowej okresu"},
      {"no start", D(2023, 10, 5), 0, D(2023, 9, 30), viuctl::kPeriodStart,
       "Brak daty początkowej okresu"},
      {"start before", D(2023, 10, 5), D(2023, 6, 30), D(2023, 9, 30), viuctl::kPeriodStart,
       "Data początkowa okresu musi być z raportowanego kwartału"},
      {"start after end", D(2023, 10, 5), D(2023, 9, 2), D(2023, 9, 1), viuctl::kPeriodStart,
       "Data początkowa okresu nie może być późniejsza niż końcowa"},
      {"documents outside", D(2023, 10, 5), D(2023, 8, 1), D(2023, 9, 30), viuctl::kPeriodStart,
       "W deklaracji uwzględniono dokumenty z datami od 03.07.2023 do 06.09.2023.\nOkres podany w "
       "deklaracji się z tym nie zgadza.\nCzy mimo to kontynuować?"},
      {"fit", D(2023, 10, 5), D(2023, 7, 1), D(2023, 9, 30), 0, ""},
  };
  for (const Case& c : cases) {
    f.fillDate = c.fill;
    f.periodStart = c.start;
    f.periodEnd = c.end;
    const std::size_t before = answers.asked().size();
    answers.Push(IDNO);  // to the question of the documents' dates
    EXPECT_EQ(f.Validate({}), c.focus) << c.name;
    EXPECT_EQ(answers.asked().size() > before ? answers.lastText() : std::string(), c.message)
        << c.name;
  }
  // Without register rows a period asks nothing.
  FirmSql("DELETE FROM oss");
  ViuDoForm none = New(2023, 9);
  none.fillDate = D(2023, 10, 5);
  none.periodStart = D(2023, 8, 1);
  none.periodEnd = D(2023, 8, 31);
  const std::size_t before = answers.asked().size();
  EXPECT_EQ(none.Validate({}), 0);
  EXPECT_EQ(answers.asked().size(), before);
  // A NIP of 0 first, or 00 second and third, is refused whatever its check digit.
  for (const char* nip : {"0260250274", "5002502740", "5260250275"}) {
    none.nip = nip;
    EXPECT_FALSE(none.BuildXml(false, {})) << nip;
    EXPECT_EQ(answers.lastText(), "Podatnik ma niepoprawny NIP");
  }
}

TEST_F(ViuDoTest, ThePrintoutSplitsAGroupOverPages) {
  for (int i = 0; i < 80; ++i)
    Oss(D(2023, 7, 3), "DE", Zloty(1), static_cast<std::int16_t>(100 + i), Zloty(1), true);
  ViuDoForm f = New(2023, 9);
  ASSERT_TRUE(PrintViuDoPdf(f));
  const std::string path = LastProduced();
  const std::string text = PdfText(path);
  EXPECT_EQ(PageCount(path), 2);
  EXPECT_NE(text.find("Deklaracja VIU-DO(1) za 3 kwartał 2023 roku"), std::string::npos);
  EXPECT_NE(text.find("C.7. CAŁKOWITA KWOTA NALEŻNEGO PODATKU VAT DO WPŁATY:"), std::string::npos);
  EXPECT_EQ(TheProducedFiles().Files().front().title, "VIU-DO za 3 kw. 2023 r.");
}

// A quarter whose supplies are each within the amount's range
// (922 337 203 685 477,58) but whose total is not is never printed with
// "błąd": refused by its title, no file made. The control: VAT of
// 400 000 000 000 000,00 at each of Germany's two rates totals
// 800 000 000 000 000,00 (C.4).
TEST_F(ViuDoTest, AQuarterWhoseTotalPassesTheRangeIsNotPrinted) {
  for (const std::int64_t each : {400000000000000, 600000000000000}) {
    SCOPED_TRACE(each);
    FirmSql("DELETE FROM oss");
    TheProducedFiles().Clear();
    Oss(D(2023, 7, 3), "DE", Zloty(each), 1900, Zloty(1), true);
    Oss(D(2023, 7, 4), "DE", Zloty(each), 700, Zloty(1), true);
    ViuDoForm f = New(2023, 9);
    const std::size_t asked = answers.asked().size();
    const bool printed = PrintViuDoPdf(f);
    if (each == 400000000000000) {
      ASSERT_TRUE(printed) << answers.lastText();
      const std::string text = PdfText(LastProduced());
      EXPECT_NE(text.find("800 000 000 000 000,00"), std::string::npos) << text;
      EXPECT_EQ(text.find("błąd"), std::string::npos);
      continue;
    }
    ExpectRefused(
        printed, asked,
        "Kwota wydruku „VIU-DO za 3 kw. 2023 r.” przekracza zakres kwoty.\nWydruk nie został "
        "utworzony.");
  }
}

}  // namespace
