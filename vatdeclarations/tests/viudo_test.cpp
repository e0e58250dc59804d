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
  // An entry of the quarter in a currency.
  static oss::OssEntry In(const char* currency, PackedDate dt, const char* trg, CAmount net,
                          CAmount vat, int rate, bool goods) {
    oss::OssEntry e;
    e.currency = currency;
    e.dt = CDate(dt);
    e.trg = trg;
    e.net = net;
    e.vat = vat;
    e.rate = CRatio(static_cast<std::int16_t>(rate));
    e.goods = goods;
    return e;
  }
  static oss::OssEntry Correction(const char* currency, PackedDate dt, const char* trg, CAmount vat,
                                  int year, int quarter) {
    oss::OssEntry e = In(currency, dt, trg, {}, vat, 0, false);
    e.korekta = static_cast<std::uint16_t>(year * 12 + quarter * 3 - 1);
    return e;
  }
  // A day's ECB row: the złoty value and the figure the ECB published, both
  // stored rates (mantissa * 10 + decimals).
  void Ecb(const char* date, const char* code, std::int32_t zloty, std::int32_t published) {
    db->Execute(std::string("INSERT INTO ECB (dt, symbol, rate, eur) VALUES ('") + date + "', '" +
                code + "', " + std::to_string(zloty) + ", " + std::to_string(published) + ")");
  }
  static std::vector<std::string> Lines(const ViuCopy& c) {
    std::vector<std::string> out;
    auto money = [](CAmount a) { return a.FormatEx(false, 2, true, false, false); };
    for (const Supply1Row& r : c.supply1.Rows())
      out.push_back(r.country + (r.goods ? " goods " : " services ") + ViuRateText(r.rate) +
                    (r.reduced ? "r " : " ") + money(r.taxable) + " " + money(r.vat));
    for (const CorrectionRow& r : c.corrections.Rows())
      out.push_back(r.country + " correction " + std::to_string(r.quarter) + " " + money(r.vat));
    return out;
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

// The return is in euro: the quarter's amounts are summed per state, kind,
// rate and currency and each sum is converted once at the ECB's figure of
// the quarter's last day, or of the first day after it the ECB published one
// (Directive 2006/112/EC art. 369h), rounded to the cent. The figures of
// 30.09.2025: PLN 4,2698, USD 1,1743, CZK 24,335; of 1.07.2024 (the second
// quarter of 2024 ended on a Sunday): PLN 4,3090.
TEST_F(ViuDoTest, EachSumIsConvertedOnceAtTheEcbRateOfTheQuartersEnd) {
  Ecb("2025-09-30", "EUR", 42698006, 426984);
  Ecb("2025-09-30", "USD", 36360476, 117434);
  Ecb("2025-09-30", "CZK", 1754596, 243353);
  Ecb("2024-06-28", "EUR", 43130006, 431304);  // the Friday before: not the law's
  Ecb("2024-07-01", "EUR", 43090006, 430904);
  // Germany, goods at 19 %: 4 250,00 zł + 807,50 zł in two invoices, and
  // 10,00 EUR + 1,90 EUR. 4 250,00 / 4,2698 = 995,36 and 807,50 / 4,2698 =
  // 189,12 once; each invoice alone would give 177,99 + 11,12 = 189,11.
  SaveOss(In("PLN", D(2025, 7, 10), "DE", Zloty(4000), Zloty(760), 1900, true));
  SaveOss(In("PLN", D(2025, 8, 10), "DE", Zloty(250), Zloty(47, 50), 1900, true));
  SaveOss(In("EUR", D(2025, 8, 11), "DE", Zloty(10), Zloty(1, 90), 1900, true));
  // France, services at 20 %: 1 000 + 200 USD = 851,57 + 170,31 EUR.
  SaveOss(In("USD", D(2025, 9, 1), "FR", Zloty(1000), Zloty(200), 2000, false));
  // Czechia, goods at 21 %: 25 000 + 5 250 CZK = 1 027,33 + 215,74 EUR; at
  // 12 %: 1 000 000 + 120 000 CZK = 41 093,08 + 4 931,17 EUR (the złoty
  // value of a koruna, 0,175459 zł, would give 41 093,03).
  SaveOss(In("CZK", D(2025, 9, 2), "CZ", Zloty(25000), Zloty(5250), 2100, true));
  oss::OssEntry reduced = In("CZK", D(2025, 9, 3), "CZ", Zloty(1000000), Zloty(120000), 1200, true);
  reduced.reduced = true;
  SaveOss(reduced);
  // A correction of the second quarter of 2024 at that quarter's rate:
  // -100,00 zł / 4,3090 = -23,21 EUR.
  SaveOss(Correction("PLN", D(2025, 9, 4), "DE", Zloty(-100), 2024, 2));
  bool ok = false;
  ViuDoForm f = New(2025, 9, &ok);
  ASSERT_TRUE(ok) << answers.lastText();
  const ViuCopy& c = f.copies[0];
  EXPECT_EQ(Lines(c), (std::vector<std::string>{
                          "CZ goods 21.00 1027.33 215.74",
                          "CZ goods 12.00r 41093.08 4931.17",
                          "DE goods 19.00 1005.36 191.02",
                          "FR services 20.00 851.57 170.31",
                          "DE correction 24293 -23.21",
                      }));
  EXPECT_EQ(c.totals[kTotalIdGoods], Zloty(5337, 93));  // 215,74 + 4 931,17 + 191,02
  EXPECT_EQ(c.totals[kTotalIdServices], Zloty(170, 31));
  EXPECT_EQ(c.totals[kGrandTotal], Zloty(5508, 24));
  // Czechia 5 146,91, Germany 191,02 - 23,21 = 167,81, France 170,31.
  EXPECT_EQ(c.totals[kTotalDue], Zloty(5485, 3));
  EXPECT_EQ(answers.asked().size(), 0u);

  // The quarter ended on a Sunday: the Monday's figure. 1 000 + 190 zł =
  // 232,07 + 44,09 EUR.
  FirmSql("DELETE FROM oss");
  SaveOss(In("PLN", D(2024, 5, 10), "DE", Zloty(1000), Zloty(190), 1900, true));
  const ViuDoForm sunday = New(2024, 6, &ok);
  ASSERT_TRUE(ok) << answers.lastText();
  EXPECT_EQ(Lines(sunday.copies[0]), (std::vector<std::string>{"DE goods 19.00 232.07 44.09"}));
}

// A rate not at hand is named with the offer to download it; declined,
// nothing is made. A day stored before the ECB's figures were kept counts as
// not at hand.
TEST_F(ViuDoTest, ARateNotAtHandIsNamedAndNothingIsMadeWithoutIt) {
  Ecb("2025-09-30", "EUR", 42698006, 426984);
  db->Execute("INSERT INTO ECB (dt, symbol, rate) VALUES ('2025-06-30', 'EUR', 42423006)");
  const struct {
    oss::OssEntry entry;
    int year, last;
    const char* day;
  } cases[] = {
      // Nothing stored of Monday 31.03.2025.
      {In("USD", D(2025, 3, 1), "FR", Zloty(1000), Zloty(200), 2000, false), 2025, 3, "31.03.2025"},
      {In("PLN", D(2025, 6, 1), "FR", Zloty(1000), Zloty(200), 2000, false), 2025, 6, "30.06.2025"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.currency);
    FirmSql("DELETE FROM oss");
    SaveOss(c.entry);
    answers.Push(IDNO);
    bool ok = true;
    New(c.year, c.last, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(answers.lastText(),
              "Brak kursu EBC waluty " + c.entry.currency + " z dnia " +
                  std::string(c.day, 10) + ", potrzebnego do przeliczenia na euro kwot rejestru OSS za " +
                  std::to_string(c.last / 3) + " kw. 2025 (kurs z ostatniego dnia kwartału, a gdy EBC go "
                  "nie ogłosił, z pierwszego następnego dnia, w którym ogłosił).\nCzy pobrać kursy EBC?");
  }
}

// What the union scheme takes (Directive 2006/112/EC art. 369a-369k;
// regulation 282/2011 art. 61; the Protocol on Ireland/Northern Ireland art.
// 8), checked on every row the return of the fourth quarter of 2025 is built
// from; a row it does not take stops the return, named.
TEST_F(ViuDoTest, ARowTheSchemeDoesNotTakeStopsTheReturnNamed) {
  const std::string notFilled = "\nDeklaracja VIU-DO nie została wypełniona.";
  const auto supply = [](const char* trg, const char* src, bool goods) {
    oss::OssEntry e = In("EUR", D(2025, 10, 10), trg, Zloty(100), Zloty(23), 2300, goods);
    e.src = src;
    if (*src) e.nip = std::string(src) + "123456789";
    return e;
  };
  const std::string state =
      " nie jest kodem państwa członkowskiego Unii Europejskiej (Grecja: EL, Irlandia Północna: XI)";
  const struct {
    const char* what;
    std::vector<oss::OssEntry> rows;
    std::string message;
  } cases[] = {
      {"services to Poland", {supply("PL", "", false)},
       "Pozycja rejestru OSS z dnia 10.10.2025 (PL, VAT 23,00 EUR): usługi dla konsumentów w "
       "Polsce, państwie identyfikacji, rozlicza się w deklaracji krajowej, nie w procedurze "
       "unijnej." + notFilled},
      {"goods from Poland to Poland", {supply("PL", "", true)},
       "Pozycja rejestru OSS z dnia 10.10.2025 (PL, VAT 23,00 EUR): dostawa towarów wysłanych z "
       "Polski do konsumenta w Polsce jest dostawą krajową: do Polski w procedurze unijnej "
       "wykazuje się tylko towary wysłane z innego państwa członkowskiego." + notFilled},
      {"goods from Germany to Germany", {supply("DE", "DE", true)},
       "Pozycja rejestru OSS z dnia 10.10.2025 (DE, VAT 23,00 EUR).\nTowary wysłano z DE do "
       "konsumenta w DE. W procedurze unijnej wykazuje się taką dostawę tylko wtedy, gdy "
       "dokonano jej za pośrednictwem interfejsu elektronicznego (art. 14a ust. 2 dyrektywy "
       "2006/112/WE).\nCzy tak ma być?"},
      {"services to Northern Ireland", {supply("XI", "", false)},
       "Pozycja rejestru OSS z dnia 10.10.2025 (XI, VAT 23,00 EUR): Irlandia Północna (XI) "
       "należy do unijnego systemu VAT tylko w zakresie towarów: usługi dla konsumentów w "
       "Irlandii Północnej są usługami dla Wielkiej Brytanii i nie wchodzą do procedury unijnej." +
           notFilled},
      {"no state", {supply("ZZ", "", true)},
       "Pozycja rejestru OSS z dnia 10.10.2025 (ZZ, VAT 23,00 EUR): kod kraju konsumpcji \"ZZ\"" +
           state + "." + notFilled},
      {"a British correction", {Correction("EUR", D(2025, 10, 10), "GB", Zloty(-5), 2025, 2)},
       "Pozycja rejestru OSS z dnia 10.10.2025 (GB, korekta 2 kw. 2025, VAT -5,00 EUR): kod kraju "
       "konsumpcji \"GB\"" + state + "." + notFilled},
      {"a correction out of its three years",
       {Correction("EUR", D(2025, 10, 10), "DE", Zloty(-5), 2021, 3)},
       "Pozycja rejestru OSS z dnia 10.10.2025 (DE, korekta 3 kw. 2021, VAT -5,00 EUR): termin "
       "korekty kwartału 3 kw. 2021 upłynął 31.10.2024 (trzy lata od terminu złożenia deklaracji "
       "za ten kwartał, 31.10.2021)." + notFilled},
      {"a correction of the return's own quarter",
       {Correction("EUR", D(2025, 10, 10), "DE", Zloty(-5), 2025, 4)},
       "Pozycja rejestru OSS z dnia 10.10.2025 (DE, korekta 4 kw. 2025, VAT -5,00 EUR): korekta "
       "kwartału 4 kw. 2025 nie jest korektą: poprawia się tylko kwartały wcześniejsze niż "
       "kwartał deklaracji (4 kw. 2025)." + notFilled},
      {"a negative total", {In("EUR", D(2025, 10, 10), "DE", Zloty(-100), Zloty(-19), 1900, true)},
       "Dostawy z Polski do DE (dostawa towarów, stawka 19% podstawowa) mają w sumie wartość "
       "ujemną: podstawa -100,00 EUR, VAT -19,00 EUR.\nZmniejszenie sprzedaży wcześniejszego "
       "kwartału wykazuje się jako korektę deklaracji za kwartał, w którym dokonano sprzedaży "
       "(pozycja rejestru OSS z korektą tego kwartału)." + notFilled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FirmSql("DELETE FROM oss");
    for (const oss::OssEntry& e : c.rows) SaveOss(e);
    answers.Push(IDNO);  // to a question
    bool ok = true;
    New(2025, 12, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(answers.lastText(), c.message);
  }
  // Goods dispatched to their own state through an electronic interface:
  // kept on yes.
  FirmSql("DELETE FROM oss");
  SaveOss(supply("DE", "DE", true));
  answers.Push(IDYES);
  bool ok = false;
  const ViuDoForm f = New(2025, 12, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.copies[0].supply2.Count(), 1u);
  // The boundaries of a correction's time: the third quarter of 2021 in the
  // return of the third quarter of 2024 (both due 31.10), not in the next.
  FirmSql("DELETE FROM oss");
  SaveOss(Correction("EUR", D(2024, 7, 10), "DE", Zloty(-5), 2021, 3));
  New(2024, 9, &ok);
  EXPECT_TRUE(ok) << answers.lastText();
}

// A stored return is checked as the register is: one with a row the scheme
// does not take is written nowhere, the row named.
TEST_F(ViuDoTest, AStoredReturnWithARowTheSchemeDoesNotTakeIsRefused) {
  Register();
  const std::string good = New(2023, 9).BuildXml(false, {}).ToXmlText(true);
  const auto with = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string text;
    int focus;
    std::size_t row;
    std::string message;
  } cases[] = {
      {with("<dto:Year>2023</dto:Year><dto:Quarter>2</dto:Quarter>",
            "<dto:Year>2023</dto:Year><dto:Quarter>3</dto:Quarter>"),
       viuctl::kCorrectionList, 0,
       "Korekta dla AT za 3 kw. 2023: korekta kwartału 3 kw. 2023 nie jest korektą: poprawia się "
       "tylko kwartały wcześniejsze niż kwartał deklaracji (3 kw. 2023)."},
      {with("<MSCONCountryCode>FR</MSCONCountryCode><MSIDSupply>",
            "<MSCONCountryCode>GB</MSCONCountryCode><MSIDSupply>"),
       viuctl::kSupply1List, 1,  // after Germany
       "Dostawy z Polski do GB (świadczenie usług, stawka 5,5% obniżona): kod kraju konsumpcji "
       "\"GB\" nie jest kodem państwa członkowskiego Unii Europejskiej (Grecja: EL, Irlandia "
       "Północna: XI)."},
  };
  for (const auto& c : cases) {
    ViuDoForm back;
    back.firmId = kFirm;
    ASSERT_TRUE(back.LoadStored(Parse(c.text)));
    back.fillDate = D(2023, 10, 5);
    std::size_t row = 99;
    EXPECT_EQ(back.Validate({}, &row), c.focus);
    EXPECT_EQ(answers.lastText(), c.message);
    EXPECT_EQ(row, c.row);
    EXPECT_FALSE(back.BuildXml(false, {}));
    EXPECT_EQ(answers.lastText(), c.message);
  }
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
