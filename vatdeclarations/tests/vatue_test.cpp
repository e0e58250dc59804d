#include <functional>
#include <string>

#include "edeclarations/tests/storedhostile.h"
#include "vatdeclarations/info/vatue.h"
#include "vatdeclarations/info/vatuek.h"
#include "vatdeclarations/info/vatueperiod.h"
#include "vatdeclarations/tests/infotest.h"

namespace {

class VatUeTest : public InfoTest {
 protected:
  std::string Rows(const VatUeForm& f) {
    std::string s;
    for (int p = 0; p < 3; ++p) {
      s += "CDE"[p];
      s += ":";
      for (const VatUeRow& r : f.parts[static_cast<std::size_t>(p)].Rows())
        s += " " + r.key + (r.triangular ? "/T" : "") + "=" + r.amount.FormatEx(false, 0, true, false, false);
      s += ";";
    }
    return s;
  }

  // The month's form computed from the books.
  VatUeForm FromBooks(bool fifth, int year, int month) {
    VatUeForm f;
    f.fifth = fifth;
    f.h.firmId = kFirm;
    f.h.year = year;
    f.h.firstMonth = f.h.lastMonth = month;
    EXPECT_TRUE(f.ComputeFromBooks());
    return f;
  }

  // A form of the period filled by hand: three supplies (one triangular, one
  // of no amount), an acquisition, a service.
  VatUeForm Filled(bool fifth, int year, int first, int last) {
    VatUeForm f;
    f.fifth = fifth;
    f.h.firmId = kFirm;
    f.h.year = year;
    f.h.firstMonth = first;
    f.h.lastMonth = last;
    EXPECT_TRUE(LoadInfoTaxpayer(kFirm, f.h, true));
    f.edition = fifth ? VatUeFifthEditionForYear(year) : VatUeOldEditionForPeriod(year, last);
    f.h.firstName = "Anna";
    f.h.surname = "Nowak";
    f.h.phone = "221234567";
    f.h.fillDate = D(year, last, 28);
    f.parts[0].Add("DE123456789", Zloty(1235), 0);
    f.parts[0].Add("DE123456789", Zloty(10), 1);
    f.parts[0].Add("CZ12345678", Zloty(0), 0);
    f.parts[1].Add("ATU12345678", Zloty(3600), 1);
    f.parts[2].Add("HU12345678", Zloty(500), 0);
    f.UpdateAttachmentCounts();
    return f;
  }
};

TEST_F(VatUeTest, ComputesThePartsFromTheDocumentsAndTheSalesRegister) {
  auto sale = [&](const char* vatId, PackedDate date) {
    DocRecord r = Doc(date, 1, vatId);
    r.zeroRateKind = 2;
    return r;
  };
  DocRecord wdt = sale("DE123456789", D(2021, 6, 3));
  wdt.netZero = Zloty(1000, 20);
  Sale(wdt, 1);
  // One supply on two lines of the register: one addition.
  DocRecord split = sale("DE 123456789", D(2021, 6, 4));
  split.netZero = Zloty(234, 30);
  const std::int32_t id = Add(split);
  Sr(split.DataVAT, 2, id, Zloty(100));
  Sr(split.DataVAT, 2, id, Zloty(134, 30));
  DocRecord tri = sale("DE123456789", D(2021, 6, 5));
  tri.netZero = Zloty(10);
  tri.vatFlags = vatflag::kTriangular;
  Sale(tri, 3);
  DocRecord services = Doc(D(2021, 6, 6), 1, "HU12345678");
  services.netNotSubject = Zloty(500);
  services.vatFlags = vatflag::kArt100;
  Sale(services, 4);
  DocRecord noDeduction = Doc(D(2021, 6, 7), 1, "ATU12345678");
  noDeduction.netNotSubject = Zloty(300);
  noDeduction.vatFlags = vatflag::kArt100 | vatflag::kNotSubjectNoDeduction;
  Sale(noDeduction, 5);
  DocRecord second = Doc(D(2021, 6, 8), 1, "IT12345678901");
  second.netNotSubject = Zloty(700);
  second.proc = 256;  // TT_D
  Sale(second, 6);
  DocRecord acquisition = Doc(D(2021, 6, 9), 2, "ATU12345678");
  acquisition.vatDueKind = 1;
  acquisition.netBasic = Zloty(800);
  acquisition.vatBasic = Zloty(184);
  acquisition.cy_code = "EUR";
  acquisition.xrate = 451;  // 4.5
  Add(acquisition);
  DocRecord before = sale("DE123456789", D(2021, 5, 31));
  before.netZero = Zloty(99);
  Sale(before, 7);

  const VatUeForm f = FromBooks(true, 2021, 6);
  EXPECT_EQ(Rows(f),
            "C: DE123456789=1235 DE123456789/T=10 IT12345678901/T=700;D: ATU12345678=3600;E: "
            "HU12345678=500;");
  EXPECT_EQ(f.edition, 5);
  EXPECT_EQ(f.h.officeCode, "1471");
  EXPECT_EQ(f.h.fillDate, D(2021, 7, 15));
  // The older edition has no second-taxpayer supplies.
  const VatUeForm old = FromBooks(false, 2021, 6);
  EXPECT_EQ(Rows(old).substr(0, 40), "C: DE123456789=1235 DE123456789/T=10;D: ");
}

// One contractor is one row however its documents keep its VAT number: the
// number whole, the country kept apart (Greece's GR beside the number its VAT
// prefix EL begins), the prefix given twice as a document stored before kept
// it, small letters (art. 97 ust. 10: the prefix and the number are one VAT
// number).
TEST_F(VatUeTest, OneContractorIsOneRowHoweverItsNumberIsStored) {
  int ord = 0;
  auto supply = [&](PackedDate date, double amount, const std::function<void(DocRecord&)>& number) {
    DocRecord r = Doc(date, 1, "");
    number(r);
    r.zeroRateKind = 2;
    r.netZero = Zloty(amount);
    Sale(r, ++ord);
  };
  supply(D(2021, 6, 3), 1000, [](DocRecord& r) { r.SetContractorNip("DE136695976"); });
  supply(D(2021, 6, 4), 200, [](DocRecord& r) { r.SetContractorTaxId("DE", "136695976"); });
  supply(D(2021, 6, 5), 30, [](DocRecord& r) {
    r.vatPrefix = "DE";
    r.nip = "DE136695976";
  });
  supply(D(2021, 6, 6), 4, [](DocRecord& r) { r.SetContractorNip("de136695976"); });
  supply(D(2021, 6, 7), 500, [](DocRecord& r) { r.SetContractorTaxId("GR", "094259216"); });
  supply(D(2021, 6, 8), 60, [](DocRecord& r) { r.SetContractorNip("EL094259216"); });
  const VatUeForm f = FromBooks(true, 2021, 6);
  EXPECT_EQ(Rows(f), "C: DE136695976=1234 EL094259216=560;D:;E:;");
}

TEST_F(VatUeTest, ADatabaseFailureIsShownAndNoFormIsMade) {
  FirmSql("DROP TABLE SR");
  VatUeForm f;
  f.fifth = true;
  f.h.firmId = kFirm;
  f.h.year = 2021;
  f.h.firstMonth = f.h.lastMonth = 6;
  EXPECT_FALSE(f.ComputeFromBooks());
  EXPECT_NE(answers.lastText().find("związany z bazą danych"), std::string::npos)
      << answers.lastText();
}

TEST_F(VatUeTest, EveryEditionIsWrittenAsItsGoldenFileAndReadBackUnchanged) {
  struct Case {
    const char* golden;
    bool fifth;
    int year, first, last;
  } cases[] = {{"VAT-UE(2)-0", false, 2011, 3, 3},  {"VAT-UE(2)-1", false, 2012, 1, 3},
               {"VAT-UE(3)", false, 2014, 2, 2},    {"VAT-UE(4)", false, 2018, 5, 5},
               {"VAT-UE(5)-2020", true, 2020, 7, 7}, {"VAT-UE(5)-2021", true, 2021, 6, 6}};
  for (const Case& c : cases) {
    VatUeForm f = Filled(c.fifth, c.year, c.first, c.last);
    const XmlElemRef root = f.BuildXml(false);
    ASSERT_TRUE(root) << c.golden;
    const std::string text = root.ToXmlText(true);
    EXPECT_EQ(text, Golden(c.golden, text)) << c.golden;
    VatUeForm back;
    back.fifth = c.fifth;
    back.h.firmId = kFirm;
    ASSERT_TRUE(back.ReadXml(Parse(text), f.h.Filler())) << c.golden;
    EXPECT_EQ(back.edition, f.edition) << c.golden;
    EXPECT_EQ(back.BuildXml(false).ToXmlText(true), text) << c.golden;
  }
  // A row of no amount is written with its zero.
  const std::string text = Filled(true, 2021, 6, 6).BuildXml(false).ToXmlText(true);
  EXPECT_NE(text.find("<Grupa1><P_Da>CZ</P_Da><P_Db>12345678</P_Db><P_Dc>0</P_Dc><P_Dd>1</P_Dd>"
                      "</Grupa1>"),
            std::string::npos);
}

TEST_F(VatUeTest, TheFourthEditionValidatesAgainstItsSchema) {
  const std::string text = Filled(false, 2018, 5, 5).BuildXml(false).ToXmlText(true);
  const std::string verdict = Validate(text, "VAT-UE(4)_v1-0E.xsd");
  if (verdict == "skip") GTEST_SKIP() << "the schema needs KodyKrajowUE_v2-0E, missing here";
  EXPECT_EQ(verdict, "");
}

TEST_F(VatUeTest, StoredDocumentsThatDoNotFitAreRefusedWithTheirMessages) {
  const std::string good = Filled(true, 2021, 6, 6).BuildXml(false).ToXmlText(true);
  std::string tooMany = good;
  std::string groups;
  for (int i = 0; i < 1025; ++i)
    groups += "<Grupa1><P_Da>DE</P_Da><P_Db>" + std::to_string(100000000 + i) +
              "</P_Db><P_Dc>1</P_Dc><P_Dd>1</P_Dd></Grupa1>";
  tooMany.replace(tooMany.find("<PozycjeSzczegolowe>") + 20, 0, groups);
  std::string longKey = good;
  longKey.replace(longKey.find("<P_Db>123456789</P_Db>"), 22, "<P_Db>12345678901234</P_Db>");
  std::string variant = good;
  variant.replace(variant.find("wersjaSchemy=\"2-0E\""), 19, "wersjaSchemy=\"3-0E\"");
  std::string noYear = good;
  noYear.replace(noYear.find("<Rok>2021</Rok>"), 15, "");
  struct Case {
    const std::string& text;
    const char* message;
  } cases[] = {{tooMany, "Jest zbyt wiele pozycji - nie mieszczą się w pamięci"},
               {longKey, "Zapisana deklaracja jest niekompletna lub nie można jej odczytać"},
               {variant, "Ta wersja programu nie obsługuje VAT-UE(5) v3-0E"},
               {noYear, "Zapisana deklaracja jest niekompletna lub nie można jej odczytać"}};
  for (const Case& c : cases) {
    VatUeForm f;
    f.fifth = true;
    f.h.firmId = kFirm;
    EXPECT_FALSE(f.ReadXml(Parse(c.text), {})) << c.message;
    EXPECT_EQ(answers.lastText(), c.message);
  }
  VatUeForm old;
  EXPECT_FALSE(old.ReadXml(Parse(good), {}));  // the older form takes no fifth edition
  EXPECT_EQ(answers.lastText(), "Ta wersja programu nie obsługuje VAT-UE(5) v2-0E");
}

TEST_F(VatUeTest, AStoredAmountOrPeriodNotReadKeepsTheFormClosed) {
  const std::string good = ReadGolden("VAT-UE(5)-2021");
  const struct {
    const char* element;
    const char* place;
  } places[] = {{"P_Dc", "Grupa1, P_Dc"}, {"Rok", "Rok"}};
  for (const auto& [element, place] : places)
    for (const char* value : kHostileAmounts) {
      VatUeForm f;
      f.fifth = true;
      f.h.firmId = kFirm;
      EXPECT_FALSE(f.ReadXml(Parse(WithValue(good, element, value)), {})) << value;
      EXPECT_NE(answers.lastText().find(UnreadLine("VAT-UE", place, value)), std::string::npos)
          << answers.lastText();
    }
}

TEST_F(VatUeTest, TheOlderFormRefusesAPeriodOfTheFifthAndAsksBeforeAnotherEdition) {
  VatUeForm f = Filled(false, 2020, 6, 6);
  f.edition = 3;
  EXPECT_FALSE(f.BuildXml(false));
  EXPECT_EQ(answers.lastText(),
            "Za dany okres wymagana jest nowsza wersja formularza.\nAutomatyczne przekształcenie "
            "do tej nowej wersji nie jest możliwe.\nProszę utworzyć informację od nowa.");
  VatUeForm g = Filled(false, 2017, 5, 5);
  g.edition = 2;  // stored as VAT-UE(3), now due as (4)
  answers.Push(IDCANCEL);
  EXPECT_FALSE(g.BuildXml(true));
  EXPECT_EQ(answers.lastText(), "Deklaracja zostanie wysłana w postaci VAT-UE(4)");
  answers.Push(IDOK);
  EXPECT_NE(g.BuildXml(false).ToXmlText(false).find("kodSystemowy=\"VAT-UE (4)\""), std::string::npos);
}

TEST_F(VatUeTest, TheOlderEditionsFillTheMainFormAndTheAttachmentSheets) {
  VatUeForm f = Filled(false, 2014, 2, 2);  // edition (3): 12 rows on the main form
  for (int i = 0; i < 12; ++i) f.parts[0].Add("HU" + std::to_string(10000000 + i), Zloty(i), 0);
  f.UpdateAttachmentCounts();
  ASSERT_EQ(f.parts[0].Count(), 15u);
  EXPECT_EQ(f.sheets[0], 1);
  RecordingOutput main, a, b, c;
  ASSERT_TRUE(WriteVatUePrintedForms(f, main, &a, &b, &c, 0));
  EXPECT_EQ(main.Field(0, "1"), "5260250274");
  EXPECT_EQ(main.Field(0, "4"), "2");
  EXPECT_EQ(main.Field(0, "6"), "2014");
  EXPECT_EQ(main.Field(0, "8"), "#010");
  // Rows in order: CZ, DE, DE triangular, HU...
  EXPECT_EQ(main.Field(0, "C1a"), "CZ");
  EXPECT_EQ(main.Field(0, "C1c"), "");  // zero is not shown
  EXPECT_EQ(main.Field(0, "C2a"), "DE");
  EXPECT_EQ(main.Field(0, "C2c"), "1\u00a0235");
  EXPECT_EQ(main.Field(0, "C3d"), "X");
  EXPECT_EQ(main.Field(0, "C12b"), "10000008");
  EXPECT_EQ(main.Field(0, "C13b"), "-");  // the 13th row goes to VAT-UE/A
  EXPECT_EQ(main.Field(0, "10"), "1");
  EXPECT_EQ(main.Field(0, "11"), "-");
  EXPECT_EQ(main.Field(0, "12"), "-");
  EXPECT_EQ(main.Field(0, "13"), "Anna");
  EXPECT_EQ(main.Field(0, "16"), "28-02-2014");
  ASSERT_EQ(a.sheets.size(), 1u);
  EXPECT_EQ(a.Field(0, "7"), "1");
  EXPECT_EQ(a.Field(0, "B1a"), "HU");
  EXPECT_EQ(a.Field(0, "B1b"), "10000009");
  EXPECT_EQ(a.Field(0, "B3b"), "10000011");
  EXPECT_TRUE(b.sheets.empty());
  // Edition (2) prints the address and signs from position 23.
  VatUeForm o = Filled(false, 2011, 3, 3);
  RecordingOutput m2;
  ASSERT_TRUE(WriteVatUePrintedForms(o, m2, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(m2.Field(0, "10"), "POLSKA");
  EXPECT_EQ(m2.Field(0, "14"), "Polna");
  EXPECT_EQ(m2.Field(0, "19"), "Warszawa");
  EXPECT_EQ(m2.Field(0, "23"), "Anna");
}

// The information names the contractors of other member states by their VAT
// numbers (the VAT act art. 13 ust. 1, art. 100 ust. 8 pkt 2): a Polish
// number, one without a member state's prefix and, for a period from 2021,
// a British one are refused; XI, Northern Ireland, is in the Union's VAT for
// goods only (the Protocol on Ireland/Northern Ireland, art. 8), so a service
// to it is one to the United Kingdom and never stands in part E. The refusal
// names the contractor's number and the document it came from.
TEST_F(VatUeTest, NumbersOfNoOtherMemberStateAreRefusedNamingTheDocument) {
  const std::string tail = ".\nPochodzi z: dokument F/1 z 06.03.2025, kontrahent Kontrahent.\n"
                           "Popraw numer kontrahenta lub dokument.";
  const struct {
    const char* what;
    int year;
    const char* vatId;
    int part;  // 0 a supply of goods, 1 an acquisition, 2 a service
    std::string message;  // empty: written
  } cases[] = {
      {"a service to Northern Ireland", 2025, "XI123456789", 2,
       "Numer kontrahenta \"XI123456789\" w części E (usługi): usługi dla kontrahenta z Irlandii "
       "Północnej są usługami dla Wielkiej Brytanii: XI należy do unijnego systemu VAT tylko w "
       "zakresie towarów" + tail},
      {"goods to Northern Ireland", 2025, "XI123456789", 0, ""},
      {"goods from Northern Ireland", 2025, "XI123456789", 1, ""},
      {"a British number in 2025", 2025, "GB123456789", 0,
       "Numer kontrahenta \"GB123456789\" w części C (dostawy towarów): od 1 stycznia 2021 r. "
       "Wielka Brytania nie jest państwem członkowskim (towary z Irlandii Północnej i do niej "
       "wykazuje się z kodem XI)" + tail},
      {"a British number in 2020", 2020, "GB123456789", 0, ""},
      {"a Polish number", 2025, "PL5260250274", 1,
       "Numer kontrahenta \"PL5260250274\" w części D (nabycia towarów): to polski numer, a "
       "informacja wykazuje kontrahentów z innych państw członkowskich" + tail},
      {"a number without a prefix", 2025, "5260250274", 2,
       "Numer kontrahenta \"5260250274\" w części E (usługi): numer bez kodu państwa "
       "członkowskiego Unii Europejskiej" + tail},
      {"a Swiss number", 2025, "CHE123456789", 0,
       "Numer kontrahenta \"CHE123456789\" w części C (dostawy towarów): kod CH nie jest kodem "
       "państwa członkowskiego Unii Europejskiej (Grecja: EL)" + tail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FirmSql("DELETE FROM Ledger");
    FirmSql("DELETE FROM SR");
    // The fifth edition starts in June 2020.
    const int month = c.year == 2020 ? 6 : 3;
    DocRecord doc = Doc(D(c.year, month, 6), c.part == 1 ? 2 : 1, c.vatId);
    if (c.part == 0) {
      doc.zeroRateKind = 2;
      doc.netZero = Zloty(1000);
    } else if (c.part == 2) {
      doc.netNotSubject = Zloty(1000);
      doc.vatFlags = vatflag::kArt100;
    } else {
      doc.vatDueKind = 1;
      doc.netBasic = Zloty(1000);
      doc.vatBasic = Zloty(230);
    }
    if (c.part == 1)
      Add(doc);
    else
      Sale(doc, 1);
    VatUeForm f;
    f.fifth = true;
    f.h.firmId = kFirm;
    f.h.year = c.year;
    f.h.firstMonth = f.h.lastMonth = month;
    ASSERT_TRUE(f.ComputeFromBooks());
    ASSERT_EQ(f.parts[static_cast<std::size_t>(c.part)].Count(), 1u) << Rows(f);
    int badPart = -1;
    std::size_t badRow = 99;
    const bool written = static_cast<bool>(f.BuildXml(false, &badPart, &badRow));
    EXPECT_EQ(written, c.message.empty());
    if (!c.message.empty()) {
      EXPECT_EQ(answers.lastText(), c.message);
      EXPECT_EQ(badPart, c.part);
      EXPECT_EQ(badRow, 0u);
    }
  }
  // A correction refuses the number it declares now; a row that only takes
  // back what was filed may name the number that was wrong.
  VatUekForm k;
  k.fifth = true;
  k.h.firmId = kFirm;
  k.h.year = 2025;
  k.h.firstMonth = k.h.lastMonth = 3;
  k.parts[0].Append(VatUekRow{"GB123456789", 0, VatUekRow::kWas, Zloty(100), Zloty(0)});
  EXPECT_TRUE(k.CheckVatNumbers(nullptr, nullptr));
  k.parts[0].AddCurrent("PL5260250274", Zloty(100), 0, "dokument F/2 z 07.03.2025, kontrahent Nowak");
  int badPart = -1;
  EXPECT_FALSE(k.CheckVatNumbers(&badPart, nullptr));
  EXPECT_EQ(badPart, 0);
  EXPECT_EQ(answers.lastText(),
            "Numer kontrahenta \"PL5260250274\" w części C (dostawy towarów): to polski numer, a "
            "informacja wykazuje kontrahentów z innych państw członkowskich.\nPochodzi z: dokument "
            "F/2 z 07.03.2025, kontrahent Nowak.\nPopraw numer kontrahenta lub dokument.");
}

TEST(VatUePeriodTest, TheQuarterlyLimitIsStrictAndTheQuestionsSayWhy) {
  ScopedNumberFormat polish(ScopedNumberFormat::Polish());
  EXPECT_EQ(WdtQuarterlyThreshold(2011), Zloty(500000));
  EXPECT_EQ(WdtQuarterlyThreshold(2012), Zloty(250000));
  auto judge = [](CAmount january, CAmount february, CAmount acquisitions) {
    FirmMonthSums sums(1);
    MonthSums j, f;
    j.wdt = january;
    f.wdt = february;
    f.due_net_1 = acquisitions;
    sums.Set(2016 * 12 + 0, j);
    sums.Set(2016 * 12 + 1, f);
    return JudgeVatUeQuarter(2016, 1, sums);
  };
  EXPECT_EQ(judge(Zloty(100000), Zloty(150000), Zloty(50000)).kind,
            VatUeQuarterVerdict::kQuarterly);
  const VatUeQuarterVerdict over = judge(Zloty(100000), Zloty(150000, 1), Zloty(0));
  ASSERT_EQ(over.kind, VatUeQuarterVerdict::kSupplies);
  const VatUePeriodQuestion march = VatUePeriodQuestionFor(3, 1, over, 0);
  EXPECT_EQ(march.text,
            "Całkowita wartość dostaw za dwa pierwsze miesiące wybranego kwartału wynosi "
            "250\u00a0000,01 zł, czyli przekracza ustawowe 250\u00a0000 zł.\nW takim przypadku "
            "VAT-UE składa się za miesiąc. Należy też złożyć  VAT-UE za poprzednie miesiące "
            "kwartału.");
  EXPECT_TRUE(march.monthlyDefault);
  EXPECT_EQ(judge(Zloty(0), Zloty(0), Zloty(50000, 1)).kind, VatUeQuarterVerdict::kAcquisitions);
  const VatUePeriodQuestion january = VatUePeriodQuestionFor(1, 1, {}, 0);
  EXPECT_EQ(january.text,
            "Są (na razie) spełnione ustawowe warunki by VAT-UE złożyć za kwartał a nie za "
            "miesiąc.");
  EXPECT_FALSE(january.monthlyDefault);
  EXPECT_EQ(VatUePeriodQuestionFor(2, 1, {}, 2016 * 12).text,
            "VAT-UE dla wybranego miesiąca można by, zgodnie z ustawą, złożyć za kwartał, jednak "
            "złożono już  VAT-UE za miesiąc STY.2016.\nWobec tego wskazane jest również złożenie "
            "VAT-UE za wybrany miesiąc.");
  // An earlier quarter over the limit, nearest first.
  FirmMonthSums sums(1);
  MonthSums big;
  big.wdt = Zloty(300000);
  sums.Set(2015 * 12 + 6, big);  // July 2015: the third quarter
  const VatUeQuarterVerdict earlier = JudgeVatUeQuarter(2016, 4, sums);
  ASSERT_EQ(earlier.kind, VatUeQuarterVerdict::kEarlierQuarter);
  EXPECT_EQ(earlier.quarter, 3);
  EXPECT_EQ(earlier.year, 2015);
}

TEST_F(VatUeTest, FromSeventeenTheMonthIsThePeriodAndAQuarterIsChosenInTheBox) {
  int first = 0, last = 0, asked = 0;
  auto ask = [&asked](int answer) {
    return [&asked, answer](const VatUePeriodQuestion&) {
      ++asked;
      return answer;
    };
  };
  ASSERT_TRUE(PlanVatUePeriod(kFirm, 2017, 5, ask(kPeriodQuarterly), first, last));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 5);
  ASSERT_TRUE(PlanVatUePeriod(kFirm, 2016, 5, ask(kPeriodQuarterly), first, last));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 6);
  EXPECT_FALSE(PlanVatUePeriod(kFirm, 2016, 5, ask(IDCANCEL), first, last));
  EXPECT_FALSE(PlanVatUePeriod(kFirm, 2004, 5, ask(kPeriodMonthly), first, last));
}

// A monthly VAT-UE of the quarter whose sending's answer is not known may
// not have been filed: the period box says so, and names a month filed
// beside it as filed.
TEST_F(VatUeTest, AMonthWhoseSendingIsNotKnownIsNotToldAsFiled) {
  const auto plant = [this](int month, int status) {
    FirmSql("INSERT INTO edeklar (sub, symbol, name, status, from_date, thru_date, doc) VALUES "
            "('', 'VAT-UE', 'VAT-UE(3)', " +
            std::to_string(status) + ", " + std::to_string(MakePackedDate(2016, month, 1)) + ", " +
            std::to_string(PackedLastDayOfMonth(2016, month)) + ", 'x')");
  };
  std::string told;
  const auto plan = [this, &told] {
    int first = 0, last = 0;
    told.clear();
    EXPECT_TRUE(PlanVatUePeriod(kFirm, 2016, 3,
                                [&told](const VatUePeriodQuestion& q) {
                                  told = q.text;
                                  return kPeriodMonthly;
                                },
                                first, last));
  };
  plant(1, 3000);
  plan();
  EXPECT_EQ(told,
            "VAT-UE dla wybranego miesiąca można by, zgodnie z ustawą, złożyć za kwartał, jednak "
            "nie wiadomo, czy VAT-UE za miesiąc STY.2016 został już złożony: nie jest znany stan "
            "jego wysyłki.\nJeśli został złożony, wskazane jest również złożenie VAT-UE za "
            "wybrany miesiąc.");
  plant(2, 2200);
  plan();
  EXPECT_EQ(told,
            "VAT-UE dla wybranego miesiąca można by, zgodnie z ustawą, złożyć za kwartał, jednak "
            "złożono już  VAT-UE za miesiąc LUT.2016.\nWobec tego wskazane jest również złożenie "
            "VAT-UE za wybrany miesiąc.");
}

}  // namespace
