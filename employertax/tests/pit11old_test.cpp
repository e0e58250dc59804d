// The PIT-11(17) family: editions, numbering, checks, XML and reading back.
#include <gtest/gtest.h>


#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit11/pit11old.h"
#include "employertax/tests/pit11testdata.h"
#include "vatdeclarations/tests/vatdecltest.h"

namespace pit11old_test {

namespace o = pit11old;

// A form of the year with figures in every kind of field the edition has.
Pit11OldData FilledForm(int year) {
  Pit11OldData d;
  d.edition = Pit11OldEditionForYear(year);
  d.from = MakePackedDate(year, 1, 1);
  d.to = MakePackedDate(year, 12, 31);
  FillYearlyIdentity(d, year);
  d.officeCode = "1433";  // the taxpayer's office of residence
  d.severalEmployments = true;
  d.SetAmount(5813, A("60000.00"));
  d.SetAmount(5815, A("3000.00"));
  d.SetAmount(5819, A("4500"));
  d.SetAmount(5820, A("1000.00"));  // wages under art. 22 ust. 9 pkt 3, zero costs
  d.SetAmount(5843, A("12"));       // a row holding only its advance
  d.SetAmount(5852, A("8000.00"));
  d.SetAmount(5853, A("4000.00"));
  if (d.edition >= 3) d.SetAmount(o::kZeroCostRevenue, A("2000.00"));
  d.SetAmount(5857, A("1040"));
  d.SetAmount(5862, A("900.00"));
  d.SetAmount(5866, A("90"));
  d.SetAmount(o::kSocial, A("8226.00"));
  d.SetAmount(o::kHealth, A("4659.00"));
  d.SetAmount(o::kHealthForeign, A("10.00"));
  d.SetAmount(o::kExemptAbroad, A("300.00"));
  if (d.edition == 8) {
    d.SetAmount(o::kHarvest, A("150.00"));
    d.SetAmount(5925, A("200.00"));
    d.kindTexts[0] = "nagrody";
    d.SetAmount(o::kScholarship, A("500.00"));
  }
  return d;
}

std::string Build(const Pit11OldData& d, bool sending = false, std::string* formName = nullptr) {
  return BuiltText(BuildPit11OldXml, d, sending, formName);
}

bool Reopen(const std::string& text, Pit11OldData& d) { return ReadBack(ReadPit11OldXml, text, d); }

TEST(Pit11Old, EditionsAndTheirNumbering) {
  const struct {
    int year, edition;
  } years[] = {{2009, 0}, {2010, 0}, {2011, 2}, {2012, 2}, {2013, 3}, {2014, 4},
               {2015, 7}, {2017, 7}, {2018, 8}, {2019, kPit11OldNoEdition}};
  for (const auto& y : years) EXPECT_EQ(Pit11OldEditionForYear(y.year), y.edition) << y.year;
  // Every edition ends its count at the positions its table names.
  for (int e = 0; e < kPit11OldEditionCount; ++e) {
    const Pit11OldEdition& ed = Pit11OldEditionAt(e);
    EXPECT_EQ(Pit11OldPosition(e, o::kCostKind), ed.firstPosition) << e;
    EXPECT_EQ(Pit11OldPosition(e, 5813), ed.firstPosition + 1) << e;
    EXPECT_EQ(Pit11OldPosition(e, o::kSocial), ed.contributionPosition) << e;
    EXPECT_EQ(Pit11OldPosition(e, o::kPitR), ed.pitRPosition) << e;
    EXPECT_EQ(Pit11OldPosition(e, o::kZeroCostRevenue) != 0, e >= 3) << e;
    EXPECT_EQ(Pit11OldPosition(e, o::kHarvest) != 0, e == 8) << e;
  }
  // 2012: PIT-11(19), template 321, cost kind 34, wages 35; 2016: (23), 322, 28.
  EXPECT_EQ(std::string(Pit11OldEditionAt(2).formName), "PIT-11(19)");
  EXPECT_EQ(Pit11OldEditionAt(2).templateId, 321);
  EXPECT_EQ(Pit11OldPosition(2, 5813), 35);
  EXPECT_EQ(std::string(Pit11OldEditionAt(7).formName), "PIT-11(23)");
  EXPECT_EQ(Pit11OldEditionAt(7).templateId, 322);
  EXPECT_EQ(Pit11OldPosition(7, o::kCostKind), 28);
}

TEST(Pit11Old, IncomesAndTheBooksFigures) {
  Pit11OldData d = FilledForm(2016);
  EXPECT_EQ(d.Income(0), A("58000.00"));  // wages with art. 22 less both costs
  EXPECT_EQ(d.Income(8), A("6000.00"));   // 8000 - 4000 + 2000 without costs
  d.SetAmount(5840, A("100.00"));
  d.SetAmount(5841, A("150.00"));
  EXPECT_EQ(d.Income(6), CAmount());      // never shown negative
  EXPECT_TRUE(d.RawIncome(6).IsNegative());
  Pit11PeriodSums s;
  s.authorRevenue = A("5000.00");
  s.authorZeroCost = A("1000.00");
  s.wagesAdvance = A("12.00");
  for (const auto& [edition, author] : {std::pair{2, "5000.00"}, std::pair{3, "4000.00"}}) {
    Pit11OldData f;
    f.edition = edition;
    ShowPit11OldComputed(f, s);
    EXPECT_EQ(f.Amount(5852), A(author)) << edition;
    EXPECT_FALSE(Pit11OldDiffers(f, s, 5852)) << edition;
    f.SetAmount(5819, A("13.00"));
    EXPECT_TRUE(Pit11OldDiffers(f, s, 5819)) << edition;
  }
}

TEST(Pit11Old, Checks) {
  const struct {
    int ctrl;
    const char* value;
    const char* message;
  } cases[] = {
      {5822, "-1.00", "Przychód nie może być ujemny"},
      {5841, "-1.00", "Koszty nie mogą być ujemne"},
      {5859, "5.00", "Dochód nie może być ujemny"},
      {5830, "-1.00", "Dochód zwolniony nie może być ujemny"},
      {5861, "-1", "Zaliczka nie może być ujemna"},
      {o::kZeroCostRevenue, "-1.00", "Przychód nie może być ujemny"},
      {o::kHealthForeign, "-1.00", "Poz.73 nie może być ujemna"},
  };
  for (const auto& c : cases) {
    ScopedMsgBoxAnswers answers;
    Pit11OldData d = FilledForm(2018);
    d.SetAmount(c.ctrl, A(c.value));
    Pit11MsgBoxPrompter ui;
    EXPECT_FALSE(ValidatePit11Old(d, ui)) << c.message;
    EXPECT_EQ(answers.lastText(), c.message) << c.ctrl;
  }
  ScopedMsgBoxAnswers answers;
  Pit11OldData d = FilledForm(2018);
  d.kindTexts[0].clear();
  Pit11MsgBoxPrompter ui;
  EXPECT_FALSE(ValidatePit11Old(d, ui));
  EXPECT_EQ(ui.focusCtrl, 5921);
  EXPECT_EQ(answers.lastText(), "Trzeba podać rodzaj przychodu wg art. 20 ust. 1 ustawy");
}

// Each edition the years give is pinned by a golden file; reading it back and
// writing it again gives the same text.
TEST(Pit11Old, GoldenFilesAndRoundTrip) {
  for (int year : {2010, 2012, 2013, 2014, 2016, 2018}) {
    ScopedMsgBoxAnswers answers;
    const Pit11OldData d = FilledForm(year);
    const std::string text = Build(d);
    ASSERT_FALSE(text.empty()) << year << ": " << answers.lastText();
    const std::string golden = "pit11old_" + std::to_string(year) + ".xml";
    EXPECT_EQ(text, GoldenText(golden, text)) << golden;
    Pit11OldData back;
    ASSERT_TRUE(Reopen(text, back)) << year;
    EXPECT_EQ(back.edition, d.edition);
    EXPECT_EQ(back.from, d.from);
    EXPECT_EQ(Build(back), text) << year;
    EXPECT_TRUE(answers.asked().empty()) << year << ": " << answers.lastText();
  }
}

// Editions only stored documents have: PIT-11(18) shown as (19) after the
// message, both schemas of PIT-11(22).
TEST(Pit11Old, EditionsOfStoredDocumentsOnly) {
  const struct {
    const char* golden;
    const char* from;
    const char* to;
    int edition;
    const char* message;
  } cases[] = {
      {"pit11old_2012.xml", "<WariantFormularza>19<", "<WariantFormularza>18<", 2,
       "Odczytana deklaracja to PIT-11(18). Tamten wzór został zastąpiony wzorem PIT-11(19), więc dane "
       "przedstawiamy w tej zaktualizowanej postaci."},
      {"pit11old_2016.xml", "<WariantFormularza>23<", "<WariantFormularza>22<", 5, ""},
      {"pit11old_2016.xml", "<WariantFormularza>23<", "<WariantFormularza>22<", 6, ""},
  };
  for (const auto& c : cases) {
    std::string text = ReadData(c.golden);
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    if (c.edition == 2) text.replace(text.find("wersjaSchemy=\"1-0E\""), 19, "wersjaSchemy=\"1-0\"");
    if (c.edition == 6) text.replace(text.find("wersjaSchemy=\"1-0E\""), 19, "wersjaSchemy=\"1-1E\"");
    ScopedMsgBoxAnswers answers;
    Pit11OldData d;
    ASSERT_TRUE(Reopen(text, d)) << c.edition;
    EXPECT_EQ(d.edition, c.edition);
    EXPECT_EQ(answers.lastText(), c.message);
    EXPECT_EQ(d.Amount(5852), A("8000.00")) << c.edition;
  }
  ScopedMsgBoxAnswers answers;
  std::string text = ReadData("pit11old_2016.xml");
  text.replace(text.find("<WariantFormularza>23<"), 22, "<WariantFormularza>16<");
  Pit11OldData d;
  EXPECT_FALSE(Reopen(text, d));
  EXPECT_EQ(answers.lastText(), "Ta wersja programu nie obsługuje PIT-11(16) v1-0E");
}

// Stored documents from outside: what the parser refuses never reaches the
// form; positions past 129, names that are no position and a kind that is no
// number are not taken.
TEST(Pit11Old, HostileStoredDocuments) {
  const std::string good = ReadData("pit11old_2018.xml");
  Pit11OldData d;
  EXPECT_FALSE(Reopen(good.substr(0, good.size() / 2), d));
  EXPECT_FALSE(Reopen("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                      "<Deklaracja>&e;</Deklaracja>",
                      d));
  ScopedMsgBoxAnswers answers;
  std::string text = good;
  text.replace(text.find("</PozycjeSzczegolowe>"), 0, "<P_130>77.00</P_130><P_1x>5</P_1x>");
  ASSERT_TRUE(Reopen(text, d));
  EXPECT_EQ(Build(d), good);
  text = good;
  text.replace(text.find("</OsobaFizyczna>"), 0, "<NrId>X1</NrId><RodzajNrId>abc</RodzajNrId>");
  Pit11OldData kind;
  EXPECT_FALSE(Reopen(text, kind));
  EXPECT_NE(answers.lastText().find("PIT-11, RodzajNrId: „abc” – to nie jest liczba całkowita"),
            std::string::npos)
      << answers.lastText();
}

TEST(Pit11Old, ConversionsAndRefusals) {
  // A PIT-11(19) of 2013 must be registered, and so converted, before sending.
  {
    ScopedMsgBoxAnswers answers;
    Pit11OldData d = FilledForm(2013);
    d.edition = 2;
    EXPECT_TRUE(Build(d, true).empty());
    EXPECT_EQ(answers.lastText(),
              "Przed wysłaniem deklaracja musi być ponownie zarejestrowana i w ten sposób przekształcona do "
              "postaci PIT-11(20).\nW przekształconej deklaracji należy sprawdzić pozycje związane z prawami "
              "autorskimi, i dopiero potem wysłać.");
    std::string name;
    answers.Push(IDOK);
    EXPECT_FALSE(Build(d, false, &name).empty());
    EXPECT_EQ(name, "PIT-11(20)");
    EXPECT_EQ(answers.lastText(), "Deklaracja zostanie zarejestrowana w postaci PIT-11(20)");
  }
  // A period in 2019 has no edition of this form.
  {
    ScopedMsgBoxAnswers answers;
    Pit11OldData d = FilledForm(2018);
    d.from = MakePackedDate(2019, 1, 1);
    d.to = MakePackedDate(2019, 12, 31);
    EXPECT_TRUE(Build(d).empty());
    EXPECT_EQ(answers.lastText(),
              "Za dany okres wymagana jest nowsza wersja informacji.\nAutomatyczne przekształcenie do tej nowej "
              "wersji nie jest możliwe.\nProszę utworzyć informację od nowa.");
  }
}

TEST(Pit11Old, RowsLeftOutKeepTheNumbersOfTheOthers) {
  ScopedMsgBoxAnswers answers;
  Pit11OldData d = FilledForm(2018);
  for (int ctrl : {5813, 5815, 5819, 5820, 5852, 5853, 5857}) d.SetAmount(ctrl, CAmount());
  d.SetAmount(o::kZeroCostRevenue, A("1000.00"));
  const std::string text = Build(d);
  ASSERT_FALSE(text.empty()) << answers.lastText();
  EXPECT_EQ(text.find("<P_28>"), std::string::npos);
  EXPECT_EQ(text.find("<P_29>"), std::string::npos);
  // Row 6 keeps its numbers; row 8 writes 5851, income and advance only.
  EXPECT_NE(text.find("<" + FieldNameP(Pit11OldPosition(8, 5843)) + ">12<"), std::string::npos);
  const auto element = [&text](int ctrl) {
    const std::string name = FieldNameP(Pit11OldPosition(8, ctrl));
    const std::size_t at = text.find("<" + name + ">");
    return at == std::string::npos ? std::string("-")
                                   : text.substr(at + name.size() + 2, text.find('<', at + 1) - at - name.size() - 2);
  };
  EXPECT_EQ(element(o::kZeroCostRevenue), "1000.00");
  EXPECT_EQ(element(5854), "1000.00");
  EXPECT_EQ(element(5857), "0");
  EXPECT_EQ(element(5852), "-");
  EXPECT_EQ(element(5853), "-");
}

}  // namespace pit11old_test
