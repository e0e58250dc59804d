#include "documents/record/docrecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "base/dates/dateformat_scope.h"
#include "documents/record/docblock.h"
#include "documents/tests/firmdbtest.h"
#include "platform/win/codepage.h"

namespace dao = platform::dao;

namespace {

// A block built by hand at the offsets of the stored layout.
struct RawBlock {
  std::array<std::uint8_t, 373> b{};
  void U32(int off, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void Amount(int off, std::int64_t raw) {
    for (int i = 0; i < 8; ++i)
      b[off + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(raw) >> (8 * i));
  }
  void Text(int off, const char* utf8) {
    const std::string bytes = platform::win::FromUtf8(utf8, platform::win::CodePage::Windows1250);
    std::memcpy(&b[off], bytes.data(), bytes.size());
  }
};

class LedgerRowTest : public FirmDbTest {
 protected:
  // Adds a Ledger row with the given packed columns (proc null).
  std::int32_t AddRawRow(const std::uint8_t* bin1, int len1, const std::uint8_t* bin2, int len2) {
    t.ledger.AddNew();
    t.ledger.SetField("DocDate", dao::Variant::Long(static_cast<std::int32_t>(D(2021, 3, 15))));
    t.ledger.SetField("DataVAT", dao::Variant::Long(static_cast<std::int32_t>(D(2022, 3, 15))));
    t.ledger.SetField("bin1", dao::Variant::Binary(bin1, static_cast<std::size_t>(len1)));
    t.ledger.SetField("bin2", dao::Variant::Binary(bin2, static_cast<std::size_t>(len2)));
    t.ledger.SetField("cy_code", dao::Variant::Text("PLN"));
    t.ledger.SetField("xrate", dao::Variant::Long(10));
    t.ledger.Update();
    t.ledger.SetBookmark(t.ledger.GetLastModified());
    std::int32_t id = t.ledger.GetField("ID").lVal();
    return id;
  }
  std::vector<std::uint8_t> RawColumn(std::int32_t id, const char* column) {
    auto rs = db().OpenRecordset("SELECT " + std::string(column) + " FROM Ledger WHERE ID = ?",
                                 dao::dbOpenSnapshot, 0, {dao::Variant::Long(id)});
    return rs.FieldValue(0).bytes();
  }
  std::int32_t Write(DocRecord& r) {
    t.ledger.AddNew();
    EXPECT_TRUE(r.WriteLedgerRow(t.ledger, {}, false));
    t.ledger.Update();
    t.ledger.SetBookmark(t.ledger.GetLastModified());
    return t.ledger.GetField("ID").lVal();
  }
};

TEST_F(LedgerRowTest, AHandBuiltBlockReadsIntoItsMembers) {
  RawBlock raw;
  raw.U32(0, D(2021, 3, 16));
  raw.b[4] = 3;
  raw.Amount(5, 1234500);
  raw.Amount(13, -50000);
  raw.Text(21, "FV/12/2021");
  raw.Text(42, "1234563218");
  raw.Text(56, "Zakład Łąka");
  raw.Text(97, "ul. Źródlana 5");
  raw.Text(154, "401-1");
  raw.Text(165, "zakup towarów");
  raw.Text(201, "uwaga");
  raw.b[217] = 1, raw.b[218] = 1, raw.b[219] = 2, raw.b[220] = 0, raw.b[221] = 2;
  raw.b[222] = 3, raw.b[223] = 1, raw.b[224] = 1, raw.b[225] = 2, raw.b[226] = 1;
  raw.Amount(227, 10000);
  raw.Amount(235, 20000);
  raw.Amount(243, 30000);
  raw.Amount(251, 0x0102030405060708LL);  // vatSuperReduced, across the two columns
  raw.Amount(259, 40000);
  raw.Amount(267, 50000);
  raw.Amount(275, 60000);
  raw.Amount(283, 70000);
  raw.U32(291, 77);
  raw.U32(295, D(2021, 3, 20));
  raw.Amount(299, 80000);
  raw.Amount(307, 5);
  raw.Amount(315, 6);
  raw.Amount(323, 1000000);
  raw.Amount(331, 230000);
  raw.b[339] = 2, raw.b[340] = 1;
  raw.Text(341, "DE");
  raw.b[343] = 9;
  raw.Amount(344, 90000);
  raw.Amount(352, 100000);
  raw.Amount(360, 7000);
  raw.b[368] = 0x08, raw.b[369] = 1, raw.b[370] = 3, raw.b[371] = 0x01, raw.b[372] = 0;

  const std::int32_t id = AddRawRow(raw.b.data(), 255, raw.b.data() + 255, 118);
  DocRecord r;
  ASSERT_TRUE(r.ReadLedgerRow(t.ledger, false));
  EXPECT_EQ(r.ID, id);
  EXPECT_EQ(r.entryDate, D(2021, 3, 16));
  EXPECT_EQ(r.lumpSumRate, 3);
  EXPECT_EQ(r.bookAmount, A(123.45));
  EXPECT_EQ(r.freeColumnAmount, A(-5));
  EXPECT_EQ(r.GetNumber(), "FV/12/2021");
  EXPECT_EQ(r.nip, "1234563218");
  EXPECT_EQ(r.GetContractorName(), "Zakład Łąka");
  EXPECT_EQ(r.GetContractorAddress(), "ul. Źródlana 5");
  EXPECT_EQ(r.account, "401-1");
  EXPECT_EQ(r.description, "zakup towarów");
  EXPECT_EQ(r.remarks, "uwaga");
  EXPECT_EQ(std::vector<int>({r.inBook, r.inVat, r.group, r.subKind, r.specialForm, r.salesRelation,
                              r.deductVat, r.netToBook, r.zeroRateKind, r.zeroRateArt129}),
            std::vector<int>({1, 1, 2, 0, 2, 3, 1, 1, 2, 1}));
  EXPECT_EQ(r.netExempt, A(1));
  EXPECT_EQ(r.netZero, A(2));
  EXPECT_EQ(r.netSuperReduced, A(3));
  EXPECT_EQ(r.vatSuperReduced.GetRaw(), 0x0102030405060708LL);
  EXPECT_EQ(r.netTaxi, A(4));
  EXPECT_EQ(r.vatTaxi, A(5));
  EXPECT_EQ(r.netReduced, A(6));
  EXPECT_EQ(r.vatReduced, A(7));
  EXPECT_EQ(r.spareLong, 77);
  EXPECT_EQ(r.receiptDate, D(2021, 3, 20));
  EXPECT_EQ(r.totalAmount, A(8));
  EXPECT_EQ(r.spareAmount1.GetRaw(), 5);
  EXPECT_EQ(r.spareAmount2.GetRaw(), 6);
  EXPECT_EQ(r.netBasic, A(100));
  EXPECT_EQ(r.vatBasic, A(23));
  EXPECT_EQ(r.jpkDocType, 2);
  EXPECT_EQ(r.hasPayments, 1);
  EXPECT_EQ(r.vatPrefix, "DE");
  EXPECT_EQ(r.spareByte1, 9);
  EXPECT_EQ(r.netNotSubject, A(9));
  EXPECT_EQ(r.netFarmer, A(10));
  EXPECT_EQ(r.vatFarmer, A(0.7));
  EXPECT_EQ(std::vector<int>({r.vatFlags, r.vatDueKind, r.vatRateSet, r.docFlags, r.vehicleMode}),
            std::vector<int>({0x08, 1, 3, 0x01, 0}));
  // In VAT without an issue date: the event date stands in.
  EXPECT_EQ(r.InvDate, D(2021, 3, 15));

  // Written back, the block comes out byte for byte.
  const std::int32_t copy = Write(r);
  EXPECT_EQ(RawColumn(copy, "bin1"), std::vector<std::uint8_t>(raw.b.begin(), raw.b.begin() + 255));
  EXPECT_EQ(RawColumn(copy, "bin2"), std::vector<std::uint8_t>(raw.b.begin() + 255, raw.b.end()));
}

TEST_F(LedgerRowTest, PackedColumnsOfAnotherLengthAreNotRead) {
  std::array<std::uint8_t, 373> raw{};
  AddRawRow(raw.data(), 254, raw.data() + 255, 118);
  ScopedMsgBoxAnswers answers;
  DocRecord r;
  EXPECT_FALSE(r.ReadLedgerRow(t.ledger, false));
  AddRawRow(raw.data(), 255, raw.data() + 255, 117);
  EXPECT_FALSE(r.ReadLedgerRow(t.ledger, false));
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(LedgerRowTest, AWrittenRecordReadsBackWhole) {
  DocRecord r;
  r.Init(regkind::kBookVat, D(2024, 5, 10), 1);
  r.SetNumber("FV/2024/05/000123/KOREKTA/ABCDEFGH");
  r.SetContractorName(std::string(50, 'N') + "ąę");
  r.SetContractorAddress(std::string(60, 'a'));
  r.SetContractorNip("DE 123 456 789 0");
  r.group = 2;
  r.netBasic = A(1000);
  r.vatBasic = A(230);
  r.hasPayments = 1;
  r.AgeDate = D(2024, 6, 10);
  r.InvDate = D(2024, 5, 10);
  r.sprz_kor = D(2023, 1, 2);
  r.cy_date = D(2024, 5, 9);
  r.cy_code = "EUR";
  r.xrate = 43215;
  r.ref = "1234567890-20240510-ABCDEF123456-01";
  r.kaso_pit = true;
  r.proc = procmark::kTP;
  r.GTU = 5;
  r.VATZD = 24290;
  r.RD = "opis";
  r.ComputeTotals();
  r.ComputeRegisterMarks(regkind::kBookVat);
  const std::int32_t id = Write(r);
  r.ID = id;

  DocRecord back;
  ASSERT_TRUE(back.ReadLedgerRow(t.ledger, false));
  EXPECT_EQ(back.GetNumber(), r.GetNumber());
  EXPECT_EQ(back.GetContractorName(), r.GetContractorName());
  EXPECT_EQ(back.GetContractorAddress(), r.GetContractorAddress());
  EXPECT_EQ(back.name, r.name);
  EXPECT_EQ(back.GetContractorVatId(), r.GetContractorVatId());
  const std::int32_t again = Write(back);
  EXPECT_EQ(RawColumn(again, "bin1"), RawColumn(id, "bin1"));
  EXPECT_EQ(RawColumn(again, "bin2"), RawColumn(id, "bin2"));
  for (const char* column :
       {"DocDate", "DataVAT", "InvDate", "AgeDate", "VATZD", "NPR", "RZ", "RZB", "proc", "GTU",
        "xrate", "open_amt", "sprz_kor", "cy_date", "kaso_pit"})
    EXPECT_EQ(Scalar("SELECT " + std::string(column) + std::string(" FROM Ledger WHERE ID = ") +
                     std::to_string(id)),
              Scalar("SELECT " + std::string(column) + std::string(" FROM Ledger WHERE ID = ") +
                     std::to_string(again)))
        << column;
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Ledger WHERE name IS NULL OR addr IS NULL"), 0);
}

TEST_F(LedgerRowTest, OlderFormsReadAsTheirNewMarks) {
  struct Case {
    int group;
    std::uint8_t vatFlags, docFlags, vatDueKind;
    std::int64_t netFarmer;
    PackedDate vatDate;
    std::int32_t proc;
    std::uint8_t jpk;
  } cases[] = {
      {1, 0x04, 0, 0, 0, D(2021, 12, 1), procmark::kSW, 0},
      {1, 0x04, 0, 0, 0, D(2022, 1, 1), procmark::kWSTO_EE, 0},
      {1, 0x80, 0x40, 0, 0, D(2021, 6, 1), procmark::kMR_UZ | procmark::kMPP, 0},
      {1, 0, 0x10, 0, 0, D(2021, 6, 1), 0, 1},
      {2, 0, 0, 4, 0, D(2021, 6, 1), procmark::kIMP, 0},
      {2, 0, 0, 0, 50000, D(2021, 6, 1), 0, 3},
  };
  for (const Case& c : cases) {
    RawBlock raw;
    raw.b[218] = 1;
    raw.b[219] = static_cast<std::uint8_t>(c.group);
    raw.b[368] = c.vatFlags;
    raw.b[371] = c.docFlags;
    raw.b[369] = c.vatDueKind;
    raw.Amount(352, c.netFarmer);
    AddRawRow(raw.b.data(), 255, raw.b.data() + 255, 118);
    t.ledger.Edit();
    t.ledger.SetField("DataVAT", dao::Variant::Long(static_cast<std::int32_t>(c.vatDate)));
    t.ledger.Update();
    DocRecord r;
    ASSERT_TRUE(r.ReadLedgerRow(t.ledger, false));
    EXPECT_EQ(r.proc, c.proc) << c.group << " " << int(c.vatFlags);
    EXPECT_EQ(r.jpkDocType, c.jpk) << c.group << " " << int(c.docFlags);
  }
}

TEST_F(LedgerRowTest, ADocumentWithoutVatIsWrittenWithoutRateAmounts) {
  DocRecord r;
  r.Init(regkind::kBook, D(2024, 5, 10), 1);
  r.inVat = 0;
  r.bookAmount = A(100);
  r.netBasic = A(50);
  r.vatTaxi = A(3);
  Write(r);
  DocRecord back;
  ASSERT_TRUE(back.ReadLedgerRow(t.ledger, false));
  EXPECT_TRUE(back.NetTotal().IsZero());
  EXPECT_TRUE(back.VatTotal().IsZero());
  EXPECT_EQ(back.bookAmount, A(100));
}

TEST(DocRecordTexts, NumberNameAddressAndNipSplit) {
  DocRecord r;
  r.SetNumber(std::string(20, '1') + "   ");
  EXPECT_EQ(r.number, std::string(20, '1'));
  EXPECT_EQ(r.NrCont, "");
  r.SetNumber(std::string(21, '2'));
  EXPECT_EQ(r.NrCont, "2");
  const std::string n36 = std::string(20, 'A') + std::string(16, 'B');
  r.SetNumber(n36 + "CC");
  EXPECT_EQ(r.GetNumber(), n36);
  r.SetNumber("ŻÓŁĆ/ĘŚĄŹŃ/żółćęśąźń/ABCDEFGH");
  EXPECT_EQ(r.number, "ŻÓŁĆ/ĘŚĄŹŃ/żółćęśąźń");
  EXPECT_EQ(r.NrCont, "/ABCDEFGH");

  r.SetContractorName(std::string(40, 'x'));
  EXPECT_EQ(r.name, "");
  r.SetContractorName(std::string(41, 'y') + "  ");
  EXPECT_EQ(r.name, std::string(41, 'y'));
  EXPECT_EQ(r.contractorName, std::string(40, 'y'));
  EXPECT_EQ(r.GetContractorName(), std::string(41, 'y'));

  r.SetContractorAddress(std::string(56, 'a'));
  EXPECT_EQ(r.addr, "");
  r.SetContractorAddress(std::string(57, 'b'));
  EXPECT_EQ(r.addr, std::string(57, 'b'));
  EXPECT_EQ(r.contractorAddress, std::string(56, 'b'));

  const struct {
    const char* in;
    const char* prefix;
    const char* nip;
    const char* vatId;
  } nips[] = {
      {"123-456-32-18", "", "123-456-32-18", "123-456-32-18"},
      {"123 456 32 18 ", "", "1234563218", "1234563218"},
      {"DE 123 456 789", "", "DE123456789", "DE123456789"},
      {"ATU 1234 56 75", "", "ATU12345675", "ATU12345675"},
      {"NL 123456789B01", "NL", "123456789B01", "NL123456789B01"},
      // Beyond what the packed field holds: kept whole, as given.
      {"XX 1234567890123456", "", "XX12345678901", "XX 1234567890123456"},
      {"CHE-123.456.789 MWST", "", "CHE-123.456.7", "CHE-123.456.789 MWST"},
  };
  for (const auto& c : nips) {
    r.SetContractorNip(c.in);
    EXPECT_EQ(r.vatPrefix, c.prefix) << c.in;
    EXPECT_EQ(r.nip, c.nip) << c.in;
    EXPECT_EQ(r.GetContractorVatId(), c.vatId) << c.in;
  }
}

// A number with the country that issued it: joined into an EU VAT number, or
// the country kept apart; setting the same number again keeps the country,
// and the whole number comes back from the Ledger row.
TEST_F(FirmDbTest, TaxNumbersKeepTheirCountryAndTheirLength) {
  const std::string fifty(50, '9');
  const struct {
    const char* country;
    std::string number;
    std::string vatId;
    const char* apart;
  } cases[] = {
      {"DE", "123456789", "DE123456789", ""},
      {"PL", "7740001454", "PL7740001454", ""},
      {"PL", "1234567891", "1234567891", "PL"},
      {"US", "987654321", "987654321", "US"},
      {"US", fifty, fifty, "US"},
      {"", fifty, fifty, ""},
  };
  for (const auto& c : cases) {
    DocRecord r;
    r.Init(regkind::kBookVat, D(2024, 3, 5), 1);
    r.SetContractorTaxId(c.country, c.number);
    r.SetContractorNip(r.GetContractorVatId());
    EXPECT_EQ(r.GetContractorVatId(), c.vatId) << c.country << c.number;
    EXPECT_EQ(r.GetTaxIdCountry(), c.apart) << c.country << c.number;
    platform::dao::CdbRecordset rs = db().OpenRecordset("Ledger", platform::dao::dbOpenTable);
    rs.AddNew();
    ASSERT_TRUE(r.WriteLedgerRow(rs, {}, false));
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    DocRecord back;
    ASSERT_TRUE(back.ReadLedgerRow(rs, false));
    EXPECT_EQ(back.GetContractorVatId(), c.vatId) << c.country << c.number;
    EXPECT_EQ(back.GetTaxIdCountry(), c.apart) << c.country << c.number;
  }
}

TEST(DocRecordTexts, DescriptionOfTheKind) {
  ScopedDateFormat format(ScopedDateFormat::Polish());
  const struct {
    int group, subKind, inVat;
    PackedDate corrected;
    const char* text;
  } cases[] = {
      {1, 1, 0, 0, "sprzedaż towarów/usług"},
      {1, 2, 0, 0, "pozostałe przychody"},
      {2, 7, 0, 0, "zakup towarów handlowych"},
      {4, 2, 0, 0, "wynagrodzenie"},
      {4, 3, 0, 0, "pozostałe wydatki"},
      {6, 1, 0, 0, "działalność badawczo-rozwojowa"},
      {1, 1, 1, D(2023, 4, 5), "Korekta-art.89a sprzedaż 05.04.2023"},
      {4, 9, 0, 0, "bez zmian"},
  };
  for (const auto& c : cases) {
    DocRecord r;
    r.description = "bez zmian";
    r.group = static_cast<std::uint8_t>(c.group);
    r.subKind = static_cast<std::uint8_t>(c.subKind);
    r.inVat = static_cast<std::uint8_t>(c.inVat);
    r.sprz_kor = c.corrected;
    r.SetDescriptionFromKind();
    EXPECT_EQ(r.description, c.text) << c.group << "/" << c.subKind;
  }
}

TEST(DocRecordNumbers, SequenceNumberOfANumber) {
  const struct {
    const char* format;
    const char* number;
    unsigned value;
  } cases[] = {
      {"/", "FV/123/2024", 123}, {"//", "FV/123/2024", 2024},
      {"-", "FV/123/2024", 0},   {"/", "123", 0},
      {"", "FV 0042/2024", 42},  {"//", "FV/12/", 0},
      {"§", "A§7/B", 7},         {"", "NR 99999999999", 4294967295u},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtractNumberSequence(c.format, c.number), c.value) << c.format << " " << c.number;
  DocRecord r;
  r.group = 1;
  r.SetNumber("FV/77/2024");
  r.DeriveOrd("/");
  EXPECT_EQ(r.ord, 77);
  r.SetNumber("NR 99999999999");
  r.DeriveOrd("");
  EXPECT_EQ(r.ord, 2147483647);
  r.group = 2;
  r.DeriveOrd("/");
  EXPECT_EQ(r.ord, 0);
}

}  // namespace
