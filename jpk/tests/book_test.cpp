#include <gtest/gtest.h>

#include <cstring>

#include "jpk/book/jpkbook.h"
#include "jpk/tests/jpktest.h"
#include "ledger/stock/stocktake.h"
#include "platform/testing/foreignwrite.h"

namespace {

class BookTest : public JpkTest {
 protected:
  // Stores the stocktakings of a year: slots with their values, and the
  // December mark.
  void StockTakes(int year, std::vector<std::pair<int, double>> slots, bool decemberMark) {
    std::array<CAmount, StockTakeSet::kSlots> values{};
    std::array<bool, StockTakeSet::kSlots> present{};
    for (auto [slot, value] : slots) {
      present[static_cast<std::size_t>(slot)] = true;
      values[static_cast<std::size_t>(slot)] = A(value);
    }
    StockTakeSet set;
    set.Init(kFirm, year);
    ASSERT_TRUE(set.Load());
    ASSERT_TRUE(set.Save(values, present, decemberMark));
  }

  std::string Pkpir(PackedDate from, PackedDate to) { return PkpirFile(from, to); }

  std::string Ewp(PackedDate from, PackedDate to, int mode = 1) { return EwpFile(from, to, mode); }
};

TEST_F(BookTest, TaxBookFileMatchesItsGoldenCopyAndTheSchema) {
  StockTakes(2024, {{0, 1000}, {12, 400}}, true);
  Doc research = BookDoc(D(2024, 3, 8), "B/1", 1234.56, 6, 1);
  research.record.SetRdDescription("Badania nad nowym produktem");
  SaveBook({BookDoc(D(2024, 3, 4), "FV/1", 5000, 1, 1), BookDoc(D(2024, 3, 5), "ZT/1", 2000, 2, 1),
            BookDoc(D(2024, 3, 6), "R/1", 300, 4, 3), research},
           3, 2024);
  const std::string xml = Pkpir(D(2024, 3, 1), D(2024, 12, 31));
  ExpectGolden(xml, "JPK_PKPIR_2.xml");
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_PKPIR(2)_v1-0.xsd"));
}

TEST_F(BookTest, LumpSumRecordOf2020MatchesItsGoldenCopyAndTheSchema) {
  Doc a = BookDoc(D(2020, 3, 4), "R/1", 1000, 1, 1, regkind::kLumpSum);
  a.record.lumpSumRate = 3;
  Doc b = BookDoc(D(2020, 3, 5), "R/2", 500, 1, 1, regkind::kLumpSum);
  b.record.lumpSumRate = 6;
  b.record.SetRemarks("wpł. 15-03-2020");
  SaveBook({a, b}, 3, 2020, regkind::kLumpSum);
  const std::string xml = Ewp(D(2020, 3, 1), D(2020, 3, 31));
  ExpectGolden(xml, "JPK_EWP_1.xml");
  EXPECT_TRUE(ValidatesAgainst(xml, "Schemat_JPK_EWP_v1-0.xsd"));
}

}  // namespace

namespace {

// A year whose only stocktaking is at its end, the zero opening accepted:
// the costs of earning revenue are the costs less that closing stock.
TEST_F(BookTest, LoneClosingStocktakingWithTheAcceptedZeroOpening) {
  StockTakes(2024, {{12, 400}}, true);
  SaveBook({BookDoc(D(2024, 3, 4), "FV/1", 5000, 1, 1), BookDoc(D(2024, 3, 5), "ZT/1", 2000, 2, 1)},
           3, 2024);
  answers.Push(IDYES);  // zero opening
  const std::string xml = Pkpir(D(2024, 3, 1), D(2024, 12, 31));
  EXPECT_NE(xml.find("<PKPIRInfo><P_1>0.00</P_1><P_2>400.00</P_2><P_3>1600.00</P_3>"
                     "<P_4>3400.00</P_4></PKPIRInfo>"),
            std::string::npos)
      << xml;
}

// A business begun on 1 July 2025 with goods of 12 000,00 counted at the
// end of June: that stocktaking opens the year (§ 27 ust. 1 of the tax-book
// regulation); with goods bought for 40 000,00, sales of 60 000,00 and
// 18 000,00 at the end of the year the income is 60 000 - (12 000 + 40 000 -
// 18 000) = 26 000,00, as the advances and the returns take it.
TEST_F(BookTest, TheStocktakingAtTheStartOfABusinessOpensItsYear) {
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(kFirm));
  firm.SetStartDate(MakePackedDate(2025, 7, 1));
  ASSERT_TRUE(firm.Save());
  StockTakes(2025, {{6, 12000}, {12, 18000}}, true);
  SaveBook({BookDoc(D(2025, 7, 4), "ZT/1", 40000, 2, 1)}, 7, 2025);
  SaveBook({BookDoc(D(2025, 9, 4), "FV/1", 60000, 1, 1)}, 9, 2025);
  const std::string xml = Pkpir(D(2025, 7, 1), D(2025, 12, 31));
  EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
  EXPECT_NE(xml.find("<PKPIRInfo><P_1>12000.00</P_1><P_2>18000.00</P_2><P_3>34000.00</P_3>"
                     "<P_4>26000.00</P_4></PKPIRInfo>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("2025-06-30"), std::string::npos) << "no month's stocktaking of it";
}

// The newest lump-sum record with its fixed assets: rows in the order of
// the variant, the assets valued in whole units and summed as written.
TEST_F(BookTest, LumpSumRecordOf2022WithItsFixedAssets) {
  Doc a = BookDoc(D(2022, 3, 4), "R/1", 1000, 1, 1, regkind::kLumpSum);
  a.record.lumpSumRate = 7;  // 14 %
  a.record.SetRemarks("uwaga");
  SaveBook({a}, 3, 2022, regkind::kLumpSum);
  Sql("INSERT INTO Srodek (Lp, okreslenie, KRST, data_nabycia, data_przyj, dok_nabycia, wart_pocz, "
      "spare8, jednoraz, likwid, zbycie) VALUES (1, 'Komputer', '491', '2022-01-10', '2022-01-12', "
      "'FV/9', 12345600, 0, 0, 0, 0)");
  Sql("INSERT INTO Srodek (Lp, okreslenie, KRST, data_nabycia, data_przyj, dok_nabycia, wart_pocz, "
      "spare8, jednoraz, likwid, zbycie) VALUES (2, 'Meble', '803', '2022-02-01', '2022-02-01', "
      "'FV/10', 5000000, 0, 1, 0, 0)");
  Sql("INSERT INTO Srodek (Lp, okreslenie, KRST, data_nabycia, data_przyj, dok_nabycia, wart_pocz, "
      "spare8, jednoraz, likwid, zbycie) VALUES (3, 'Później', '803', '2022-04-01', '2022-04-01', "
      "'FV/11', 1000000, 0, 1, 0, 0)");
  Sql("INSERT INTO WarunkiAmort (STID, rok, stawka, wsp) SELECT ID, 2022, 0.3, 1 FROM Srodek "
      "WHERE Lp = 1");
  Sql("INSERT INTO Ulepsz (STID, data_przyj, wartosc) SELECT ID, '2022-03-01', 10000000 FROM Srodek "
      "WHERE Lp = 1");
  const std::string xml = Ewp(D(2022, 3, 1), D(2022, 3, 31));
  for (const char* part :
       {"<JPK xmlns=\"http://jpk.mf.gov.pl/wzor/2022/02/01/02011/\">",
        "kodSystemowy=\"JPK_EWP (3)\" wersjaSchemy=\"1-1\">JPK_EWP</KodFormularza>"
        "<WariantFormularza>3</WariantFormularza>",
        "<EWPWiersz><K_1>1</K_1><K_2>2022-03-04</K_2><K_3>2022-03-04</K_3><K_4>R/1</K_4>"
        "<K_5>0.00</K_5><K_6>0.00</K_6><K_7>1000.00</K_7><K_8>0.00</K_8><K_9>0.00</K_9>"
        "<K_10>0.00</K_10><K_11>0.00</K_11><K_12>0.00</K_12><K_13>0.00</K_13>"
        "<K_14>1000.00</K_14><K_15>uwaga</K_15></EWPWiersz>",
        "<Wykaz><KW_1>1</KW_1><KW_2>2022-01-10</KW_2><KW_3>2022-01-12</KW_3><KW_4>FV/9</KW_4>"
        "<KW_5>Komputer</KW_5><KW_6>491</KW_6><KW_7>2235</KW_7><KW_8>30</KW_8><KW_9>2235</KW_9>"
        "</Wykaz>",
        "<KW_7>500</KW_7><KW_8>100</KW_8>",
        "<WykazCtrl><LiczbaWierszy>2</LiczbaWierszy><SumaWartosci>2735.00</SumaWartosci>"})
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
  EXPECT_EQ(xml.find("REGON"), std::string::npos);
}

// JPK_EWP (3), the newest edition here, has no column for the 2 % of the
// lump-sum act's art. 12 ust. 1: a record holding such revenue gives no
// file (its rate columns would not sum to its total) and the document is
// named.
TEST_F(BookTest, LumpSumRecordWithTwoPercentRevenueIsToldAndGivesNoFile) {
  Doc farm = BookDoc(D(2025, 3, 4), "R/1", 50000, 1, 1, regkind::kLumpSum);
  farm.record.lumpSumRate = 9;
  Doc shop = BookDoc(D(2025, 3, 5), "R/2", 1000, 1, 1, regkind::kLumpSum);
  SaveBook({farm, shop}, 3, 2025, regkind::kLumpSum);
  EXPECT_TRUE(Ewp(D(2025, 3, 1), D(2025, 3, 31)).empty());
  EXPECT_EQ(answers.lastText(),
            "Nie można utworzyć pliku JPK bo dokument nr \"R/1\" z dnia 2025-03-04 ma przychód według stawki "
            "2%, dla której JPK_EWP (3) nie ma kolumny");
}

}  // namespace

namespace {

// A book row whose date is null or no date lies in no period the file's
// walk chooses: the file refuses with the damaged value.
TEST_F(BookTest, ABookRowOfNoDateRefusesTheFile) {
  SaveBook({BookDoc(D(2024, 3, 4), "FV/1", 5000, 1, 1), BookDoc(D(2024, 3, 5), "ZT/1", 2000, 2, 1)},
           3, 2024);
  for (const char* date : {"NULL", "'04.03.2024'"}) {
    SCOPED_TRACE(date);
    ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(
                  GetFirmDatabasePath(kFirm),
                  std::string("UPDATE pkpir SET reg_date = ") + date + " WHERE reg_no = 1"),
              "");
    EXPECT_TRUE(Pkpir(D(2024, 3, 1), D(2024, 12, 31)).empty());
    EXPECT_NE(answers.lastText().find("Uszkodzona wartość w tabeli pkpir pole reg_date rekord "),
              std::string::npos)
        << answers.lastText();
    Sql("UPDATE pkpir SET reg_date = '2024-03-04' WHERE reg_no = 1");
  }
  EXPECT_FALSE(Pkpir(D(2024, 3, 1), D(2024, 12, 31)).empty());
}

}  // namespace

namespace {

// A book row of no amount (a NULL the reading took as 0,00, a row written
// with every amount zero) is a damaged value to both book files, named by
// its row: no file is made.
TEST_F(BookTest, ABookRowOfNoAmountRefusesTheFiles) {
  SaveBook({BookDoc(D(2024, 3, 4), "FV/1", 5000, 1, 1), BookDoc(D(2024, 3, 5), "ZT/1", 2000, 2, 1)},
           3, 2024);
  Sql("UPDATE pkpir SET reg_amt = NULL WHERE reg_no = 1");
  EXPECT_TRUE(Pkpir(D(2024, 3, 1), D(2024, 12, 31)).empty());
  EXPECT_NE(answers.lastText().find("Uszkodzona wartość w tabeli pkpir pole reg_amt rekord "),
            std::string::npos)
      << answers.lastText();
  Sql("DELETE FROM Ledger");
  Sql("DELETE FROM pkpir");
  Doc a = BookDoc(D(2020, 3, 4), "R/1", 1000, 1, 1, regkind::kLumpSum);
  a.record.lumpSumRate = 3;
  SaveBook({a}, 3, 2020, regkind::kLumpSum);
  Sql("UPDATE pkpir SET reg_amt = NULL");
  EXPECT_TRUE(Ewp(D(2020, 3, 1), D(2020, 3, 31)).empty());
  EXPECT_NE(answers.lastText().find("Uszkodzona wartość w tabeli pkpir pole reg_amt rekord "),
            std::string::npos)
      << answers.lastText();
}

// The schemas require a row (PKPIRWiersz, EWPWiersz: minOccurs 1): a period
// without entries makes no file, told, where JPK_PKPIR wrote one the
// schema refuses. The control, a period with its one row, validates; the
// same file with its row taken out does not.
TEST_F(BookTest, APeriodWithoutEntriesMakesNoBookFile) {
  StockTakes(2024, {{0, 1000}, {12, 400}}, true);
  SaveBook({BookDoc(D(2024, 3, 4), "FV/1", 5000, 1, 1)}, 3, 2024);
  const std::string whole = Pkpir(D(2024, 3, 1), D(2024, 3, 31));
  ASSERT_TRUE(ValidatesAgainst(whole, "Schemat_JPK_PKPIR(2)_v1-0.xsd"));
  const std::size_t row = whole.find("<PKPIRWiersz");
  const std::size_t end = whole.find("</PKPIRWiersz>");
  ASSERT_NE(end, std::string::npos);
  std::string empty = whole.substr(0, row) + whole.substr(end + std::strlen("</PKPIRWiersz>"));
  const std::size_t count = empty.find("<LiczbaWierszy>1</LiczbaWierszy>");
  ASSERT_NE(count, std::string::npos);
  empty.replace(count, std::strlen("<LiczbaWierszy>1</LiczbaWierszy>"),
                "<LiczbaWierszy>0</LiczbaWierszy>");
  EXPECT_NE(SchemaErrors(empty, "Schemat_JPK_PKPIR(2)_v1-0.xsd").find("PKPIRWiersz"),
            std::string::npos);

  const std::size_t asked = answers.asked().size();
  const std::string april = Pkpir(D(2024, 4, 1), D(2024, 4, 30));
  EXPECT_TRUE(april.empty()) << april;
  ASSERT_EQ(answers.asked().size(), asked + 1);
  EXPECT_EQ(answers.lastText(),
            "Brak wpisów w księdze za KWI.2024.\nPlik JPK_PKPIR nie został utworzony.");

  // The lump-sum record the same, in its designed words.
  Doc a = BookDoc(D(2020, 3, 4), "R/1", 1000, 1, 1, regkind::kLumpSum);
  a.record.lumpSumRate = 3;
  SaveBook({a}, 3, 2020, regkind::kLumpSum);
  EXPECT_TRUE(ValidatesAgainst(Ewp(D(2020, 3, 1), D(2020, 3, 31)), "Schemat_JPK_EWP_v1-0.xsd"));
  EXPECT_TRUE(Ewp(D(2020, 4, 1), D(2020, 4, 30)).empty());
  EXPECT_EQ(
      answers.lastText(),
      "Nie można utworzyć prawidłowego pliku JPK_EWP gdyż ewidencja przychodów jest pusta (nie "
      "dopuszcza tego schemat JPK_EWP)");
}

}  // namespace
