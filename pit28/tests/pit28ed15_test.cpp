// The returns of the years up to 2020 (edition 15): the variants' documents
// both ways, the chain, the checks, the printout and the year's block of
// the years up to 2012.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "base/settings/registrystore.h"
#include "base/text/ansi.h"
#include "base/xml/xmldom.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/makezql.h"
#include "pit28/edition15/layouts.h"
#include "pit28/edition15/pit28return.h"
#include "pit28/tests/pit28ownertest.h"

namespace pit28ed15_test {

using PIT28_15::PIT28Pg;
using PIT28_15::PIT28Return;
using PIT28_15::Row;

// Drops the form name, symbol, filler data and focus that WriteXml also returns, since the callers
// need only the document and the success flag.
bool Write15(PIT28Return& r, XmlElemRef& doc, bool sending = false) {
  std::string formName, symbol;
  EdekFillerData filler;
  PIT28_15::Pit28Focus focus;
  return r.WriteXml(doc, formName, filler, symbol, sending, focus);
}

struct Golden {
  int year;
  bool pit28s;
  const char* name;
};
// The list starts at 2013 because a 2012 return is refused as a document. 2018 appears twice, once
// for PIT-28 and once for PIT-28S.
constexpr Golden kGolden[] = {
    {2013, false, "pit28_15_v2"}, {2014, false, "pit28_15_v3"}, {2015, false, "pit28_15_v4"},
    {2016, false, "pit28_15_v5"}, {2017, false, "pit28_15_v6"}, {2018, false, "pit28_15_v7"},
    {2018, true, "pit28s_15_v7"}, {2019, false, "pit28_15_v8"}, {2020, false, "pit28_15_v9"},
};

// Each document is compared with its stored text, read into an empty return and written again. The
// second text must equal the first, so a field lost on reading shows up as a difference.
TEST(Pit28Ed15Return, DocumentsOfEveryVariantAreGoldenAndReadBackUnchanged) {
  for (const Golden& g : kGolden) {
    SCOPED_TRACE(g.name);
    PIT28Return r(7, static_cast<std::int16_t>(g.year));
    FillSample15(r, g.pit28s);
    if (g.year >= 2019) {
      // A payment this large makes an overpayment, which brings the refund account into play. It
      // is set directly, so RecalcPayment has to run before the document is written.
      r.Page.V(Row::Paid) = A("99999");
      r.Page.RecalcPayment(false);
      r.Page.AccountHolder = "Jan Nowak";
      // A Polish account needs no SWIFT; a foreign bank's country the
      // dictionary does not know is asked about (OK).
      r.Page.AccountIban = g.year == 2019 ? "PL61109010140000071219812874" : "DE89370400440532013000";
      r.Page.AccountSwift = g.year == 2019 ? "" : "COBADEFFXXX";
      r.Page.QuarterlyLumpSum = true;
    }
    // Answers are queued in advance because writing may ask questions, first for the original and
    // then for the copy.
    ScopedMsgBoxAnswers answers({IDOK, IDOK, IDOK, IDOK});
    XmlElemRef doc;
    ASSERT_TRUE(Write15(r, doc)) << answers.lastText();
    const std::string text = doc.ToXmlText(true);
    ExpectGolden(text, g.name);

    // Created with year 0, so the year and the variant checked below can come only from the
    // document. The PIT-28S flag, by contrast, is set by hand before reading.
    PIT28Return back(7, 0);
    back.Page.IsPit28S = g.pit28s;
    ASSERT_TRUE(back.ReadXml(ParseXml(text, "Deklaracja", false), EdekFillerData{}, true)) << answers.lastText();
    EXPECT_EQ(back.Page.TaxYear, g.year);
    EXPECT_EQ(back.Page.VariantIndex, PIT28_15::VariantOfYear(g.year));
    EXPECT_EQ(back.Persons[0].lastName, "Nowak");
    ASSERT_EQ(back.Partnerships.rows.size(), 1u);
    // Given to the copy by hand so that both writes use the same source of country names.
    back.CountryName = r.CountryName;
    XmlElemRef again;
    ASSERT_TRUE(Write15(back, again)) << answers.lastText();
    EXPECT_EQ(again.ToXmlText(true), text);
  }
}

TEST(Pit28Ed15Return, WhatTheVariantsWriteDifferently) {
  struct Case {
    int year;
    const char* present;  // an element the variant writes
    const char* absent;   // one it does not
  } cases[] = {
      {2013, "P_49", "P_53"},        // the text "0"
      {2015, "P_53", "P_49"},        //
      {2018, "P_UDZ", "P_53"},       // no text "0" from 2018
      {2019, "P_152_1", "P_189"},    // the quarterly flag as an element of 152
      {2020, "P_189", "P_152_1"},    // and as a choice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    PIT28Return r(7, static_cast<std::int16_t>(c.year));
    FillSample15(r, false);
    // Needed for the 2019 and 2020 cases, whose elements for this flag are being compared.
    r.Page.QuarterlyLumpSum = true;
    ScopedMsgBoxAnswers answers;
    XmlElemRef doc;
    ASSERT_TRUE(Write15(r, doc)) << answers.lastText();
    const std::string text = doc.ToXmlText(true);
    // The search includes the closing bracket, so looking for P_152 would not match P_152_1.
    EXPECT_NE(text.find(std::string("<") + c.present + ">"), std::string::npos);
    EXPECT_EQ(text.find(std::string("<") + c.absent + ">"), std::string::npos);
  }
  // P_UDZ is the sum of the rounded proportions up to 2018, "100" after.
  for (const auto& [year, sum] : {std::pair{2016, "99.99"}, {2019, "100"}}) {
    PIT28Return r(7, static_cast<std::int16_t>(year));
    FillSample15(r, false);
    // Clears the sample's revenue so that only the three equal amounts set next decide the
    // proportions.
    for (Row row : {Row::Own, Row::Partner, Row::Rental})
      for (int k = 0; k < PIT28_15::kColumns; ++k) r.Page.V(row, k) = CAmount();
    // Three equal columns give 33,33 % each after rounding. Their sum is 99,99, which is what 2016
    // writes, while 2019 writes 100.
    for (int slot : {4, 3, 1}) r.Page.V(Row::Own, slot) = A("100");
    r.Page.TakeOverYearData(Pit28YearTotals{}, false);
    XmlElemRef doc;
    ScopedMsgBoxAnswers answers;
    ASSERT_TRUE(Write15(r, doc)) << answers.lastText();
    EXPECT_EQ(doc.GetDescendantText("P_UDZ"), sum) << year;
  }
  // 2013 marks Podmiot1 with P_1A; 2015 writes the person without etd:.
  for (int year : {2013, 2015}) {
    PIT28Return r(7, static_cast<std::int16_t>(year));
    FillSample15(r, false);
    XmlElemRef doc;
    ScopedMsgBoxAnswers answers;
    ASSERT_TRUE(Write15(r, doc)) << answers.lastText();
    const std::string text = doc.ToXmlText(true);
    // Comparing with the year checks both directions: the mark must be there for 2013 and must be
    // absent for 2015.
    EXPECT_EQ(text.find("poz=\"P_1A\"") != std::string::npos, year == 2013);
    EXPECT_EQ(text.find("<etd:NIP>") != std::string::npos, year == 2013);
  }
}

TEST(Pit28Ed15Return, WritingAndReadingRefused) {
  {
    // A 2012 return has no document. Writing fails without a message, so the caller gets only the
    // false result.
    PIT28Return r(7, 2012);
    FillSample15(r, false);
    ScopedMsgBoxAnswers answers;
    XmlElemRef doc;
    EXPECT_FALSE(Write15(r, doc));
    EXPECT_TRUE(answers.asked().empty());
  }
  struct Case {
    const char* variant;
    const char* schema;
    int read;  // the variant read, -1 refused
    const char* message;
  } cases[] = {
      {"19", "2-0E", 5, ""},
      {"19", "1-0E", 4, ""},
      {"16", "1-1E", -1, ""},
      {"24", "1-0E", -1, "Ta wersja programu nie obsługuje PIT-28(24) v1-0E"},
  };
  // Every case has the same year 2016, so the variant and schema version decide: for variant 19,
  // schema 2-0E gives index 5 and 1-0E gives 4. Variant 16 is refused silently and variant 24 with
  // a message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    const std::string xml = std::string("<Deklaracja><Naglowek><KodFormularza wersjaSchemy=\"") + c.schema +
                            "\">PIT-28</KodFormularza><WariantFormularza>" + c.variant +
                            "</WariantFormularza><Rok>2016</Rok></Naglowek></Deklaracja>";
    // Starts with year 0, so nothing in the return hints at the variant before the header is read.
    PIT28Return r(7, 0);
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(r.ReadXml(ParseXml(xml, "Deklaracja", false), EdekFillerData{}, true), c.read >= 0);
    if (c.read >= 0) {
      EXPECT_EQ(r.Page.VariantIndex, c.read);
    }
    EXPECT_EQ(answers.lastText(), c.message);
  }
}

// This edition writes the rate as 3,0%, unlike edition 25, which writes 3%. The negative amount
// also stops the document from being written.
TEST(Pit28Ed15Return, ANegativeRevenueStopsTheDocumentWithItsRateText) {
  PIT28Return r(7, 2016);
  FillSample15(r, false);
  r.Page.V(Row::Own, 4) = A("-1");
  ScopedMsgBoxAnswers answers;
  XmlElemRef doc;
  EXPECT_FALSE(Write15(r, doc));
  EXPECT_EQ(answers.lastText(), "Przychód z działalności na własne nazwisko wg stawki 3,0% nie może być ujemny");
}

// The entries of edition 15 take negative amounts: the chain counts them
// and the document carries them with their sign both ways.
TEST(Pit28Ed15Return, NegativeEntriesReachTheChainAndTheDocument) {
  PIT28Return r(7, 2016);
  FillSample15(r, false);
  // Taken before the changes, so the expected result does not depend on the sample's own figures.
  const CAmount lumpSum = r.Page.V(Row::LumpSum);
  struct Case {
    Row row;
    const char* amount;
    const char* element;  // 2015-2017's numbers
  } cases[] = {
      {Row::Additions, "-50", "P_105"},
      {Row::TaxAbroad, "-30", "P_106"},
      {Row::SocialAbroad, "-20", "P_70"},
      {Row::HealthAbroad, "-5", "P_109"},
  };
  for (const Case& c : cases) r.Page.V(c.row) = A(c.amount);
  r.Page.RecalcLumpSum(false);
  // The negative addition lowers the lump sum by 50. Tax paid abroad is subtracted, so its -30
  // raises the sum by 30, and the net change is -20.
  EXPECT_EQ(r.Page.V(Row::LumpSum), lumpSum - A("50") + A("30"));
  ScopedMsgBoxAnswers answers({IDOK, IDOK});
  XmlElemRef doc;
  ASSERT_TRUE(Write15(r, doc)) << answers.lastText();
  const std::string text = doc.ToXmlText(true);
  PIT28Return back(7, 0);
  ASSERT_TRUE(back.ReadXml(ParseXml(text, "Deklaracja", false), EdekFillerData{}, true)) << answers.lastText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // Builds the full element, for example <P_105>-50.00</P_105>, so the sign, the two decimals
    // and the element number are checked together.
    const std::string element = "<" + std::string(c.element) + ">" + c.amount + ".00</" + c.element + ">";
    EXPECT_NE(text.find(element), std::string::npos) << text;
    EXPECT_EQ(back.Page.V(c.row), A(c.amount));
  }
  // The return read back must arrive at the same lump sum, so the negative entries count the same
  // way after the round trip.
  EXPECT_EQ(back.Page.V(Row::LumpSum), r.Page.V(Row::LumpSum));
}

// Revenue in the 2020 decrease case is 50 000 + 100 000 + 12 000 = 162 000. The 3 % share is
// 0,3086, or 49 993,20, which leaves 6,80 and a base of 7. The 12,5 % rental share is 0,0741, or
// 12 004,20, and that is the amount carried.
TEST(Pit28Ed15Chain, RentalThresholdDecreasesAndHealth) {
  struct Case {
    const char* what;
    int year;
    const char* decreases;  // PIT/WZR lists B + E
    const char* health;
    const char* rental85, *rental125, *taxed3, *carried, *healthDeducted;
  } cases[] = {
      // 2017: rental over the threshold stays at 8,5 %; 2018 moves the rest.
      {"2017", 2017, "0", "100", "112000", "0", "0", "0", "100"},
      {"2018", 2018, "0", "100", "100000", "12000", "0", "0", "100"},
      // 2020: a decrease above the revenue after deductions is used only up
      // to it (162 000), spread by the proportions to four places over the
      // columns up to 10 %; 3 % keeps 50 000 - 49 993,20, and what the rental
      // 12,5 % share would take is carried.
      {"2020 decrease", 2020, "500000", "0", "100000", "12000", "7", "12004.20", "0"},
      // A negative sum of health contributions does not raise the tax.
      {"negative health", 2020, "0", "-500", "100000", "12000", "50000", "0", "0"},
  };
  struct Wz : pit28::Pit28Neighbours {
    CAmount decreases;
    // Answers for list 1 only and gives zero for the others, so the decrease is counted once.
    CAmount WzListTotal(int list) override { return list == 1 ? decreases : CAmount(); }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PIT28Pg pg;
    Wz wz;
    wz.decreases = A(c.decreases);
    pg.Neighbours = &wz;
    // Year and variant are set before the steps below because the treatment of rental over the
    // threshold depends on them: 2017 keeps 112 000 at 8,5 % although ApplyRentalThreshold is
    // called for it too.
    pg.TaxYear = static_cast<std::int16_t>(c.year);
    pg.VariantIndex = static_cast<std::uint8_t>(PIT28_15::VariantOfYear(c.year));
    pg.OwnRevenueByRate[4] = A("50000");
    pg.V(Row::Rental, PIT28_15::kRental85) = A("112000");
    pg.ApplyRentalThreshold(A("100000"));
    // Brings the own revenue by rate into the page's rows, so it must follow the assignment above
    // and come before the yearly chain.
    pg.TakeRevenueByRate();
    Pit28Data data;
    // One month is enough, since the yearly amount is a sum. A sum of -500 must end as a deduction
    // of 0.
    data.month(1).SetAmount(pit28::kHealthTax, A(c.health));
    pg.TakeMonthData(data);
    pg.TakeOverYearData(Pit28YearTotals{}, false);
    EXPECT_EQ(pg.V(Row::Rental, PIT28_15::kRental85), A(c.rental85));
    EXPECT_EQ(pg.V(Row::Rental, PIT28_15::kRental125), A(c.rental125));
    // Only 2020 has these two results compared. The zeros for 2017 and 2018 just fill the table.
    if (c.year == 2020) {
      EXPECT_EQ(pg.V(Row::Taxed, 4), A(c.taxed3));
      EXPECT_EQ(pg.V(Row::DecCarried), A(c.carried));
    }
    EXPECT_EQ(pg.V(Row::Health), A(c.healthDeducted));
  }
}

// The checks run in a fixed order. The case of -1 has the year 2000, which is also too early, yet
// the message is about the negative amount, so that check comes before the year. For 2016 the
// earliest year allowed is 2011.
TEST(Pit28Ed15Checks, MainPageChecksInOrder) {
  struct Case {
    const char* what;
    const char* social;
    const char* socialAbroad;
    const char* exempt20;
    int exemptYear;
    int focus;
    const char* message;
  } cases[] = {
      {"paid abroad equal to the contributions", "100", "100", "0", 0, 0, ""},
      {"a grosz more", "100", "100.01", "0", 0, 2512,
       "Składki zapłacone za granicą nie mogą być większe niż suma wszystkich składek"},
      {"a negative 20 %", "0", "0", "-1", 2000, 2525, "20% należnego ryczałtu nie może być ujemne"},
      {"the year T - 5", "0", "0", "10", 2011, 0, ""},
      {"the year T - 6", "0", "0", "10", 2010, 2524, "Rok objęty zwolnieniem nie może być wcześniejszy niż 2011"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PIT28Return r(7, 2016);
    FillSample15(r, false);
    r.Page.SocialContribFromBooks = A(c.social);
    r.Page.V(Row::SocialAbroad) = A(c.socialAbroad);
    r.Page.V(Row::Exempt20) = A(c.exempt20);
    r.Page.ExemptionYear = static_cast<std::int16_t>(c.exemptYear);
    // Clears the organisation and its amount so that the check of that amount cannot answer before
    // the one being tried.
    r.Page.KrsNumber.clear();
    r.Page.V(Row::Opp) = CAmount();
    // The entries were written directly, so the totals must be recalculated before they are
    // validated.
    r.Page.RecalcTotals(false);
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(r.Page.ValidateMainPage(), c.focus);
    EXPECT_EQ(answers.lastText(), c.message);
  }
}

// The same value moves between field numbers: the 3 % own revenue is field 21 in 2010, 20 in 2012
// and 19 in 2019.
TEST(Pit28Ed15Print, NumbersOfTheVariants) {
  struct Case {
    int year;
    const char* firstOwn;      // the 3 % own revenue's field
    const char* activities;    // the PIT-28/A flag's field
    const char* check152;      // 2019's flags in one check
  } cases[] = {
      {2010, "21", "136", "<none>"},
      {2012, "20", "133", "<none>"},
      {2019, "19", "<none>", "check:010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    PIT28Return r(7, static_cast<std::int16_t>(c.year));
    FillSample15(r, false);
    r.Activities.isNeeded = 1;
    r.Page.QuarterlyLumpSum = true;
    Recording out;
    r.PrintInto(out, 0, false);
    EXPECT_EQ(out.At(c.firstOwn), "50000.40");
    // For 2019 the marker means that no field is named here, so the comparison is skipped. For
    // field 152 below it is compared literally, as the recording's answer for a field that was not
    // printed.
    if (std::string(c.activities) != "<none>") {
      EXPECT_EQ(out.At(c.activities), "1");
    }
    EXPECT_EQ(out.At("152"), c.check152);
  }
}

class Pit28Ed15YearTotals : public Pit28OwnerTest {};

// The return and the monthly computation share one file per owner and year. Saving the return must
// write its own fields alone, so that a month changed after the return was opened is not
// overwritten with the older copy.
TEST_F(Pit28Ed15YearTotals, OkWritesOnlyTheReturnsFieldsAndKeepsAMonthChangedElsewhere) {
  PIT28Return r(owner, 2012);
  Start(r, 2012);
  Pit28Data data;
  data.month(1).SetAmount(pit28::kDue, A("100"));
  data.totals.SetAmount(0, A("5"));
  ASSERT_TRUE(WritePit28DataFile(owner, 2012, data, Pit28Fields::Whole));
  // Read back so that the return starts from what the file holds, not from the structure in
  // memory.
  ASSERT_TRUE(ReadPit28DataFile(owner, 2012, data));
  r.YearTotals = data.totals;
  r.TakeOverYearData(true);
  EXPECT_EQ(r.Page.V(Row::Additions), A("5"));
  // Taking the data over must not count as a change, otherwise closing an untouched return would
  // look like an edit.
  EXPECT_FALSE(r.YearTotalsChanged());

  // Meanwhile the lump-sum computation changes January in the file.
  Pit28Data other = data;
  other.month(1).SetAmount(pit28::kDue, A("250"));
  // The range 1 to 1 limits this write to January's results. The return r still knows nothing of
  // the 250.
  ASSERT_TRUE(WritePit28DataFile(owner, 2012, other, Pit28Fields::PeriodResults, 1, 1));

  r.Page.V(Row::Additions) = A("7.50");
  r.Page.KrsNumber = "0000012345";
  r.Page.CorrectionFlag = 1;
  EXPECT_TRUE(r.YearTotalsChanged());
  ASSERT_TRUE(r.SaveYearTotals());
  Pit28Data after;
  ASSERT_TRUE(ReadPit28DataFile(owner, 2012, after));
  // January keeps the 250 written in between, although the return was loaded when it was 100.
  EXPECT_EQ(after.month(1).GetAmount(pit28::kDue), A("250"));
  EXPECT_EQ(after.totals.GetAmount(0), A("7.50"));
  // The correction flag is byte 27 of the yearly block and the KRS number starts at byte 28. It is
  // read as a C string, so it must be stored with a closing zero.
  EXPECT_EQ(after.totals.bytes[27], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.totals.bytes.data() + 28)), "0000012345");
  // Saving also renews the state used for comparison, so a second save would find nothing to
  // write.
  EXPECT_FALSE(r.YearTotalsChanged());
}

// The outside forms program's print (41987) through the kit's seam, on the
// stand-in library of the kit's tests: the form under the variant's title
// name (its own short name by default), titled "PIT-28", opened with view
// flag 0; amounts with "." and no underscore fields.
class Pit28Ed15FormsProgram : public Pit28OwnerTest {
 protected:
  Pit28Ed15FormsProgram() {
    const std::string lib = zql_.file("VORNA32.so");
    std::filesystem::copy_file(std::string(KALDER_FAKE_FORMS_DIR) + "/full/VORNA32.so", lib);
    fake_ = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (auto reset = reinterpret_cast<void (*)()>(dlsym(fake_, "FakeForms_Reset"))) reset();
    SetMachineIniString("Formularze", "katalog", zql_.path().c_str());
    EXPECT_TRUE(InstallFormsProgramPrinter());
  }
  ~Pit28Ed15FormsProgram() override {
    // The printer is removed before the library is closed, so later tests do not inherit it.
    SetFormsProgramPrinter(nullptr);
    if (fake_) dlclose(fake_);
  }
  // The library logs in the ANSI code page, so the text is converted before it is compared with
  // UTF-8 strings. Without the log function the result is empty.
  std::string Log() const {
    auto log = reinterpret_cast<const char* (*)()>(dlsym(fake_, "FakeForms_Log"));
    return log ? AnsiToUtf8(log()) : "";
  }

  // The destructor body runs before members are destroyed, so the library is closed before its
  // folder goes away.
  kalder::testing::TempDir zql_;
  void* fake_ = nullptr;
};

TEST_F(Pit28Ed15FormsProgram, TheReturnGoesToTheFormOfItsVariant) {
  struct Case {
    int year;
    bool pit28s;
    const char* setting;  // the program's own name for the variant's title name
    const char* form;
    const char* firstOwn;  // the 3 % own revenue
  } cases[] = {
      {2010, false, nullptr, "PIT28_15", "p21=50000.40"},
      {2016, false, nullptr, "PIT28_19", "p20=50000.40"},
      {2018, true, "PIT-28S(21)", "P28S_21", "p20=50000.40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    // Clears the calls of the previous case. The check of the first log line relies on this.
    if (auto reset = reinterpret_cast<void (*)()>(dlsym(fake_, "FakeForms_Reset"))) reset();
    // Maps the variant's title name to another form name. Cases without a setting use the default
    // name, such as PIT28_19 for 2016.
    if (c.setting) SetRegistryString("Formularze ZQL", c.setting, c.form);
    PIT28Return r(owner, static_cast<std::int16_t>(c.year));
    FillSample15(r, c.pit28s);
    // Without an organisation and its amount, no question about them can take the answer queued
    // next.
    r.Page.KrsNumber.clear();
    r.Page.V(Row::Opp) = CAmount();
    answers.Push(IDNO);  // without the attachments
    pit28::Pit28Focus focus;
    EXPECT_TRUE(r.PrintRun(edekcmd::kPrintFormsProgram, false, focus)) << answers.lastText();
    EXPECT_EQ(answers.asked().back().text, "Czy wydrukować też załączniki?");
    const std::string log = Log();
    EXPECT_EQ(log.substr(0, log.find('\n')), std::string("Create ") + c.form + "||0");
    EXPECT_NE(log.find("p1=1234563218\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("p1N="), std::string::npos) << log;
    EXPECT_EQ(log.find("=_"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(c.firstOwn) + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("OpenWidok 7|PIT-28|0\n"), std::string::npos) << log;
  }
  // Only edition 15 has the command.
  PIT28_25::PIT28Return later(owner, 2024);
  FillSample(later, false);
  pit28::Pit28Focus focus;
  if (auto reset = reinterpret_cast<void (*)()>(dlsym(fake_, "FakeForms_Reset"))) reset();
  EXPECT_FALSE(later.PrintRun(edekcmd::kPrintFormsProgram, false, focus));
  EXPECT_EQ(Log(), "");
}

// With the attachments PIT-28/A comes first after the return, and the
// PIT/WZR of 2020 is its own page's.
TEST_F(Pit28Ed15FormsProgram, TheAttachmentsFollowInTheirOrder) {
  PIT28Return r(owner, 2016);
  FillSample15(r, false);
  r.Page.KrsNumber.clear();
  r.Page.V(Row::Opp) = CAmount();
  // Makes PIT-28/A part of the printout, so its place among the attachments can be checked.
  r.Activities.isNeeded = 1;
  r.Activities.activityKind = "handel";
  r.Activities.activityPlace = "Łódź";
  answers.Push(IDYES);
  pit28::Pit28Focus focus;
  EXPECT_TRUE(r.PrintRun(edekcmd::kPrintFormsProgram, false, focus)) << answers.lastText();
  const std::string log = Log();
  std::vector<std::string> created;
  // Collects the form name from each Create line, the text between "Create " and the first bar:
  // "Create PIT28_19||0" gives PIT28_19. Later matches start at the line break, so the inner
  // search steps over it.
  for (std::size_t at = log.find("Create "); at != std::string::npos; at = log.find("\nCreate ", at + 1))
    created.push_back(log.substr(log.find("Create ", at) + 7, log.find('|', at) - log.find("Create ", at) - 7));
  // Stops here if too few forms were created, since the next line reads the first element.
  ASSERT_GE(created.size(), 3u) << log;
  EXPECT_EQ(created[0], "PIT28_19");
  EXPECT_NE(log.find("|PIT-28/A|"), std::string::npos) << log;
  // Positions in the log give the order of the calls, so the smaller one was opened first.
  EXPECT_LT(log.find("|PIT-28/A|"), log.find("|PIT-28/B|")) << log;
}

}  // namespace pit28ed15_test
