// The equipment register: the record's layout, numbering, the tax-book
// positions of a linked item and the report's filter.
#include <gtest/gtest.h>

#include "fixedassets/assets/assetrow.h"
#include "fixedassets/equipment/equipment.h"
#include "fixedassets/equipment/equipmentprint.h"
#include "fixedassets/tests/fatest.h"
#include "ledger/tests/printtest.h"

using namespace fa_test;
namespace dao = platform::dao;

namespace {

class Equipment : public FixedAssetsTest {
 protected:
  void Add(std::int32_t ord, PackedDate bought = D(2024, 4, 1)) {
    dao::CdbRecordset rs = OpenEquipmentTable(firmDb());
    EquipmentRecord r;
    r.ord = ord;
    r.SetName("Item " + std::to_string(ord));
    r.SetPurchaseDate(bought);
    rs.AddNew();
    r.Write(rs);
    rs.Update();
  }
  void BookRow(std::int32_t doc, PackedDate date, std::int32_t no) {
    firmDb().Execute("INSERT INTO pkpir (reg_date, doc_ord, doc_id, reg_no) VALUES (?, ?, ?, ?)",
                     dao::dbFailOnError,
                     {DateVariant(date), dao::Variant(no), dao::Variant(doc), dao::Variant(no)});
  }
};

TEST_F(Equipment, TableMadeOnFirstUseAndNumbersFollowTheLargest) {
  firmDb().TableDefs.Delete("Equipment");
  EXPECT_FALSE(TableExists(firmDb(), "Equipment"));
  OpenEquipmentTable(firmDb());
  EXPECT_TRUE(TableExists(firmDb(), "Equipment"));
  EXPECT_EQ(NextEquipmentOrd(firmDb()), 1);
  for (const int ord : {1, 2, 7}) Add(ord);
  EXPECT_EQ(NextEquipmentOrd(firmDb()), 8);
  dao::CdbRecordset rs = OpenEquipmentTable(firmDb());
  rs.AddNew();
  EquipmentRecord twice;
  twice.ord = 2;
  twice.Write(rs);
  try {
    rs.Update();
    FAIL() << "a repeated number was stored";
  } catch (const dao::CdbException& e) {
    EXPECT_EQ(e.Number(), dao::err::kDuplicateKey);
  }
}

TEST_F(Equipment, EveryFieldAtItsOffsetRoundTripsByteForByte) {
  EquipmentRecord r;
  r.ord = 0x01020304;
  r.SetName(std::string(50, 'N'));
  r.SetPurchaseDate(D(2024, 5, 6));
  r.SetPrice(CAmount::FromRaw(0x0102030405060708));
  r.SetInvoice("FV/1/2024/ŻÓŁW");
  r.SetLiquidationDate(D(2025, 1, 2));
  r.SetReason(std::string(50, 'R'));
  r.SetLink(0, std::string(62, 'P'));
  const std::uint8_t* b = r.bin.data();
  EXPECT_EQ(b[0], 'N');
  EXPECT_EQ(b[49], 'N');
  EXPECT_EQ(b[50], 0);
  EXPECT_EQ(b[51] | b[52] << 8 | b[53] << 16 | b[54] << 24, static_cast<int>(D(2024, 5, 6)));
  EXPECT_EQ(b[55], 0x08);
  EXPECT_EQ(b[62], 0x01);
  EXPECT_EQ(b[63], 'F');
  EXPECT_EQ(b[84] | b[85] << 8 | b[86] << 16, static_cast<int>(D(2025, 1, 2)) & 0xFFFFFF);
  EXPECT_EQ(b[88], 'R');
  EXPECT_EQ(b[143], 0);
  EXPECT_EQ(b[147], 'P');
  EXPECT_EQ(b[208], 'P');
  EXPECT_EQ(b[209], 0);
  // Bytes after a text's zero survive a write and a read.
  r.bin[40] = 0;
  r.bin[45] = 0x7F;

  dao::CdbRecordset rs = OpenEquipmentTable(firmDb());
  rs.AddNew();
  r.Write(rs);
  rs.Update();
  EXPECT_EQ(Scalar("SELECT length(bin) FROM Equipment"), 210);
  rs.MoveFirst();
  EquipmentRecord back;
  back.Read(rs);
  EXPECT_EQ(back.ord, r.ord);
  EXPECT_EQ(back.bin, r.bin);
  EXPECT_EQ(back.Invoice(), "FV/1/2024/ŻÓŁW");
  EXPECT_EQ(back.Price().GetRaw(), 0x0102030405060708);
}

TEST_F(Equipment, BlocksOfOtherLengthsReadWithoutHarm) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string text;
  } cases[] = {
      {"short", {'A', 'B'}, "AB"},
      {"long", std::vector<std::uint8_t>(300, 'L'), std::string(50, 'L')},
      {"unterminated", std::vector<std::uint8_t>(210, 'U'), std::string(50, 'U')},
      {"empty", {}, ""},
  };
  for (const Case& c : cases) {
    const EquipmentRecord r = EquipmentRecord::FromBytes(7, c.bytes);
    EXPECT_EQ(r.Name(), c.text) << c.name;
    EXPECT_EQ(r.ord, 7) << c.name;
    if (c.bytes.size() < 60) {
      EXPECT_EQ(r.Price().GetRaw(), 0) << c.name;
    }
  }
  // A short stored block reads zero-filled and stays as it is until saved.
  firmDb().Execute("INSERT INTO Equipment (ord, bin) VALUES (1, ?)", dao::dbFailOnError,
                   {dao::Variant::Binary(std::vector<std::uint8_t>{'A', 'B', 0, 'x'})});
  dao::CdbRecordset rs = OpenEquipmentTable(firmDb());
  rs.MoveFirst();
  EquipmentRecord r;
  r.Read(rs);
  EXPECT_EQ(r.Name(), "AB");
  EXPECT_EQ(r.bin[3], 'x');
  EXPECT_EQ(r.bin[4], 0);
  EXPECT_EQ(Scalar("SELECT length(bin) FROM Equipment"), 4);
  rs.Edit();
  r.Write(rs);
  rs.Update();
  EXPECT_EQ(Scalar("SELECT length(bin) FROM Equipment"), 210);
}

TEST_F(Equipment, LinkedItemShowsItsBookPositions) {
  BookRow(10, D(2024, 4, 2), 5);
  BookRow(10, D(2024, 4, 3), 6);
  BookRow(10, D(2024, 5, 1), 1);
  BookRow(11, D(2024, 4, 2), 7);
  EXPECT_EQ(BookPositionsText(firmDb(), 10, 4), "5/4/2024, 6/4/2024, 1/5/2024");
  BookRow(10, D(2024, 5, 2), 2);
  EXPECT_EQ(BookPositionsText(firmDb(), 10, 4), "5/4/2024, 6/4/2024, 1/5/2024, 2/5/2024, ..");
  EXPECT_EQ(BookPositionsText(firmDb(), 10, 1), "5/4/2024, ..");
  EXPECT_EQ(BookPositionsText(firmDb(), 12, 4), "");

  // Breaking the link freezes the text.
  EquipmentRecord r;
  r.SetLink(10, "anything");
  EXPECT_TRUE(r.Linked());
  EXPECT_EQ(r.Position(), "");
  r.SetLink(0, BookPositionsText(firmDb(), 10, 4));
  EXPECT_FALSE(r.Linked());
  BookRow(10, D(2024, 6, 1), 3);
  EXPECT_EQ(r.Position(), "5/4/2024, 6/4/2024, 1/5/2024, 2/5/2024, ..");
  EXPECT_EQ(ShortPositionText("12/4/2024, 13/4/2024"), "12/4/2024, ..");
  EXPECT_EQ(ShortPositionText("1/4/2024, 2/4/24"), "1/4/2024, 2/4/24");
}

TEST(EquipmentFilterTest, MatchesAndDescribes) {
  EquipmentRecord cheap, dear, gone;
  cheap.SetPrice(CAmount::FromRaw(4999900));
  cheap.SetPurchaseDate(MakePackedDate(2024, 4, 15));
  dear = cheap;
  dear.SetPrice(CAmount::FromRaw(5000000));
  gone = dear;
  gone.SetLiquidationDate(MakePackedDate(2024, 6, 1));
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  ScopedDateFormat dates{ScopedDateFormat::Polish()};
  struct Case {
    EquipmentFilter f;
    bool cheap, dear, gone;
    std::string text;
  } cases[] = {
      {{}, true, true, true, ""},
      {{0, 0, CAmount::FromRaw(5000000), true, true},
       false,
       true,
       true,
       "min. cena zakupu 500,00 zł"},
      {{0, 0, {}, false, true}, true, true, false, "tylko niezlikwidowane"},
      {{0, 0, {}, true, false}, false, false, true, "tylko zlikwidowane"},
      {{MakePackedDate(2024, 4, 16), 0, {}, true, true},
       false,
       false,
       false,
       "Data nabycia od 16.04.2024"},
      {{MakePackedDate(2024, 4, 1), MakePackedDate(2024, 4, 15), CAmount::FromRaw(10000), false,
        true},
       true,
       true,
       false,
       "Data nabycia od 01.04.2024 do 15.04.2024, min. cena zakupu 1,00 zł, tylko niezlikwidowane"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.f.Matches(cheap), c.cheap) << c.text;
    EXPECT_EQ(c.f.Matches(dear), c.dear) << c.text;
    EXPECT_EQ(c.f.Matches(gone), c.gone) << c.text;
    EXPECT_EQ(c.f.Describe(), c.text);
    EXPECT_EQ(c.f.Problem(), "");
  }
  EXPECT_EQ(
      (EquipmentFilter{MakePackedDate(2024, 5, 1), MakePackedDate(2024, 4, 1), {}, true, true})
          .Problem(),
      "Data końcowa nie może poprzedzać początkowej");
  EXPECT_NE((EquipmentFilter{0, 0, {}, false, false}).Problem(), "");
}

TEST_F(Equipment, ReportTakesTheFilterAndItsOrientation) {
  const auto item = [&](std::int32_t ord, std::int64_t grosze, PackedDate liquidated,
                        const std::string& position) {
    dao::CdbRecordset rs = OpenEquipmentTable(firmDb());
    EquipmentRecord r;
    r.ord = ord;
    r.SetName("Biurko " + std::to_string(ord));
    r.SetPurchaseDate(D(2024, 4, 1));
    r.SetPrice(CAmount::FromRaw(grosze * 100));
    r.SetLiquidationDate(liquidated);
    r.SetLink(0, position);
    rs.AddNew();
    r.Write(rs);
    rs.Update();
  };
  item(1, 50000, 0, "12/4/2024, 13/4/2024");
  item(2, 49999, 0, "");
  item(3, 70000, D(2024, 6, 1), "");
  struct Case {
    EquipmentFilter f;
    bool landscape;
    std::vector<std::string> ords;
  } cases[] = {
      {{0, 0, CAmount::FromRaw(5000000), false, true}, false, {"1"}},
      {{}, true, {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    ScopedPrintHooks hooks;
    ASSERT_TRUE(PrintEquipmentReport(firmDb(), kFirm, "Firma testowa", c.f));
    const std::vector<ParsedPage> pages = hooks.capture.Parsed();
    ASSERT_EQ(pages.size(), 1u);
    const std::string all = pages[0].All();
    EXPECT_EQ(all.find("Przyczyna likwidacji") != std::string::npos, c.landscape);
    for (const std::string ord : {"1", "2", "3"}) {
      const bool in = std::find(c.ords.begin(), c.ords.end(), ord) != c.ords.end();
      EXPECT_EQ(all.find("Biurko " + ord) != std::string::npos, in) << ord;
    }
    ASSERT_EQ(hooks.opened.size(), 1u);
    EXPECT_TRUE(QpdfCheck(hooks.opened.front()));
    const std::string text = PdfToText(hooks.opened.front());
    EXPECT_NE(text.find("Ewidencja wyposażenia"), std::string::npos);
    if (!c.landscape) {
      EXPECT_NE(all.find("min. cena zakupu 500,00 zł, tylko niezlikwidowane"), std::string::npos);
      EXPECT_NE(all.find("12/4/2024, .."), std::string::npos);
    }
  }
}

}  // namespace
