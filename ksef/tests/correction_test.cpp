#include "database/fields/fieldhelpers.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/testing/invoicerows.h"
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

  // The corrected invoice (ID 1) of three lines of 5 March, its correction
  // (ID 2) of 20 March changing the second line's quantity from 10 to 8, in
  // the year of year_.
  void Store(std::int16_t type, std::uint8_t typex, const std::vector<InvLine>& lines,
             const std::vector<std::pair<int, InvLine>>& changes, const std::string& ksef = {}) {
    Store(type, typex, lines, changes, ksef, CAmount::FromParts(-3075, 0),
          typex ? CAmount::FromParts(50000, 0) : CAmount());
  }
  // The same with the correction's DocAmt and P_15ZK.
  void Store(std::int16_t type, std::uint8_t typex, const std::vector<InvLine>& lines,
             const std::vector<std::pair<int, InvLine>>& changes, const std::string& ksef,
             CAmount docAmt, CAmount p15zk) {
    const std::string y = std::to_string(year_);
    Db().Execute(
        "INSERT INTO Invoice (ID, series, per, Type, typex, No, NoSuffix, DocDate, NIP, Name, "
        "Address, "
        "spare2, DocAmt, ApplyDate, ref, time_done) VALUES (1, 'FV', " +
            y + ", ?, ?, 12, '/2024', '" + y +
            "-03-05', '7740001454', 'Odbiorca S.A.', 'ul. Długa 5, 09-400 Płock', 768, 0, '" + y +
            "-03-05', ?, ?)",
        dao::dbFailOnError,
        {dao::Variant(static_cast<std::int16_t>(type == 3 ? 1 : 0)), dao::Variant(typex),
         ksef.empty() ? dao::Variant::Null() : dao::Variant(ksef),
         ksef.empty() ? dao::Variant::Null() : dao::Variant::Date(45356.5)});
    Db().Execute(
        "INSERT INTO Invoice (ID, series, per, Type, typex, No, NoSuffix, DocDate, NIP, Name, "
        "Address, "
        "spare2, DocAmt, P_15ZK, ApplyToID, ApplyNo, ApplyNoSuffix, ApplyDate, reason, TaxByItem) "
        "VALUES "
        "(2, 'K', " +
            y + ", ?, ?, 1, '/K', '" + y +
            "-03-20', '7740001454', 'Odbiorca S.A.', "
            "'ul. Długa 5, 09-400 Płock', 0, ?, ?, 1, 12, '/2024', '" +
            y + "-03-05', '  Zwrot towaru ', 0)",
        dao::dbFailOnError,
        {dao::Variant(type), dao::Variant(typex), dao::Variant::Currency(docAmt.GetRaw()),
         dao::Variant::Currency(p15zk.GetRaw())});
    LinePtrArray main, changed;
    for (const InvLine& line : lines) main.Append(std::make_unique<InvLine>(line));
    for (const auto& [pos, line] : changes) {
      auto copy = std::make_unique<InvLine>(line);
      copy->position = static_cast<std::uint16_t>(pos + 1);
      changed.Put(pos, std::move(copy));
    }
    InvLineBlock block;
    block.SetLines(main);
    block.AddCorrection(MakePackedDate(year_, 3, 20), 1, "/K", docAmt, changed);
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
  // The correction (ID 2) written, its TypKorekty stored first when given.
  std::string WriteCorrection(int stored = -1) {
    if (stored >= 0)
      Db().Execute("UPDATE Invoice SET TypKorekty = ? WHERE ID = 2", dao::dbFailOnError,
                   {dao::Variant(static_cast<std::uint8_t>(stored))});
    KsefInvoice k;
    if (!k.Load(7, 2)) return {};
    return k.WriteFaXml(7, firm);
  }
  // An order of these lines of 5 March 2026, its advance, its final invoice
  // (No 13) claiming what is left, and that invoice's correction (ID 100) of
  // 20 March changing the first line to `changed` by `change`, its row
  // keeping docAmt and p15zk.
  void StoreFinalCorrection(const std::vector<InvLine>& lines, CAmount advance, CAmount claimed,
                            const InvLine& changed, CAmount change, CAmount docAmt, CAmount p15zk) {
    ClipInvoice doc = Invoice(lines);
    doc.issueDate = CDate(2026, 3, 5);
    doc.shipDate = CDate(2026, 3, 5);
    doc.dueDate = CDate(2026, 3, 19);
    doc.type = -1;
    doc.typex = 1;
    const std::int32_t order = invoicing_test::StoreInvoiceRow(Db(), doc);
    doc.type = 0;
    doc.advanceAmount = advance;
    invoicing_test::StoreInvoiceRow(Db(), doc, false, order);
    doc.typex = 2;
    doc.number = 13;
    doc.advanceAmount = claimed;
    const std::int32_t final = invoicing_test::StoreInvoiceRow(Db(), doc, false, order);
    Db().Execute(
        "INSERT INTO Invoice (ID, series, per, Type, typex, No, NoSuffix, DocDate, NIP, Name, "
        "Address, spare2, DocAmt, P_15ZK, ApplyToID, ApplyNo, ApplyNoSuffix, ApplyDate, reason, "
        "TaxByItem) VALUES (100, 'K', 2026, 2, 2, 1, '/K', '2026-03-20', '7740001454', "
        "'Odbiorca S.A.', 'ul. Długa 5, 09-400 Płock', 0, ?, ?, ?, 13, '/2024', '2026-03-05', "
        "'Rabat', 0)",
        dao::dbFailOnError,
        {dao::Variant::Currency(docAmt.GetRaw()), dao::Variant::Currency(p15zk.GetRaw()),
         dao::Variant(final)});
    dao::CdbRecordset rs = Db().OpenRecordset("Invoice", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(final)});
    InvLineBlock block;
    block.ReadFromRecord(rs);
    LinePtrArray after;
    auto line = std::make_unique<InvLine>(changed);
    line->position = 1;
    after.Put(0, std::move(line));
    block.AddCorrection(MakePackedDate(2026, 3, 20), 1, "/K", change, after);
    rs.Edit();
    block.WriteToRecord(rs);
    rs.Update();
  }
  // The final invoice's correction in an edition (1 FA (2), 2 FA (3)), valid
  // for its schema.
  std::string WriteFinalCorrection(std::uint8_t edition) {
    KsefInvoice k;
    if (!k.Load(7, 100)) return {};
    const std::string xml = k.WriteFaXml(7, firm, edition);
    if (xml.empty()) return {};
    if (edition == 2) {
      kalder::testing::TempDir dir;
      EXPECT_EQ(XmllintFa3(xml, dir), "");
    } else {
      EXPECT_TRUE(ValidateFaDocument(xml)) << xml;
    }
    return xml;
  }
  // FA (3): valid for xmllint, and the golden file.
  void Golden3(const std::string& xml, const std::string& name) {
    ASSERT_FALSE(xml.empty()) << name << ": " << LastMessage();
    EXPECT_NE(xml.find("kodSystemowy=\"FA (3)\""), std::string::npos) << name;
    kalder::testing::TempDir dir;
    EXPECT_EQ(XmllintFa3(xml, dir), "") << name;
    Golden(xml, name);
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
  int year_ = 2024;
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
  EXPECT_EQ(Text(xml, "TypKorekty"), "2");
}

// An invoice issued offline on 5.03 and accepted by KSeF on 6.03 (the date
// its number carries): the correction names the date the invoice was issued
// (art. 106j ust. 2 pkt 2 with art. 106e ust. 1 pkt 1), not its acceptance.
TEST_F(Correction, AnInvoiceSentToKsefIsNamedByItsNumberAndItsIssueDate) {
  const std::string number = kalder::testing::FakeKsef::MakeKsefNumber(kFirmNip, "20240306", 5);
  Store(2, 0, ThreeLines(), {{1, Line("Segregator", 8, 12, 5000, 0)}}, number);
  const std::string xml = WriteCorrection();
  EXPECT_EQ(Text(xml, "NrKSeF"), "1");
  EXPECT_EQ(Text(xml, "NrKSeFFaKorygowanej"), number);
  EXPECT_EQ(Text(xml, "DataWystFaKorygowanej"), "2024-03-05");
  EXPECT_EQ(Text(xml, "NrKSeFN"), "<none>");
  EXPECT_TRUE(ValidateFaDocument(xml));
}

// TypKorekty as stored with the correction: 1 a raising correction booked
// in the corrected invoice's period (its cause existed at the sale, art. 29a
// ust. 17), 2 one booked when issued, and so a correction stored before the
// choice (0). FA (2) and FA (3) alike, each valid for its schema.
TEST_F(Correction, ThePeriodOfTheCorrectionIsItsTypKorekty) {
  now = 1776677400;  // written on 2026-04-20 09:30 UTC, as FA (3) requires
  Store(2, 0, ThreeLines(), {{1, Line("Segregator", 12, 12, 5000, 0)}}, {},
        CAmount::FromParts(3075, 0), {});
  kalder::testing::TempDir dir;
  for (const auto& [stored, written] : {std::pair{1, "1"}, std::pair{2, "2"}, std::pair{0, "2"}}) {
    Db().Execute("UPDATE Invoice SET TypKorekty = ? WHERE ID = 2", dao::dbFailOnError,
                 {dao::Variant(static_cast<std::uint8_t>(stored))});
    KsefInvoice k;
    ASSERT_TRUE(k.Load(7, 2)) << LastMessage();
    const std::string fa2 = k.WriteFaXml(7, firm, 1);
    EXPECT_EQ(Text(fa2, "TypKorekty"), written) << stored;
    EXPECT_TRUE(ValidateFaDocument(fa2)) << fa2;
    const std::string fa3 = k.WriteFaXml(7, firm, 2);
    EXPECT_EQ(Text(fa3, "TypKorekty"), written) << stored;
    EXPECT_EQ(XmllintFa3(fa3, dir), "") << stored;
  }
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
  // The order's value with tax after it: 90 000,00 + 8 % (not the sum of the
  // rows before and after).
  EXPECT_EQ(Text(xml, "WartoscZamowienia"), "97200.00");
  EXPECT_EQ(Text(xml, "NrFaZaliczkowej"), "3/2024");
}

// An advance of 615,00 on an order of 1 000,00 + 23 % cut to 307,50: the
// order's value with tax stays 1 230,00 (FA (2) WartoscZamowienia); the
// correction is -307,50, of it VAT 307,50 x 23/123 = 57,50 (art. 106f ust. 1
// pkt 4 with art. 106j ust. 2 pkt 5), net -250,00.
TEST_F(Correction, AnAdvancesCorrectionNamesTheOrdersValueOnce) {
  Store(2, 1, {Line("Dom", 1, 1000, 0, 0)}, {{0, Line("Dom", 1, 1000, 0, 0)}}, {},
        CAmount::FromRaw(-3075000), CAmount::FromParts(615, 0));
  const std::string xml = WriteCorrection();
  EXPECT_TRUE(ValidateFaDocument(xml)) << xml;
  EXPECT_EQ(Text(xml, "WartoscZamowienia"), "1230.00");
  EXPECT_EQ(Text(xml, "P_15ZK"), "615.00");
  EXPECT_EQ(Text(xml, "P_13_1"), "-250.00");
  EXPECT_EQ(Text(xml, "P_14_1"), "-57.50");
  EXPECT_EQ(Text(xml, "P_15"), "-307.50");
}

// A final invoice (art. 106f ust. 3) of an order of 1 000,00 at 23 % and
// 1 000,00 at 8 % (gross 1 230,00 + 1 080,00) after an advance of half of it
// owes 615,00 + 540,00 = 1 155,00. The 23 % line cut to 900,00 changes what
// it owes by what the line changes: net -100,00, VAT -23,00, -123,00, the 8 %
// rate not at all (art. 106j ust. 2 pkt 5); P_15ZK is the 1 155,00 owed before
// it. (Sharing the 1 032,00 left among the rates by the new lines' gross
// gave 23 % -17,32 of VAT and 8 % -2,25.) The same in FA (2) and FA (3).
TEST_F(Correction, AFinalInvoicesCorrectionChangesWhatItsLinesChange) {
  now = 1776677400;  // written on 2026-04-20 09:30 UTC, as FA (3) requires
  StoreFinalCorrection({Line("Dom", 1, 1000, 0, 0), Line("Garaż", 1, 1000, 0, 1)},
                       CAmount::FromParts(1155, 0), CAmount::FromParts(1155, 0),
                       Line("Dom", 1, 900, 0, 0), CAmount::FromParts(-123, 0),
                       CAmount::FromParts(-123, 0), CAmount::FromParts(1155, 0));
  for (std::uint8_t edition : {1, 2}) {
    const std::string xml = WriteFinalCorrection(edition);
    ASSERT_FALSE(xml.empty()) << LastMessage();
    if (edition == 1)
      Golden(xml, "kor_roz");
    else
      Golden3(xml, "fa3_kor_roz");
    EXPECT_EQ(Text(xml, "RodzajFaktury"), "KOR_ROZ") << +edition;
    EXPECT_EQ(Text(xml, "P_13_1"), "-100.00") << +edition;
    EXPECT_EQ(Text(xml, "P_14_1"), "-23.00") << +edition;
    EXPECT_EQ(Text(xml, "P_13_2"), "<none>") << +edition;
    EXPECT_EQ(Text(xml, "P_15"), "-123.00") << +edition;
    EXPECT_EQ(Text(xml, "P_15ZK"), "1155.00") << +edition;
  }
}

TEST_F(Correction, ABillsCorrection) {
  Store(3, 0, {Line("Korepetycje", 4, 80, 0, 3)}, {{0, Line("Korepetycje", 3, 80, 0, 3)}});
  const std::string xml = WriteCorrection();
  EXPECT_EQ(Text(xml, "P_19A"), "art. 113 ust. 1 lub ust. 9");
  EXPECT_EQ(Text(xml, "P_13_7"), "-80.00");
  EXPECT_TRUE(ValidateFaDocument(xml)) << xml;
}

// A correction takes the law of the supply it corrects, at that supply's tax
// point (its delivery date, art. 19a ust. 1), not the invoice's issue date: a
// service to a British buyer delivered on 20.12.2020 and invoiced on
// 10.01.2021 was still one to a buyer of the union (P_13_9, art. 28b), one
// delivered on 5.01.2021 was outside the union (P_13_8).
class ReverseChargeCorrection : public Correction {
 protected:
  ReverseChargeCorrection() { year_ = 2021; }
};

TEST_F(ReverseChargeCorrection, TakesTheTaxPointOfTheSupplyItCorrects) {
  const struct {
    const char* delivered;
    const char* field;
  } cases[] = {{"2020-12-20", "P_13_9"}, {"2021-01-05", "P_13_8"}};
  for (const auto& c : cases) {
    Db().Execute("DELETE FROM Invoice", dao::dbFailOnError);
    Store(2, 0, {Line("Usługa", 1, 1000, 0, 0)}, {{0, Line("Usługa", 1, 800, 0, 0)}});
    Db().Execute("UPDATE Invoice SET DocDate = '2021-01-10', ShipDate = ?, country = 'GB', NIP = 'GB123456789' "
                 "WHERE ID = 1",
                 dao::dbFailOnError, {dao::Variant(c.delivered)});
    Db().Execute("UPDATE Invoice SET ApplyDate = '2021-01-10', spare2 = 16, country = 'GB', NIP = 'GB123456789' "
                 "WHERE ID = 2",
                 dao::dbFailOnError);
    const std::string xml = WriteCorrection();
    ASSERT_FALSE(xml.empty()) << c.delivered;
    EXPECT_EQ(Text(xml, c.field), "-200.00") << c.delivered << "\n" << xml;
    EXPECT_EQ(Text(xml, "P_13_10"), "<none>") << c.delivered;
    EXPECT_EQ(Text(xml, "DataWystFaKorygowanej"), "2021-01-10") << c.delivered;
  }
}

// From February 2026 a correction is written in FA (3): the corrected
// invoice's issue date whatever its KSeF number says (here 6 March, the day
// KSeF took it; issued 5 March), TypKorekty as stored, and an
// advance's order at its value after the correction (one house at 90 000,00
// + 8 % = 97 200,00, not before and after together).
class Fa3Correction : public Correction {
 protected:
  Fa3Correction() {
    year_ = 2026;
    now = 1776677400;  // 2026-04-20 09:30 UTC
  }
  kalder::testing::TempDir out;
};

TEST_F(Fa3Correction, EveryKindIsValidFa3) {
  const std::string number = kalder::testing::FakeKsef::MakeKsefNumber(kFirmNip, "20260306", 5);
  Store(2, 0, ThreeLines(), {{1, Line("Segregator", 8, 12, 5000, 0)}}, number);
  std::string xml = WriteCorrection(2);
  Golden3(xml, "fa3_kor");
  EXPECT_EQ(Text(xml, "DataWystFaKorygowanej"), "2026-03-05");
  EXPECT_EQ(Text(xml, "NrKSeFFaKorygowanej"), number);
  EXPECT_EQ(Text(xml, "TypKorekty"), "2");
  EXPECT_EQ(Text(xml, "P_15"), "-30.75");
  EXPECT_EQ(Text(WriteCorrection(1), "TypKorekty"), "1");
  // Stored before the choice was asked: booked when issued.
  EXPECT_EQ(Text(WriteCorrection(0), "TypKorekty"), "2");

  Db().Execute("DELETE FROM Invoice", dao::dbFailOnError);
  Store(2, 1, {Line("Dom", 1, 100000, 0, 1)}, {{0, Line("Dom", 1, 90000, 0, 1)}});
  xml = WriteCorrection();
  Golden3(xml, "fa3_kor_zal");
  EXPECT_EQ(Text(xml, "WartoscZamowienia"), "97200.00");
  EXPECT_EQ(Text(xml, "P_15ZK"), "50000.00");
  EXPECT_EQ(Count(xml, "ZamowienieWiersz"), 2);

  Db().Execute("DELETE FROM Invoice", dao::dbFailOnError);
  Store(3, 0, {Line("Korepetycje", 4, 80, 0, 3)}, {{0, Line("Korepetycje", 3, 80, 0, 3)}});
  xml = WriteCorrection();
  EXPECT_EQ(XmllintFa3(xml, out), "");
  EXPECT_EQ(Text(xml, "P_13_7"), "-80.00");
  EXPECT_EQ(Text(xml, "P_12"), "zw");
}

// A final invoice's correction (art. 106f ust. 3): the order of one house at
// 813,01 net + 23 % (186,99) = 1 000,00, an advance of 100,14, the final
// invoice claiming 899,86. Its correction to 731,71 net (168,29 VAT, 900,00)
// changes P_13_1 by -81,30, P_14_1 by -18,70 and P_15 by -100,00; P_15ZK is
// the 899,86 claimed before, whatever the row kept (here the order's value
// and half the change), in FA (2) and FA (3) alike.
TEST_F(Correction, AFinalInvoicesCorrectionChangesItsLinesAndNamesWhatWasOwed) {
  now = 1776677400;  // written on 2026-04-20 09:30 UTC, as FA (3) requires
  StoreFinalCorrection({Line("Dom drewniany", 1, 813, 100, 0)}, CAmount::FromParts(100, 1400),
                       CAmount::FromParts(899, 8600), Line("Dom drewniany", 1, 731, 7100, 0),
                       CAmount::FromParts(-100, 0), CAmount::FromParts(-50, 0),
                       CAmount::FromParts(1000, 0));
  for (std::uint8_t edition : {1, 2}) {
    const std::string xml = WriteFinalCorrection(edition);
    ASSERT_FALSE(xml.empty()) << LastMessage();
    EXPECT_EQ(Text(xml, "RodzajFaktury"), "KOR_ROZ") << +edition;
    EXPECT_EQ(Text(xml, "P_13_1"), "-81.30") << +edition;
    EXPECT_EQ(Text(xml, "P_14_1"), "-18.70") << +edition;
    EXPECT_EQ(Text(xml, "P_15"), "-100.00") << +edition;
    EXPECT_EQ(Text(xml, "P_15ZK"), "899.86") << +edition;
    EXPECT_EQ(Count(xml, "FaWiersz"), 2) << +edition;
  }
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
