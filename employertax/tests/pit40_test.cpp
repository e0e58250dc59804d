// The payer's annual calculation (PIT-40): editions, numbering, the chain of
// computations, checks, the record of an earlier version, XML and printing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit11/pit11print.h"
#include "employertax/pit40/pit40xml.h"
#include "employertax/tests/pit11testdata.h"
#include "vatdeclarations/tests/vatdecltest.h"

namespace pit40_test {

namespace p = pit40;

Pit40Data FilledForm(int year) {
  Pit40Data d;
  d.year = year;
  d.variant = Pit40VariantForYear(year);
  FillYearlyIdentity(d, year);
  d.payerCountryName = "POLSKA";
  d.severalWorkplaces = true;
  d.SetAmount(5306, A("48000.00"));
  d.SetAmount(5307, A("1335.00"));
  d.SetAmount(5309, A("4200"));
  d.SetAmount(5321, A("3000.00"));
  d.SetAmount(5322, A("600.00"));
  d.SetAmount(5324, A("432"));
  d.SetAmount(5328, A("8000.00"));
  d.SetAmount(5329, A("4000.00"));
  if (d.variant >= 3) d.SetAmount(p::kAuthorZeroCost, A("1000.00"));
  d.SetAmount(5331, A("720"));
  d.SetAmount(p::kSocialPaid, A("6000.00"));
  d.SetAmount(p::kHealthPaid, A("3500.00"));
  d.SetAmount(p::kOtherTaxTyped, A("200.00"));
  d.otherTaxText = "Ulga - wychowywanie dzieci";
  return d;
}

std::string Build(const Pit40Data& d, bool sending = false, std::string* formName = nullptr) {
  return BuiltText(BuildPit40Xml, d, sending, formName);
}

bool Reopen(const std::string& text, Pit40Data& d) { return ReadBack(ReadPit40Xml, text, d); }

std::string Element(const std::string& text, int n) {
  const std::string name = FieldNameP(n);
  const std::size_t at = text.find("<" + name + ">");
  if (at == std::string::npos) return "-";
  return text.substr(at + name.size() + 2, text.find('<', at + 1) - at - name.size() - 2);
}

TEST(Pit40, EditionsAndTheirNumbering) {
  const struct {
    int year, variant, templateId;
  } years[] = {{2008, 0, 336}, {2009, 1, 336}, {2010, 1, 336}, {2011, 2, 336},
               {2012, 2, 336}, {2013, 3, 336}, {2014, 4, 336}, {2015, 5, 337}, {2016, 5, 337}};
  for (const auto& y : years) {
    EXPECT_EQ(Pit40VariantForYear(y.year), y.variant) << y.year;
    EXPECT_EQ(Pit40VariantAt(y.variant).templateId, y.templateId) << y.year;
  }
  for (int v = 0; v < kPit40VariantCount; ++v) {
    const Pit40Variant& ve = Pit40VariantAt(v);
    // The overpayment closes the numbering at the edition's last position.
    EXPECT_EQ(Pit40Position(v, p::kOverpayment), ve.lastPosition) << v;
    EXPECT_EQ(Pit40Position(v, 5306), ve.firstPosition + (v <= 1 ? 3 : 2)) << v;
    EXPECT_EQ(Pit40Position(v, p::kNip3) != 0, v <= 1) << v;
    EXPECT_EQ(Pit40Position(v, p::kAuthorZeroCost) != 0, v >= 3) << v;
  }
  // Index 5: PIT-R 27, cost kind 28, the incomes of rows 2 to 7, the totals.
  const struct {
    int ctrl, position;
  } index5[] = {{p::kPitR, 27}, {p::kCostKind, 28}, {5306, 29},         {5311, 34},           {5313, 36},
                {5316, 39},     {5319, 42},         {5323, 46},         {p::kAuthorZeroCost, 48}, {5330, 49},
                {5328, 51},     {5334, 55},         {p::kTotalRevenue, 57}, {p::kSocial, 61},    {p::kOtherIncomeText, 64},
                {p::kTaxBase, 66}, {p::kHealthPaid, 70}, {p::kHealth, 72}, {p::kOtherTaxText, 73}, {p::kToPay, 76}};
  for (const auto& c : index5) EXPECT_EQ(Pit40Position(5, c.ctrl), c.position) << c.ctrl;
}

// The chain from the rows to the result, each case on a fresh form of 2016.
TEST(Pit40, TheChainOfComputations) {
  const struct {
    const char* what;
    std::vector<std::pair<int, const char*>> typed;
    std::vector<std::pair<int, const char*>> expected;
  } cases[] = {
      {"row 1 enters the wages' income",
       {{5310, "1000.00"}, {5311, "500.00"}},
       {{5308, "500.00"}, {p::kTotalRevenue, "1000.00"}, {p::kTotalCosts, "500.00"}, {p::kTotalIncome, "500.00"}}},
      {"costs above the revenue give no income",
       {{5321, "100.00"}, {5322, "150.00"}, {5306, "300.00"}},
       {{5323, "0.00"}, {p::kTotalIncome, "300.00"}}},
      {"advances are summed and rounded to whole zloty",
       {{5309, "1234.56"}, {5324, "0.50"}},
       {{p::kTotalAdvance, "1235.00"}, {p::kOverpayment, "1235.00"}, {p::kToPay, "0.00"}}},
      {"a deduction larger than the income left is cut; the tax is the addition",
       {{5306, "1000.00"}, {p::kSocialPaid, "300.00"}, {p::kOtherIncomeTyped, "5000.00"}, {p::kAddition, "12.40"}},
       {{p::kSocial, "300.00"}, {p::kOtherIncome, "700.00"}, {p::kTaxBase, "0.00"}, {p::kScaleTax, "0.00"},
        {p::kTax, "12.40"}, {p::kTaxDue, "12.00"}, {p::kToPay, "12.00"}}},
      {"the scale of 2016: 18 % of 45000 less 556.02",
       {{5306, "50000.00"}, {p::kSocialPaid, "5000.00"}, {p::kHealthPaid, "3000.00"}, {5309, "5000.00"}},
       {{p::kTaxBase, "45000.00"}, {p::kScaleTax, "7543.98"}, {p::kHealth, "3000.00"}, {p::kTaxDue, "4544.00"},
        {p::kOverpayment, "456.00"}}},
      {"the base rounds half up to whole zloty; health is at most the tax",
       {{5306, "3200.50"}, {p::kHealthPaid, "9000.00"}, {p::kOtherTaxTyped, "10.00"}},
       {{p::kTaxBase, "3201.00"}, {p::kScaleTax, "20.16"}, {p::kHealth, "20.16"}, {p::kOtherTax, "0.00"},
        {p::kTaxDue, "0.00"}}},
  };
  for (const auto& c : cases) {
    Pit40Data d;
    d.year = 2016;
    d.variant = 5;
    for (const auto& [ctrl, value] : c.typed) d.SetAmount(ctrl, A(value));
    const std::map<int, CAmount> computed = ComputePit40(d);
    for (const auto& [ctrl, value] : c.expected) EXPECT_EQ(computed.at(ctrl), A(value)) << c.what << ": " << ctrl;
  }
}

TEST(Pit40, Checks) {
  const struct {
    int ctrl;
    const char* value;
    int focus;
    const char* message;
  } cases[] = {
      {5312, "-1.00", 5312, "Przychód nie może być ujemny"},
      {5329, "-1.00", 5329, "Koszty nie mogą być ujemne"},
      {5335, "-1", 5335, "Zaliczka nie może być ujemna"},
      {p::kAuthorZeroCost, "-1.00", p::kAuthorZeroCost, "Przychód nie może być ujemny"},
      {p::kSocialPaid, "-1.00", p::kSocialPaid, "Składki na ubezpieczenia społeczne nie mogą być ujemne"},
      {p::kSocialAbroad, "6000.01", p::kSocialPaid,
       "Składki zapłacone za granicą nie mogą być większe niż suma wszystkich składek"},
      {p::kAddition, "-0.01", p::kAddition, "Doliczenie do podatku nie może być ujemne"},
      {p::kHealthPaid, "-1.00", p::kHealthPaid, "Składki na ubezpieczenie zdrowotne nie mogą być ujemne"},
      {p::kHealthAbroad, "3500.01", p::kHealthPaid,
       "Składki zapłacone za granicą nie mogą być większe niż suma wszystkich składek"},
  };
  for (const auto& c : cases) {
    ScopedMsgBoxAnswers answers;
    Pit40Data d = FilledForm(2016);
    d.SetAmount(c.ctrl, A(c.value));
    Pit11MsgBoxPrompter ui;
    EXPECT_FALSE(ValidatePit40(d, ui)) << c.message;
    EXPECT_EQ(answers.lastText(), c.message) << c.ctrl;
    EXPECT_EQ(ui.focusCtrl, c.focus) << c.ctrl;
  }
  // Social paid 100 with 150 paid abroad.
  ScopedMsgBoxAnswers answers;
  Pit40Data d = FilledForm(2016);
  d.SetAmount(p::kSocialPaid, A("100.00"));
  d.SetAmount(p::kSocialAbroad, A("150.00"));
  Pit11MsgBoxPrompter ui;
  EXPECT_FALSE(ValidatePit40(d, ui));
  EXPECT_EQ(answers.lastText(), LoadStringId(61253));
  d.SetAmount(p::kSocialAbroad, A("100.00"));
  EXPECT_TRUE(ValidatePit40(d, ui)) << answers.lastText();
}

// The record of an earlier program version: every field at its offset; only
// a record of exactly 384 bytes is taken.
TEST(Pit40, TheRecordOfAnEarlierVersion) {
  std::vector<std::uint8_t> b(Pit40Record::kSize, 0);
  const auto put = [&b](std::size_t at, const char* amount) {
    auto raw = static_cast<std::uint64_t>(A(amount).GetRaw());
    for (std::size_t i = 0; i < 8; ++i, raw >>= 8) b[at + i] = static_cast<std::uint8_t>(raw & 0xFF);
  };
  b[1] = 1;  // more than one workplace
  b[4] = 1;  // NIP-3
  put(6, "30000.00");
  put(14, "1335.00");
  put(22, "2500");
  put(30, "700.00");
  put(38, "50.00");
  put(54, "11");      // row 2's advance
  put(94, "900.00");  // row 5
  put(110, "81");
  put(142, "400.00");  // row 7
  put(166, "4000.00");
  put(198, "2300.00");
  put(214, "300.00");  // the child relief, other tax deduction 0
  put(222, "10.00");
  put(230, "5.00");
  std::memcpy(b.data() + 275, "Darowizny\0", 10);
  b[337] = 'J', b[338] = 0xB3;  // "Jł" in Windows-1250
  std::memcpy(b.data() + 353, "Nowak\0", 6);
  Pit40Record r;
  ASSERT_TRUE(r.Decode(b));
  Pit40Data d;
  d.year = 2010;
  d.variant = 1;
  TakePit40Record(r, d);
  EXPECT_TRUE(d.severalWorkplaces && d.nip3);
  EXPECT_FALSE(d.raisedCosts || d.pitR || d.correction);
  const struct {
    int ctrl;
    const char* value;
  } expected[] = {{5306, "30000.00"}, {5307, "1335.00"}, {5309, "2500"},  {5310, "700.00"},
                  {5311, "50.00"},    {5314, "11"},      {5321, "900.00"}, {5324, "81"},
                  {5332, "400.00"},   {p::kSocialPaid, "4000.00"}, {p::kHealthPaid, "2300.00"},
                  {p::kOtherTaxTyped, "300.00"}, {p::kSocialAbroad, "10.00"}, {p::kHealthAbroad, "5.00"}};
  for (const auto& e : expected) EXPECT_EQ(d.Amount(e.ctrl), A(e.value)) << e.ctrl;
  EXPECT_EQ(d.otherTaxText, "Ulga - wychowywanie dzieci");
  EXPECT_EQ(d.otherIncomeText, "Darowizny");
  EXPECT_EQ(d.fillerFirstName, "Jł");
  EXPECT_EQ(d.fillerSurname, "Nowak");
  // A stored other tax deduction wins over the child relief.
  put(206, "120.00");
  ASSERT_TRUE(r.Decode(b));
  Pit40Data other;
  TakePit40Record(r, other);
  EXPECT_EQ(other.Amount(p::kOtherTaxTyped), A("120.00"));
  EXPECT_EQ(other.otherTaxText, "");
  b.pop_back();
  EXPECT_FALSE(r.Decode(b));
  b.resize(Pit40Record::kSize + 1);
  EXPECT_FALSE(r.Decode(b));
}

// Each edition the years give is pinned by a golden file (no PIT-40 schema
// is at hand; the tests wait for PIT-40(16) to PIT-40(22)); reading it back
// and writing it again gives the same text.
TEST(Pit40, GoldenFilesAndRoundTrip) {
  for (int year : {2008, 2010, 2012, 2013, 2014, 2016}) {
    ScopedMsgBoxAnswers answers;
    Pit40Data d = FilledForm(year);
    if (year == 2013) {
      d.correction = true;
      d.justification = "Korekta kosztów";
    }
    const std::string text = Build(d);
    ASSERT_FALSE(text.empty()) << year << ": " << answers.lastText();
    const std::string golden = "pit40_" + std::to_string(year) + ".xml";
    EXPECT_EQ(text, GoldenText(golden, text)) << golden;
    Pit40Data back;
    ASSERT_TRUE(Reopen(text, back)) << year;
    EXPECT_EQ(back.year, year);
    EXPECT_FALSE(back.newForm);
    EXPECT_EQ(back.justification, d.justification);
    EXPECT_EQ(Build(back), text) << year;
    // The same positions after the recalculation; the tax due as stored.
    const std::map<int, CAmount> before = ComputePit40(d), after = ComputePit40(back);
    for (const auto& [ctrl, value] : before) EXPECT_EQ(after.at(ctrl), value) << year << ": " << ctrl;
    EXPECT_EQ(back.storedTaxDue, before.at(p::kTaxDue));
    EXPECT_TRUE(answers.asked().empty()) << year << ": " << answers.lastText();
  }
}

TEST(Pit40, TheHeadsOfTheEditions) {
  const struct {
    int year;
    const char* code;
    const char* variant;
    bool schema;
    bool types;
    const char* statement;
  } cases[] = {
      {2014, "kodSystemowy=\"PIT-40 (20)\"", "<WariantFormularza>20<", true, true, "<Pouczenie>"},
      {2010, "kodSystemowy=\"PIT-40 (17)\"", "<WariantFormularza>16<", false, false, "<Oswiadczenie>"},
  };
  for (const auto& c : cases) {
    ScopedMsgBoxAnswers answers;
    const std::string text = Build(FilledForm(c.year));
    EXPECT_NE(text.find(c.code), std::string::npos) << c.year;
    EXPECT_NE(text.find(c.variant), std::string::npos) << c.year;
    EXPECT_EQ(text.find("wersjaSchemy=\"1-0E\"") != std::string::npos, c.schema) << c.year;
    EXPECT_EQ(text.find("xmlns:etd=") != std::string::npos, c.types) << c.year;
    EXPECT_NE(text.find(c.statement), std::string::npos) << c.year;
  }
}

// A form of 2016 with wages only writes the wages, the totals, the base, the
// taxes and the result; empty rows are skipped with their numbers.
TEST(Pit40, WagesOnly) {
  ScopedMsgBoxAnswers answers;
  Pit40Data d = FilledForm(2016);
  d.amounts.clear();
  d.otherTaxText.clear();
  d.SetAmount(5306, A("30000.00"));
  d.SetAmount(5309, A("2000"));
  const std::string text = Build(d);
  ASSERT_FALSE(text.empty()) << answers.lastText();
  std::vector<int> written;
  for (int n = 10; n <= 80; ++n)
    if (Element(text, n) != "-") written.push_back(n);
  EXPECT_EQ(written, (std::vector<int>{28, 29, 31, 32, 57, 59, 60, 66, 67, 69, 75, 76}));
  EXPECT_EQ(Element(text, 28), "2");  // more than one workplace
  EXPECT_EQ(Element(text, 32), "2000");
  d.SetAmount(5307, A("1335.00"));
  d.SetAmount(5309, A("9000"));
  const std::string refund = Build(d);
  EXPECT_EQ(Element(refund, 30), "1335.00");
  EXPECT_EQ(Element(refund, 76), "-");
  EXPECT_NE(Element(refund, 77), "-");
}

TEST(Pit40, TheTaxpayerOfTheEditionOf2015) {
  const struct {
    const char* what;
    const char* country;
    const char* nip;
    bool byNip;
    const char* foreignId;
    const char* message;  // "" when written
  } cases[] = {
      {"a resident by PESEL", "PL", "", false, "", ""},
      {"a non-resident with a valid NIP", "DE", "1234563218", true, "", ""},
      {"a non-resident by PESEL needs a foreign number", "DE", "", false, "",
       "Brak zagranicznego numeru identyfikacyjnego"},
      {"a non-resident with an invalid NIP", "DE", "1234563219", true, "", "Brak zagranicznego numeru identyfikacyjnego"},
      {"a non-resident by PESEL with a foreign number", "DE", "", false, "X123", ""},
  };
  for (const auto& c : cases) {
    ScopedMsgBoxAnswers answers;
    Pit40Data d = FilledForm(2016);
    Pit11Taxpayer& t = d.taxpayer;
    t.countryCode = c.country;
    t.nip = c.nip;
    t.byNip = c.byNip;
    if (*c.foreignId) {
      t.foreignId = c.foreignId;
      t.foreignIdKind = 1;
      t.foreignIdCountry = "DE";
    }
    const std::string text = Build(d);
    EXPECT_EQ(text.empty(), *c.message != 0) << c.what;
    EXPECT_EQ(text.empty() ? answers.lastText() : "", c.message) << c.what;
    if (text.empty()) continue;
    const bool resident = std::string(c.country) == "PL";
    EXPECT_NE(text.find(resident ? "<AdresPol>" : "<AdresZagr>"), std::string::npos) << c.what;
    EXPECT_EQ(Element(text, 9), resident ? "1" : "2") << c.what;
    EXPECT_EQ(text.find("<Poczta>") != std::string::npos, resident) << c.what;
    EXPECT_EQ(text.find("<NrId poz=\"P_11\">X123</NrId>") != std::string::npos, *c.foreignId != 0) << c.what;
    Pit40Data back;
    ASSERT_TRUE(Reopen(text, back)) << c.what;
    EXPECT_EQ(back.taxpayer.countryCode, c.country) << c.what;
    EXPECT_EQ(back.taxpayer.foreignId, c.foreignId) << c.what;
  }
}

TEST(Pit40, ConversionsAndStoredEditions) {
  {
    // A PIT-40(17) of 2013 must be registered, and so converted, before sending.
    ScopedMsgBoxAnswers answers;
    Pit40Data d = FilledForm(2013);
    d.variant = 2;
    EXPECT_TRUE(Build(d, true).empty());
    EXPECT_EQ(answers.lastText(),
              "Przed wysłaniem deklaracja musi być ponownie zarejestrowana i w ten sposób przekształcona do "
              "postaci PIT-40(19).\nW przekształconej deklaracji należy sprawdzić pozycje związane z prawami "
              "autorskimi, i dopiero potem wysłać.");
    answers.Push(IDOK);
    std::string name;
    EXPECT_FALSE(Build(d, false, &name).empty());
    EXPECT_EQ(name, "PIT-40(19)");
    EXPECT_EQ(answers.lastText(), "Deklaracja zostanie zarejestrowana w postaci PIT-40(19)");
  }
  {
    // A PIT-40(17) of 2012 is sent without a question.
    ScopedMsgBoxAnswers answers;
    std::string name;
    EXPECT_FALSE(Build(FilledForm(2012), true, &name).empty());
    EXPECT_EQ(name, "PIT-40(17)");
    EXPECT_TRUE(answers.asked().empty());
  }
  const std::string good = ReadData("pit40_2016.xml");
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } refused[] = {
      {"<WariantFormularza>22<", "<WariantFormularza>21<", "Ta wersja programu nie obsługuje PIT-40(21) v1-0E"},
      {"<Rok>2016</Rok>", "", "Zapisana deklaracja jest niekompletna lub nie można jej odczytać"},
  };
  for (const auto& c : refused) {
    ScopedMsgBoxAnswers answers;
    std::string text = good;
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    Pit40Data d;
    EXPECT_FALSE(Reopen(text, d)) << c.message;
    EXPECT_EQ(answers.lastText(), c.message);
  }
  // Positions past 89 and names that are no position are not taken.
  ScopedMsgBoxAnswers answers;
  std::string text = good;
  text.replace(text.find("</PozycjeSzczegolowe>"), 0, "<P_90>77.00</P_90><P_5x>5</P_5x>");
  Pit40Data d;
  ASSERT_TRUE(Reopen(text, d));
  EXPECT_EQ(Build(d), good);
}

// The field names a printout writes.
class FieldRecorder : public CMakeSth {
 public:
  bool SetField(const std::string& name, const std::string& value) override {
    fields[name] = value;
    return true;
  }
  bool SetCheckField(const std::string& name, const std::string& checks) override {
    fields[name] = checks;
    return true;
  }
  std::map<std::string, std::string> fields;
};

TEST(Pit40, PrintedPositions) {
  const struct {
    int year;
    int mode;
    std::vector<std::pair<const char*, const char*>> expected;
  } cases[] = {
      {2016, kPit11PrintForm,
       {{"1", "5260250274"}, {"4", "2016"}, {"8", "Przykładowa Spółka z o.o., 012345678"}, {"9", "010"},
        {"19P", "__________________"}, {"10", "44051401458"}, {"14", "KOWALSKI"}, {"17", "POLSKA"},
        {"27", "00"}, {"28", "001000"}, {"29", "48000.00"}, {"32", "4200"}, {"35", ""}, {"48", "1000.00"},
        {"73", "Ulga - wychowywanie dzieci"}, {"78", "Anna"}, {"79", "Nowak"}}},
      {2010, kPit11PrintList,
       {{"4", "2010"}, {"9", "POLSKA"}, {"19", "1234563218"}, {"23", "44051401458"}, {"34", "00"}, {"35", "00"},
        {"36", "001000"}, {"37", "48000.00"}, {"85", "Anna"}}},
      {2014, kPit11PrintProgram,
       {{"9", "44051401458"}, {"10", "14-05-1944"}, {"11", "KOWALSKI"}, {"13", "POLSKA"}, {"23", "00"},
        {"24", "001000"}}},
  };
  for (const auto& c : cases) {
    FieldRecorder rec;
    ASSERT_TRUE(WritePit40Positions(FilledForm(c.year), rec, c.mode, ""));
    for (const auto& [name, value] : c.expected) {
      const auto it = rec.fields.find(name);
      ASSERT_NE(it, rec.fields.end()) << c.year << ": " << name;
      EXPECT_EQ(it->second, value) << c.year << ": " << name;
    }
    EXPECT_EQ(rec.fields.count("4"), c.year == 2014 ? 0u : 1u);
  }
}

}  // namespace pit40_test
