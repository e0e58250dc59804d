#include <gtest/gtest.h>

#include <vector>

#include <regex>
#include <set>

#include "base/xml/xmldom.h"
#include "edeclarations/tests/storedhostile.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/tests/vatdecltest.h"
#include "vatdeclarations/vat7/vat7form.h"

namespace {

VatZdEntry Entry(const char* number, CAmount net, CAmount tax) {
  VatZdEntry e;
  e.issueDate = MakePackedDate(2018, 3, 1);
  e.dueDate = MakePackedDate(2018, 3, 31);
  e.SetNumber(number);
  e.SetName("Dłużnik \"Biały & Syn\"");
  e.SetNip("7740001454");
  e.net = net;
  e.tax = tax;
  return e;
}

class Vat7XmlTest : public VatDeclTest {
 protected:
  // A form of the period with every kind of value the editions write.
  Vat7Form Sample(int year, int first, int last, bool natural) {
    Vat7Form f;
    SetSampleVat7Heading(f, year, first, last, natural);
    const std::int64_t values[32] = {100, 200, 50, 300, 0,    400, 20,   500, 40,  1000, 230,
                                     600, 700, 80, 18,  0,    0,   300,  69,  120, 28,   0,
                                     90,  21,  0,  0,   1500, 345, 2000, 460, -23, 12};
    for (int i = 0; i < 32; ++i)
      f.a[static_cast<std::size_t>(i)] = f.r[static_cast<std::size_t>(i)] = Zloty(values[i]);
    if (f.edition < 5) f.a[30] = f.a[31] = CAmount();
    if (f.edition < 7) f.a[31] = CAmount();
    f.a[32] = Zloty(15);
    f.a[34] = Zloty(7);
    if (f.edition >= 6) f.a[33] = Zloty(3);
    if (f.edition >= 7) f.a[35] = Zloty(4);
    f.a[38] = f.a[39] = Zloty(11);
    f.a[41] = Zloty(-2);
    f.a[42] = Zloty(5);
    f.a[47] = Zloty(9);
    f.RecomputeOutputTotals(true);
    f.RecomputeInputTotal();
    f.art86 = f.art119 = f.art136 = true;
    f.art89b4 = f.edition >= 3 && f.edition <= 6;
    f.art108d = f.split = true;
    f.firstName = "Anna";
    f.surname = "Kowalska";
    f.phone = "221234567";
    f.email = "biuro@lis.pl";
    f.fillDate = MakePackedDate(2020, 1, 15);
    return f;
  }

  std::string Build(Vat7Form& f) {
    std::string name;
    int focus = 0;
    const XmlElemRef doc = BuildVat7Xml(f, false, name, focus);
    EXPECT_TRUE(doc) << f.FormName() << ": " << answers.lastText();
    return doc ? doc.ToXmlText(true) : std::string();
  }

  // The P_ names of the positions, in document order.
  static std::vector<std::string> Positions(const std::string& text) {
    std::vector<std::string> out;
    const XmlElemRef pos = ParseXml(text, "PozycjeSzczegolowe", true);
    for (XmlElemRef c = pos.FirstChild(); c; c = c.NextSibling())
      out.push_back(c.GetName() + "=" + c.GetText());
    return out;
  }
};

TEST_F(Vat7XmlTest, GoldenDocumentsOfEveryEditionReadBackUnchanged) {
  struct Case {
    int year, first, last;
    bool natural, correction, zz, zt, zd;
  };
  const Case cases[] = {
      {2010, 5, 5, true, false, true, true, false},
      {2010, 10, 12, false, false, false, false, false},
      {2011, 6, 6, false, true, true, false, false},
      {2012, 6, 6, true, true, false, true, false},
      {2013, 2, 2, false, false, false, false, true},
      {2014, 5, 5, true, true, true, false, true},
      {2014, 4, 6, false, false, false, false, false},
      {2015, 9, 9, false, false, true, true, true},
      {2016, 3, 3, true, true, false, false, true},
      {2017, 3, 3, false, true, true, true, true},
      {2018, 9, 9, true, true, true, true, true},
      {2018, 7, 9, false, false, false, false, false},
      {2019, 3, 3, false, true, false, false, true},
      {2019, 4, 6, true, false, false, false, true},
      {2019, 12, 12, true, true, false, false, true},
      {2019, 10, 12, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    Vat7Form f = Sample(c.year, c.first, c.last, c.natural);
    f.correction = c.correction;
    f.ordZu = c.correction ? "Błąd w kwocie podatku." : "";
    f.refundRequest = c.zz;
    f.zzNumber = 2;
    f.zzAmount = Zloty(100, 50);
    f.zzText = "Zwrot na rachunek.";
    f.accelerated = c.zt;
    f.ztAmount = Zloty(50);
    f.ztText = "Przyspieszenie.";
    if (c.zd)
      f.zdShown = {Entry("FV/1/2018", Zloty(100, 40), Zloty(23, 9)),
                   Entry("FV/2/2018", Zloty(100, 40), Zloty(23, 9))};
    if (f.edition >= 8 && c.zz) {
      f.a[49] = Zloty(50);
      f.termChosen = true;
      f.ChooseRefundTerm(1);
      f.RecomputeCarryForward();
    }
    const std::string name = f.FormName() + "-" + std::to_string(f.edition) + ".xml";
    const std::string text = Build(f);
    EXPECT_EQ(text, GoldenText(name, text)) << name;

    Vat7Form back;
    ASSERT_TRUE(ReadVat7Xml(back, kFirm, ParseXml(text, "Deklaracja", true), f.FillerData(), true))
        << name;
    EXPECT_EQ(back.edition, f.edition) << name;
    EXPECT_EQ(back.zdShown, f.zdShown) << name;
    EXPECT_EQ(Build(back), text) << name;
  }
}

TEST_F(Vat7XmlTest, PositionsWrittenOfTheEditionsRules) {
  // VAT-7(20) of zeros.
  Vat7Form zero;
  zero.firmId = kFirm;
  zero.year = 2019;
  zero.firstMonth = zero.lastMonth = 12;
  zero.edition = 11;
  zero.officeCode = "1435";
  zero.taxpayer.natural = false;
  zero.taxpayer.nip = "5260250274";
  zero.taxpayer.fullName = "Lis";
  const std::vector<std::string> zeros = {"P_40=0", "P_41=0", "P_51=0",
                                          "P_54=0", "P_56=0", "P_62=0"};
  EXPECT_EQ(Positions(Build(zero)), zeros);

  // VAT-7(18) of index 9, 25 days and both refund marks: the marks stand
  // where they were written, under their final numbers.
  Vat7Form f = Sample(2018, 9, 9, false);
  f.a = {};
  f.a[43] = Zloty(500);
  f.a[49] = Zloty(300);
  f.refundRequest = f.accelerated = true;
  f.art119 = f.art86 = f.art136 = f.art108d = false;
  f.RecomputeAmountDue();
  f.termChosen = true;
  f.ChooseRefundTerm(1);
  f.RecomputeCarryForward();
  f.phone.clear();
  f.email.clear();
  f.fillDate = 0;
  const std::vector<std::string> refund = {"P_40=0",   "P_41=0",   "P_51=500", "P_54=0",
                                           "P_56=500", "P_57=300", "P_59=300", "P_70=1",
                                           "P_69=1",   "P_62=200"};
  EXPECT_EQ(Positions(Build(f)), refund);

  // A correction without its justification has no attachments.
  Vat7Form c = zero;
  c.correction = true;
  EXPECT_EQ(Build(c).find("Zalaczniki"), std::string::npos);

  // The annex's sums are whole złoty of the entries' sums.
  Vat7Form zd = zero;
  zd.zdShown = {Entry("A", Zloty(100, 40), Zloty(23, 9)), Entry("B", Zloty(100, 40), Zloty(23, 9))};
  const std::string text = Build(zd);
  const XmlElemRef annex = ParseXml(text, "Wniosek_VAT-ZD", true);
  EXPECT_EQ(annex.GetChild("PozycjeSzczegolowe").GetChild("P_10").GetText(), "201");
  EXPECT_EQ(annex.GetChild("PozycjeSzczegolowe").GetChild("P_11").GetText(), "46");
}

TEST_F(Vat7XmlTest, AnnexEntriesAreCheckedBeforeTheDocument) {
  Vat7Form f = Sample(2019, 12, 12, false);
  f.zdShown = {Entry("A", Zloty(10), Zloty(2)), Entry("B", Zloty(-1), Zloty(0))};
  std::string name;
  int focus = 0;
  EXPECT_FALSE(BuildVat7Xml(f, false, name, focus));
  EXPECT_EQ(focus, vat7ctl::kVatZdList);
  EXPECT_EQ(f.failedZdEntry, 1);
  EXPECT_EQ(answers.lastText(), "Wszystkie kwoty w załączniku VAT-ZD muszą być nieujemne");
  f.zdShown[1] = Entry("B", Zloty(1), Zloty(0));
  f.zdShown[1].SetNip("PL7740001454");
  EXPECT_FALSE(BuildVat7Xml(f, false, name, focus));
  EXPECT_EQ(answers.lastText(), "W załączniku VAT-ZD jest błędny NIP: PL7740001454");
}

TEST_F(Vat7XmlTest, StoredEditionsAndPositionsTheReaderTakes) {
  auto stored = [](const char* variant, const char* version, const std::string& positions) {
    return std::string("<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"") + version +
           "\">VAT-7</KodFormularza><WariantFormularza>" + variant +
           "</WariantFormularza><CelZlozenia>1</CelZlozenia><Rok>2018</Rok><Miesiac>9</Miesiac>"
           "</Naglowek><PozycjeSzczegolowe>" +
           positions + "</PozycjeSzczegolowe></Deklaracja>";
  };
  struct Case {
    const char* variant;
    const char* version;
    int edition;
  };
  for (const Case& c : {Case{"18", "1-0E", 8}, Case{"18", "1-1E", 9}, Case{"21", "1-0E", -1}}) {
    Vat7Form f;
    const bool read = ReadVat7Xml(
        f, kFirm,
        ParseXml(stored(c.variant, c.version, "<P_19>100</P_19><P_99999>7</P_99999><P_80>5</P_80>"),
                 "Deklaracja", true),
        {}, true);
    EXPECT_EQ(read, c.edition >= 0) << c.variant << c.version;
    if (!read) {
      EXPECT_EQ(answers.lastText(), "Ta wersja programu nie obsługuje VAT-7(21) v1-0E");
      continue;
    }
    EXPECT_EQ(f.edition, c.edition);
    EXPECT_EQ(f.a[9], Zloty(100));
  }
}

// A stored VAT-7 opens only on figures it read whole: a position, an
// attachment's amount or date, or the month that is none of them is named.
TEST_F(Vat7XmlTest, AStoredValueNotReadKeepsTheFormClosed) {
  const std::string stored =
      "<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"1-0E\">VAT-7</KodFormularza>"
      "<WariantFormularza>18</WariantFormularza><CelZlozenia>1</CelZlozenia><Rok>2018</Rok>"
      "<Miesiac>9</Miesiac></Naglowek><PozycjeSzczegolowe><P_19>100</P_19></PozycjeSzczegolowe>"
      "<Zalaczniki><Wniosek_VAT-ZD><PozycjeSzczegolowe><P_B><P_BB>Beta</P_BB>"
      "<P_BD2>2018-05-02</P_BD2><P_BF>100.00</P_BF></P_B></PozycjeSzczegolowe></Wniosek_VAT-ZD>"
      "</Zalaczniki></Deklaracja>";
  const struct {
    const char* element;
    const char* place;
    std::vector<const char*> values;
  } cases[] = {
      {"P_19", "VAT-7, P_19", {std::begin(kHostileAmounts), std::end(kHostileAmounts)}},
      {"P_BF", "VAT-7, Wniosek_VAT-ZD, P_BF", {"1e400", "1 000,00"}},
      {"P_BD2",
       "VAT-7, Wniosek_VAT-ZD, P_BD2",
       {std::begin(kHostileDates), std::end(kHostileDates)}},
      {"Miesiac", "VAT-7, Miesiac", {"13", "9.0"}},
  };
  for (const auto& c : cases)
    for (const char* value : c.values) {
      SCOPED_TRACE(std::string(c.element) + " " + value);
      Vat7Form f;
      EXPECT_FALSE(ReadVat7Xml(
          f, kFirm, ParseXml(WithValue(stored, c.element, value), "Deklaracja", true), {}, true));
      EXPECT_NE(answers.lastText().find(std::string(c.place) + ": „" + value + "” – "),
                std::string::npos)
          << answers.lastText();
    }
}

TEST_F(Vat7XmlTest, NewestEditionsValidateAgainstTheirSchemas) {
  struct Case {
    int year, first, last;
    const char* schema;
  };
  const Case cases[] = {
      {2018, 9, 9, "VAT-7(18)_v1-1E.xsd"},   {2019, 3, 3, "VAT-7(19)_v1-0.xsd"},
      {2019, 12, 12, "VAT-7(20)_v1-0E.xsd"}, {2018, 7, 9, "VAT-7K(12)_v1-2E.xsd"},
      {2019, 4, 6, "VAT-7K(13)_v1-0.xsd"},   {2019, 10, 12, "VAT-7K(14)_v1-0E.xsd"},
  };
  std::set<std::string> missing;
  int validated = 0;
  for (const Case& c : cases) {
    Vat7Form f = Sample(c.year, c.first, c.last, c.first == c.last);
    f.correction = true;
    f.ordZu = "Korekta.";
    f.zdShown = {Entry("FV/1/2018", Zloty(100), Zloty(23))};
    const std::string file = dir.file(std::string(c.schema) + ".xml");
    std::ofstream(file) << Build(f);
    const std::string out = RunCommand(
        "XML_CATALOG_FILES='" KALDER_SCHEMAS_DIR
        "/catalog.xml' xmllint --nonet --noout --schema '" KALDER_SCHEMAS_DIR "/edeklaracje/" +
        std::string(c.schema) + "' '" + file + "' 2>&1");
    if (out.find("failed to compile") != std::string::npos) {
      static const std::regex located("Failed to locate a schema at location '([^']*)'");
      for (std::sregex_iterator i(out.begin(), out.end(), located), end; i != end; ++i)
        missing.insert((*i)[1].str().substr((*i)[1].str().rfind('/') + 1));
      continue;
    }
    EXPECT_NE(out.find("validates"), std::string::npos) << c.schema << "\n" << out;
    ++validated;
  }
  if (!validated) {
    std::string names;
    for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
    GTEST_SKIP() << "The schemas do not compile yet; missing: " << names;
  }
}

TEST_F(Vat7XmlTest, PrintedFieldsOfTheDeclarationAndItsAnnex) {
  Vat7Form f = Sample(2018, 7, 9, false);
  f.refNo = "REF-1";
  for (int i = 0; i < 9; ++i)
    f.zdShown.push_back(Entry(("FV/" + std::to_string(i)).c_str(), Zloty(100), Zloty(23)));
  RecordingMaker decl;
  decl.Open("");
  ASSERT_TRUE(WriteVat7Positions(f, decl, 0));
  EXPECT_EQ(decl.pages[0]["4"], "3");
  EXPECT_EQ(decl.pages[0]["2"], "REF-1");
  EXPECT_EQ(decl.pages[0]["69"], "[001]");  // the refund request, no
  EXPECT_EQ(decl.pages[0]["71"], "[010]");  // VAT-ZD attached

  RecordingMaker annex;
  annex.Open("");
  ASSERT_TRUE(WriteVatZdPages(f, annex, 0));
  ASSERT_EQ(annex.pages.size(), 2u);
  EXPECT_EQ(annex.made, 1);  // the last page is the caller's to make
  EXPECT_EQ(annex.pages[0]["5"], "3");
  EXPECT_EQ(annex.pages[0]["7"], "1");
  EXPECT_TRUE(annex.pages[0].count("B8b"));
  EXPECT_FALSE(annex.pages[0].count("10"));
  EXPECT_EQ(annex.pages[1]["7"], "2");
  EXPECT_TRUE(annex.pages[1].count("B1b"));
  EXPECT_FALSE(annex.pages[1].count("B2b"));
  EXPECT_EQ(annex.pages[1]["10"], "900");
  EXPECT_EQ(annex.pages[1]["11"], "207");

  // Edition 11 lists a cash-register deduction of 0 as "0" and no refund of 0;
  // without the option the reference number is never printed.
  GetProgramSettings().printRef = 0;
  Vat7Form e11 = Sample(2019, 12, 12, true);
  RecordingMaker list;
  list.Open("");
  WriteVat7Positions(e11, list, 1);
  GetProgramSettings().printRef = 1;
  EXPECT_EQ(list.pages[0]["52"], "0");
  EXPECT_EQ(list.pages[0]["55"], "9");
  EXPECT_FALSE(list.pages[0].count("2"));
  e11.a[47] = CAmount();
  WriteVat7Positions(e11, list, 1);
  EXPECT_EQ(list.pages[0]["55"], "");
}

}  // namespace

namespace {

TEST_F(Vat7XmlTest, RegisteredDeclarationGivesTheJpkWriterItsTypedAmounts) {
  Vat7ManualAmounts out;
  out.amounts[0] = Zloty(1);
  EXPECT_TRUE(LoadRegisteredVat7(kFirm, 2019, 3, false, out, true));  // none: untouched
  EXPECT_EQ(out.amounts[0], Zloty(1));
  answers.Push(IDCANCEL);
  EXPECT_FALSE(LoadRegisteredVat7(kFirm, 2019, 3, false, out, false));
  EXPECT_NE(answers.lastText().find("brak sporządzonej deklaracji VAT-7 za ten okres"),
            std::string::npos);

  Vat7Form f = Sample(2019, 3, 3, false);
  FileDeclaration("VAT-7", f.FormName(), f.FirstDay(), f.LastDay(), Build(f));
  ASSERT_TRUE(LoadRegisteredVat7(kFirm, 2019, 3, false, out, true));
  EXPECT_EQ(out.amounts,
            (std::array<CAmount, 6>{f.a[32], f.a[33], f.a[34], f.a[35], f.a[41], f.a[42]}));
}

}  // namespace
