#include <gtest/gtest.h>

#include "jpk/book/jpkbook.h"
#include "jpk/tests/jpktest.h"
#include "ledger/stock/stocktake.h"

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

  // A book document of a column kind, booked in full on its date.
  Doc BookDoc(PackedDate date, const char* number, double amount, int group, int subKind,
              int registerKind = regkind::kBook) {
    Doc d;
    DocRecord& r = d.record;
    r.Init(registerKind, date, 1);
    r.inVat = 0;
    r.group = static_cast<std::uint8_t>(group);
    r.subKind = static_cast<std::uint8_t>(subKind);
    r.bookAmount = A(amount);
    r.SetNumber(number);
    r.SetContractorName("Kontrahent");
    r.SetContractorAddress("Warszawa");
    r.SetDescriptionFromKind();
    r.entryDate = date;
    return d;
  }

  std::vector<std::int32_t> SaveBook(std::vector<Doc> docs, int month, int year,
                                     int registerKind = regkind::kBook) {
    DocSeries series(t, registerKind, kFirm, year, month, false);
    for (const Doc& d : docs) series.Add(d.record, d.lines, d.payments);
    EXPECT_TRUE(series.Save());
    return series.savedIds();
  }

  std::string Pkpir(PackedDate from, PackedDate to) {
    FirmRecord firm;
    EXPECT_TRUE(firm.Load(kFirm));
    JpkOutFile out;
    WriteJpkPkpir(kFirm, firm, from, to, -1, &out);
    return out.file ? out.file->ReadAll() : std::string();
  }

  std::string Ewp(PackedDate from, PackedDate to, int mode = 1) {
    FirmRecord firm;
    EXPECT_TRUE(firm.Load(kFirm));
    JpkOutFile out;
    WriteJpkEwp(kFirm, firm, from, to, -1, mode, &out);
    return out.file ? out.file->ReadAll() : std::string();
  }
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
