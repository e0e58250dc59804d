/*
 * Exercises the VAT-27 form from ledger rows to filed XML and printed sheets. Sales go into a test
 * firm's books, InitNew gathers them into list C for goods and list D for services, and the result
 * is compared as one line of text. Filing is imitated by building the XML and registering it, so a
 * later new form for the same month finds it and becomes a correction or is refused. Sheet and
 * range limits are reached by filling the lists directly. Refusals are read as the last text in
 * the shared answers object, so such a check has to follow the call it concerns.
 */
#include <string>

#include "edeclarations/kit/edekkit.h"
#include "edeclarations/tests/storedhostile.h"
#include "vatdeclarations/info/vat27.h"
#include "vatdeclarations/tests/infotest.h"

namespace {

class Vat27Test : public InfoTest {
 protected:
  // The value 3 in vatDueKind is what brings a document into the form: the plain document of the
  // first test, which does not set it, reaches neither list. The services flag then decides
  // between list D and list C.
  void BuyerSale(PackedDate date, const char* nip, const char* name, CAmount net, bool services) {
    DocRecord r = Doc(date, 1, nip);
    r.SetContractorName(name);
    r.vatDueKind = 3;
    r.netBasic = net;
    if (services) r.docFlags = docflag::kBuyerLiableServices;
    Add(r);
  }
  // Flattens both lists into one comparable string, such as "C: 5260250274 Alfa=100.00;D:;".
  // Shown() picks which column of names and amounts is read, and the row count is taken for that
  // same column, so the index and the bound have to stay together. An asterisk follows a row
  // marked as changed.
  static std::string Rows(const Vat27Form& f) {
    std::string s;
    const int v = f.Shown();
    for (const Vat27BuyerList& l : f.lists) {
      s += l.letter;
      s += ":";
      for (std::size_t i = 0; i < l.Shown(v); ++i) {
        const Vat27BuyerItem& it = l.items[i];
        s += ' ';
        s += it.nip;
        s += ' ';
        s += it.name[static_cast<std::size_t>(v)];
        s += '=';
        s += it.amount[static_cast<std::size_t>(v)].FormatEx(false, 2, true, false, false);
        if (it.changed) s += '*';
      }
      s += ";";
    }
    return s;
  }
  // A new monthly form of March 2016 without buyers.
  static Vat27Form March2016() {
    // Filled by hand and not by InitNew, so nothing from the ledger enters it and the lists hold
    // just what the test adds.
    Vat27Form f;
    f.h.firmId = kFirm;
    f.h.year = 2016;
    f.h.firstMonth = f.h.lastMonth = 3;
    f.h.isNew = true;
    f.h.taxpayer.nip = "5260250274";
    return f;
  }
  // A refusal is reported through ok alone. A caller that passes no pointer gets the form back
  // even when InitNew failed, and the test goes on with it.
  Vat27Form New(int year, int month, bool quarterly, bool* ok = nullptr) {
    Vat27Form f;
    f.h.firmId = kFirm;
    const bool result = f.InitNew(year, month, quarterly);
    if (ok) *ok = result;
    return f;
  }
  // Files the form as it stands (status 48) under the correction number.
  void File(Vat27Form& f, int korekta) {
    const XmlElemRef root = f.BuildXml(false);
    // A failed ASSERT leaves this helper but not the test that called it: the test would run on
    // with no filing registered, and its later checks would fail for that reason.
    ASSERT_TRUE(root) << answers.lastText();
    RegisterRow("VAT-27", f.EditionName(), f.h.FirstDay(), f.h.LastDay(), korekta, 48,
                root.ToXmlText(true));
  }
};

TEST_F(Vat27Test, BuyersAreJoinedByTheirNipDigitsAndSplitIntoGoodsAndServices) {
  BuyerSale(D(2019, 6, 2), "526-025-02-74", "Alfa", Zloty(100), false);
  BuyerSale(D(2019, 6, 3), "5260250274", "Alfa Sp. z o.o.", Zloty(50, 25), false);
  BuyerSale(D(2019, 6, 4), "7740001454", "Beta", Zloty(20), true);
  DocRecord plain = Doc(D(2019, 6, 5), 1, "1234563218");  // no reverse charge
  plain.netBasic = Zloty(999);
  Add(plain);
  bool ok = false;
  const Vat27Form f = New(2019, 6, false, &ok);
  ASSERT_TRUE(ok) << answers.lastText();
  // Two spellings of one number are joined, 100 + 50.25 = 150.25, under the name from the later
  // document. The 999 of the plain document appears in neither list.
  EXPECT_EQ(Rows(f), "C: 5260250274 Alfa Sp. z o.o.=150.25;D: 7740001454 Beta=20.00;");
  EXPECT_FALSE(f.correction);
  // Editions count from zero, so edition 1 is the form captioned VAT-27(2).
  EXPECT_EQ(f.edition, 1);
  EXPECT_EQ(f.Caption(), "Nowo tworzony VAT-27(2) za CZE.2019");
}

TEST_F(Vat27Test, ACorrectionComparesWithTheLastFilingAndIsRefusedWhenNothingChanged) {
  // InitNew accepts June 2021, although PrepareVat27 refuses months after October 2019: the limit
  // on periods belongs to the latter.
  BuyerSale(D(2021, 6, 2), "5260250274", "Alfa", Zloty(100), false);
  BuyerSale(D(2021, 6, 3), "7740001454", "Beta", Zloty(40), false);
  Vat27Form first = New(2021, 6, false);
  File(first, 0);
  bool ok = true;
  New(2021, 6, false, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(answers.lastText(),
            "Za ten okres złożono już i zarejestrowano VAT-27, który nie wymaga korekty (zawiera "
            "aktualne dane)");
  // Beta's document goes away: the correction keeps Beta with 0.00, marked.
  FirmSql("DELETE FROM Ledger WHERE ID = 2");
  // Beta was the second sale added, hence ID 2. A buyer already reported cannot just vanish from a
  // correction: its 40 has to be brought down to 0.00. Alfa is listed too, unmarked because its
  // 100 did not change.
  const Vat27Form c = New(2021, 6, false, &ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(c.correction);
  EXPECT_EQ(Rows(c), "C: 5260250274 Alfa=100.00 7740001454 Beta=0.00*;D:;");
  EXPECT_EQ(c.Caption(), "Nowo tworzona korekta VAT-27(2) za CZE.2021");
}

TEST_F(Vat27Test, ASecondCorrectionIsTheFilingANewOneComparesWith) {
  BuyerSale(D(2021, 6, 2), "5260250274", "Alfa", Zloty(100), false);
  Vat27Form f = New(2021, 6, false);
  File(f, 0);
  FirmSql("UPDATE Ledger SET ID = ID");  // the books as filed
  // The corrections are copies of f, so changing their amounts leaves f as first filed. Index 1 is
  // the column in which the correction's figure is set.
  Vat27Form c1 = f;
  c1.correction = true;
  c1.lists[0].items[0].amount[1] = Zloty(150);
  File(c1, 1);
  Vat27Form c2 = f;
  c2.correction = true;
  c2.lists[0].items[0].amount[1] = Zloty(100);
  File(c2, 2);
  // The books say 100 as the second correction does: nothing to correct.
  bool ok = true;
  // Had the comparison used the first correction, its 150 would differ from the books' 100 and a
  // form would be offered instead of the refusal.
  New(2021, 6, false, &ok);
  EXPECT_FALSE(ok);
  EXPECT_NE(answers.lastText().find("nie wymaga korekty"), std::string::npos);
}

TEST_F(Vat27Test, BothEditionsAreWrittenAsTheirGoldenFilesAndReadBackUnchanged) {
  // The three sales are dated so that the cases differ: Beta's of February falls in the quarter
  // ending in March 2016 but not in the monthly form for March, and May 2017 has its own sale for
  // the next edition.
  BuyerSale(D(2016, 3, 2), "5260250274", "Alfa", Zloty(100), false);
  BuyerSale(D(2016, 2, 2), "7740001454", "Beta", Zloty(20, 50), true);
  BuyerSale(D(2017, 5, 2), "5260250274", "Alfa", Zloty(300), false);
  struct Case {
    const char* golden;
    int year, month;
    bool quarterly;
  } cases[] = {{"VAT-27(1)-kw", 2016, 3, true}, {"VAT-27(1)", 2016, 3, false},
               {"VAT-27(2)", 2017, 5, false}};
  for (const Case& c : cases) {
    Vat27Form f = New(c.year, c.month, c.quarterly);
    f.h.phone = "221234567";
    // The fill date goes into the compared text, so it is set from the case; the day of the run
    // would make the golden files differ.
    f.h.fillDate = D(c.year, c.month, 28);
    const std::string text = f.BuildXml(false).ToXmlText(true);
    EXPECT_EQ(text, Golden(c.golden, text)) << c.golden;
    // Reading into a fresh form and writing it again must give the same text, so a field lost or
    // altered on either way shows up as a difference.
    Vat27Form back;
    back.h.firmId = kFirm;
    ASSERT_TRUE(back.LoadFromXml(Parse(text), f.h.Filler())) << c.golden;
    EXPECT_FALSE(back.outOfDate) << c.golden;
    EXPECT_EQ(back.BuildXml(false).ToXmlText(true), text) << c.golden;
  }
  std::string third = ReadGolden("VAT-27(2)");
  // The searched text is 21 characters long and so is its replacement. Should the golden file stop
  // containing it, find gives npos and replace throws instead of testing an unchanged document.
  third.replace(third.find("<WariantFormularza>2<"), 21, "<WariantFormularza>3<");
  Vat27Form f;
  f.h.firmId = kFirm;
  EXPECT_FALSE(f.LoadFromXml(Parse(third), {}));
  EXPECT_EQ(answers.lastText(), "Ta wersja programu nie obsługuje VAT-27(3) v1-0E");
}

TEST_F(Vat27Test, AStoredValueNotReadKeepsTheFormClosed) {
  const std::string good = ReadGolden("VAT-27(2)");
  // One bad value at a time replaces a good one: a number too large for a double, two decimal
  // commas, a NaN, a 30th of February and a date of zeros. The place differs from the element for
  // P_C4 because the message names the group as well.
  const struct {
    const char* element;
    const char* place;
    const char* value;
  } cases[] = {{"P_C4", "Grupa_C, P_C4", "1e400"},
               {"P_C4", "Grupa_C, P_C4", "12,345,67"},
               {"P_10", "P_10", "NaN"},
               {"P_15", "P_15", "2024-02-30"},
               {"P_15", "P_15", "0000-00-00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.value);
    Vat27Form f;
    f.h.firmId = kFirm;
    EXPECT_FALSE(f.LoadFromXml(Parse(WithValue(good, c.element, c.value)), {}));
    EXPECT_NE(answers.lastText().find(UnreadLine("VAT-27", c.place, c.value)), std::string::npos)
        << answers.lastText();
  }
}

TEST_F(Vat27Test, ThirtyOneAndThreeBuyersPrintOnTwoSheets) {
  Vat27Form f = March2016();
  for (int i = 1; i <= 31; ++i) {
    // The numbers in the names tell where a row landed: C31 under field C1b means that the 31st
    // buyer opened the second sheet.
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'C');
    f.lists[0].AddComputed(std::to_string(1000000000 + i), name, Zloty(i));
  }
  for (int i = 1; i <= 3; ++i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'D');
    f.lists[1].AddComputed(std::to_string(2000000000 + i), name, Zloty(i));
  }
  f.UpdateSheetCount();
  EXPECT_EQ(f.sheetCount, 2);
  RecordingOutput out;
  ASSERT_TRUE(WriteVat27Sheets(f, out, 0));
  // Checked before the fields are read, since the sheets are then addressed by index.
  ASSERT_EQ(out.sheets.size(), 2u);
  EXPECT_EQ(out.Field(0, "C30b"), "C30");
  EXPECT_EQ(out.Field(0, "D3b"), "D3");
  EXPECT_EQ(out.Field(0, "sumC"), "-");
  EXPECT_EQ(out.Field(1, "C1b"), "C31");
  EXPECT_EQ(out.Field(1, "C1d"), "31,00");
  // The sum covers both sheets, 1 + 2 + ... + 31 = 31 * 32 / 2 = 496, and stands on the last one;
  // the first has a dash. Part D fits on the first sheet, yet its sum 1 + 2 + 3 = 6 is also read
  // from the last.
  EXPECT_EQ(out.Field(1, "sumC"), "496,00");
  EXPECT_EQ(out.Field(1, "sumD"), "6,00");
  EXPECT_EQ(out.Field(1, "nr_zal"), "2");
  EXPECT_EQ(out.Field(1, "cel"), "#010");
  // Without buyers: one sheet with the head and signature only.
  Vat27Form empty;
  empty.h = f.h;
  empty.UpdateSheetCount();
  RecordingOutput one;
  ASSERT_TRUE(WriteVat27Sheets(empty, one, 0));
  ASSERT_EQ(one.sheets.size(), 1u);
  EXPECT_EQ(one.Field(0, "nr_zal"), "-");
}

// VAT-27 (art. 101a) reports the supplies of art. 17 ust. 1 pkt 7 and 8:
// from July 2015 until their repeal with October 2019.
TEST_F(Vat27Test, TheFormExistsFromJuly2015ToOctober2019) {
  const char* const before = "Informacja VAT-27 obowiązuje od lipca 2015 r.";
  const char* const after =
      "Informacja VAT-27 obowiązuje tylko do października 2019 r.: od 1 listopada 2019 r. nie ma "
      "dostaw, dla których podatnikiem jest nabywca zgodnie z art. 17 ust. 1 pkt 7 i 8 ustawy o "
      "VAT.";
  const struct {
    int year, month;
    const char* refusal;  // null: offered
  } cases[] = {{2015, 6, before}, {2015, 7, nullptr}, {2019, 10, nullptr},
               {2019, 11, after}, {2019, 12, after},  {2021, 3, after}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
    // Starts as true so that the false checked below proves that PrepareVat27 wrote it.
    bool quarterly = true;
    // Counted before the call: an accepted period must add no question or message.
    const std::size_t asked = answers.asked().size();
    EXPECT_EQ(PrepareVat27(kFirm, c.year, c.month, quarterly), c.refusal == nullptr);
    if (c.refusal) {
      EXPECT_EQ(answers.lastText(), c.refusal);
    } else {
      EXPECT_EQ(answers.asked().size(), asked) << answers.lastText();
      EXPECT_FALSE(quarterly);
    }
  }
  EXPECT_EQ(Vat27EditionForPeriod(2017, 4), 0);
  EXPECT_EQ(Vat27EditionForPeriod(2017, 5), 1);
}

// VAT-27 printed on forms makes each sheet as it fills it: a sum past the
// amount's range (922 337 203 685 477,58), each buyer within it, is told
// before the first and nothing is printed. The control: two buyers of
// 400 000 000 000 000,00 sum to 800 000 000 000 000,00.
TEST_F(Vat27Test, ASumPastTheRangeIsPrintedOnNoForm) {
  // With 600 000 000 000 000 the sum is 1 200 000 000 000 000, past the range, while the single
  // amounts still fit.
  for (const std::int64_t each : {400000000000000, 600000000000000}) {
    SCOPED_TRACE(each);
    Vat27Form f = March2016();
    f.lists[0].AddComputed("5260250274", "Pierwszy", Zloty(each));
    f.lists[0].AddComputed("7740001454", "Drugi", Zloty(each));
    f.UpdateSheetCount();
    // The list of produced files is shared, so it is emptied first; otherwise files left by an
    // earlier print would be counted.
    TheProducedFiles().Clear();
    const std::size_t asked = answers.asked().size();
    const bool printed = PrintVat27OnForms(edekcmd::kPrintPositions, f);
    if (each == 400000000000000) {
      ASSERT_TRUE(printed) << answers.lastText();
      ASSERT_EQ(TheProducedFiles().Files().size(), 1u);
      const std::string text = kalder::testing::ReadFile(TheProducedFiles().Files().front().path);
      // Matching stops after 800, so the check does not depend on how thousands are separated.
      EXPECT_NE(text.find("sumC\t800"), std::string::npos) << text;
      continue;
    }
    ExpectRefused(
        printed, asked,
        "Suma części C za MAR.2016 przekracza zakres kwoty.\nInformacja VAT-27 nie została "
        "wydrukowana.");
  }
}

}  // namespace
