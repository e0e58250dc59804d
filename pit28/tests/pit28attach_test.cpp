// The attachments of the return in its document, in the separate PIT/WZR
// document, in the printout, and back.
#include <gtest/gtest.h>

#include <map>

#include "base/msgbox/msgbox_answers.h"
#include "base/xml/xmldom.h"
#include "ownertax/tests/attachtest.h"
#include "pit28/tests/pit28test.h"

namespace {

using PIT28_25::PIT28Return;

constexpr const char* kEtd = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";

// Every attachment the return can carry.
void AddAttachments(PIT28Return& r) {
  r.PitO.At(PITOPg::Internet, 0) = A("500");
  r.PitO.RecalcAll();
  r.Page.PitDFiler = 1;
  r.PitD.Enter(10, A("4000"));
  r.PitD.Enter(11, A("4000"));
  r.PitD.pit2kFlag = 1;
  r.Pit2K.investmentKind = 2;
  r.Pit2K.totalExpenses = A("150000");
  r.Pit2K.invoicedExpenses = A("120000.5");
  r.Pit2K.endYear = 2004;
  r.Pit2K.loanYear = 2003;
  r.Pit2K.loanAmount = A("90000");
  WZ2_Row debt{"Odbiorca sp. z o.o.", "5260250274", "FV 7/2023", MakePackedDate(r.Page.TaxYear, 3, 1), A("1230")};
  r.Wz.AddRow(WZ2_Pg::B, debt);
  r.Page.Purpose = 2;
  r.Justification = "Błędnie wykazany przychód ze spółki.";
  r.Page.TakeOverYearData(Pit28YearTotals{}, false);
}

TEST(Pit28Attachments, TravelInTheDocumentAndBack) {
  struct Case {
    int year;
    bool wzInside;
  } cases[] = {{2022, true}, {2024, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    PIT28Return r(7, static_cast<std::int16_t>(c.year));
    FillSample(r, false);
    AddAttachments(r);
    ASSERT_TRUE(r.HasPitO() && r.HasPitD() && r.NeedsPit2K());
    EXPECT_EQ(r.Page.P(98), A("500"));
    EXPECT_EQ(r.Page.P(100), A("4000"));
    EXPECT_EQ(r.Page.P(157), A("1230"));  // the unpaid receivable decreases the revenue
    ScopedMsgBoxAnswers answers;
    XmlElemRef doc, wz;
    std::string formName, symbol;
    EdekFillerData filler;
    PIT28_25::Pit28Focus focus;
    ASSERT_TRUE(r.WriteXml(doc, wz, formName, filler, symbol, false, focus)) << answers.lastText();
    const XmlElemRef attachments = doc.GetChild("Zalaczniki");
    std::string names;
    for (XmlElemRef a = attachments.FirstChild(); a; a = a.NextSibling()) names += a.GetName() + " ";
    EXPECT_EQ(names, std::string("Zalacznik_PIT_O Zalacznik_PIT_D Zalacznik_PIT-2K Zalacznik_PIT-28_B ") +
                         (c.wzInside ? "Zalacznik_PIT_WZR " : "") + "Zalacznik_ORD-ZU ");
    EXPECT_EQ(static_cast<bool>(wz), !c.wzInside);
    const std::string text = doc.ToXmlText(true);
    const std::string wzText = wz ? wz.ToXmlText(true) : "";

    PIT28Return back(7, 0);
    ASSERT_TRUE(back.ReadXml(ParseXml(text, "Deklaracja", false), filler, true,
                             wz ? ParseXml(wzText, "Zalaczniki", true) : XmlElemRef()))
        << answers.lastText();
    EXPECT_EQ(back.PitO.At(PITOPg::Internet, 0), A("500"));
    EXPECT_EQ(back.PitD.Get(10), A("4000"));
    EXPECT_TRUE(back.NeedsPit2K());
    EXPECT_EQ(back.Pit2K.loanAmount, A("90000"));
    ASSERT_EQ(back.Wz.rows[WZ2_Pg::B].size(), 1u);
    EXPECT_EQ(back.Wz.rows[WZ2_Pg::B][0].number, "FV 7/2023");
    EXPECT_EQ(back.Justification, r.Justification);
    EXPECT_EQ(back.Page.P(231), r.Page.P(231));
    XmlElemRef again, wzAgain;
    ASSERT_TRUE(back.WriteXml(again, wzAgain, formName, filler, symbol, false, focus)) << answers.lastText();
    EXPECT_EQ(again.ToXmlText(true), text);
  }
}

TEST(Pit28Attachments, TheAttachmentsOfTheDocumentValidate) {
  PIT28Return r(7, 2024);
  FillSample(r, false);
  AddAttachments(r);
  r.Page.Purpose = 0;
  r.Partnerships.rows[0].share = {1, 50, 100};  // a partnership is never held whole
  XmlElemRef doc;
  std::string formName, symbol;
  ASSERT_TRUE(Write(r, doc, formName, symbol, false));
  struct Case {
    const char* element;
    const char* schema;
  } cases[] = {
      {"Zalacznik_PIT_D", "2023/10/23/eD/PITD/PIT_D(31)_Z_v1-0E.xsd"},
      {"Zalacznik_PIT-2K", "2023/10/23/eD/PIT2K/PIT-2K(9)_Z_v2-0E.xsd"},
      {"Zalacznik_PIT-28_B", "2023/10/27/eD/PIT28B/PIT-28_B(20)_Z_v1-0E.xsd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    const XmlElemRef element = doc.GetChild("Zalaczniki").GetChild(c.element);
    ASSERT_TRUE(element);
    EXPECT_EQ(attachtest::SchemaErrors(element.ToXmlText(false), kEtd, c.schema), "");
  }
}

TEST(Pit28Attachments, ARefusingAttachmentStopsTheDocument) {
  struct Case {
    const char* name;
    void (*spoil)(PIT28Return&);
    const char* message;
  } cases[] = {
      {"ORD-ZU too long", [](PIT28Return& r) { r.Justification = std::string(2001, 'x'); },
       "Uzasadnienie przyczyn korekty jest za długie. Może mieć max. 2000 znaków."},
      {"correction without its reason", [](PIT28Return& r) { r.Justification.clear(); },
       "Jeśli korekta deklaracji jest składana w toku postępowania podatkowego w sprawie unikania "
       "opodatkowania, o której mowa w art. 81b §1a Ordynacji podatkowej, korektę należy złożyć wraz z "
       "uzasadnieniem przyczyn korekty"},
      {"PIT-28S with PIT/D",
       [](PIT28Return& r) {
         // Only reliefs from the tax: the main page lets them through.
         r.Page.IsPit28S = true;
         r.Page.P(45) = r.Page.P(46) = CAmount();
         r.PitD = PITDPg(7, r.Persons);
         r.PitD.Enter(29, A("100"));
         r.Page.Purpose = 0;
         r.Page.TakeOverYearData(Pit28YearTotals{}, false);
       },
       "W PIT-28S nie może być załącznika PIT/D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PIT28Return r(7, 2024);
    FillSample(r, false);
    AddAttachments(r);
    c.spoil(r);
    ScopedMsgBoxAnswers answers;
    XmlElemRef doc, wz;
    std::string formName, symbol;
    EdekFillerData filler;
    PIT28_25::Pit28Focus focus;
    EXPECT_FALSE(r.WriteXml(doc, wz, formName, filler, symbol, false, focus));
    EXPECT_FALSE(doc);
    EXPECT_FALSE(wz);
    bool told = false;
    for (const MsgBoxRequest& q : answers.asked()) told = told || q.text == c.message;
    EXPECT_TRUE(told) << answers.lastText();
  }
}

}  // namespace

namespace {

TEST(Pit28Attachments, ThePrintoutCountsTheAttachmentsByVariant) {
  struct Case {
    int year;
    std::map<std::string, std::string> fields;
  } cases[] = {
      {2022, {{"256", "1"}, {"257", "1"}, {"258", "1"}, {"259", "1"}, {"260", "1"}, {"261", "<none>"}}},
      {2024, {{"256", "1"}, {"257", "1"}, {"258", "1"}, {"259", "1"}, {"260", "<none>"}, {"261", "<none>"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    PIT28Return r(7, static_cast<std::int16_t>(c.year));
    FillSample(r, false);
    AddAttachments(r);
    attachtest::RecordingOutput out;
    r.PrintInto(out, 0, false);
    for (const auto& [name, text] : c.fields) EXPECT_EQ(out.At(name), text) << name;
  }
}

TEST(Pit28Attachments, ThePrintRunChecksWhatItPrints) {
  struct Case {
    const char* what;
    int attachments;  // the answer to "Czy wydrukować też załączniki?"
    PIT28_25::Pit28Page page;
    int control;
  } cases[] = {
      {"the return alone: the main page's check", IDNO, PIT28_25::Pit28Page::Main, 4322},
      {"with the attachments: every page's check", IDYES, PIT28_25::Pit28Page::Pit2K, 6670},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PIT28Return r(7, 2024);
    FillSample(r, false);
    AddAttachments(r);
    r.Pit2K.loanAmount = CAmount();
    if (c.attachments == IDNO) r.Persons[0].nip.clear();
    ScopedMsgBoxAnswers answers({c.attachments});
    PIT28_25::Pit28Focus focus;
    EXPECT_FALSE(r.PrintRun(41985, false, focus));
    EXPECT_EQ(answers.asked()[0].text, "Czy wydrukować też załączniki?");
    EXPECT_EQ(focus.page, c.page);
    EXPECT_EQ(focus.control, c.control);
  }
}

// An estate's PIT-28S of this edition serves 2022 on: one of an earlier year
// is refused when written and when read, naming the form of that year (the
// editions' PIT-28S (21) of 2018; before 2018 no estate existed and the
// deceased files PIT-28).
TEST(Pit28Estate, AYearBeforeTheEditionsFirstIsRefused) {
  const struct {
    int year;
    const char* message;
  } cases[] = {
      {2018, "Zeznanie PIT-28S(25) nie może dotyczyć roku 2018: za ten rok wymagane jest zeznanie PIT-28S(21)."},
      {2017, "Zeznanie PIT-28S(25) nie może dotyczyć roku 2017: przedsiębiorstwo w spadku powstaje tylko po "
             "śmierci przedsiębiorcy po 24 listopada 2018 r.\nZa rok 2017 zmarły rozlicza się w zeznaniu PIT-28."},
  };
  PIT28Return made(7, 2022);
  FillSample(made, true);
  XmlElemRef doc, wz;
  std::string formName, symbol;
  EdekFillerData filler;
  PIT28_25::Pit28Focus focus;
  {
    ScopedMsgBoxAnswers answers;
    ASSERT_TRUE(made.WriteXml(doc, wz, formName, filler, symbol, false, focus)) << answers.lastText();
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    XmlElemRef year = doc.GetChild("Naglowek").GetChild("Rok");
    year.SetText(std::to_string(c.year));
    PIT28Return read(7, 0);
    read.Page.IsPit28S = true;
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(read.ReadXml(doc, filler, true));
    EXPECT_EQ(answers.lastText(), c.message);

    PIT28Return early(7, static_cast<std::int16_t>(c.year));
    FillSample(early, true);
    XmlElemRef none, noWz;
    EXPECT_FALSE(early.WriteXml(none, noWz, formName, filler, symbol, false, focus));
    EXPECT_EQ(answers.lastText(), c.message);
  }
}

}  // namespace
