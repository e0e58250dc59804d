#include "database/fields/fieldhelpers.h"
#include "invoicing/model/invlineblock.h"
#include "ksef/fa/ksefinvoice.h"
#include "ksef/tests/fatest.h"
#include "ksef/tests/kseftest.h"
#include "platform/testing/tempdir.h"

namespace {

namespace dao = platform::dao;
using namespace fa_test;
using kalder::testing::ValidateFaDocument;

class Correction : public KsefTest {
 protected:
  Correction() { OpenFirmDatabase(firmDb, 7); }
  ~Correction() override { firmDb.Release(); }

  dao::CdbDatabase& Db() { return *firmDb.GetDatabase(); }

  // The corrected invoice (ID 1) of three lines, its correction (ID 2)
  // changing the second line's quantity from 10 to 8.
  void Store(std::int16_t type, std::uint8_t typex, const std::vector<InvLine>& lines,
             const std::vector<std::pair<int, InvLine>>& changes, const std::string& ksef = {}) {
    Db().Execute(
        "INSERT INTO Invoice (ID, series, per, Type, typex, No, NoSuffix, DocDate, NIP, Name, Address, "
        "spare2, DocAmt, ApplyDate, ref, time_done) VALUES (1, 'FV', 2024, ?, ?, 12, '/2024', '2024-03-05', "
        "'7740001454', 'Odbiorca S.A.', 'ul. Długa 5, 09-400 Płock', 768, 0, '2024-03-05', ?, ?)",
        dao::dbFailOnError,
        {dao::Variant(static_cast<std::int16_t>(type == 3 ? 1 : 0)), dao::Variant(typex),
         ksef.empty() ? dao::Variant::Null() : dao::Variant(ksef),
         ksef.empty() ? dao::Variant::Null() : dao::Variant::Date(45356.5)});
    Db().Execute(
        "INSERT INTO Invoice (ID, series, per, Type, typex, No, NoSuffix, DocDate, NIP, Name, Address, "
        "spare2, DocAmt, P_15ZK, ApplyToID, ApplyNo, ApplyNoSuffix, ApplyDate, reason, TaxByItem) VALUES "
        "(2, 'K', 2024, ?, ?, 1, '/K', '2024-03-20', '7740001454', 'Odbiorca S.A.', "
        "'ul. Długa 5, 09-400 Płock', 0, ?, ?, 1, 12, '/2024', '2024-03-05', '  Zwrot towaru ', 0)",
        dao::dbFailOnError,
        {dao::Variant(type), dao::Variant(typex), dao::Variant::Currency(-30750000),
         dao::Variant::Currency(typex ? 500000000 : 0)});
    LinePtrArray main, changed;
    for (const InvLine& line : lines) main.Append(std::make_unique<InvLine>(line));
    for (const auto& [pos, line] : changes) {
      auto copy = std::make_unique<InvLine>(line);
      copy->position = static_cast<std::uint16_t>(pos + 1);
      changed.Put(pos, std::move(copy));
    }
    InvLineBlock block;
    block.SetLines(main);
    block.AddCorrection(MakePackedDate(2024, 3, 20), 1, "/K", CAmount::FromParts(-3075, 0), changed);
    dao::CdbRecordset rs = Db().OpenRecordset("Invoice", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(std::int32_t{1})});
    rs.Edit();
    block.WriteToRecord(rs);
    rs.Update();
  }
  std::vector<InvLine> ThreeLines() {
    return {Line("Usługa", 1, 1000, 0, 0), Line("Segregator", 10, 12, 5000, 0), Line("Papier", 5, 20, 0, 1)};
  }
  std::string WriteCorrection() {
    KsefInvoice k;
    if (!k.Load(7, 2)) return {};
    return k.WriteFaXml(7, firm, 255);
  }
  void Golden(const std::string& xml, const std::string& name) {
    ASSERT_FALSE(xml.empty()) << name << ": " << LastMessage();
    EXPECT_TRUE(ValidateFaDocument(xml)) << name << "\n" << xml;
    const std::string path = std::string(KALDER_TEST_DATA_DIR) + "/golden/" + name + ".xml";
    if (std::getenv("KALDER_REGOLDEN")) kalder::testing::WriteFile(path, xml);
    EXPECT_EQ(xml, kalder::testing::ReadFile(path)) << name;
  }

  DbRef firmDb;
  FirmRecord firm = Seller();
};

TEST_F(Correction, ChangingOneLineWritesEveryPositionBeforeAndAfter) {
  const auto lines = ThreeLines();
  Store(2, 0, lines, {{1, Line("Segregator", 8, 12, 5000, 0)}});
  const std::string xml = WriteCorrection();
  Golden(xml, "kor");
  EXPECT_EQ(Count(xml, "FaWiersz"), 6);
  EXPECT_EQ(Count(xml, "StanPrzed"), 3);
  EXPECT_EQ(Text(xml, "P_13_1"), "-25.00");
  EXPECT_EQ(Text(xml, "P_14_1"), "-5.75");
  EXPECT_EQ(Text(xml, "P_13_2"), "<none>");
  EXPECT_EQ(Text(xml, "P_15"), "-30.75");
  EXPECT_EQ(Text(xml, "RodzajFaktury"), "KOR");
  EXPECT_EQ(Text(xml, "PrzyczynaKorekty"), "Zwrot towaru");
  EXPECT_EQ(Text(xml, "P_2"), "1/K/K");
  EXPECT_EQ(Text(xml, "NrFaKorygowanej"), "12/2024/FV");
  EXPECT_EQ(Text(xml, "NrKSeFN"), "1");
  EXPECT_EQ(Text(xml, "DataWystFaKorygowanej"), "2024-03-05");
}

TEST_F(Correction, AnInvoiceSentToKsefIsNamedByItsNumber) {
  const std::string number = kalder::testing::FakeKsef::MakeKsefNumber(kFirmNip, "20240306", 5);
  Store(2, 0, ThreeLines(), {{1, Line("Segregator", 8, 12, 5000, 0)}}, number);
  const std::string xml = WriteCorrection();
  EXPECT_EQ(Text(xml, "NrKSeF"), "1");
  EXPECT_EQ(Text(xml, "NrKSeFFaKorygowanej"), number);
  EXPECT_EQ(Text(xml, "DataWystFaKorygowanej"), "2024-03-06");
  EXPECT_EQ(Text(xml, "NrKSeFN"), "<none>");
  EXPECT_TRUE(ValidateFaDocument(xml));
}

TEST_F(Correction, AnAdvanceCorrectionHasOrderRowsInPairs) {
  Store(2, 1, {Line("Dom", 1, 100000, 0, 1)}, {{0, Line("Dom", 1, 90000, 0, 1)}});
  Db().Execute("INSERT INTO prev_adv (inv_id, ord, full_no, ref, inv_date) VALUES (2, 1, '3/2024', NULL, '2024-02-10')",
               dao::dbFailOnError);
  const std::string xml = WriteCorrection();
  Golden(xml, "kor_zal");
  EXPECT_EQ(Count(xml, "FaWiersz"), 0);
  EXPECT_EQ(Count(xml, "ZamowienieWiersz"), 2);
  EXPECT_EQ(Text(xml, "StanPrzedZ"), "1");
  EXPECT_EQ(Text(xml, "P_15ZK"), "50000.00");
  EXPECT_EQ(Text(xml, "RodzajFaktury"), "KOR_ZAL");
  EXPECT_EQ(Text(xml, "WartoscZamowienia"), "205200.00");
  EXPECT_EQ(Text(xml, "NrFaZaliczkowej"), "3/2024");
}

TEST_F(Correction, SettlementAndBillCorrections) {
  Store(2, 2, {Line("Dom", 1, 100000, 0, 1)}, {{0, Line("Dom", 1, 95000, 0, 1)}});
  Golden(WriteCorrection(), "kor_roz");
  Db().Execute("DELETE FROM Invoice", dao::dbFailOnError);
  Store(3, 0, {Line("Korepetycje", 4, 80, 0, 3)}, {{0, Line("Korepetycje", 3, 80, 0, 3)}});
  const std::string xml = WriteCorrection();
  EXPECT_EQ(Text(xml, "P_19A"), "art. 113 ust. 1 lub ust. 9");
  EXPECT_EQ(Text(xml, "P_13_7"), "-80.00");
  EXPECT_TRUE(ValidateFaDocument(xml)) << xml;
}

TEST_F(Correction, MissingRowsAndEntriesAreTold) {
  KsefInvoice k;
  EXPECT_FALSE(k.Load(7, 2));
  EXPECT_EQ(LastMessage(), "Nie znaleziono dokumentu");
  Store(2, 0, ThreeLines(), {{1, Line("Segregator", 8, 12, 5000, 0)}});
  Db().Execute("UPDATE Invoice SET DocDate = '2024-03-21' WHERE ID = 2", dao::dbFailOnError);
  EXPECT_FALSE(k.Load(7, 2));
  EXPECT_EQ(LastMessage(), "Błąd odczytu korekty");
  Db().Execute("DELETE FROM Invoice WHERE ID = 1", dao::dbFailOnError);
  EXPECT_FALSE(k.Load(7, 2));
  EXPECT_EQ(LastMessage(), "Nie znaleziono korygowanej faktury");
}

}  // namespace
