#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "docgen/forms/makesth.h"
#include "employertax/pit11/pit11print.h"
#include "employertax/pit11/pit11xml.h"
#include "employertax/tests/ordzucheck.h"
#include "employertax/tests/pit11testdata.h"
#include "vatdeclarations/tests/vatdecltest.h"

namespace pit11xml_test {

// A form of the year with figures in every kind of field the edition has.
Pit11Data FilledForm(int year) {
  Pit11Data d;
  d.edition = Pit11EditionForYear(year);
  d.from = MakePackedDate(year, 1, 1);
  d.to = MakePackedDate(year, 12, 31);
  d.number = 1;
  d.officeCode = "1433";
  d.officeName = "Urząd Skarbowy Warszawa-Mokotów";
  FillSampleParties(d);
  d.taxpayer.countryName = "POLSKA";
  d.taxpayer.voivodeship = "MAZOWIECKIE";
  d.taxpayer.county = "WARSZAWA";
  d.taxpayer.commune = "WARSZAWA";
  d.taxpayer.street = "Polna";
  d.taxpayer.house = "1";
  d.taxpayer.town = "Warszawa";
  d.taxpayer.postalCode = "00-001";
  d.fillerFirstName = "Anna";
  d.fillerSurname = "Nowak";
  d.severalEmployments = true;
  d.SetAmount(5813, A("60000.00"));
  d.SetAmount(5815, A("3000.00"));
  d.SetAmount(5819, A("4500"));
  d.SetAmount(5814, A("1000.00"));  // a sub-row with zero costs
  d.SetAmount(5843, A("12"));       // a row holding only its advance
  d.SetAmount(5844, A("10000.00"));
  d.SetAmount(5845, A("8000.00"));
  d.SetAmount(5847, A("4000.00"));
  d.SetAmount(5849, A("1040"));
  d.SetAmount(5933, A("900.00"));
  d.SetAmount(5955, A("600.00"));
  d.SetAmount(5957, A("60"));
  d.SetAmount(5867, A("8226.00"));
  d.SetAmount(5870, A("4659.00"));
  d.SetAmount(5925, A("150.00"));
  d.kindTexts[0] = "nagrody";
  d.SetAmount(5876, A("300.00"));
  d.SetAmount(5877, A("300.00"));
  d.SetAmount(5968, A("1000.00"));
  d.SetAmount(5969, A("1000.00"));
  d.art21[1] = true;
  d.SetAmount(5972, A("5400.00"));
  d.SetAmount(2703, A("120.00"));
  return d;
}

std::string Build(const Pit11Data& d, std::string* formName = nullptr) {
  return BuiltText(BuildPit11Xml, d, false, formName);
}

// The register's reading of a stored text.
bool Reopen(const std::string& text, Pit11Data& d, const EdekFillerData& filler = {}) {
  return ReadBack(ReadPit11Xml, text, d, filler);
}

const std::string kSchema29 = "edeklaracje/PIT-11(29)_v4-0E.xsd";

// Each edition's document is pinned by a golden file, and reading it back
// and writing it again gives the same text.
TEST(Pit11Xml, GoldenFilesAndRoundTrip) {
  for (int year : {2019, 2020, 2021, 2022, 2024}) {
    ScopedMsgBoxAnswers answers;
    const Pit11Data d = FilledForm(year);
    const std::string text = Build(d);
    ASSERT_FALSE(text.empty()) << year << ": " << answers.lastText();
    const std::string golden = "pit11_" + std::to_string(year) + ".xml";
    EXPECT_EQ(text, GoldenText(golden, text)) << golden;
    // The one edition whose schema is at hand.
    if (year >= 2024) {
      EXPECT_EQ(SchemaVerdict(text, kSchema29), "") << golden;
    }
    Pit11Data back;
    back.from = d.from;
    back.to = d.to;
    ASSERT_TRUE(Reopen(text, back)) << year;
    EXPECT_EQ(back.edition, d.edition);
    EXPECT_EQ(Build(back), text) << year;
    EXPECT_TRUE(answers.asked().empty()) << year << ": " << answers.lastText();
  }
}

// PIT-11 (29) 4-0E takes offices of residence only (TKodUS1): a specialised
// office is refused, naming it, with the focus on the office; the earlier
// editions write what they are given.
TEST(Pit11Xml, TheOfficeTheEditionsSchemaTakes) {
  const struct {
    int year;
    const char* office;
    bool taken;
  } cases[] = {
      {2024, "1433", true}, {2024, "1471", false}, {2024, "1436", false},
      {2024, "3271", false}, {2022, "1471", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " " + c.office);
    ScopedMsgBoxAnswers answers;
    Pit11Data d = FilledForm(c.year);
    d.officeCode = c.office;
    Pit11MsgBoxPrompter ui;
    std::string name;
    EdekFillerData filler;
    const XmlElemRef root = BuildPit11Xml(d, true, ui, name, filler);
    EXPECT_EQ(static_cast<bool>(root), c.taken) << answers.lastText();
    if (c.taken) {
      EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
      continue;
    }
    EXPECT_EQ(answers.lastText(), std::string("Urząd skarbowy o kodzie ") + c.office +
                                      " jest urzędem wyspecjalizowanym, a PIT-11(29) składa się w urzędzie "
                                      "skarbowym właściwym według miejsca zamieszkania podatnika.");
    EXPECT_EQ(ui.focusCtrl, 4323);
  }
}

TEST(Pit11Xml, ConversionsBetweenEditions) {
  // A 2019 form of the first schema is written in the second without a question.
  {
    ScopedMsgBoxAnswers answers;
    Pit11Data d = FilledForm(2019);
    d.edition = 0;
    std::string name;
    const std::string text = Build(d, &name);
    EXPECT_NE(text.find("wersjaSchemy=\"1-1E\""), std::string::npos);
    EXPECT_TRUE(answers.asked().empty());
  }
  // A PIT-11(25) of 2020 becomes PIT-11(26) after the question.
  {
    ScopedMsgBoxAnswers answers({IDOK});
    Pit11Data d = FilledForm(2020);
    d.edition = 1;
    std::string name;
    EXPECT_FALSE(Build(d, &name).empty());
    EXPECT_EQ(name, "PIT-11(26)");
    EXPECT_EQ(answers.lastText(), "Deklaracja zostanie zarejestrowana w postaci PIT-11(26)");
  }
  // A PIT-11(27) of 2022 cannot be carried over.
  {
    ScopedMsgBoxAnswers answers;
    Pit11Data d = FilledForm(2022);
    d.edition = 3;
    EXPECT_TRUE(Build(d).empty());
    EXPECT_EQ(answers.lastText(),
              "Ministerstwo Finansów wymaga by informacja była postaci PIT-11(29).\nNie można wykonać "
              "automatycznego przekształcenia do tej postaci.\nUtwórz korektę.");
  }
}

// A correction reopened from the register keeps its justification, so
// registering it again still carries the ORD-ZU.
TEST(Pit11Xml, ACorrectionKeepsItsJustification) {
  ScopedMsgBoxAnswers answers;
  Pit11Data d = FilledForm(2024);
  d.correction = true;
  d.justification = "Błędna kwota przychodu";
  const std::string text = Build(d);
  ASSERT_FALSE(text.empty()) << answers.lastText();
  EXPECT_EQ(SchemaVerdict(text, kSchema29), "");
  Pit11Data back;
  back.from = d.from;
  back.to = d.to;
  ASSERT_TRUE(Reopen(text, back));
  EXPECT_TRUE(back.correction);
  EXPECT_EQ(back.justification, "Błędna kwota przychodu");
  EXPECT_EQ(Build(back), text);
}

TEST(Pit11Xml, CostKindAndMissingNip) {
  ScopedMsgBoxAnswers answers;
  Pit11Data d = FilledForm(2024);
  d.SetAmount(5815, CAmount());
  answers.Push(IDOK);  // the boxes are ignored without costs
  const std::string noCosts = Build(d);
  EXPECT_EQ(answers.lastText(), "Zaznaczenie rodzaju kosztów zostanie pominięte, bo koszty wynagrodzeń są zerowe");
  EXPECT_EQ(noCosts.find("<P_28>"), std::string::npos);
  Pit11Data back;
  ASSERT_TRUE(Reopen(noCosts, back));
  EXPECT_FALSE(back.severalEmployments);
  EXPECT_FALSE(back.increasedCosts);

  // Neither NIP nor PESEL: 9999999999 only when the user agrees.
  d = FilledForm(2024);
  d.taxpayer.pesel.clear();
  answers.Push(IDCANCEL);
  EXPECT_TRUE(Build(d).empty());
  EXPECT_EQ(answers.lastText(),
            "Deklaracja zostanie zarejestrowana z NIP podatnika równym 9999999999, co oznacza że nie ma NIP");
  answers.Push(IDOK);
  EXPECT_NE(Build(d).find("<NIP>9999999999</NIP>"), std::string::npos);
}

// Stored documents from outside: what the parser refuses never reaches the
// form; an unknown edition is refused by name; positions past 129 and a
// kind that is no number are not taken.
TEST(Pit11Xml, HostileStoredDocuments) {
  const std::string good = ReadData("pit11_2024.xml");
  {
    Pit11Data d;
    EXPECT_FALSE(Reopen(good.substr(0, good.size() / 2), d));
    const std::string entity =
        "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><Deklaracja>&e;</Deklaracja>";
    EXPECT_FALSE(Reopen(entity, d));
  }
  {
    ScopedMsgBoxAnswers answers;
    std::string text = good;
    text.replace(text.find("<WariantFormularza>29<"), 22, "<WariantFormularza>31<");
    Pit11Data d;
    EXPECT_FALSE(Reopen(text, d));
    EXPECT_EQ(answers.lastText(), "Ta wersja programu nie obsługuje PIT-11(31) v4-0E");
  }
  {
    ScopedMsgBoxAnswers answers;
    std::string text = good;
    text.replace(text.find("</PozycjeSzczegolowe>"), 0, "<P_130>77.00</P_130><P_1x>5</P_1x>");
    Pit11Data ignored;
    ASSERT_TRUE(Reopen(text, ignored));
    // A kind of number that is no number is not read as none: the form does not open.
    text.replace(text.find("</OsobaFizyczna>", text.find("Podmiot2")), 0,
                 "<NrId>AB1</NrId><RodzajNrId>pasport</RodzajNrId><KodKrajuWydania>DE</KodKrajuWydania>");
    Pit11Data d;
    EXPECT_FALSE(Reopen(text, d));
    EXPECT_EQ(answers.lastText(),
              "Zapisana deklaracja jest niekompletna lub nie można jej odczytać\n\n"
              "PIT-11, RodzajNrId: „pasport” – to nie jest liczba całkowita");
  }
}

// Records the positions a printout is given.
class RecordingMaker : public CMakeSth {
 public:
  RecordingMaker() : CMakeSth("test") {}
  bool SetField(const std::string& name, const std::string& value) override {
    fields[name] = value;
    return true;
  }
  bool SetCheckField(const std::string& name, const std::string& checks) override {
    fields[name] = "[" + checks + "]";
    return true;
  }
  std::map<std::string, std::string> fields;
};

TEST(Pit11Print, PositionsOfTheForms) {
  const Pit11Data d = FilledForm(2024);
  RecordingMaker program;
  ASSERT_TRUE(WritePit11Positions(d, program, kPit11PrintProgram, ""));
  const std::map<std::string, std::string> expected = {
      {"1", "5260250274"}, {"4", "2024"},       {"5", "1"},          {"7", "[010]"},      {"8", "[010]"},
      {"9", "Przykładowa Spółka z o.o."},       {"11", "[010]"},     {"12", "44051401458"},
      {"18", "14-05-1944"}, {"28", "[00100]"},  {"29", "60000.00"},  {"31", "58000.00"},  {"33", "4500"},
      {"36", ""},          {"99", "nagrody"},   {"100", "150.00"},   {"105", "150.00"},   {"118", "[00]"},
      {"119", "[01]"},     {"121", "[001]"},    {"123", "120.00"},   {"124", "Anna Nowak"},
      {"125", "Anna Nowak"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(program.fields[name], value) << name;
  // Lines of section F without revenue write nothing; the form has no masks here.
  for (const char* absent : {"101", "102", "103", "104", "1N", "20P", "2"})
    EXPECT_EQ(program.fields.count(absent), 0u) << absent;

  RecordingMaker list;
  ASSERT_TRUE(WritePit11Positions(d, list, kPit11PrintList, ""));
  EXPECT_EQ(list.fields["1"], "NIP 5260250274");
  EXPECT_EQ(list.fields["12"], "PESEL 44051401458");
  RecordingMaker form;
  ASSERT_TRUE(WritePit11Positions(d, form, kPit11PrintForm, "ab12"));
  EXPECT_EQ(form.fields["1N"], "_______");
  EXPECT_EQ(form.fields["20P"], std::string(18, '_'));
  EXPECT_EQ(form.fields["2"], "ab12");
}

}  // namespace pit11xml_test
