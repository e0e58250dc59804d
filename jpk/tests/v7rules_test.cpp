/*
 * Pins the arithmetic, choices and wording behind a JPK_V7 file: position totals, the refund term
 * they default to, the carry from the period before, the checks and warnings ahead of writing, and
 * the fields of the printed form. Positions are indexed by their number on the form, so a test
 * sets inputs at their indices, runs ComputeV7P37P38 and then ComputeV7P48, and reads results from
 * the same array. Many Polish messages are compared whole, so a change of wording has to be made
 * here too.
 */
#include <gtest/gtest.h>

#include <map>

#include "base/amount/numberformat_scope.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/tests/edektest.h"
#include "jpk/sheet/v7rules.h"

namespace {

class V7RulesTest : public EdekTest {};

// The result chain and the refund term it defaults to: the basic term
// while tax is due ("w 60 dni", in variant (3) "w 40 dni": its terms are
// P_540, P_55, P_56, P_560 and P_58), else "w 180 dni".
TEST_F(V7RulesTest, ResultPositions) {
  // The terms are zero-based places in each variant's own list, so one number means different
  // things: 4 is "w 60 dni" in the second variant but "w 180 dni" in the third.
  struct Case {
    std::map<int, long long> in;
    std::map<int, long long> out;
    int termVariant1, termVariant2, termVariant3;
  } cases[] = {
      // P_12 and P_14 are parts of P_11 and P_13; K_35/K_36 lower the tax.
      {{{10, 100}, {11, 50}, {12, 20}, {13, 30}, {14, 10}, {20, 23}, {33, 5}, {35, 2}, {36, 1}},
       {{37, 180}, {38, 25}, {48, 0}, {51, 25}, {53, 0}, {62, 0}}, 2, 4, 3},
      // More deducted than due: nothing to pay, the excess carried.
      {{{20, 100}, {39, 70}, {43, 50}}, {{38, 100}, {48, 120}, {51, 0}, {53, 20}, {62, 20}}, 2, 4, 3},
      // A refund above the excess leaves nothing to carry.
      {{{43, 50}, {52, 10}, {54, 80}}, {{38, 0}, {48, 50}, {53, 60}, {62, 0}}, 3, 5, 4},
  };
  for (const Case& c : cases) {
    V7Positions p{};
    // Positions a row does not name stand at zero złoty, so a row lists just the amounts that
    // matter to it.
    for (auto& a : p) a = Zloty(0);
    for (const auto& [n, v] : c.in) p[static_cast<std::size_t>(n)] = Zloty(v);
    // In the first row P_37 is 100 + 50 + 30 = 180, without the 20 and 10 already contained in
    // P_11 and P_13, and P_38 is 23 + 5 - 2 - 1 = 25.
    ComputeV7P37P38(p);
    // Runs second because the later results rest on P_38. In the second row P_48 is 70 + 50 = 120
    // against 100 due, so P_51 stops at 0 and the 20 left goes to P_53 and P_62. In the third, 50
    // + 10 from P_52 gives P_53 = 60, and the refund of 80 leaves P_62 at 0, not -20.
    ComputeV7P48(p);
    for (const auto& [n, v] : c.out) EXPECT_EQ(p[static_cast<std::size_t>(n)], Zloty(v)) << n;
    // The second row expects the basic term with P_38 at 100 and P_51 at 0, so tax being due is
    // not the same as having something to pay.
    EXPECT_EQ(DefaultV7RefundTerm(p, 0), c.termVariant1);
    EXPECT_EQ(DefaultV7RefundTerm(p, 1), c.termVariant2);
    EXPECT_EQ(DefaultV7RefundTerm(p, 2), c.termVariant3);
  }
}

// Which declaration carries the excess into a file, and where it stands.
TEST_F(V7RulesTest, CarryOver) {
  // For a quarterly filer the month may be one inside the quarter: November and December 2020 both
  // lead back to September. That month is also where the earlier form is a VAT-7 and not a JPK_V7.
  struct Period {
    int year, month;
    bool quarterly;
    int prevYear, prevMonth;
    bool vat7;
  } periods[] = {{2020, 10, false, 2020, 9, true},
                 {2020, 12, true, 2020, 9, true},
                 {2020, 11, true, 2020, 9, true},
                 {2022, 1, false, 2021, 12, false},
                 {2022, 6, true, 2022, 3, false}};
  for (const Period& p : periods) {
    const V7PreviousPeriod prev = PreviousV7Period(p.year, p.month, p.quarterly);
    EXPECT_EQ(prev.year, p.prevYear) << p.year << "-" << p.month;
    EXPECT_EQ(prev.month, p.prevMonth) << p.year << "-" << p.month;
    EXPECT_EQ(prev.IsVat7(), p.vat7);
    EXPECT_EQ(prev.end, PackedLastDayOfMonth(p.prevYear, p.prevMonth));
  }
  // An empty element means the pair is not recognised. Code and variant are matched together: 20
  // is known for VAT-7 but not for VAT-7K.
  struct Form {
    const char* code;
    const char* variant;
    const char* element;
  } forms[] = {{"VAT-7", "20", "P_62"}, {"VAT-7", "17", "P_61"}, {"VAT-7K", "9", "P_58"},
               {"VAT-7K", "20", ""},    {"VAT-7", "8", ""},      {"VAT-8", "20", ""}};
  for (const Form& f : forms) EXPECT_EQ(Vat7CarryElement(f.code, f.variant), f.element);
  CAmount carry;
  // The root has a default namespace and KodFormularza an attribute; the code, variant and amount
  // must be found all the same.
  EXPECT_TRUE(CarryOfVat7Document(
      "<?xml version=\"1.0\"?><Deklaracja xmlns=\"http://crd.gov.pl/wzor/2019/11/08/8836/\">"
      "<Naglowek><KodFormularza kodSystemowy=\"VAT-7 (20)\">VAT-7</KodFormularza>"
      "<WariantFormularza>20</WariantFormularza></Naglowek><PozycjeSzczegolowe><P_62>1234"
      "</P_62></PozycjeSzczegolowe></Deklaracja>",
      carry));
  EXPECT_EQ(carry, Zloty(1234));
  EXPECT_FALSE(CarryOfVat7Document("<Deklaracja><KodFormularza>VAT-7</KodFormularza>"
                                   "<WariantFormularza>8</WariantFormularza></Deklaracja>",
                                   carry));
  // A carry that is no amount counts as none, told with its value.
  for (const char* value : {"1 234", "1e400", "12,345,67"}) {
    // Emptied for each value, so that the last message read below belongs to this one.
    messages.clear();
    // Starts from a non-zero amount, so the zero expected below shows that a failed read resets
    // the carry and does not merely leave it alone.
    carry = Zloty(5);
    EXPECT_FALSE(CarryOfVat7Document(
        std::string(
            "<Deklaracja><Naglowek><KodFormularza>VAT-7</KodFormularza><WariantFormularza>20"
            "</WariantFormularza></Naglowek><PozycjeSzczegolowe><P_62>") +
            value + "</P_62></PozycjeSzczegolowe></Deklaracja>",
        carry));
    EXPECT_EQ(carry, Zloty(0));
    // Stops the test here when nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(messages.empty()) << value;
    EXPECT_NE(
        messages.back().find(std::string("poprzednia deklaracja VAT-7, P_62: „") + value + "”"),
        std::string::npos)
        << messages.back();
  }
}

// The checks before a file is written or printed: messages and focus.
TEST_F(V7RulesTest, Checks) {
  // Passes every check; each row below alters a copy of it. The NIP's last digit is its check
  // digit: the weighted sum of the first nine is 221, which leaves 1 modulo 11, so the row ending
  // in 0 is refused.
  const V7TaxpayerData good{false, "5252248481", "", "", "Firma", "biuro@example.pl", "22 123 45 67", "1471"};
  struct Taxpayer {
    std::function<void(V7TaxpayerData&)> change;
    std::string message;
  } taxpayers[] = {
      {[](V7TaxpayerData&) {}, ""},
      {[](V7TaxpayerData& t) { t.officeCode = "147"; },
       "Niepoprawny kod urzędu skarbowego (Firmy ▸ Edycja ▸ Urząd skarbowy)"},
      {[](V7TaxpayerData& t) { t.nip = "5252248480"; },
       "NIP firmy jest niepoprawny (Firmy ▸ Edycja ▸ Identyfikacja ▸ NIP)"},
      {[](V7TaxpayerData& t) { t.fullName.clear(); },
       "W danych firmy brak nazwy pełnej (Firmy ▸ Edycja ▸ Identyfikacja ▸ Nazwa pełna)"},
      {[](V7TaxpayerData& t) {
         t.natural = true;
         t.firstName = "Jan";
       },
       "W danych właściciela firmy brak nazwiska (Właściciele ▸ Edycja ▸ Dane osobowe ▸ Nazwisko)"},
      {[](V7TaxpayerData& t) { t.email = "biuro@"; },
       "Adres e-mail firmy jest niepoprawny (Firmy ▸ Edycja ▸ Miejsce działalności ▸ E-mail)"},
      {[](V7TaxpayerData& t) { t.phone = std::string(17, '1'); },
       "Numer telefonu firmy jest za długi (może mieć max. 16 znaków) (Firmy ▸ Edycja ▸ Miejsce "
       "działalności ▸ Tel)"},
      {[](V7TaxpayerData& t) { t.phone = std::string(16, '1'); }, ""},
      // Everything missing at once, each where it is entered.
      {[](V7TaxpayerData& t) {
         // For a natural person the NIP is asked for on the owner's screen, while the e-mail stays
         // on the firm's. Faults are joined by line breaks with the tax office first, and an empty
         // NIP is worded differently from a wrong one.
         t.natural = true;
         t.nip.clear();
         t.firstName = "Jan";
         t.surname = "Nowak";
         t.email.clear();
         t.officeCode.clear();
       },
       "Niepoprawny kod urzędu skarbowego (Firmy ▸ Edycja ▸ Urząd skarbowy)\n"
       "W danych właściciela firmy brak NIP (Właściciele ▸ Edycja ▸ Dane osobowe ▸ NIP)\n"
       "W danych firmy brak adresu e-mail (Firmy ▸ Edycja ▸ Miejsce działalności ▸ E-mail)"},
  };
  for (const Taxpayer& c : taxpayers) {
    V7TaxpayerData t = good;
    c.change(t);
    const V7Check check = CheckV7Taxpayer(t);
    EXPECT_EQ(check.message, c.message);
    if (!check.ok()) {
      // The focus is the same whichever field is at fault.
      EXPECT_EQ(check.focus, 4323);
    }
  }
  // A term of -1 means none is chosen, and focus 0 goes with an accepted declaration. In the third
  // row 100 - 50 leaves 50, which P_49 and P_50 exceed by one with 20 + 31. A P_61 of blanks, tabs
  // and line breaks counts as empty.
  struct Declaration {
    std::map<int, long long> positions;
    int term;
    std::string p61;
    std::string message;
    int focus;
  } declarations[] = {
      {{{38, 100}, {48, 120}, {49, 1}}, -1, "", LoadStringId(65128), 4294},
      {{{38, 100}, {48, 120}}, -1, "", "", 0},
      {{{38, 100}, {48, 50}, {49, 20}, {50, 31}}, -1, "", LoadStringId(65131), 4295},
      {{{54, 500}, {53, 600}}, -1, "", "Trzeba wybrać termin zwrotu", 4344},
      {{{54, 500}, {53, 400}}, 2, "", LoadStringId(65129), 4299},
      {{{54, 500}, {53, 600}, {60, 10}}, 2, " \t\n ",
       "Trzeba podać rodzaj przyszłego zobowiązania podatkowego, bo kwota do zaliczenia na ten "
       "poczet jest niezerowa",
       4366},
      {{{46, 1}}, -1, "", "Kwota wg art.89b ust.1 nie może być dodatnia", 4292},
  };
  for (const Declaration& c : declarations) {
    V7Positions p{};
    for (auto& a : p) a = Zloty(0);
    // Derived positions such as P_48 and P_53 are set directly and nothing is computed, so a row
    // can hold sums that do not follow from its other amounts.
    for (const auto& [n, v] : c.positions) p[static_cast<std::size_t>(n)] = Zloty(v);
    const V7Check check = CheckV7Declaration(p, c.term, c.p61);
    EXPECT_EQ(check.message, c.message);
    EXPECT_EQ(check.focus, c.focus);
  }
}

// What is said before writing: the edition past its known periods, and a
// book firm without an owner written as a legal person.
TEST_F(V7RulesTest, WarningsBeforeWriting) {
  // A quarter is judged by its last month: the one given as October 2026 ends in December and is
  // still known.
  struct Edition {
    int year, month;
    bool quarterly;
    bool warned;
  } editions[] = {
      // The periods of 2026 have their editions, (2) in January, (3) after it.
      {2026, 1, false, false}, {2026, 2, false, false}, {2026, 12, false, false},
      {2026, 1, true, false},  {2026, 10, true, false}, {2027, 1, false, true},
      {2027, 1, true, true},  // the quarter reaches March
      {2027, 6, false, true},
  };
  for (const Edition& c : editions) {
    const std::string text = V7EditionWarning("JPK_V7M(3)", c.year, c.month, c.quarterly);
    EXPECT_EQ(!text.empty(), c.warned) << c.year << "/" << c.month;
  }
  EXPECT_EQ(V7EditionWarning("JPK_V7M(3)", 2027, 1, false),
            "Ta wersja programu zna wzory JPK_V7 obowiązujące do okresu GRU.2026. Plik "
            "JPK_V7M(3) za STY.2027 może zostać odrzucony, jeśli za ten okres obowiązuje już "
            "nowszy wzór - sprawdź, czy jest nowsza wersja programu.\nCzy mimo to kontynuować?");
  // A quarterly file is named by its quarter, not by a month as above.
  EXPECT_NE(V7EditionWarning("JPK_V7K(3)", 2027, 1, true).find("JPK_V7K(3) za 1 kw. 2027"),
            std::string::npos);

  // The second flag stands for a firm that keeps the revenue and expense book; the warning comes
  // when it is set and the first is not.
  EXPECT_EQ(V7PersonWarning(true, false), "");
  EXPECT_EQ(V7PersonWarning(false, false), "");  // a legal person or a partnership
  EXPECT_EQ(V7PersonWarning(false, true),
            "Firma prowadzi księgę przychodów i rozchodów, ale nie ma właściciela, więc w "
            "JPK_V7 podatnik zostanie wykazany jako osoba niefizyczna, pełną nazwą firmy.\n"
            "Jeśli podatnikiem jest osoba fizyczna, przypisz firmie właściciela i zaktualizuj "
            "dane podatnika.\nCzy mimo to kontynuować?");
}

TEST_F(V7RulesTest, StaleTexts) {
  EXPECT_EQ(V7StaleText(false, false, false, false, false), "");
  EXPECT_EQ(V7StaleText(false, false, false, true, false),
            "Ewidencja sprzedaży jest nieaktualna.\nNieaktualne wartości są w oknie zaznaczone na "
            "czerwono.");
  // The fourth flag stands for the sales records and the fifth for the purchase records. With
  // several stale parts the last is joined by "i" and the verb turns plural.
  EXPECT_EQ(V7StaleText(false, true, true, false, true),
            "Dane podatnika, deklaracja i ewidencja zakupów są nieaktualne.\nNieaktualne wartości "
            "są w oknie zaznaczone na czerwono.\nUwaga: nie można zaktualizować NIP, bo taka "
            "korekta jest niedopuszczalna wg KIS. JPK_V7 złożone z błędnym NIP należy oznaczyć "
            "jako złożone omyłkowo, potem utworzyć na nowo i złożyć JPK_V7 z poprawnym NIP.");
  EXPECT_EQ(V7NotUpdatedText(true, false),
            "Ewidencja sprzedaży jest nieaktualna. Przed wysłaniem lub zarejestrowaniem korekty "
            "trzeba wykonać aktualizację.");
  EXPECT_EQ(V7NotUpdatedText(true, true),
            "Ewidencja sprzedaży i ewidencja zakupów są nieaktualne. Przed wysłaniem lub "
            "zarejestrowaniem korekty trzeba wykonać aktualizację.");
}

// The printout's fields as a recording generator receives them.
class Recorder : public CMakeSth {
 public:
  bool SetField(const std::string& name, const std::string& value) override {
    fields[name] = value;
    return true;
  }
  bool SetCheckField(const std::string& name, const std::string& checks) override {
    // The brackets tell a check field from a text field holding the same characters.
    fields[name] = "[" + checks + "]";
    return true;
  }
  std::map<std::string, std::string> fields;
};

TEST_F(V7RulesTest, PrintedForm) {
  // Has to be in force before the form is filled: thousands are expected with a no-break space, as
  // in 1000 printed for P_19.
  ScopedNumberFormat polish(ScopedNumberFormat::Polish());
  V7FormData d;
  for (auto& a : d.p) a = Zloty(0);
  d.variant = 1;
  d.year = 2024;
  d.month = 4;
  d.nip = "5252248481";
  d.correction = true;
  d.p[19] = Zloty(1000);
  d.p[20] = Zloty(230);
  d.p[54] = Zloty(50);
  d.p[60] = Zloty(10);
  // Printed trimmed, with inner runs of spaces reduced to one.
  d.p61 = "  podatek   dochodowy ";
  d.refundTerm = 3;  // "w 40 dni" of variant (2)
  d.p660 = true;
  // The text is spread over numbered fields: 45 of the 300 letters reach ORDZU02, so 255 went
  // before them, and the line break starts ORDZU03.
  d.ordzu = std::string(300, 'a') + "\nkrótko";
  ComputeV7P37P38(d.p);
  ComputeV7P48(d.p);
  Recorder r;
  FillV7Form(r, d);
  const std::map<std::string, std::string> expected = {
      {"4", "04"},        {"5", "2024"},       {"7", "[001]"},      {"8", "[010]"},
      {"19", "1\u00a0000"},    {"20", "230"},       {"37", "1\u00a0000"},     {"38", "230"},
      {"48", "0"},        {"49", "0"},         {"51", "230"},       {"53", "0"},
      {"54", "50"},       {"560", "[01]"},     {"59", "[01]"},      {"60", "10"},
      {"61", "podatek dochodowy"}, {"62", "0"}, {"63", "[00]"},     {"660", "[01]"},
      {"ORDZU02", std::string(45, 'a')},       {"ORDZU03", "krótko"}};
  // A field that was never set is created empty by the lookup and fails, as no expected value is
  // empty.
  for (const auto& [name, value] : expected) EXPECT_EQ(r.fields[name], value) << name;
  // Uses count because indexing would create the entry. P_48, P_49, P_53 and P_62 do print their
  // zeros.
  EXPECT_EQ(r.fields.count("10"), 0u);  // zero: left empty
  EXPECT_EQ(r.fields.count("ORDZU04"), 0u);
  // The variant is zero-based here as well: 0, 1 and 2 give VAT-7K editions 15, 16 and 17.
  EXPECT_EQ(V7FormFile(1, false), "VAT7_22");
  EXPECT_EQ(V7FormFile(0, true), "VAT7K15");
  d.quarterly = true;
  d.month = 6;
  EXPECT_EQ(V7FormTitle(d, ""), "VAT-7K(16) za 2 kw. 2024");

  // VAT-7K (17) of the first quarter of 2026: its refund terms are the
  // schema's P_540, P_55, P_56, P_560 and P_58.
  d.variant = 2;
  d.year = 2026;
  d.month = 3;
  for (const auto& [term, field] : {std::pair{3, "560"}, std::pair{4, "58"}}) {
    d.refundTerm = term;
    // A fresh recorder for each term, so a mark set for the previous one cannot linger.
    Recorder third;
    FillV7Form(third, d);
    EXPECT_EQ(third.fields[field], "[01]") << term;
    EXPECT_EQ(third.fields.count("57"), 0u) << term;
    EXPECT_EQ(third.fields["660"], "[01]");
  }
  EXPECT_EQ(V7FormTitle(d, ""), "VAT-7K(17) za 1 kw. 2026");
  EXPECT_EQ(V7FormFile(2, true), "VAT7K17");
  EXPECT_EQ(V7FormFile(2, false), "VAT7_23");
}

}  // namespace
