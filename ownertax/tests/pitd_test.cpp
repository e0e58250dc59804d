// PIT/D and PIT-2K: the relief split, the checks, the XML against the
// official schemas and back, and the printed fields.
#include <gtest/gtest.h>

#include "edeclarations/kit/edekkit.h"
#include "ownertax/attachments/pit2k.h"
#include "ownertax/attachments/pitd.h"
#include "base/amount/numberformat_scope.h"
#include "ownertax/tests/attachtest.h"

namespace pitd_test {

using namespace attachtest;

constexpr const char* kEtd2022 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";

// A separate settlement with every relief split.
void FillSeparate(PITDPg& d) {
  d.splitMode = 2;
  d.Set(13, A("300")); d.Set(14, A("200")); d.Set(15, A("1000")); d.Set(16, A("0"));
  d.Set(23, A("50")); d.Set(24, A("0")); d.Set(25, A("700")); d.Set(26, A("120.55"));
  d.Set(32, A("10")); d.Set(33, A("20")); d.Set(34, A("30")); d.Set(35, A("40"));
  d.Recalc();
  d.SetKind("remont");
}

TEST(PitD, GoldenXmlPerEditionReadsBackEqual) {
  struct Case { int index; bool spouse; const char* golden; const char* schema; };
  const Case cases[] = {
      {9, true, "pitd31", "2023/10/23/eD/PITD/PIT_D(31)_Z_v1-0E.xsd"},
      {9, false, "pitd31-alone", "2023/10/23/eD/PITD/PIT_D(31)_Z_v1-0E.xsd"},
      {8, true, "pitd30-2", nullptr},
      {2, true, "pitd25", nullptr},  // the one edition without "etd:" children
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    TaxpayerIdFields persons[2];
    Persons(persons, c.spouse);
    PITDPg d(7, persons);
    d.variantIndex = static_cast<std::uint8_t>(c.index);
    FillSeparate(d);
    if (!c.spouse) {
      d.splitMode = 0;
      d.Recalc();
    }
    XmlElemRef parent = XmlElemRef::New("Zalaczniki");
    ASSERT_TRUE(d.WriteXml(parent));
    const std::string text = FirstChildText(parent);
    ExpectGolden(text, c.golden);
    if (c.schema) {
      EXPECT_EQ(SchemaErrors(text, kEtd2022, c.schema), "");
    }

    TaxpayerIdFields read[2];
    read[0] = persons[0];
    PITDPg back(7, read);
    ASSERT_EQ(back.ReadXml(parent, true), 1);
    EXPECT_EQ(back.variantIndex, c.index);
    for (int p = PITDPg::kFirst; p <= PITDPg::kLast; ++p)
      if (p != PITDPg::kText) {
        EXPECT_EQ(back.Get(p), d.Get(p)) << "P_" << p;
      }
    EXPECT_EQ(back.Kind(), d.Kind());
    EXPECT_FALSE(read[1].Differs(persons[1], false));
  }
}

TEST(PitD, GroupsAreWrittenOnlyWithTheirTotalsButPartCAlways) {
  TaxpayerIdFields persons[2];
  Persons(persons, false);
  PITDPg d(7, persons);
  d.variantIndex = 9;
  d.Set(27, A("5"));
  d.Recalc();  // P_27 = P_29 = 0 after the per-person sums: part C zero
  d.Set(27, A("0"));
  d.pit2kFlag = 1;
  XmlElemRef parent = XmlElemRef::New("Zalaczniki");
  ASSERT_TRUE(d.WriteXml(parent));
  const std::string text = FirstChildText(parent);
  EXPECT_NE(text.find("<PozycjeSzczegolowe><P_29>0.00</P_29><P_30>0.00</P_30><P_31>0.00</P_31></PozycjeSzczegolowe>"),
            std::string::npos)
      << text;
  EXPECT_FALSE(d.NeedsPit2K());  // the flag without interest
  EXPECT_EQ(SchemaErrors(text, kEtd2022, "2023/10/23/eD/PITD/PIT_D(31)_Z_v1-0E.xsd"), "");
}

TEST(PitD, EachPersonDeductsBySplitModeAndEdition) {
  struct Case { int mode; int index; const char* i0; const char* i1; const char* h0; const char* h1; };
  const Case cases[] = {
      {0, 9, "100", "0", "200", "0"},
      {1, 7, "60", "40", "150", "50"},
      {1, 6, "0", "0", "0", "0"},
      {2, 9, "60", "0", "150", "0"},
  };
  for (const Case& c : cases) {
    PITDPg d;
    d.splitMode = c.mode;
    d.variantIndex = static_cast<std::uint8_t>(c.index);
    d.Set(12, A("100")); d.Set(15, A("60")); d.Set(16, A("40"));
    d.Set(22, A("200")); d.Set(25, A("150")); d.Set(26, A("50"));
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " index " << c.index);
    EXPECT_EQ(d.GetIncomeDeduction(0), A(c.i0));
    EXPECT_EQ(d.GetIncomeDeduction(1), A(c.i1));
    EXPECT_EQ(d.GetHousingDeduction(0), A(c.h0));
    EXPECT_EQ(d.GetHousingDeduction(1), A(c.h1));
  }
}

TEST(PitD, EnteredAmountsRecomputeAndNotifyOnlyWhileDisplayed) {
  TestSheet sheet;
  PITDPg d;
  d.splitMode = 2;
  d.variantIndex = 9;
  d.SetHost(&sheet);
  d.Enter(10, A("500"));
  EXPECT_TRUE(sheet.notes.empty());  // never shown: the return's own filling
  d.SetDisplayed(true);
  d.Enter(10, A("1000"));
  d.Enter(11, A("1200"));  // the PIT-28 part above the total
  EXPECT_EQ(d.Get(12), CAmount());  // clamped, not negative
  d.Enter(19, A("80"));
  d.Enter(28, A("30"));
  d.EnterPit2K(true);
  EXPECT_EQ(sheet.Kinds(), (std::vector<AttachNote>{AttachNote::Pit2KToggled, AttachNote::InterestChanged,
                                                    AttachNote::InterestChanged, AttachNote::HousingChanged,
                                                    AttachNote::TaxReliefChanged, AttachNote::Pit2KToggled}));
  EXPECT_EQ(sheet.notes.front().page, &d);
  EXPECT_EQ(d.Get(20), A("80"));
  EXPECT_EQ(d.Get(29), A("30"));
  EXPECT_EQ(d.Get(31), A("30"));
  EXPECT_TRUE(d.NeedsPit2K());
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(d.Validate(), 6633);
  EXPECT_EQ(answers.lastText(), "Kwota do odliczenia w PIT-36 nie jest różnicą poprzednich pozycji");
}

TEST(PitD, ValidationNamesTheFirstFaultAndItsControl) {
  struct Case { int mode; int index; std::vector<std::pair<int, const char*>> set; const char* kind; int control; const char* text; };
  const Case cases[] = {
      {0, 9, {{10, "10"}}, "x", 6631, "Kwota do odliczenia w PIT-36 nie jest różnicą poprzednich pozycji"},
      {2, 9, {{29, "5"}, {27, "5"}}, "x", 6652, "Kwota do odliczenia w PIT-36 nie jest różnicą poprzednich pozycji"},
      {0, 9, {{20, "10"}, {22, "10"}}, "x", 6641, "Wydatki mieszkaniowe ogółem nie są sumą poprzednich pozycji"},
      {0, 9, {{29, "10"}, {31, "10"}}, "x", 6650, "Odliczenia od podatku ogółem w PIT/D nie są sumą poprzednich pozycji"},
      {0, 9, {{20, "10"}, {22, "10"}, {19, "10"}}, "(podać rodzaj)", 6639,
       "Trzeba podać rodzaj wydatków mieszkaniowych poniesionych w roku podatkowym"},
      {2, 9, {{10, "10"}, {11, "10"}, {13, "6"}, {14, "5"}}, "x", 6633,
       "Zsumowane odliczenia podatnika i małżonka są większe niż podana suma"},
      {1, 7, {{10, "10"}, {12, "10"}, {15, "6"}, {16, "5"}}, "x", 6637,
       "Zsumowane odliczenia podatnika i małżonka są większe niż podana suma"},
      {1, 6, {{10, "10"}, {12, "10"}, {15, "6"}, {16, "5"}}, "x", 0, ""},
  };
  for (const Case& c : cases) {
    PITDPg d;
    d.splitMode = c.mode;
    d.variantIndex = static_cast<std::uint8_t>(c.index);
    for (const auto& [p, v] : c.set) d.Set(p, A(v));
    d.SetKind(c.kind);
    ScopedMsgBoxAnswers answers;
    SCOPED_TRACE(c.text);
    EXPECT_EQ(d.Validate(), c.control);
    EXPECT_EQ(answers.lastText(), c.text);
  }
}

TEST(PitD, StoredEditionsAreMatchedOrRefused) {
  struct Case { const char* variant; const char* version; bool head; int result; const char* text; };
  const Case cases[] = {
      {"30", "2-0E", true, 8, ""},
      {"30", "1-0E", true, 7, ""},
      {"32", "1-0E", true, -1, "Ta wersja programu nie obsługuje PIT/D(32) v1-0E"},
      {"31", "", true, -1, "Ta wersja programu nie obsługuje PIT/D(31)"},
      {"", "", false, -1, "Ta wersja programu nie obsługuje PIT/D()"},
  };
  for (const Case& c : cases) {
    XmlElemRef parent = XmlElemRef::New("Zalaczniki");
    XmlElemRef e = XmlElemRef::New("Zalacznik_PIT_D");
    if (c.head) {
      XmlElemRef head = XmlElemRef::New("Naglowek");
      XmlElemRef code = XmlElemRef::New("KodFormularza", "PIT/D");
      if (*c.version) code.SetAttribute("wersjaSchemy", c.version);
      head.AppendChild(code);
      head.AddChildText("WariantFormularza", c.variant);
      e.AppendChild(head);
    }
    parent.AppendChild(e);
    PITDPg d;
    ScopedMsgBoxAnswers answers;
    const int r = d.ReadXml(parent, true);
    EXPECT_EQ(r < 0 ? -1 : d.variantIndex, c.result) << c.variant << " " << c.version;
    EXPECT_EQ(answers.lastText(), c.text);
  }
  PITDPg none;
  EXPECT_EQ(none.ReadXml(XmlElemRef::New("Zalaczniki"), true), 0);
}

TEST(PitD, HostilePositionsAreIgnored) {
  TaxpayerIdFields persons[2];
  Persons(persons, true);
  PITDPg d(7, persons);
  d.variantIndex = 9;
  XmlElemRef parent = XmlElemRef::New("Zalaczniki");
  ASSERT_TRUE(d.WriteXml(parent));
  XmlElemRef positions = parent.FirstChild().GetChild("PozycjeSzczegolowe");
  for (int i = 0; i < 100; ++i) positions.AddChildText("P_D", "1");
  for (const char* name : {"P_99999999999999", "P_-1", "P_", "P_12x", "P_49", "P_50"})
    positions.AddChildText(name, "123");
  positions.AddChildText("P_17", std::string(100000, 'x'));
  PITDPg back(7, persons);
  ASSERT_EQ(back.ReadXml(parent, true), 1);
  EXPECT_EQ(back.Get(10), CAmount());
  EXPECT_EQ(back.Get(11), CAmount());
  EXPECT_EQ(back.Kind().size(), 100000u);
  // A value beyond the amount's range is not taken as zero: the attachment is refused.
  positions.AddChildText("P_10", "99999999999999999999999");  // a later duplicate
  ScopedMsgBoxAnswers answers;
  PITDPg refused(7, persons);
  EXPECT_EQ(refused.ReadXml(parent, true), -1);
  EXPECT_NE(answers.lastText().find("PIT/D, P_10: „99999999999999999999999” – kwota poza zakresem"),
            std::string::npos)
      << answers.lastText();
}

TEST(PitD, AWrongPersonLeavesTheReturnAsItWas) {
  TaxpayerIdFields persons[2];
  Persons(persons, true);
  persons[1].lastName.clear();
  PITDPg d(7, persons);
  d.variantIndex = 9;
  XmlElemRef parent = XmlElemRef::New("Zalaczniki");
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(d.WriteXml(parent));
  EXPECT_EQ(answers.lastText(), "Małżonek nie ma nazwiska");
  EXPECT_FALSE(parent.FirstChild());
}

TEST(PitD, PrintedFieldsByMode) {
  TaxpayerIdFields persons[2];
  Persons(persons, true);
  PITDPg d(7, persons);
  d.taxYear = 2023;
  FillSeparate(d);
  RecordingOutput list;
  d.PrintInto(list, true);
  EXPECT_EQ(list.At("1"), "NIP 5260250274");
  EXPECT_EQ(list.At("2"), "PESEL 80010112340");
  EXPECT_EQ(list.At("1N"), "<none>");
  RecordingOutput form;
  d.PrintInto(form, false);
  EXPECT_EQ(form.At("1"), "5260250274");
  EXPECT_EQ(form.At("1N"), "______");
  EXPECT_EQ(form.At("2P"), "__________________");
  EXPECT_EQ(form.At("3"), "2023");
  EXPECT_EQ(form.At("4"), "Nowak");
  EXPECT_EQ(form.At("6"), "17-05-1975");
  EXPECT_EQ(form.At("9"), "01-01-1980");
  EXPECT_EQ(form.At("17"), "remont");
  EXPECT_EQ(form.At("16"), "");  // zero as an empty text
}

TEST(Pit2K, GoldenXmlValidatesAndReadsBack) {
  struct Case { int index; const char* golden; bool schema; };
  for (const Case& c : {Case{7, "pit2k9-2", true}, Case{0, "pit2k7", false}}) {
    SCOPED_TRACE(c.golden);
    TaxpayerIdFields persons[2];
    Persons(persons, true);
    PIT2KPg k(7, persons);
    k.variantIndex = static_cast<std::uint8_t>(c.index);
    k.investmentKind = 2;
    k.totalExpenses = A("150000");
    k.invoicedExpenses = A("120000.5");
    k.startYear = 0;
    k.endYear = 2004;
    k.loanYear = 2003;
    k.loanAmount = A("90000");
    XmlElemRef parent = XmlElemRef::New("Zalaczniki");
    ASSERT_TRUE(k.WriteXml(parent));
    const std::string text = FirstChildText(parent);
    ExpectGolden(text, c.golden);
    if (c.schema) {
      EXPECT_EQ(SchemaErrors(text, kEtd2022, "2023/10/23/eD/PIT2K/PIT-2K(9)_Z_v2-0E.xsd"), "");
    }
    PIT2KPg back;
    ASSERT_EQ(back.ReadXml(parent, true), 1);
    EXPECT_EQ(back.variantIndex, c.index);
    EXPECT_EQ(back.investmentKind, 2);
    EXPECT_EQ(back.totalExpenses, k.totalExpenses);
    EXPECT_EQ(back.invoicedExpenses, k.invoicedExpenses);
    EXPECT_EQ(back.startYear, 0);
    EXPECT_EQ(back.endYear, 2004);
    EXPECT_EQ(back.loanYear, 2003);
    EXPECT_EQ(back.loanAmount, k.loanAmount);
  }
}

TEST(Pit2K, ValidationByEdition) {
  struct Case { int index; const char* total; const char* invoiced; int start; int end; int loan; const char* amount; int control; const char* text; };
  const Case cases[] = {
      {7, "10", "5", 1990, 2002, 2002, "5", 0, ""},
      {7, "10", "10", 0, 0, 2006, "5", 0, ""},
      {7, "10", "5", 0, 0, 0, "5", 6669, "Rok udzielenia kredytu musi być z przedziału od 2002 do 2006"},
      {7, "10", "5", 1989, 0, 2004, "5", 6667, "Rok rozpoczęcia budowy nie może być wcześniejszy niż 1990"},
      {7, "10", "5", 0, 2001, 2004, "5", 6668, "Rok zakończenia budowy nie może być wcześniejszy niż 2002"},
      {7, "0", "0", 0, 0, 2004, "5", 6665, "Łączne wydatki nie mogą być zerowe"},
      {7, "10", "0", 0, 0, 2004, "5", 6666, "Wydatki udokumentowane fakturami nie mogą być zerowe"},
      {6, "10", "5", 0, 0, 2004, "0", 6670, "Kwota udzielonego kredytu nie może być zerowa"},
      {5, "0", "0", 0, 0, 2004, "0", 0, ""},
      {5, "5", "10", 0, 0, 2004, "0", 6665, "Łączne wydatki nie mogą być mniejsze niż ich część udokumentowana fakturami"},
      {5, "-1", "0", 0, 0, 2004, "0", 6665, "Kwota nie może być ujemna"},
  };
  for (const Case& c : cases) {
    PIT2KPg k;
    k.variantIndex = static_cast<std::uint8_t>(c.index);
    k.totalExpenses = A(c.total);
    k.invoicedExpenses = A(c.invoiced);
    k.startYear = static_cast<std::uint16_t>(c.start);
    k.endYear = static_cast<std::uint16_t>(c.end);
    k.loanYear = static_cast<std::uint16_t>(c.loan);
    k.loanAmount = A(c.amount);
    ScopedMsgBoxAnswers answers;
    SCOPED_TRACE(c.text);
    EXPECT_EQ(k.Validate(), c.control);
    EXPECT_EQ(answers.lastText(), c.text);
  }
  // Not validated, a loan year of 0 is still written.
  TaxpayerIdFields persons[2];
  Persons(persons, false);
  PIT2KPg k(7, persons);
  XmlElemRef parent = XmlElemRef::New("Zalaczniki");
  ASSERT_TRUE(k.WriteXml(parent));
  EXPECT_EQ(parent.FirstChild().GetChild("PozycjeSzczegolowe").GetDescendantText("P_14"), "0");
}

TEST(Pit2K, StoredKindAndFieldsPrinted) {
  // A kind out of the four is no kind: the attachment is refused.
  const struct {
    const char* stored;
    int result;
  } kinds[] = {{"0", 1}, {"", 1}, {"7", -1}, {"-3", -1}};
  for (const auto& [stored, result] : kinds) {
    XmlElemRef parent = XmlElemRef::New("Zalaczniki");
    PIT2KPg w;
    w.variantIndex = 7;
    TaxpayerIdFields persons[2];
    Persons(persons, false);
    w.SetOwner(7, persons);
    ASSERT_TRUE(w.WriteXml(parent));
    XmlElemRef positions = parent.FirstChild().GetChild("PozycjeSzczegolowe");
    positions.RemoveChild("P_9");
    if (*stored) positions.AddChildText("P_9", stored);
    PIT2KPg back;
    back.investmentKind = 3;
    ASSERT_EQ(back.ReadXml(parent, false), result) << stored;
    if (result == 1) {
      EXPECT_EQ(back.investmentKind, 0) << stored;
    }
  }
  TaxpayerIdFields persons[2];
  Persons(persons, false);
  persons[0].nip.clear();
  persons[0].pesel = "75051712341";
  PIT2KPg k(7, persons);
  k.investmentKind = 3;
  k.endYear = 2003;
  RecordingOutput form;
  k.PrintInto(form, false);
  EXPECT_EQ(form.At("1"), "75051712341");
  EXPECT_EQ(form.At("1P"), "__________________");
  EXPECT_EQ(form.At("2"), "<none>");
  EXPECT_EQ(form.At("9"), "check:00001");
  EXPECT_EQ(form.At("12"), "<none>");
  EXPECT_EQ(form.At("13"), "2003");
}

}  // namespace pitd_test
