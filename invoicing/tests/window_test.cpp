// What the invoice window shows of its rows, the recipients of a buyer, the
// KSeF records and checks, and the export source.
#include <gtest/gtest.h>

#include <cstring>

#include <functional>

#include "base/dates/clock.h"
#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"
#include "invoicing/model/correction.h"
#include "invoicing/model/invoicesave.h"
#include "invoicing/model/recipients.h"
#include "invoicing/testing/exported.h"
#include "invoicing/tests/invoicingtest.h"
#include "invoicing/window/exportsource.h"
#include "invoicing/window/invoicecommandids.h"
#include "invoicing/window/invoicelist.h"
#include "invoicing/window/ksefrecords.h"

namespace {

using namespace invoicing_test;

TEST(InvoiceListRules, KindCodesCorrectionCountsAndStatuses) {
  struct KindCase {
    std::int16_t type;
    std::uint8_t typex;
    int margin;
    bool rc;
    const char* code;
    int marking;
  };
  const KindCase kinds[] = {
      {0, 0, 2, false, "FVm", 3},  {2, 0, 0, true, "FVoo", 5},   {0, 1, 0, false, "ZAL", 3},
      {2, 2, 0, false, "ROZ", 5},  {0, 0, 0, false, "FV", 3},    {1, 1, 0, false, "rachunek", 4},
      {3, 0, 0, false, "RU", 5},   {-1, 1, 0, false, "zamówienie", 1}, {-1, 0, 0, false, "proforma", 1},
      {-1, 2, 0, false, "zamówienie", 5},
  };
  for (const KindCase& c : kinds) {
    InvoiceRowState row;
    row.type = c.type;
    row.typex = c.typex;
    row.marginKind = c.margin;
    row.reverseCharge = c.rc;
    EXPECT_EQ(InvoiceKindCode(row), c.code) << c.type << "/" << int(c.typex);
    EXPECT_EQ(InvoiceRowMarking(row), c.marking) << c.code;
  }
  // The order correction names the corrected order and is a correction.
  InvoiceRowState orderCorrection;
  orderCorrection.type = -1;
  orderCorrection.typex = 2;
  orderCorrection.applyNumber = 4;
  orderCorrection.applySuffix = "/Z";
  EXPECT_TRUE(orderCorrection.IsCorrection());
  EXPECT_EQ(InvoiceApplyToText(orderCorrection), "4/Z");

  // Plurals by the tens digit.
  const std::pair<int, const char*> counts[] = {{1, "1 korekta"},   {2, "2 korekty"},   {5, "5 korekt"},
                                                {12, "12 korekt"},  {22, "22 korekty"}, {112, "112 korekt"},
                                                {14, "14 korekt"},  {21, "21 korekt"},  {104, "104 korekty"}};
  for (const auto& [n, text] : counts) EXPECT_EQ(CorrectionCountText(n), text);

  // The status: a rejection first, then the receipt, then the acceptance.
  struct StatusCase {
    const char* failure;
    bool upo;
    std::int64_t done;
    const char* status;
  };
  const StatusCase statuses[] = {{"zły NIP", true, 1, "odrzucona"}, {"", true, 1, "UPO"}, {"", false, 1, "przyjęta"},
                                 {"", false, 0, ""}};
  for (const StatusCase& c : statuses) {
    InvoiceRowState row;
    row.failure = c.failure;
    row.hasUpo = c.upo;
    row.timeDone = c.done;
    EXPECT_EQ(InvoiceKsefStatus(row), c.status);
  }

  // Commands that need rows are off without them; a row sent and not
  // rejected cannot be deleted or sent again. One whose sending was not
  // answered may be sent again (its session is asked first), never deleted.
  EXPECT_FALSE(IsInvoiceCommandEnabled(invcmd::kEdit, nullptr));
  EXPECT_TRUE(IsInvoiceCommandEnabled(invcmd::kNewVatInvoice, nullptr));
  InvoiceRowState sent;
  sent.seshNo = "20240101-SE-1";
  sent.timeSent = 1704103200;
  EXPECT_TRUE(sent.MayBeInKsef());
  EXPECT_FALSE(IsInvoiceCommandEnabled(invcmd::kDelete, &sent));
  EXPECT_TRUE(IsInvoiceCommandEnabled(invcmd::kKsefSend, &sent));
  sent.batch = true;
  EXPECT_FALSE(IsInvoiceCommandEnabled(invcmd::kKsefSend, &sent));
  sent.batch = false;
  sent.ksefRef = "20240101-EE-1";
  EXPECT_FALSE(IsInvoiceCommandEnabled(invcmd::kDelete, &sent));
  EXPECT_FALSE(IsInvoiceCommandEnabled(invcmd::kKsefSend, &sent));
  sent.failure = "odrzucona";
  EXPECT_TRUE(IsInvoiceCommandEnabled(invcmd::kDelete, &sent));
  EXPECT_TRUE(IsInvoiceCommandEnabled(invcmd::kKsefSend, &sent));

  EXPECT_EQ(InvoiceWindowCaption("Firma", "", 2024, 0, false), "Firma, faktury serii bez nazwy, 2024, numeracja roczna");
  EXPECT_EQ(InvoiceWindowCaption("Firma", "A", 2024, 3, true), "Firma, faktury serii A, MAR.2024, numeracja miesięczna");
  EXPECT_EQ(InvoiceWindowTab(true, true, "Firma", "FT", "A", 2024, 0), "faktury serii A, 2024, FT");
  EXPECT_EQ(InvoiceWindowTab(false, false, "Firma", "FT", "", 2024, 0), "2024, Firma");
}

class WindowCoreTest : public InvoicingTest {
 protected:
  // The invoices stored.
  std::int64_t Stored() {
    dao::CdbRecordset rs = db->OpenRecordset("SELECT COUNT(*) FROM Invoice", dao::dbOpenSnapshot);
    std::int64_t n = -1;
    if (!rs.GetEOF()) rs.FieldValue(0).ToInt64(n);
    return n;
  }
};

// The documents the export gives for a month, by number.
std::vector<DocRecord> RegisterOf(dao::CdbDatabase& db, int year, int month) {
  return ExportedDocuments(db, MakePackedDate(year, 1, 1), MakePackedDate(year, 12, 31), year,
                           month);
}

TEST(InvoiceListRules, TheRangeHoldsTheSeriesAndTheYearOrMonth) {
  struct Case {
    const char* series;
    CDate date;
    bool inYear;
    bool inMarch;
  };
  const Case cases[] = {
      {"A", CDate(2023, 12, 31), false, false}, {"A", CDate(2024, 1, 1), true, false},
      {"A", CDate(2024, 3, 1), true, true},     {"A", CDate(2024, 3, 31), true, true},
      {"A", CDate(2024, 4, 1), true, false},    {"A", CDate(2024, 12, 31), true, false},
      {"A", CDate(2025, 1, 1), false, false},   {"", CDate(2024, 3, 5), false, false},
      {"AB", CDate(2024, 3, 5), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.series) + " " + c.date.Format(true));
    EXPECT_EQ(InvoiceRowInRange(c.series, c.date, "A", CDate(2024, 1, 1), CDate(2024, 12, 31)), c.inYear);
    EXPECT_EQ(InvoiceRowInRange(c.series, c.date, "A", CDate(2024, 3, 1), CDate(2024, 3, 31)), c.inMarch);
  }
}

TEST_F(WindowCoreTest, ABuyerWithAnApostropheFindsItsRecipients) {
  for (const char* nip : {"O'BRIEN-1", "5260250995"}) {
    ClipInvoice doc = Invoice(GetToday().MinusDays(10), nip[0] == 'O' ? 1 : 2);
    doc.nip = nip;
    doc.recipientName = std::string("Oddział ") + nip;
    doc.recipientAddress = "ul. Boczna 2";
    Store(doc);
  }
  const auto found = ReadInvoiceRecipients(*db, "O'BRIEN-1", GetToday());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "Oddział O'BRIEN-1");
  EXPECT_EQ(found[0].address, "ul. Boczna 2");
}

TEST_F(WindowCoreTest, AKsefSendIsRecordedWithItsSessionOrNotAtAll) {
  const std::int32_t id = Store(Invoice(CDate(2024, 5, 10), 1));
  KsefSendRecord rec;
  rec.sessionRef = "20240510-SE-AAAA";
  rec.fullNumber = "1";
  rec.digest = KsefDigestOf("<Faktura/>");
  rec.ref = "1234567890-20240510-ABCDEF123456-01";
  rec.timeSent = 1715335200;
  rec.timeDone = 1715335260;
  ASSERT_TRUE(RecordKsefSend(*db, id, rec));
  // A second send in the same session finds the session's row (no
  // duplicate); the row of another workstation is taken as it is.
  const std::int32_t second = Store(Invoice(CDate(2024, 5, 11), 2));
  ASSERT_TRUE(RecordKsefSend(*db, second, rec));
  dao::CdbRecordset count = db->OpenRecordset("SELECT COUNT(*) AS n FROM sesh", dao::dbOpenSnapshot);
  std::int32_t n = 0;
  ReadFieldAsLong(count, "n", &n);
  EXPECT_EQ(n, 1);
  dao::CdbRecordset rs = db->OpenRecordset("Invoice", dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  rs.Seek("=", {dao::Variant(id)});
  InvoiceRowState row;
  ReadInvoiceRowState(rs, nullptr, row);
  EXPECT_EQ(row.seshNo, "20240510-SE-AAAA");
  EXPECT_EQ(row.ksefRef, rec.ref);
  EXPECT_NE(row.timeDone, 0);
  EXPECT_EQ(KsefDigestOf("<Faktura/>").size(), 44u);

  // A row that is gone: nothing is written, the session neither.
  KsefSendRecord other = rec;
  other.sessionRef = "20240510-SE-BBBB";
  std::string error;
  EXPECT_FALSE(RecordKsefSend(*db, 9999, other, 2, &error));
  dao::CdbRecordset after = db->OpenRecordset("SELECT COUNT(*) AS n FROM sesh", dao::dbOpenSnapshot);
  ReadFieldAsLong(after, "n", &n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(KsefRecordFailedText("S", "R"),
            "Faktura została wysłana do KSeF (sesja S, nr R), ale nie udało się zapisać informacji o wysyłce.\n"
            "Zapisz je poleceniem \"Dopisz informacje o wysyłce...\".");
}

TEST(KsefChecks, TheRecoveryComparesKsefsInvoiceWithTheStoredOne) {
  const std::string fa =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><Faktura xmlns=\"http://crd.gov.pl/wzor/2023/06/29/12648/\">"
      "<Podmiot2><DaneIdentyfikacyjne><NIP>5260250995</NIP></DaneIdentyfikacyjne></Podmiot2>"
      "<Fa><KodWaluty>PLN</KodWaluty><P_1>2024-05-10</P_1><P_2>7/A</P_2><P_15>123.00</P_15>"
      "<RodzajFaktury>VAT</RodzajFaktury></Fa></Faktura>";
  KsefCheckData good;
  good.fullNumber = "7/A";
  good.issueDate = CDate(2024, 5, 10);
  good.nip = "5260250995";
  good.currency = "PLN";
  good.gross = CAmount::FromParts(123, 0);
  struct Case {
    std::function<void(KsefCheckData&)> change;
    const char* message;
  };
  const std::string lead = "Podany numer KSeF jest niewłaściwy bo nadano go ";
  const Case cases[] = {
      {[](KsefCheckData&) {}, ""},
      {[](KsefCheckData& c) { c.correction = true; }, "fakturze, a nie korekcie"},
      {[](KsefCheckData& c) { c.fullNumber = "8/A"; }, "fakturze o numerze 7/A, a nie 8/A"},
      {[](KsefCheckData& c) { c.nip.clear(); }, "fakturze dla nabywcy z NIP 5260250995, a nie - bez NIP"},
      // The same number as the invoice keeps it typed.
      {[](KsefCheckData& c) { c.nip = "526-025-09-95"; }, ""},
      {[](KsefCheckData& c) { c.nip = "PL 526 025 09 95"; }, ""},
      {[](KsefCheckData& c) { c.nip = "5260250996"; },
       "fakturze dla nabywcy z NIP 5260250995, a nie - z NIP 5260250996"},
      {[](KsefCheckData& c) { c.currency = "EUR"; }, "fakturze w walucie PLN, a nie EUR"},
  };
  for (const Case& c : cases) {
    KsefCheckData check = good;
    c.change(check);
    std::string message;
    ASSERT_TRUE(CompareKsefInvoice(fa, check, message));
    EXPECT_EQ(message, *c.message ? lead + c.message : std::string());
  }
  auto With = [](std::string xml, const std::string& from, const std::string& to) {
    return xml.replace(xml.find(from), from.size(), to);
  };
  std::string message;
  // An invoice of FA (3) reads the same; a correction of an advance or final
  // invoice is a correction too.
  const std::string fa3 = With(fa, "2023/06/29/12648", "2025/06/25/13775");
  ASSERT_TRUE(CompareKsefInvoice(fa3, good, message));
  EXPECT_EQ(message, "");
  KsefCheckData correction = good;
  correction.correction = true;
  for (const char* kind : {"KOR", "KOR_ZAL", "KOR_ROZ"}) {
    ASSERT_TRUE(
        CompareKsefInvoice(With(fa3, ">VAT<", std::string(">") + kind + "<"), correction, message));
    EXPECT_EQ(message, "") << kind;
  }
  // An EU buyer as FA names one (KodUE, NrVatUE), the invoice's number with
  // its prefix or beside its country.
  const std::string eu = With(fa3, "<NIP>5260250995</NIP>", "<KodUE>DE</KodUE><NrVatUE>136695976</NrVatUE>");
  for (const auto& [country, number] : {std::pair{"DE", "DE136695976"}, std::pair{"DE", "136695976"},
                                        std::pair{"", "DE 136695976"}}) {
    KsefCheckData buyer = good;
    buyer.country = country;
    buyer.nip = number;
    ASSERT_TRUE(CompareKsefInvoice(eu, buyer, message));
    EXPECT_EQ(message, "") << number;
  }
  EXPECT_FALSE(CompareKsefInvoice("<Potwierdzenie/>", good, message));
  EXPECT_FALSE(CompareKsefInvoice("<!DOCTYPE x [<!ENTITY a \"b\">]><Faktura/>", good, message));
  EXPECT_FALSE(CompareKsefInvoice(With(fa, "<P_2>7/A", "<P_2>7/\xC5"), good, message));

  // What does not read whole is named, never compared as a number it is not.
  const std::string unreadable = "Nie można sprawdzić faktury pobranej z KSeF: ";
  const struct {
    std::string xml;
    const char* message;
  } refused[] = {
      {With(fa, ">123.00<", ">1 123.00<"), "niepoprawna kwota P_15 \"1 123.00\""},
      {With(fa, ">123.00<", ">123,00<"), "niepoprawna kwota P_15 \"123,00\""},
      {With(fa, ">2024-05-10<", ">2024-05-10x<"), "niepoprawna data P_1 \"2024-05-10x\""},
      {With(fa, "2023/06/29/12648", "2023/06/29/99999"),
       "nieznana przestrzeń nazw \"http://crd.gov.pl/wzor/2023/06/29/99999/\""},
  };
  for (const auto& c : refused) {
    ASSERT_TRUE(CompareKsefInvoice(c.xml, good, message)) << c.message;
    EXPECT_EQ(message, unreadable + c.message);
  }

  // A receipt's document is the one whose first child is the KSeF number.
  const std::string upo =
      "<Potwierdzenie><Dokument><NumerFaktury>1</NumerFaktury><NumerKSeFDokumentu>K1</NumerKSeFDokumentu></Dokument>"
      "<Dokument><NumerKSeFDokumentu>K1</NumerKSeFDokumentu><NumerFaktury>7/A</NumerFaktury>"
      "<DataPrzeslaniaDokumentu>2024-05-10T10:00:00.000Z</DataPrzeslaniaDokumentu>"
      "<DataPrzyjeciaDokumentu>2024-05-10T10:00:05.000Z</DataPrzyjeciaDokumentu>"
      "<SkrotDokumentu>abc=</SkrotDokumentu></Dokument></Potwierdzenie>";
  UpoDocument doc;
  ASSERT_TRUE(FindUpoDocument(upo, "K1", doc));
  EXPECT_EQ(doc.fullNumber, "7/A");
  EXPECT_EQ(doc.digest, "abc=");
  EXPECT_FALSE(FindUpoDocument(upo, "K2", doc));
  // The 2.0 interface's receipt (UPO v4-3) names the seller first.
  const std::string upo43 =
      "<Potwierdzenie "
      "xmlns=\"http://upo.schematy.mf.gov.pl/KSeF/v4-3\"><Dokument><NipSprzedawcy>5260250274"
      "</NipSprzedawcy><NumerKSeFDokumentu>K2</NumerKSeFDokumentu><NumerFaktury>8/A</NumerFaktury>"
      "<DataPrzeslaniaDokumentu>2026-02-02T10:00:00+00:00</DataPrzeslaniaDokumentu>"
      "<DataNadaniaNumeruKSeF>2026-02-02T10:00:07+00:00</DataNadaniaNumeruKSeF>"
      "<SkrotDokumentu>def=</SkrotDokumentu></Dokument></Potwierdzenie>";
  ASSERT_TRUE(FindUpoDocument(upo43, "K2", doc));
  EXPECT_EQ(doc.fullNumber, "8/A");
  EXPECT_EQ(doc.accepted, "2026-02-02T10:00:07+00:00");
}

TEST(ExportSourceRules, EventMonthsAndAccounts) {
  struct Case {
    PackedDate issue, ship, event;
  };
  const Case cases[] = {
      {MakePackedDate(2024, 3, 10), MakePackedDate(2024, 2, 25), MakePackedDate(2024, 2, 25)},
      {MakePackedDate(2024, 3, 20), MakePackedDate(2024, 2, 25), MakePackedDate(2024, 3, 20)},
      {MakePackedDate(2022, 1, 10), MakePackedDate(2022, 3, 5), MakePackedDate(2022, 3, 5)},
      {MakePackedDate(2021, 1, 10), MakePackedDate(2021, 3, 5), MakePackedDate(2021, 1, 10)},
  };
  for (const Case& c : cases) EXPECT_EQ(InvoiceEventDate(0, c.issue, c.ship), c.event);
  EXPECT_EQ(CommonAccountPrefix("201-1-2", "201-1-5"), "201-1");
  EXPECT_EQ(CommonAccountPrefix("201", "202"), "");
  EXPECT_EQ(CommonAccountPrefix("201-1", "201-1-5"), "201-1");
}

TEST_F(WindowCoreTest, TheExportSourceGivesTheMonthsInvoicesAsDocuments) {
  ClipInvoice de = Invoice(CDate(2024, 3, 10), 1, {Line("A", "Towar", 1, 100, 0, 2)});
  de.nip = "DE123456789";
  de.country = "DE";
  de.lines[0].SetAccount("701-1-2");
  de.proc = 1;
  Store(de);
  ClipInvoice gb = Invoice(CDate(2024, 3, 11), 2, {Line("B", "Towar", 1, 100, 0, 2)});
  gb.nip = "GB123456789";
  gb.country = "";
  gb.lines[0].SetAccount("701-1-5");
  Store(gb);
  ClipInvoice proForma = Invoice(CDate(2024, 3, 12), 1);
  proForma.type = -1;
  Store(proForma);
  CInvoiceSrc src(*db, 4, 0, "", MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31),
                  static_cast<std::uint16_t>(2024 * 12 + 2));
  ASSERT_EQ(src.Open(), 0);
  DocRecord doc;
  std::vector<DocPayment> payments;
  std::vector<std::pair<std::string, int>> got;
  while (src.Next(doc, payments)) got.emplace_back(doc.GetNumber(), doc.zeroRateKind);
  src.Close();
  // The pro forma is left out; regions: EU by country, outside the EU by a
  // British VAT number.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], (std::pair<std::string, int>("1", 2)));
  EXPECT_EQ(got[1], (std::pair<std::string, int>("2", 1)));
}

// A used car bought for 40 000,00 and sold for 46 150,00 with net prices
// (as a restored invoice may be): its VAT is in the margin of 6 150,00,
// 6 150 x 23/123 = 1 150,00 (art. 119 ust. 1, art. 120 ust. 4), in the
// invoice and in the register, never 23 % of the whole price (10 614,50).
TEST_F(WindowCoreTest, ANetPricedMarginInvoiceIsTaxedOnItsMargin) {
  ClipInvoice car = Invoice(CDate(2025, 3, 10), 5, {Line("A", "Samochód używany", 1, 46150, 0)});
  car.marginKind = 2;
  car.grossPricing = 0;
  car.lines[0].SetPurchasePrice(Amount("40000"));
  CAmount gross, net, art100;
  RateSummary rows;
  car.ComputeTotals(Rates2011(), gross, net, rows, art100);
  EXPECT_EQ(rows[0].vat, Amount("1150"));
  EXPECT_EQ(gross, Amount("46150"));
  EXPECT_EQ(net, Amount("45000"));
  car.total = gross;
  const std::int32_t id = Store(car);
  ClipInvoice loaded;
  ASSERT_TRUE(LoadInvoiceById(loaded, *db, id, true));
  EXPECT_TRUE(loaded.grossPricing);
  const std::vector<DocRecord> booked = RegisterOf(*db, 2025, 3);
  ASSERT_EQ(booked.size(), 1u);
  EXPECT_EQ(booked[0].vatBasic, Amount("1150"));
  EXPECT_EQ(booked[0].netBasic, Amount("5000"));
  EXPECT_EQ(booked[0].netNotSubject, Amount("40000"));
}

// A reverse-charge invoice of a service of 1 000,00 to the buyer.
ClipInvoice ReverseChargeInvoice(const CDate& date, std::int32_t number, const char* country, const char* nip) {
  ClipInvoice doc = Invoice(date, number, {Line("U", "Usługa", 1, 1000, 0)});
  doc.series = "";
  doc.country = country;
  doc.nip = nip;
  doc.reverseCharge = 1;
  return doc;
}

// A reverse-charge invoice of 1 000,00 by the law of its tax point: until
// October 2019 the domestic supply of art. 17 ust. 1 pkt 7 or 8 (the buyer's
// output tax, the seller's P_31); from November 2019, those points repealed,
// only a service to another member state's taxpayer (art. 28b, reported
// under art. 100 ust. 1 pkt 4: not subject, art. 100) or a supply outside the
// country to a buyer outside the union (not subject) — Northern Ireland's
// services are the United Kingdom's. To a Polish buyer the save refuses it,
// and the export refuses one stored before, naming it.
TEST_F(WindowCoreTest, AReverseChargeInvoiceIsBookedByTheLawOfItsTaxPoint) {
  const struct {
    CDate date;
    const char* country;
    const char* nip;
    int dueKind;             // the booked document's
    const char* notSubject;  // "" when not
    bool art100;
    bool refused;
  } cases[] = {
      {CDate(2019, 10, 31), "PL", "5260250995", 3, "", false, false},
      {CDate(2019, 11, 4), "DE", "DE811907980", 0, "1000", true, false},
      {CDate(2021, 3, 10), "DE", "DE811907980", 0, "1000", true, false},
      {CDate(2021, 3, 10), "US", "98-7654321", 0, "1000", false, false},
      {CDate(2021, 3, 10), "XI", "XI123456789", 0, "1000", false, false},
      {CDate(2021, 3, 10), "PL", "5260250995", 0, "", false, true},
      {CDate(2019, 11, 4), "", "5260250995", 0, "", false, true},
  };
  std::int32_t number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.country) + " " + std::to_string(c.date.year()) + "-" +
                 std::to_string(c.date.month()) + "-" + std::to_string(c.date.day()));
    Run("DELETE FROM Invoice");
    ClipInvoice doc = ReverseChargeInvoice(c.date, ++number, c.country, c.nip);
    InvoiceCheckInput in;
    in.doc = &doc;
    const std::vector<InvoiceFinding> findings = InvoiceCheckFindings(in);
    const bool refusedAtSave =
        !findings.empty() && findings.back().text == kNoDomesticReverseChargeText;
    EXPECT_EQ(refusedAtSave, c.refused);
    Store(doc);
    const std::vector<DocRecord> booked = RegisterOf(*db, c.date.year(), c.date.month());
    if (c.refused) {
      EXPECT_TRUE(booked.empty());
      EXPECT_EQ(answers.lastText(), "Dokument nr " + std::to_string(number) + " z dnia " +
                                        FormatPackedDate(c.date.ToPacked()) + ": " +
                                        kNoDomesticReverseChargeText);
      continue;
    }
    ASSERT_EQ(booked.size(), 1u);
    const DocRecord& d = booked[0];
    EXPECT_EQ(d.vatDueKind, c.dueKind);
    EXPECT_EQ(d.netNotSubject, *c.notSubject ? Amount(c.notSubject) : CAmount());
    EXPECT_EQ(d.netBasic, *c.notSubject ? CAmount() : Amount("1000"));
    EXPECT_EQ(d.VatTotal(), CAmount());
    EXPECT_EQ((d.vatFlags & vatflag::kArt100) != 0, c.art100);
  }
}

// The law of a reverse-charge supply is that of its tax point, the day of
// the delivery (art. 19a ust. 1), however late the invoice: a delivery of
// 30.10.2019 to a Polish buyer is the domestic supply of art. 17 ust. 1 pkt 7
// or 8 whether invoiced on 10.11 or on 20.11.2019; the late one is asked
// about (art. 106i ust. 1), not refused, and both are booked in October, the
// tax point's month, where their P_31 and VAT-27 are. A delivery of 4.11.2019
// is refused however early its invoice.
TEST_F(WindowCoreTest, AReverseChargeSupplyTakesTheLawOfItsTaxPointHoweverLateItsInvoice) {
  const std::string late =
      "Fakturę wystawia się, z wyjątkami podanymi w art.19a ust.5 pkt 3 ustawy, nie później niż 15. dnia "
      "miesiąca następującego po miesiącu dostawy.\nCzy to jeden z takich wyjątków?";
  const struct {
    CDate issue, ship;
    bool asked;    // the late invoice's question
    bool refused;  // no domestic reverse charge left
  } cases[] = {
      {CDate(2019, 11, 10), CDate(2019, 10, 30), false, false},
      {CDate(2019, 11, 20), CDate(2019, 10, 30), true, false},
      {CDate(2019, 11, 20), CDate(2019, 11, 4), false, true},
      {CDate(2019, 10, 25), CDate(2019, 11, 4), false, true},
  };
  std::int32_t number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.issue.Format(true) + " / " + c.ship.Format(true));
    Run("DELETE FROM Invoice");
    ClipInvoice doc = ReverseChargeInvoice(c.issue, ++number, "PL", "5260250995");
    doc.shipDate = c.ship;
    InvoiceCheckInput in;
    in.doc = &doc;
    const std::vector<InvoiceFinding> findings = InvoiceCheckFindings(in);
    bool asked = false, refused = false;
    for (const InvoiceFinding& f : findings) {
      asked |= f.text == late && f.goOn == IDYES;
      refused |= f.text == kNoDomesticReverseChargeText && f.goOn == 0;
    }
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(refused, c.refused);
    Store(doc);
    if (c.refused) {
      EXPECT_TRUE(RegisterOf(*db, 2019, 11).empty());
      EXPECT_TRUE(RegisterOf(*db, 2019, 10).empty());
      continue;
    }
    EXPECT_TRUE(RegisterOf(*db, 2019, 11).empty());
    const std::vector<DocRecord> october = RegisterOf(*db, 2019, 10);
    ASSERT_EQ(october.size(), 1u);
    EXPECT_EQ(october[0].vatDueKind, 3);
    EXPECT_EQ(october[0].DocDate, MakePackedDate(2019, 10, 30));
    EXPECT_EQ(october[0].InvDate, c.issue.ToPacked());
    EXPECT_EQ(october[0].netBasic, Amount("1000"));
  }
}

// A reverse-charge invoice for a buyer abroad is no domestic reverse charge
// whatever its date: the save asks, naming the marker its sale takes, and it
// is booked not subject to the tax in the country. The buyer's number of
// digits beside Kraj DE is a German number, checked by Germany's rules, not
// as a Polish NIP, and one beginning with a letter beside its state (ES B…,
// AT U…, a French key K7) is that state's too; a number of a country outside
// the union is not checked as an EU VAT number at all.
TEST_F(WindowCoreTest, AReverseChargeInvoiceForABuyerAbroadIsAskedAboutAndItsNumberIsItsCountrys) {
  const std::string union28b =
      "Nabywca jest z innego państwa członkowskiego Unii Europejskiej, więc to nie jest krajowe odwrotne "
      "obciążenie (art. 17 ust. 1 pkt 7 i 8 ustawy o VAT). Usługa dla podatnika z innego państwa "
      "członkowskiego (art. 28b) nie podlega opodatkowaniu w kraju: w rejestrze jest usługą z art. 100 "
      "ust. 1 pkt 4, a w KSeF trafia do P_13_9 ze stawką \"np II\".\nKontynuować?";
  const std::string outside =
      "Nabywca jest spoza Unii Europejskiej (usługi dla Irlandii Północnej są usługami dla Wielkiej "
      "Brytanii), więc to nie jest krajowe odwrotne obciążenie (art. 17 ust. 1 pkt 7 i 8 ustawy o VAT). "
      "Sprzedaż poza terytorium kraju nie podlega opodatkowaniu w kraju: w KSeF trafia do P_13_8 ze "
      "stawką \"np I\".\nKontynuować?";
  const struct {
    CDate date;
    const char* country;
    const char* nip;
    const std::string* asked;
    const char* nipQuestion;  // the start of the number's question, "" for none
    bool art100;              // booked as a service of art. 100 ust. 1 pkt 4
    const char* key;          // the invoice's VATN and the register's key
  } cases[] = {
      {CDate(2025, 3, 10), "DE", "DE811907980", &union28b, "", true, "DE811907980"},
      {CDate(2025, 3, 10), "DE", "811907980", &union28b, "", true, "DE811907980"},
      {CDate(2019, 10, 15), "DE", "DE811907980", &union28b, "", true, "DE811907980"},
      {CDate(2025, 3, 10), "DE", "811234567", &union28b, "", true, "DE811234567"},
      {CDate(2025, 3, 10), "ES", "B12345674", &union28b, "", true, "ESB12345674"},
      {CDate(2025, 3, 10), "AT", "U12345675", &union28b, "", true, "ATU12345675"},
      {CDate(2025, 3, 10), "FR", "K7123456782", &union28b, "", true, "FRK7123456782"},
      {CDate(2025, 3, 10), "DE", "81123456", &union28b,
       "Niepoprawny NIP \"DE81123456\":\nza mało cyfr (po \"DE\" powinno być 9 cyfr)", true, "DE81123456"},
      {CDate(2025, 3, 10), "US", "98-7654321", &outside, "", false, nullptr},
      {CDate(2020, 12, 10), "GB", "GB123456789", &union28b, "", true, "GB123456789"},
      {CDate(2021, 3, 10), "GB", "GB123456789", &outside, "", false, "GB123456789"},
  };
  std::int32_t number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.country) + " " + c.nip + " " + c.date.Format(true));
    Run("DELETE FROM Invoice");
    ClipInvoice doc = ReverseChargeInvoice(c.date, ++number, c.country, c.nip);
    InvoiceCheckInput in;
    in.doc = &doc;
    std::string nipQuestion;
    bool asked = false;
    for (const InvoiceFinding& f : InvoiceCheckFindings(in)) {
      EXPECT_NE(f.goOn, 0) << f.text;
      if (f.focus == CheckField::kNip) nipQuestion = f.text;
      asked |= f.text == *c.asked && f.type == (MB_OKCANCEL | MB_ICONQUESTION) && f.goOn == IDOK;
    }
    EXPECT_TRUE(asked);
    EXPECT_EQ(nipQuestion, c.nipQuestion);
    EXPECT_EQ(nipQuestion.find("powinno być 10"), std::string::npos) << "not as a Polish NIP";
    Store(doc);
    const std::vector<DocRecord> booked = RegisterOf(*db, c.date.year(), c.date.month());
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0].vatDueKind, 0);
    EXPECT_EQ(booked[0].netNotSubject, Amount("1000"));
    EXPECT_EQ((booked[0].vatFlags & vatflag::kArt100) != 0, c.art100);
    if (c.key) {
      // One buyer: the invoice's key is the register's and the lookups'.
      dao::CdbRecordset rs = db->OpenRecordset("SELECT VATN FROM Invoice", dao::dbOpenSnapshot);
      ASSERT_FALSE(rs.GetEOF());
      std::string vatn;
      ReadFieldString(rs, "VATN", &vatn);
      EXPECT_EQ(vatn, c.key);
      EXPECT_EQ(booked[0].GetVatIdKey(), c.key);
      EXPECT_EQ(VatIdKey(c.country, c.nip), c.key);
    }
  }
}

// A foreign currency without a rate above zero would put its euros into the
// registers as złoty: the save refuses it, naming it, and so does the export
// of one stored before.
TEST_F(WindowCoreTest, AForeignInvoiceWithoutAPositiveRateIsNeitherSavedNorBooked) {
  for (const std::int32_t rate : {0, -4302}) {
    SCOPED_TRACE(rate);
    ClipInvoice euro = Invoice(CDate(2025, 3, 10), 7, {Line("A", "Usługa", 1, 1000, 0)});
    euro.currency.Set("EUR", rate);
    euro.series = "";
    InvoiceSaveRequest req;
    req.doc = &euro;
    EXPECT_EQ(SaveInvoiceDocument(*db, req).result, InvoiceSaveResult::kFailed);
    EXPECT_EQ(answers.lastText(),
              "Dokument nr 7 jest w walucie EUR, a nie ma kursu waluty większego od zera: bez niego jego kwot nie "
              "da się przeliczyć na złote.\nDokument nie został zapisany.");
    EXPECT_EQ(Stored(), 0);
  }
  ClipInvoice old = Invoice(CDate(2025, 3, 10), 8, {Line("A", "Usługa", 1, 1000, 0)});
  old.currency.Set("EUR", 0);
  Store(old);
  EXPECT_TRUE(RegisterOf(*db, 2025, 3).empty());
  EXPECT_EQ(answers.lastText(),
            "Dokument nr 8 jest w walucie EUR, a nie ma kursu waluty większego od zera: bez niego jego kwot nie da "
            "się przeliczyć na złote.");
}

}  // namespace

namespace {

// An order and its advance and final invoices (art. 106f of the VAT act),
// stored as the invoice window stores them; the VAT register takes each by
// the month of its event.
class AdvanceInvoicesTest : public InvoicingTest {
 protected:
  std::int32_t StoreOn(ClipInvoice doc, std::int16_t type, std::int16_t typex, std::int32_t number, const CDate& date,
                       const char* amount, std::int32_t order = 0) {
    doc.type = type;
    doc.typex = typex;
    doc.number = number;
    doc.issueDate = doc.shipDate = doc.dueDate = date;
    if (amount) doc.advanceAmount = Amount(amount);
    return Store(doc, false, order);
  }
  // A new correction of a stored document as the invoice window starts it,
  // the lines before read from it.
  CorrectionDoc NewCorrection(std::int32_t correctedId, std::uint8_t typex, const CDate& corrected,
                              std::int32_t correctedNumber, const CDate& date) {
    CorrectionDoc doc;
    doc.type = 2;
    doc.typex = typex;
    doc.applyToId = correctedId;
    doc.applyDate = corrected;
    doc.applyNumber = correctedNumber;
    doc.issueDate = date;
    doc.number = 1;
    doc.nip = "5260250995";
    doc.name = "Nabywca sp. z o.o.";
    doc.reason = "zmiana ceny";
    EXPECT_TRUE(ReadCorrectedDocument(*db, doc, true));
    return doc;
  }
  static void SetPrice(CorrectionDoc& doc, std::size_t item, const char* price) {
    CorrItem& it = doc.items.at(item);
    it.after.price = Amount(price);
    it.changed = CorrectionChangedFlags(it.before, it.after, false);
  }
  bool Save(CorrectionDoc& doc) {
    CorrectionSaveRequest req;
    req.doc = &doc;
    return SaveCorrection(*db, req).result == InvoiceSaveResult::kSaved;
  }
  std::int64_t Stored(const std::string& column, std::int32_t id) {
    dao::CdbRecordset rs =
        db->OpenRecordset("SELECT " + column + " FROM Invoice WHERE ID = ?", dao::dbOpenSnapshot,
                          dao::dbReadOnly, {dao::Variant(id)});
    std::int64_t v = -1;
    if (!rs.GetEOF()) rs.FieldValue(0).ToInt64(v);
    return v;
  }
  CAmount StoredAmount(const char* column, std::int32_t id) {
    dao::CdbRecordset rs =
        db->OpenRecordset("SELECT " + std::string(column) + " FROM Invoice WHERE ID = ?",
                          dao::dbOpenSnapshot, dao::dbReadOnly, {dao::Variant(id)});
    CAmount v;
    if (!rs.GetEOF()) GetAmountField(rs, column, v);
    return v;
  }
  std::vector<DocRecord> Register(int year, int month) { return RegisterOf(*db, year, month); }
};

// Art. 106f ust. 3: the final invoice's VAT is the order's less the
// advances'. Order 813,01 net at 23 %: VAT 186,99, gross 1 000,00; the
// advance 100,14 has VAT 100,14 x 23/123 = 18,73 (net 81,41); the final
// invoice of 899,86 has VAT 186,99 - 18,73 = 168,26 and net 731,60 (its own
// 899,86 x 23/123 would give 168,27).
TEST_F(AdvanceInvoicesTest, TheFinalInvoiceOwesTheOrdersVatLessTheAdvances) {
  const ClipInvoice order = Invoice(CDate(2025, 5, 5), 1, {Line("D", "Dom", 1, 813, 100, 0)});
  ASSERT_EQ(order.total, Amount("1000"));
  const std::int32_t orderId = StoreOn(order, -1, 1, 1, CDate(2025, 5, 5), nullptr);
  StoreOn(order, 0, 1, 2, CDate(2025, 5, 10), "100.14", orderId);
  const std::int32_t finalId = StoreOn(order, 0, 2, 3, CDate(2025, 6, 10), "899.86", orderId);

  ClipInvoice loaded;
  ASSERT_TRUE(LoadInvoiceById(loaded, *db, finalId, false));
  CAmount gross, net, art100;
  RateSummary rows;
  loaded.ComputeTotals(gross, net, rows, art100);
  EXPECT_EQ(rows[0].vat, Amount("168.26"));
  EXPECT_EQ(rows[0].value, Amount("731.60"));

  const std::vector<DocRecord> may = Register(2025, 5);
  ASSERT_EQ(may.size(), 1u);
  EXPECT_EQ(may[0].vatBasic, Amount("18.73"));
  EXPECT_EQ(may[0].netBasic, Amount("81.41"));
  const std::vector<DocRecord> june = Register(2025, 6);
  ASSERT_EQ(june.size(), 1u);
  EXPECT_EQ(june[0].vatBasic, Amount("168.26"));
  EXPECT_EQ(june[0].netBasic, Amount("731.60"));
  EXPECT_EQ(june[0].bookAmount, Amount("899.86"));
}

// Art. 106f ust. 3 with art. 106j ust. 2 pkt 5: an order of 1 000,00 + 23 %
// (1 230,00), its advance of 615,00 and the final invoice of 615,00 (500,00 +
// 115,00). The order's price cut to 900,00 (1 107,00 with tax) leaves
// 1 107,00 - 615,00 = 492,00 to pay: the final invoice's correction is
// -123,00, of it -100,00 net and -23,00 VAT, with P_15ZK the 615,00 owed
// before it, and the register takes it in the month it is issued.
TEST_F(AdvanceInvoicesTest, AFinalInvoicesCorrectionChangesWhatIsOwed) {
  const ClipInvoice order = Invoice(CDate(2026, 3, 2), 1, {Line("D", "Dom", 1, 1000, 0, 0)});
  const std::int32_t orderId = StoreOn(order, -1, 1, 1, CDate(2026, 3, 2), nullptr);
  StoreOn(order, 0, 1, 2, CDate(2026, 3, 10), "615", orderId);
  const std::int32_t finalId = StoreOn(order, 0, 2, 3, CDate(2026, 3, 31), "615", orderId);
  CorrectionDoc doc = NewCorrection(finalId, 2, CDate(2026, 3, 31), 3, CDate(2026, 4, 15));
  // As the window starts it: owed before it, and the order's lines as they
  // now stand.
  doc.p15zk = doc.afterAmount = Amount("615");
  SetPrice(doc, 0, "900");
  ASSERT_TRUE(Save(doc));
  EXPECT_EQ(StoredAmount("DocAmt", doc.id), Amount("-123"));
  EXPECT_EQ(StoredAmount("P_15ZK", doc.id), Amount("615"));
  const std::vector<DocRecord> april = Register(2026, 4);
  ASSERT_EQ(april.size(), 1u);
  EXPECT_EQ(april[0].netBasic, Amount("-100"));
  EXPECT_EQ(april[0].vatBasic, Amount("-23"));
  EXPECT_EQ(april[0].bookAmount, Amount("-123"));
}

// Art. 29a ust. 17 of the VAT act: a raising correction goes to the period
// in which its cause arose; a cause that existed at the sale (a price given
// as 100,00 instead of 110,00) is the sale's, March, and TypKorekty 1. A cause
// arising later, and any lowering correction (ust. 13), go to the period of
// the correction, April, TypKorekty 2.
TEST_F(AdvanceInvoicesTest, ARaisingCorrectionTakesThePeriodOfItsCause) {
  struct Case {
    const char* what;
    const char* price;
    std::uint8_t causeAtSale;
    int month;
    std::int64_t type;
  } cases[] = {
      {"raised, cause at the sale", "110", 1, 3, 1},
      {"raised, cause later", "110", 0, 4, 2},
      {"lowered, the box left ticked", "90", 1, 4, 2},
  };
  std::int32_t number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CDate sold(2026, 3, 10);
    const std::int32_t invoice =
        Store(Invoice(sold, ++number, {Line("U", "Usługa", 1, 100, 0, 0)}));
    CorrectionDoc doc = NewCorrection(invoice, 0, sold, number, CDate(2026, 4, 15));
    SetPrice(doc, 0, c.price);
    doc.causeAtSale = c.causeAtSale;
    ASSERT_TRUE(Save(doc));
    EXPECT_EQ(Stored("TypKorekty", doc.id), c.type);
    for (int month : {3, 4}) {
      int corrections = 0;
      for (const DocRecord& d : Register(2026, month))
        if (d.InvDate == MakePackedDate(2026, 4, 15)) ++corrections;
      EXPECT_EQ(corrections, month == c.month ? 1 : 0) << month;
    }
    db->Execute("DELETE FROM Invoice", dao::dbFailOnError);
  }
}

// Art. 106f ust. 1 pkt 4: an advance of 100,00 on an order of gross 123,00
// at each of 23, 8 and 5 % reaches the register whole: 33,33 (VAT 6,23), 33,33
// (VAT 2,47) and 33,34 (VAT 1,59), not 3 x 33,33.
TEST_F(AdvanceInvoicesTest, AnAdvanceAtThreeRatesReachesTheRegisterWhole) {
  ClipInvoice order = Invoice(CDate(2025, 5, 5), 1,
                              {Line("A", "a", 1, 123, 0, 0), Line("B", "b", 1, 123, 0, 1), Line("C", "c", 1, 123, 0, 7)});
  order.grossPricing = 1;
  order.RecomputeTotal();
  const std::int32_t orderId = StoreOn(order, -1, 1, 1, CDate(2025, 5, 5), nullptr);
  StoreOn(order, 0, 1, 2, CDate(2025, 5, 10), "100", orderId);
  const std::vector<DocRecord> may = Register(2025, 5);
  ASSERT_EQ(may.size(), 1u);
  const DocRecord& d = may[0];
  EXPECT_EQ(d.netBasic, Amount("27.10"));
  EXPECT_EQ(d.vatBasic, Amount("6.23"));
  EXPECT_EQ(d.netReduced, Amount("30.86"));
  EXPECT_EQ(d.vatReduced, Amount("2.47"));
  EXPECT_EQ(d.netSuperReduced, Amount("31.75"));
  EXPECT_EQ(d.vatSuperReduced, Amount("1.59"));
  EXPECT_EQ(d.netBasic + d.vatBasic + d.netReduced + d.vatReduced + d.netSuperReduced + d.vatSuperReduced, Amount("100"));
}

}  // namespace
