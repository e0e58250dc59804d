#include <gtest/gtest.h>

#include <functional>

#include "invoicing/model/invoicechecks.h"
#include "invoicing/tests/invoicingtest.h"

namespace {

using namespace invoicing_test;

CAmount A(const char* text) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}

TEST(InvoiceChecks, RulesInTheirOrder) {
  struct Case {
    const char* what;
    std::function<void(ClipInvoice&, InvoiceCheckInput&)> change;
    const char* first;  // the first finding, "" for none
    int goOn;           // 0 a refusal, else the answer that goes on
  };
  const char* k30 = "Faktura nie może być wystawiona wcześniej niż 30 dni przed dostawą, usługą lub częścią zapłaty";
  const char* k60 = "Faktura nie może być wystawiona wcześniej niż 60 dni przed dostawą, usługą lub częścią zapłaty";
  const char* k15th =
      "Fakturę wystawia się, z wyjątkami podanymi w art.19a ust.5 pkt 3 ustawy, nie później niż 15. dnia "
      "miesiąca następującego po miesiącu dostawy.\nCzy to jeden z takich wyjątków?";
  auto dates = [](CDate issue, CDate ship) {
    return [=](ClipInvoice& d, InvoiceCheckInput&) {
      d.issueDate = d.dueDate = issue;
      d.shipDate = ship;
    };
  };
  auto total = [](const char* amount, const char* currency, const char* name, const char* address) {
    return [=](ClipInvoice& d, InvoiceCheckInput&) {
      d.total = A(amount);
      if (std::string(currency) != "PLN") d.currency.Set(currency, 43000 * 10 + 4);
      d.name = name;
      d.address = address;
    };
  };
  // A second line of -2 x 12,99 on a document of the kind.
  auto negative = [](std::int16_t type, std::int16_t typex) {
    return [=](ClipInvoice& d, InvoiceCheckInput&) {
      d.type = type;
      d.typex = typex;
      d.lines.push_back(Line("R", "zwrot", -2, 12, 9900));
    };
  };
  const char* kNoRate = "Faktura jest w walucie EUR, a nie ma kursu waluty większego od zera";
  auto rate = [](std::int32_t stored) {
    return [=](ClipInvoice& d, InvoiceCheckInput&) { d.currency.Set("EUR", stored); };
  };
  auto rateFor = [](CDate taxPoint, CDate chosenFor) {
    return [=](ClipInvoice& d, InvoiceCheckInput& in) {
      d.currency.Set("EUR", 4302);
      in.taxPoint = taxPoint;
      in.rateDate = chosenFor;
    };
  };
  auto margin = [](const char* purchase) {
    return [=](ClipInvoice& d, InvoiceCheckInput& in) {
      in.marginInvoice = true;
      d.marginKind = 2;
      d.grossPricing = 1;
      if (purchase) d.lines[0].SetPurchasePrice(A(purchase));
    };
  };
  const Case cases[] = {
      {"a sound invoice", [](ClipInvoice&, InvoiceCheckInput&) {}, "", 0},
      {"issued 2021-12-01, delivery 2021-12-31", dates(CDate(2021, 12, 1), CDate(2021, 12, 31)), "", 0},
      {"issued 2021-12-01, delivery 2022-01-01", dates(CDate(2021, 12, 1), CDate(2022, 1, 1)), k30, 0},
      {"issued 2022-01-01, delivery 2022-03-02", dates(CDate(2022, 1, 1), CDate(2022, 3, 2)), "", 0},
      {"issued 2022-01-01, delivery 2022-03-03", dates(CDate(2022, 1, 1), CDate(2022, 3, 3)), k60, 0},
      {"March delivery issued 15 April", dates(CDate(2024, 4, 15), CDate(2024, 3, 20)), "", 0},
      {"March delivery issued 16 April", dates(CDate(2024, 4, 16), CDate(2024, 3, 20)), k15th, IDYES},
      {"before 2014, issued before delivery", dates(CDate(2013, 5, 1), CDate(2013, 5, 2)),
       "Data wystawienia nie może być wcześniejsza niż data dostawy", 0},
      {"before 2014, issued 8 days after delivery", dates(CDate(2013, 5, 9), CDate(2013, 5, 1)),
       "Faktura powinna być wystawiona nie później niż siódmego dnia od daty (miesiąca) dostawy. Ta nie jest.", IDOK},
      {"450.00 PLN without a name", total("450", "PLN", "", "adres"), "", 0},
      {"450.01 PLN without a name", total("450.01", "PLN", "", "adres"),
       "Brak nazwy nabywcy, co jest niedozwolone, gdyż należność ogółem przekracza 450 zł.", IDOK},
      {"100.01 EUR without an address", total("100.01", "EUR", "nazwa", ""),
       "Brak adresu nabywcy, co jest niedozwolone, gdyż należność ogółem przekracza 100 EUR.", IDOK},
      {"100.00 EUR without both", total("100", "EUR", "", ""), "", 0},
      {"notes of 765 characters", [](ClipInvoice& d, InvoiceCheckInput&) { 
         for (int i = 0; i < 765; ++i) d.notes += "ą";
       }, "", 0},
      {"notes of 766 characters", [](ClipInvoice& d, InvoiceCheckInput&) { d.notes = std::string(766, 'x'); },
       "Uwagi są za długie o 1 znak", 0},
      {"notes 3 over", [](ClipInvoice& d, InvoiceCheckInput&) { d.notes = std::string(768, 'x'); },
       "Uwagi są za długie o 3 znaki", 0},
      {"exemption bases of two kinds",
       [](ClipInvoice& d, InvoiceCheckInput&) {
         for (std::uint8_t kind : {0, 0, 1}) {
           InvLine l = Line("Z", "z", 1, 1, 0, 3);
           l.exemptKind = kind;
           l.SetExemptText(kind ? "art. 132" : "art. 43 ust. 1");
           d.lines.push_back(l);
         }
       },
       "KSeF wymaga by rodzaj podstawy prawnej zwolnienia od podatku - ustawa o VAT, dyrektywa 2006/112/WE albo "
       "inny - był jednakowy dla wszystkich pozycji",
       0},
      {"annex 15 above 15000 zł without split payment",
       [](ClipInvoice& d, InvoiceCheckInput&) {
         d.lines[0].annex15 = 1;
         d.total = A("15000.01");
       },
       "Trzeba zaznaczyć \"Split payment\" ponieważ faktura zawiera pozycje wymienione w załączniku nr 15 do "
       "ustawy, a należność ogółem przekracza 15000 zł",
       0},
      {"annex 15 at 15000 zł",
       [](ClipInvoice& d, InvoiceCheckInput&) {
         d.lines[0].annex15 = 1;
         d.total = A("15000");
       },
       "", 0},
      {"annex 15 above 15000 zł with split payment",
       [](ClipInvoice& d, InvoiceCheckInput& in) {
         d.lines[0].annex15 = 1;
         d.total = A("20000");
         in.splitPayment = true;
       },
       "", 0},
      {"before July 2021 above 15000 zł",
       [](ClipInvoice& d, InvoiceCheckInput&) {
         d.issueDate = d.dueDate = d.shipDate = CDate(2021, 3, 1);
         d.total = A("15000.01");
       },
       "Należność ogółem przekracza 15000 zł. Jeśli więc faktura dotyczy dostawy towarów lub świadczenia usług, "
       "o których mowa w załączniku nr 15 do ustawy VAT, to brak zaznaczenia Split payment.",
       IDOK},
      {"no issue date", [](ClipInvoice&, InvoiceCheckInput& in) { in.issueDateState = EntryState::kEmpty; },
       "Trzeba podać datę wystawienia", 0},
      {"country against the NIP", [](ClipInvoice& d, InvoiceCheckInput&) { d.country = "DE"; },
       "Kod kraju nie zgadza się z numerem NIP", 0},
      {"advance above the order",
       [](ClipInvoice& d, InvoiceCheckInput& in) {
         d.typex = 1;
         d.advanceAmount = A("100.01");
         in.orderGross = A("100");
       },
       "Kwota zaliczki nie może być większa niż wartość brutto zamówienia", 0},
      {"transfer without an account", [](ClipInvoice& d, InvoiceCheckInput&) { d.payment = 1; },
       "Brak numeru rachunku na fakturze jest niewskazany dla płatności przelewem", IDOK},
      {"a line of -2 on a VAT invoice", negative(0, 0),
       "Pozycja nr 2 ma ujemną ilość (-2). Sprzedaż zmniejsza się fakturą korygującą (art. 106j ustawy o VAT), "
       "nie pozycją z ujemną ilością.\nKontynuować?",
       IDOK},
      {"a line of -2 on a bill", negative(1, 1),
       "Pozycja nr 2 ma ujemną ilość (-2). Sprzedaż zmniejsza się rachunkiem korygującym, nie pozycją z ujemną "
       "ilością.\nKontynuować?",
       IDOK},
      {"a line of -2 on a pro forma", negative(-1, 0), "", 0},
      {"EUR at the rate 0", rate(0), kNoRate, 0},
      {"EUR at the rate -4,30", rate(-4302), kNoRate, 0},
      {"a rate chosen for the day after the sale, so of the sale's own table",
       rateFor(CDate(2024, 5, 13), CDate(2024, 5, 14)),
       "Kurs waluty wybrano dla dnia 2024-05-14, późniejszego niż dzień powstania obowiązku podatkowego "
       "2024-05-13, więc może pochodzić z tabeli NBP z tego dnia lub późniejszej. Kwoty przelicza się po kursie "
       "średnim NBP z ostatniego dnia roboczego poprzedzającego dzień powstania obowiązku podatkowego (art. 31a "
       "ust. 1 ustawy o VAT, art. 11a ust. 1 ustawy o PIT).\nKontynuować?",
       IDOK},
      {"a rate chosen for the day of the sale", rateFor(CDate(2024, 5, 13), CDate(2024, 5, 13)), "", 0},
      {"a margin line without a purchase price", margin(nullptr),
       "Pozycja nr 1 nie ma ceny nabycia, więc marżą jest cała jej wartość i od całej liczy się podatek."
       "\nKontynuować?",
       IDOK},
      {"a margin line with its purchase price", margin("80"), "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipInvoice doc = Invoice(CDate(2024, 5, 10), 1, {Line("T", "towar", 1, 100, 0)});
    InvoiceCheckInput in;
    in.doc = &doc;
    c.change(doc, in);
    const auto findings = InvoiceCheckFindings(in);
    if (*c.first == 0) {
      EXPECT_TRUE(findings.empty()) << findings.front().text;
      continue;
    }
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings.front().text, c.first);
    EXPECT_EQ(findings.front().goOn, c.goOn);
  }
}

TEST(InvoiceChecks, TheAskerStopsAtTheFirstDeclinedQuestionOrRefusal) {
  ClipInvoice doc = Invoice(CDate(2024, 4, 16), 1, {Line("T", "towar", 1, 100, 0)});
  doc.shipDate = CDate(2024, 3, 20);
  doc.payment = 1;
  InvoiceCheckInput in;
  in.doc = &doc;
  const auto findings = InvoiceCheckFindings(in);
  ASSERT_EQ(findings.size(), 2u);
  ScopedMsgBoxAnswers answers({IDYES, IDOK});
  EXPECT_EQ(AskInvoiceFindings(findings), nullptr);
  ScopedMsgBoxAnswers declined({IDYES, IDCANCEL});
  const InvoiceFinding* stop = AskInvoiceFindings(findings);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->focus, CheckField::kPayment);
}

}  // namespace
