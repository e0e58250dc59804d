#include <cstring>
#include <ctime>

#include "database/fields/fieldhelpers.h"
#include "invoicing/window/ksefrecords.h"
#include "ksef/receipts/ksefupo.h"
#include "ksef/store/ksefstore.h"
#include "ksef/tests/kseftest.h"
#include "platform/testing/tempdir.h"
#include "shell/app/online.h"

namespace receipts_test {

namespace dao = platform::dao;

std::string Fixture(const std::string& name) {
  return kalder::testing::ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/" + name);
}

std::string InvoiceNumbered(const std::string& number) {
  std::string xml = Fixture("fa2_simple.xml");
  return xml.replace(xml.find("<P_2>12/2024</P_2>"), 18, "<P_2>" + number + "</P_2>");
}

class Receipts : public KsefTest {
 protected:
  Receipts() {
    oldOnline_ = SetOnlineQuery([] { return true; });
    MainDb().Execute(
        "INSERT INTO Firma (ID, NAZWA_SKROC, NIP, demo2, intvl, dibs) VALUES (7, 'Firma', ?, 0, 5, "
        "?)",
        dao::dbFailOnError, {dao::Variant(kFirmNip), TimeToVariant(now - 3600)});
    OpenFirmDatabase(firm, 7);
  }
  ~Receipts() override {
    firm.Release();
    SetOnlineQuery(oldOnline_);
  }
  dao::CdbDatabase& Db() { return *firm.GetDatabase(); }

  void AddSesh(const std::string& reference, bool batch, int daysAgo, const std::string& upo = {}) {
    Db().Execute("INSERT INTO sesh (sesh_no, batch, dt, UPO) VALUES (?, ?, ?, ?)",
                 dao::dbFailOnError,
                 {dao::Variant(reference), dao::Variant(batch),
                  dao::Variant::Date(
                      static_cast<double>(static_cast<long>(KsefTodayVariant().date()) - daysAgo)),
                  upo.empty() ? dao::Variant::Null() : dao::Variant(upo)});
  }
  void AddInvoice(int id, const std::string& reference, const std::string& number,
                  const std::string& ref = {}) {
    Db().Execute(
        "INSERT INTO Invoice (ID, series, per, Type, No, sesh_no, full_no, ref) VALUES (?, '', "
        "2024, 0, ?, ?, ?, ?)",
        dao::dbFailOnError,
        {dao::Variant(id), dao::Variant(id), dao::Variant(reference), dao::Variant(number),
         ref.empty() ? dao::Variant::Null() : dao::Variant(ref)});
  }
  std::string Field(const char* table, const char* key, const std::string& value,
                    const char* field) {
    dao::CdbRecordset rs =
        Db().OpenRecordset(std::string("SELECT * FROM ") + table + " WHERE " + key + " = ?",
                           dao::dbOpenSnapshot, 0, {dao::Variant(value)});
    if (rs.GetEOF()) return "<none>";
    const dao::Variant& v = rs.FieldValue(field);
    if (v.vt() == dao::VT_NULL || v.vt() == dao::VT_EMPTY) return "<null>";
    if (v.vt() == dao::VT_DATE) return dao::IsoTextFromOleDate(v.date());
    return v.bstrVal();
  }
  void SetDibsAgo(int seconds, int intvl = 5) {
    MainDb().Execute(
        "UPDATE Firma SET dibs = ?, intvl = ? WHERE ID = 7", dao::dbFailOnError,
        {TimeToVariant(now - seconds), dao::Variant(static_cast<std::uint8_t>(intvl))});
  }
  // The questions about a session's state (GET /v2/sessions/{reference}).
  int StatusRequests() const {
    int n = 0;
    for (const auto& r : fake.Requests("/v2/sessions/"))
      n += r.method == "GET" &&
           r.target.find('/', std::strlen("/v2/sessions/")) == std::string::npos;
    return n;
  }

  DbRef firm;

 private:
  OnlineQuery oldOnline_;
};

TEST_F(Receipts, TheClaimHoldsForTheIntervalLessTenSeconds) {
  AddSesh("20240305-SE-AAAAAAAAAA-BBBBBBBBBB-01", true, 1);
  fake.AddSession("20240305-SE-AAAAAAAAAA-BBBBBBBBBB-01", true);
  struct Case {
    int secondsAgo;
    int intvl;
    int environment;
    bool fetches;
  };
  for (const Case& c : {Case{291, 5, 0, true}, Case{289, 5, 0, false}, Case{3600, 0, 0, false},
                        Case{3600, 5, 1, false}, Case{300, 5, 0, true}}) {
    SetDibsAgo(c.secondsAgo, c.intvl);
    const int before = StatusRequests();
    const bool refresh = FetchMissingKsefUpos(7, kFirmNip, c.environment, kFirmToken);
    EXPECT_EQ(StatusRequests() - before, c.fetches ? 1 : 0) << c.secondsAgo << "/" << c.intvl;
    // Without a claim the caller refreshes what another workstation fetched.
    if (!c.fetches) {
      EXPECT_TRUE(refresh) << c.secondsAgo;
    }
  }
  // The claim was taken at this workstation's time.
  dao::CdbRecordset rs =
      MainDb().OpenRecordset("SELECT dibs FROM Firma WHERE ID = 7", dao::dbOpenSnapshot);
  EXPECT_EQ(dao::IsoTextFromOleDate(rs.FieldValue("dibs").date()),
            dao::IsoTextFromOleDate(TimeToVariant(now).date()));
}

TEST_F(Receipts, OfflineMachinesFetchNothing) {
  SetOnlineQuery([] { return false; });
  AddSesh("20240305-SE-AAAAAAAAAA-BBBBBBBBBB-01", true, 1);
  EXPECT_TRUE(FetchMissingKsefUpos(7, kFirmNip, 0, kFirmToken));
  EXPECT_TRUE(fake.server().requests().empty());
}

TEST_F(Receipts, PendingSessionsOfTheLastSixtyDaysAreAskedAbout) {
  const std::string old = "20240105-SE-AAAAAAAAAA-BBBBBBBBBB-60";
  const std::string recent = "20240106-SE-AAAAAAAAAA-BBBBBBBBBB-59";
  fake.AddSession(old, true);
  fake.AddSession(recent, true);
  AddSesh(old, true, 60);
  AddSesh(recent, true, 59);
  EXPECT_FALSE(FetchMissingKsefUpos(7, kFirmNip, 0, kFirmToken));
  EXPECT_EQ(StatusRequests(), 1);
  EXPECT_EQ(fake.Count("/v2/sessions/" + recent), 1);
}

TEST_F(Receipts, ABatchSessionStaysPendingUntilKsefDecides) {
  const std::string reference = "20240305-SE-AAAAAAAAAA-BBBBBBBBBB-02";
  fake.AddSession(reference, true);
  AddSesh(reference, true, 1);
  fake.SetSessionStatus(reference, 200, "Sesja wsadowa przetwarzana", false);
  EXPECT_FALSE(FetchMissingKsefUpos(7, kFirmNip, 0, kFirmToken));
  EXPECT_NE(Field("sesh", "sesh_no", reference, "dt"), "<null>");
  fake.SetSessionStatus(reference, 445, "Błąd weryfikacji, brak poprawnych faktur", false);
  SetDibsAgo(300);
  EXPECT_TRUE(FetchMissingKsefUpos(7, kFirmNip, 0, kFirmToken));
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "dt"), "<null>");
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "failure"),
            "Błąd weryfikacji, brak poprawnych faktur");
}

TEST_F(Receipts, AReceiptFillsTheInvoicesItNamesAndClosesTheSession) {
  const std::string reference = "20240305-SE-AAAAAAAAAA-BBBBBBBBBB-03";
  fake.AddSession(reference, true);
  const std::string number = kalder::testing::FakeKsef::MakeKsefNumber(kFirmNip, "20240305", 1);
  fake.AddUpoDocument(reference, "1/2024", number);
  fake.AddUpoDocument(reference, "99/2024",
                      kalder::testing::FakeKsef::MakeKsefNumber(kFirmNip, "20240305", 2));
  fake.AddUpoDocument(reference, "1/2024-za-dlugi-numer-faktury-ponad-30",
                      kalder::testing::FakeKsef::MakeKsefNumber(kFirmNip, "20240305", 3));
  fake.SetSessionStatus(reference, 200, "Sesja przetworzona", true);
  AddSesh(reference, true, 1);
  AddInvoice(1, reference, "1/2024");
  AddInvoice(2, reference, "2/2024");
  EXPECT_TRUE(FetchMissingKsefUpos(7, kFirmNip, 0, kFirmToken));
  EXPECT_EQ(Field("Invoice", "ID", "1", "ref"), number);
  EXPECT_NE(Field("Invoice", "ID", "1", "time_done"), "<null>");
  EXPECT_EQ(Field("Invoice", "ID", "2", "ref"), "<null>");
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "dt"), "<null>");
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "UPO"), fake.UpoOf(reference));
  EXPECT_TRUE(kalder::testing::ValidateUpoDocument(fake.UpoOf(reference)));
}

TEST_F(Receipts, AnInteractiveSessionGetsItsReceiptAndTheReasonsOfItsRejections) {
  fake.rejectInvoiceNumber["2/2024"] = {450, "Błąd weryfikacji semantyki dokumentu faktury"};
  std::string reference;
  {
    KsefSessionHolder h;
    ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
    for (int i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i) + "/2024";
      std::string element;
      std::int64_t sent = 0;
      ASSERT_FALSE(h->SendInvoice(element, n, InvoiceNumbered(n), sent).empty());
      reference = h->ReferenceNumber();
      AddInvoice(i, reference, n);
      KsefSendRecord record;
      record.sessionRef = reference;
      record.fullNumber = n;
      record.digest = "digest";
      record.ref = element;
      record.timeSent = sent;
      ASSERT_TRUE(RecordKsefSend(Db(), i, record));
    }
  }
  // Still open in this program: left alone.
  EXPECT_FALSE(FetchMissingKsefUpos(7, kFirmNip, 0, kFirmToken));
  EXPECT_EQ(StatusRequests(), 0);
  // Closed, as the program's end does.
  KsefConnectionManager::Instance().Close();
  SetDibsAgo(300);
  EXPECT_TRUE(FetchMissingKsefUpos(7, kFirmNip, 0, kFirmToken)) << LastMessage();
  const auto invoices = fake.Invoices();
  EXPECT_EQ(Field("Invoice", "ID", "1", "ref"), invoices[0].ksefNumber);
  EXPECT_EQ(Field("Invoice", "ID", "2", "failure"),
            "Błąd weryfikacji semantyki dokumentu faktury (kod 450)");
  EXPECT_EQ(Field("Invoice", "ID", "3", "failure"), "<null>");
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "dt"), "<null>");
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "UPO"), fake.UpoOf(reference));
}

TEST_F(Receipts, TheBatchStatusIsToldAndRecorded) {
  const std::string reference = "20240305-SB-AAAAAAAAAA-BBBBBBBBBB-04";
  fake.AddSession(reference, true);
  AddSesh(reference, true, 0);
  fake.SetSessionStatus(reference, 150, "Trwa przetwarzanie", false);
  EXPECT_EQ(ShowKsefBatchStatus(7, kFirmNip, 0, kFirmToken, reference), 0);
  EXPECT_EQ(LastMessage(), "Status wysyłki wsadowej: 150\nTrwa przetwarzanie");
  fake.SetSessionStatus(reference, 445, "Brak poprawnych faktur", false);
  EXPECT_EQ(ShowKsefBatchStatus(7, kFirmNip, 0, kFirmToken, reference), 255);
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "failure"), "Brak poprawnych faktur");
  fake.SetSessionStatus(reference, 200, "Sesja przetworzona", true);
  EXPECT_EQ(ShowKsefBatchStatus(7, kFirmNip, 0, kFirmToken, reference), 1);
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "UPO"), fake.UpoOf(reference));
  EXPECT_EQ(ShowKsefBatchStatus(7, kFirmNip, 0, kFirmToken, "20240305-SB-0000000000-0000000000-00"),
            0);
  EXPECT_EQ(LastMessage(),
            "Nie udało się sprawdzić statusu przetwarzania.\nPrzyczyna: Sesja o numerze "
            "referencyjnym nie "
            "istnieje (kod 21173).");
}

TEST_F(Receipts, OverLongValuesOfAReceiptAreSkipped) {
  const std::string upo =
      "<Potwierdzenie><Dokument><NumerKSeFDokumentu>A</NumerKSeFDokumentu><NumerFaktury>1</"
      "NumerFaktury>"
      "<DataPrzeslaniaDokumentu>2023-10-05T10:15:30.123Z</DataPrzeslaniaDokumentu>"
      "<DataNadaniaNumeruKSeF>2023-10-05T10:15:31+00:00</DataNadaniaNumeruKSeF></Dokument>"
      "<Dokument><NumerKSeFDokumentu>" +
      std::string(37, 'B') +
      "</NumerKSeFDokumentu></Dokument>"
      "<Dokument><NumerFaktury>" +
      std::string(31, 'C') +
      "</NumerFaktury></Dokument>"
      "<Inny/><Dokument><NumerFaktury>" +
      std::string(30, 'D') + "</NumerFaktury></Dokument></Potwierdzenie>";
  const UpoItemList items = ReadKsefUpoItems(upo);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].ksefNumber, "A");
  EXPECT_EQ(items[0].timeSent, 1696500930);
  EXPECT_EQ(items[0].timeAccepted, 1696500931);
  EXPECT_EQ(items[1].invoiceNumber, std::string(30, 'D'));
}

TEST_F(Receipts, TheReceiptOfOneInvoiceIsGivenOnDemand) {
  std::string reference, element;
  {
    KsefSessionHolder h;
    ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
    std::int64_t sent = 0;
    ASSERT_FALSE(h->SendInvoice(element, "1/2024", InvoiceNumbered("1/2024"), sent).empty());
    reference = h->ReferenceNumber();
  }
  const std::string number = fake.Invoices()[0].ksefNumber;
  const std::string upo = GetKsefUpoOnDemand(kFirmNip, 0, kFirmToken, reference, number);
  EXPECT_NE(upo.find("<NumerKSeFDokumentu>" + number), std::string::npos);
  EXPECT_TRUE(kalder::testing::ValidateUpoDocument(upo)) << upo;
  EXPECT_EQ(GetKsefUpoOnDemand(kFirmNip, 0, kFirmToken, reference, "x"), "");
  EXPECT_EQ(LastMessage(),
            "Nie udało się pobrać UPO \"na żądanie\".\nPrzyczyna: Nie znaleziono UPO dla faktury "
            "(kod 21178).");
  // A receipt damaged on the way is no receipt.
  fake.intercept = [](const kalder::testing::FakeKsef::Request& r)
      -> std::optional<kalder::testing::FakeKsef::Response> {
    if (r.target.find("/upo") == std::string::npos) return std::nullopt;
    kalder::testing::FakeKsef::Response damaged;
    damaged.body = "<Potwierdzenie/>";
    damaged.headers.emplace_back("x-ms-meta-hash", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    return damaged;
  };
  EXPECT_EQ(GetKsefUpoOnDemand(kFirmNip, 0, kFirmToken, reference, number), "");
  EXPECT_EQ(LastMessage(),
            "UPO pobrane z KSeF nie zgadza się ze skrótem, który KSeF do niego podał.");
}

}  // namespace receipts_test
