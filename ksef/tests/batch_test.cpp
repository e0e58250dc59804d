/*
 * Sends batches of invoices to a fake KSeF server and checks four things after each run: what the
 * server received, what the databases recorded, which messages appeared and which temporary files
 * remain. The fixture stores three invoice rows with matching batch items, and replaces the
 * progress window and the signer. A test first sets the user's answers, a cancel step or an
 * interceptor on the server, then sends. The send returns 2 once the close is known to be taken, 1
 * when a session was recorded but not finished that far, and 0 when no invoice went out.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <fstream>

#include "base/hash/sha256.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/stepprogress.h"
#include "ksef/batch/ksefbatch.h"
#include "ksef/fa/fawriter.h"
#include "ksef/receipts/ksefupo.h"
#include "ksef/tests/fatest.h"
#include "ksef/tests/kseftest.h"
#include "platform/crypto/aes.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "shell/app/online.h"

namespace {

namespace dao = platform::dao;
using platform::crypto::Bytes;

std::string Fixture(const std::string& name) {
  return kalder::testing::ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/" + name);
}

// A SHA-256 digest has 32 bytes, so its Base64 text has 44 characters, the length the tests expect
// of a stored digest.
std::string Base64Sha256Of(const std::string& text) {
  unsigned char digest[32];
  Sha256Digest(text.data(), text.size(), digest);
  return Base64Encode(digest, sizeof digest, false);
}

// The literal searched for is 18 characters long (5 + 7 + 6), the count given to replace. The
// sample must keep the number 12/2024: if it isn't found, replace throws std::out_of_range.
std::string InvoiceNumbered(const std::string& number) {
  std::string xml = Fixture("fa2_simple.xml");
  return xml.replace(xml.find("<P_2>12/2024</P_2>"), 18, "<P_2>" + number + "</P_2>");
}

// Progress windows that record their texts and cancel at a chosen step.
class RecordedProgress : public StepProgress {
 public:
  // The texts go to the caller's vector, since the window is gone by the time a test looks at
  // them; that vector must outlive the window. The cancel step is copied, so a later change
  // doesn't reach a window already made.
  RecordedProgress(std::vector<std::string>& texts, int cancelAt)
      : texts_(texts), cancelAt_(cancelAt) {}
  void SetRange(int) override {}
  void SetPos(int pos) override { pos_ = pos; }
  void SetText(std::string_view text) override { texts_.emplace_back(text); }
  // A cancelAt of 0 means the user never stops. With 2, the answer turns true once SetPos has been
  // given 2 or more.
  bool Cancelled() const override { return cancelAt_ > 0 && pos_ >= cancelAt_; }

 private:
  std::vector<std::string>& texts_;
  int cancelAt_;
  int pos_ = 0;
};

// Invoices 1/A and 2/A of one line each (100 and 200), as the clipboard
// holds them.
std::vector<std::unique_ptr<ClipInvoice>> TwoClipboardInvoices() {
  std::vector<std::unique_ptr<ClipInvoice>> clipboard;
  for (int id = 1; id <= 2; ++id) {
    clipboard.push_back(std::make_unique<ClipInvoice>(
        fa_test::Invoice({fa_test::Line("Usługa", 1, 100 * id, 0, 0)})));
    // The ids are those of rows 1 and 2 stored by the Batch fixture, so the results of the send
    // land in rows that exist.
    clipboard.back()->id = id;
    clipboard.back()->number = id;
    clipboard.back()->suffix = "/A";
  }
  return clipboard;
}

// Fixture for firm 7, with rows 1 to 3 in its Invoice table and one item for each, numbered 1/A to
// 3/A.
class Batch : public KsefTest {
 protected:
  Batch() {
    // The factory captures this and reads cancelAt whenever a window is made, so a test may set it
    // any time before sending. The destructor has to put the old factory back, or a later window
    // would use a destroyed fixture.
    oldProgress_ = SetCancellableProgressFactory(
        [this] { return std::make_unique<RecordedProgress>(progressTexts, cancelAt); });
    OpenFirmDatabase(firm, 7);
    for (int id = 1; id <= 3; ++id) {
      firm.GetDatabase()->Execute(
          "INSERT INTO Invoice (ID, series, per, Type, No, NoSuffix) VALUES (?, '', 2024, 0, ?, "
          "'/A')",
          dao::dbFailOnError, {dao::Variant(id), dao::Variant(id)});
      KsefBatchItem item;
      item.invoiceId = id;
      item.number = id;
      item.suffix = "/A";
      item.fullNumber = std::to_string(id) + "/A";
      // The number is copied into the closure because item is a local of the loop. A test that
      // changes fullNumber must therefore set writeXml again as well.
      item.writeXml = [n = item.fullNumber](bool&) { return InvoiceNumbered(n); };
      items.push_back(item);
    }
  }
  ~Batch() override {
    firm.Release();
    SetCancellableProgressFactory(oldProgress_);
  }
  std::string Field(const char* table, const char* key, const std::string& value,
                    const char* field) {
    dao::CdbRecordset rs = firm.GetDatabase()->OpenRecordset(
        std::string("SELECT * FROM ") + table + " WHERE " + key + " = ?", dao::dbOpenSnapshot, 0,
        {dao::Variant(value)});
    if (rs.GetEOF()) return "<none>";
    const dao::Variant& v = rs.FieldValue(field);
    if (v.vt() == dao::VT_NULL || v.vt() == dao::VT_EMPTY) return "<null>";
    if (v.vt() == dao::VT_DATE) return dao::IsoTextFromOleDate(v.date());
    return v.bstrVal();
  }
  // The periodic fetch's last claim so long ago.
  void SetDibsAgo(int seconds) {
    // Updates an existing row only: a test has to insert firm 7 into Firma first, or nothing
    // changes.
    MainDb().Execute("UPDATE Firma SET dibs = ? WHERE ID = 7", dao::dbFailOnError,
                     {TimeToVariant(now - seconds)});
  }
  // Files the batch left in the temporary folder.
  // Files left in the process's own temporary folder (in tmp).
  int LeftoverFiles() const {
    int n = 0;
    // Names starting with a dot are skipped, which also drops the "." and ".." entries. A folder
    // that can't be opened counts as empty.
    if (DIR* d = opendir(platform::win::ProgramTempDir().c_str())) {
      while (const dirent* e = readdir(d)) n += e->d_name[0] != '.';
      closedir(d);
    }
    return n;
  }

  kalder::testing::TempDir tmp;
  // Must be declared after tmp, whose path it takes; members are initialised in the order of
  // declaration and destroyed in reverse.
  kalder::testing::ScopedEnv tmpdir{"TMPDIR", tmp.path()};
  ScopedTestSigner signer;
  DbRef firm;
  std::vector<KsefBatchItem> items;
  std::vector<std::string> progressTexts;
  // The position at which the progress window reports a cancel; 0 lets the send run to its end.
  int cancelAt = 0;

 private:
  StepProgressFactory oldProgress_;
};

TEST_F(Batch, ThreeInvoicesAreSentFinishedAndGetTheirReceipt) {
  answers = {IDOK};
  ASSERT_EQ(SendKsefBatchItems(0, 7, kFirmNip, items), 2) << LastMessage() << fake.lastBatchError;
  const auto sessions = fake.Sessions();
  const std::string reference = sessions.back().referenceNumber;
  const auto entries = fake.BatchEntries(reference);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].first, "i000000001.xml");
  // The archive keeps the order of the items, and the XML arrives byte for byte as the writer
  // returned it.
  EXPECT_EQ(entries[2].second, InvoiceNumbered("3/A"));
  // One prompt and one signed file serve the whole package, not one per invoice.
  EXPECT_EQ(signer.prompts,
            std::vector<std::string>{"Paczkę faktur trzeba podpisać.\nWybierz jak:"});
  EXPECT_EQ(signer.files, std::vector<std::string>{"AuthTokenRequest.xml"});
  EXPECT_EQ(
      messages[0],
      "Paczka faktur zostanie teraz wysłana do środowiska produkcyjnego KSeF, w którym będą one "
      "już dokumentami księgowymi, a ich zignorowanie może mieć konsekwencje prawne");
  // rfind with position 0 is a test for a prefix: it can match only at the start. The rest of the
  // message is left free.
  EXPECT_EQ(messages.back().rfind("Status wysyłki wsadowej: 200", 0), 0u) << messages.back();
  EXPECT_EQ(progressTexts,
            (std::vector<std::string>{"Pakowanie faktur...", "Wczytywanie spakowanych faktur...",
                                      "Szyfrowanie...", "Inicjowanie wysyłki...",
                                      "Zapisywanie sesji...", "Wysyłanie paczki faktur...",
                                      "Kończenie wysyłki...", "Próba pobrania UPO..."}));
  // Recorded, then filled from the receipt.
  const auto invoices = fake.Invoices();
  for (int id = 1; id <= 3; ++id) {
    EXPECT_EQ(Field("Invoice", "ID", std::to_string(id), "sesh_no"), reference);
    EXPECT_EQ(Field("Invoice", "ID", std::to_string(id), "full_no"), std::to_string(id) + "/A");
    // Relies on the fake server listing the invoices in the order they were packed.
    EXPECT_EQ(Field("Invoice", "ID", std::to_string(id), "ref"), invoices[id - 1].ksefNumber);
    // The send writes the digest back into the caller's items as well as into the rows.
    EXPECT_EQ(items[id - 1].digest.size(), 44u);
    EXPECT_EQ(Field("Invoice", "ID", std::to_string(id), "digest"), items[id - 1].digest);
  }
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "batch"), "");
  // An empty dt means that the session no longer waits for anything; the tests of unfinished
  // sessions expect a value here.
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "dt"), "<null>");
  EXPECT_EQ(LeftoverFiles(), 0);
  // One part went to its address, without the access token; the signed
  // authentication was ended.
  EXPECT_EQ(fake.Count("/upload/" + reference + "/1"), 1);
  EXPECT_TRUE(fake.Authentications().back().ended);
}

// A package larger than a part is cut bytewise; each part is encrypted on
// its own and put where KSeF says, and KSeF puts the archive together again.
TEST_F(Batch, APackageGoesInPartsUpToTheirLimit) {
  answers = {IDOK};
  // The last argument limits a part to 1000 bytes, to get several parts out of three small
  // invoices.
  ASSERT_EQ(SendKsefBatchItems(0, 7, kFirmNip, items, 1000), 2)
      << LastMessage() << fake.lastBatchError;
  const std::string reference = fake.Sessions().back().referenceNumber;
  EXPECT_EQ(fake.BatchEntries(reference).size(), 3u);
  const int parts = fake.Count("/upload/" + reference + "/");
  EXPECT_GT(parts, 1);
  const auto opened = fake.Requests("/v2/sessions/batch");
  ASSERT_FALSE(opened.empty());
  // The comma closes the number: without it, a search for part 2 would also match 20. The highest
  // ordinal declared on opening must equal the number of uploads.
  EXPECT_NE(opened[0].body.find("\"ordinalNumber\":" + std::to_string(parts) + ","),
            std::string::npos);
  // Past fifty parts the package is refused before any traffic.
  const int before = static_cast<int>(fake.server().requests().size());
  messages.clear();
  // The same package needed more than one part of 1000 bytes, so at 20 bytes a part it needs over
  // fifty. The refusal is the only message, so it comes even before the user is asked to confirm.
  EXPECT_EQ(SendKsefBatchItems(0, 7, kFirmNip, items, 20), 0);
  EXPECT_EQ(messages,
            std::vector<std::string>{"Paczka jest za duża.\nZmniejsz ilość faktur w schowku"});
  EXPECT_EQ(static_cast<int>(fake.server().requests().size()), before);
}

TEST_F(Batch, ClipboardInvoicesAreWrittenAsFaAndSent) {
  answers = {IDOK};
  std::vector<std::unique_ptr<ClipInvoice>> clipboard = TwoClipboardInvoices();
  ASSERT_EQ(SendKsefBatch(0, 7, fa_test::Seller(), clipboard), 2)
      << LastMessage() << fake.lastBatchError;
  const auto entries = fake.BatchEntries(fake.Sessions().back().referenceNumber);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_NE(entries[1].second.find("<P_2>2/A</P_2>"), std::string::npos);
  // The digest goes back into the clipboard invoice too, and must be the one stored in its row.
  EXPECT_EQ(clipboard[1]->digest, Field("Invoice", "ID", "2", "digest"));
}

// An invoice of the clipboard issued offline goes as the file kept since
// its printout, in a batch declared offline; one changed since stops the
// batch before any traffic.
TEST_F(Batch, AnInvoiceIssuedOfflineGoesAsItsKeptFile) {
  answers = {IDOK};
  std::vector<std::unique_ptr<ClipInvoice>> clipboard = TwoClipboardInvoices();
  // Written at the present value of now, before the clock is moved, so a file written again during
  // the send would differ from this one.
  const std::string kept = WriteKsefInvoiceXml(*clipboard[1], 7, fa_test::Seller());
  ASSERT_FALSE(kept.empty()) << LastMessage();
  firm.GetDatabase()->Execute("UPDATE Invoice SET fa_off = ? WHERE ID = 2", dao::dbFailOnError,
                              {dao::Variant(kept)});
  now += 3600;  // a file written now would carry another time
  ASSERT_EQ(SendKsefBatch(0, 7, fa_test::Seller(), clipboard), 2)
      << LastMessage() << fake.lastBatchError;
  const auto entries = fake.BatchEntries(fake.Sessions().back().referenceNumber);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].second, kept);
  EXPECT_NE(entries[0].second.find("<P_2>1/A</P_2>"), std::string::npos);
  // One invoice with a kept file is enough to declare the whole batch offline, although invoice 1
  // has none and is written afresh.
  EXPECT_TRUE(fake.Sessions().back().offline);
  EXPECT_NE(fake.Requests("/v2/sessions/batch").front().body.find("\"offlineMode\":true"),
            std::string::npos);
  // The digest is taken over the kept text itself.
  EXPECT_EQ(Field("Invoice", "ID", "2", "digest"), Base64Sha256Of(kept));

  // The price goes from 200 to 150 while the kept file still says 200. The refusal is the first
  // message, so the confirmation isn't reached.
  clipboard[1]->lines[0].price = CAmount::FromParts(150, 0);
  const std::size_t traffic = fake.server().requests().size();
  messages.clear();
  EXPECT_EQ(SendKsefBatch(0, 7, fa_test::Seller(), clipboard), 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].rfind("Faktura została zmieniona po wydrukowaniu w trybie offline24", 0),
            0u)
      << messages[0];
  EXPECT_EQ(fake.server().requests().size(), traffic);
}

// The close of a batch went out and its answer was lost, or was a server's
// failure: KSeF's state of the session decides. Taken and processing, or its state not to be had
// either, the session stays pending, never failed, and the periodic fetch
// applies its receipt and numbers; a close KSeF never got (the session
// still open) is made again.
TEST_F(Batch, ABatchWhoseCloseAnswerWasLostWaitsForItsReceipt) {
  const auto oldOnline = SetOnlineQuery([] { return true; });
  // The periodic fetch works on this row of the main database; SetDibsAgo later moves its dibs.
  MainDb().Execute(
      "INSERT INTO Firma (ID, NAZWA_SKROC, NIP, demo2, intvl, dibs) VALUES (7, 'Firma', ?, 0, 5, "
      "?)",
      dao::dbFailOnError, {dao::Variant(kFirmNip), TimeToVariant(now - 3600)});
  // One way of losing the close, with what the send must return and say. pending tells whether the
  // session still waits for its receipt afterwards; it also decides how many closes are expected
  // and whether the fetch is run.
  struct Case {
    const char* what;
    std::function<void()> lose;
    int result;
    const char* told;  // the last message begins so
    bool pending;
  };
  const std::vector<Case> cases = {
      {"processing",
       [this] {
         fake.LoseAnswers("POST", "/close", 1);
         fake.processingStatusAnswers = 2;  // the close's settling, then "Próba pobrania UPO"
       },
       2, "Status wysyłki wsadowej: 150", true},
      {"state unknown too",
       [this] {
         fake.LoseAnswers("POST", "/close", 1);
         // The question about the session's state after it is lost too.
         auto closed = std::make_shared<int>(0);
         // The counter is 0 until the close passes, which makes it 1. The first GET after that is
         // dropped and raises it to 2, so later requests go through. It is held by a shared
         // pointer because the interceptor outlives the function that sets it.
         fake.intercept = [closed](const kalder::testing::FakeKsef::Request& r)
             -> std::optional<kalder::testing::FakeKsef::Response> {
           if (r.target.find("/close") != std::string::npos) ++*closed;
           if (*closed != 1 || r.method != "GET") return std::nullopt;
           ++*closed;
           kalder::testing::FakeKsef::Response lost;
           lost.fault = kalder::testing::LocalHttpsServer::Response::Fault::Drop;
           return lost;
         };
       },
       1, "Nie wiadomo, czy KSeF przyjął zakończenie wysyłki faktur", true},
      {"never reached KSeF",
       [this] {
         auto once = std::make_shared<bool>(true);
         // Answers the first close itself, so the fake server doesn't act on it and the session
         // stays open. The second close finds once false and passes, hence two requests in the
         // count below.
         fake.intercept = [once](const kalder::testing::FakeKsef::Request& r)
             -> std::optional<kalder::testing::FakeKsef::Response> {
           if (!*once || r.target.find("/close") == std::string::npos) return std::nullopt;
           *once = false;
           kalder::testing::FakeKsef::Response lost;
           lost.fault = kalder::testing::LocalHttpsServer::Response::Fault::Drop;
           return lost;
         };
       },
       2, "Status wysyłki wsadowej: 200", false},
      {"a server error, the close not made",
       [this] {
         auto once = std::make_shared<bool>(true);
         fake.intercept = [once](const kalder::testing::FakeKsef::Request& r)
             -> std::optional<kalder::testing::FakeKsef::Response> {
           if (!*once || r.target.find("/close") == std::string::npos) return std::nullopt;
           *once = false;
           return kalder::testing::FakeKsef::ServiceUnavailable();
         };
       },
       2, "Status wysyłki wsadowej: 200", false},
  };
  int round = 0;
  for (const Case& c : cases) {
    answers = {IDOK};
    messages.clear();
    // An interceptor left from the round before would disturb this one; it must be cleared before
    // lose() sets its own.
    fake.intercept = nullptr;
    // Numbers of their own each time: KSeF takes a number once.
    ++round;
    // The items keep their invoice ids, so each round writes to the same three rows: invoice 1
    // goes as 1/1, then 1/2 and so on.
    for (KsefBatchItem& item : items) {
      item.fullNumber = std::to_string(item.invoiceId) + "/" + std::to_string(round);
      item.writeXml = [n = item.fullNumber](bool&) { return InvoiceNumbered(n); };
    }
    c.lose();
    ASSERT_EQ(SendKsefBatchItems(0, 7, kFirmNip, items), c.result)
        << c.what << LastMessage() << fake.lastBatchError;
    const std::string reference = fake.Sessions().back().referenceNumber;
    EXPECT_EQ(LastMessage().rfind(c.told, 0), 0u) << c.what << ": " << LastMessage();
    EXPECT_EQ(Field("sesh", "sesh_no", reference, "failure"), "<null>") << c.what;
    // A close that KSeF took must not be sent again, while one it never processed is sent exactly
    // once more.
    EXPECT_EQ(fake.Count("/v2/sessions/batch/" + reference + "/close"), c.pending ? 1 : 2)
        << c.what;
    if (c.pending) {
      EXPECT_NE(Field("sesh", "sesh_no", reference, "dt"), "<null>") << c.what;
      // In the second round this row already held a number from the first, so recording a new
      // session has to clear ref.
      EXPECT_EQ(Field("Invoice", "ID", "1", "ref"), "<null>") << c.what;
      // The next periodic fetch.
      SetDibsAgo(3600);
      EXPECT_TRUE(FetchMissingKsefUpos(7, kFirmNip, 0, kFirmToken)) << c.what << LastMessage();
    }
    const auto invoices = fake.Invoices();
    // The server keeps the invoices of earlier rounds, so this round's are the last three: with
    // six in the second round, indexes 3 to 5.
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(Field("Invoice", "ID", std::to_string(i + 1), "ref"),
                invoices[invoices.size() - 3 + i].ksefNumber)
          << c.what;
    EXPECT_EQ(Field("sesh", "sesh_no", reference, "dt"), "<null>") << c.what;
    EXPECT_NE(Field("sesh", "sesh_no", reference, "UPO"), "<null>") << c.what;
  }
  SetOnlineQuery(oldOnline);
}

TEST_F(Batch, AnUploadRefusedClosesTheSessionButKeepsItsInvoices) {
  answers = {IDOK};
  // Only uploads are refused; opening the session and the other requests reach the fake server as
  // usual.
  fake.intercept = [](const kalder::testing::FakeKsef::Request& r)
      -> std::optional<kalder::testing::FakeKsef::Response> {
    if (r.target.rfind("/upload/", 0) != 0) return std::nullopt;
    kalder::testing::FakeKsef::Response bad;
    bad.status = 400;
    return bad;
  };
  // The first argument chooses the environment: 1 is demo, as the confirmation shows, and 0 in the
  // other tests is production.
  EXPECT_EQ(SendKsefBatchItems(1, 7, kFirmNip, items), 1);
  EXPECT_EQ(messages[0], "Paczka faktur zostanie teraz wysłana do środowiska demo KSeF");
  EXPECT_EQ(LastMessage(), "KSeF nie przyjął 1. części paczki\n\nStatus HTTP: 400");
  const std::string reference = fake.Sessions().back().referenceNumber;
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "failure"), "Nie przesłano paczki faktur");
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "dt"), "<null>");
  // The rows keep the reference of the failed session, though no KSeF number was given.
  EXPECT_EQ(Field("Invoice", "ID", "2", "sesh_no"), reference);
  EXPECT_EQ(Field("Invoice", "ID", "2", "ref"), "<null>");
  EXPECT_EQ(LeftoverFiles(), 0);
}

TEST_F(Batch, WithoutAnUploadAddressTheSessionStaysOpen) {
  answers = {IDOK};
  fake.omitBatchPartUrl = true;
  EXPECT_EQ(SendKsefBatchItems(0, 7, kFirmNip, items), 1);
  EXPECT_EQ(LastMessage(), "KSeF nie podał adresu, pod który należy wysłać 1. część paczki");
  const std::string reference = fake.Sessions().back().referenceNumber;
  // Unlike after a refused upload, dt keeps its value, so the session still counts as pending.
  EXPECT_NE(Field("sesh", "sesh_no", reference, "dt"), "<null>");
  EXPECT_EQ(fake.Count("/upload/"), 0);
}

TEST_F(Batch, AFailedRecordWritesNothing) {
  answers = {IDOK};
  // The trigger makes the update of the third invoice fail. Neither the session's row nor the
  // reference in invoice 1 may remain, so the record is written as a whole or not at all. By then
  // KSeF has opened the session, but nothing has been uploaded.
  firm.GetDatabase()->Execute(
      "CREATE TRIGGER refuse_third BEFORE UPDATE OF sesh_no ON Invoice WHEN NEW.ID = 3 "
      "BEGIN SELECT RAISE(ABORT, 'zablokowany'); END");
  EXPECT_EQ(SendKsefBatchItems(0, 7, kFirmNip, items), 0);
  EXPECT_EQ(LastMessage(), "Nie wysłano żadnych faktur");
  const std::string reference = fake.Sessions().back().referenceNumber;
  EXPECT_EQ(Field("sesh", "sesh_no", reference, "sesh_no"), "<none>");
  EXPECT_EQ(Field("Invoice", "ID", "1", "sesh_no"), "<null>");
  EXPECT_EQ(fake.Count("/upload/"), 0);
}

TEST_F(Batch, NothingIsSentWhenAnInvoiceCannotBeWrittenOrTheUserStops) {
  const std::string confirm =
      "Paczka faktur zostanie teraz wysłana do środowiska produkcyjnego KSeF, w którym będą one "
      "już dokumentami księgowymi, a ich zignorowanie może mieć konsekwencje prawne";
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::vector<std::string> shown;
  };
  // Only the third case shows the confirmation: a writer's failure, a cancelled signature and a
  // stop at step 2 all end the send before that question.
  const std::vector<Case> cases = {
      {"writer",
       [this] { items[1].writeXml = [](bool&) { return std::string(); }; },
       {"Nie udało się przekształcić faktury nr 2/A do XML"}},
      {"signature", [this] { signer.cancel = true; }, {}},
      {"confirmation", [this] { answers = {IDCANCEL}; }, {confirm}},
      {"progress", [this] { cancelAt = 2; }, {"Operacja została przerwana przez użytkownika"}},
  };
  for (const Case& c : cases) {
    messages.clear();
    answers.clear();
    signer.cancel = false;
    cancelAt = 0;
    // The first case spoils the writer of the second item, so the writers are set again before
    // each case.
    for (KsefBatchItem& item : items)
      item.writeXml = [n = item.fullNumber](bool&) { return InvoiceNumbered(n); };
    c.setUp();
    EXPECT_EQ(SendKsefBatchItems(0, 7, kFirmNip, items), 0) << c.what;
    EXPECT_EQ(messages, c.shown) << c.what;
    EXPECT_EQ(fake.Count("/v2/sessions/batch"), 0) << c.what;
    EXPECT_EQ(LeftoverFiles(), 0) << c.what;
  }
}

TEST_F(Batch, InvoicesOfTwoFormsGoInSeparatePackages) {
  items[1].writeXml = [](bool&) {
    std::string xml = InvoiceNumbered("2/A");
    // Both form names have six characters, and only the first occurrence is replaced; that is
    // enough for the invoice to count as FA (3).
    return xml.replace(xml.find("FA (2)"), 6, "FA (3)");
  };
  EXPECT_EQ(SendKsefBatchItems(0, 7, kFirmNip, items), 0);
  EXPECT_EQ(LastMessage(),
            "Faktura nr 2/A ma inną strukturę (FA (3)) niż pozostałe faktury paczki (FA "
            "(2)).\nWyślij je w "
            "osobnych paczkach");
  // The forms are compared before any request, so not even an authentication is started.
  EXPECT_TRUE(fake.server().requests().empty());
  EXPECT_EQ(LeftoverFiles(), 0);
}

TEST_F(Batch, APartIsReadWithRoomForItsPaddingBlock) {
  const std::string path = tmp.file("part.zip");
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string(40, 'a') << std::string(8, 'b');
  }
  Bytes buffer;
  // Reads 8 bytes from offset 40, yet the buffer gets 16: the padding fills the data up to the
  // next whole block, and encryption in place needs that room.
  ASSERT_EQ(ReadKsefBatchPart(path, 40, 8, buffer), "");
  EXPECT_EQ(buffer.size(), 16u);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 8), "bbbbbbbb");
  // 40 + 9 runs one byte past the 48 in the file; a short read is an error, not a shorter part.
  EXPECT_EQ(ReadKsefBatchPart(path, 40, 9, buffer), "Nie udało się wczytać spakowanych faktur");
  std::remove(path.c_str());
  // A length of whole blocks gets a whole block of sixteen 16s.
  Bytes block(48, 0x33);
  const Bytes key(32, 1), iv(16, 2);
  std::size_t part = 0;
  // Encrypts in place: 32 bytes of data in a buffer of 48, the last 16 being room for the padding.
  // The size after encryption comes back in part, here 32 + 16 = 48.
  ASSERT_EQ(EncryptKsefBatchPackage(block, 32, key, iv, part), "");
  EXPECT_EQ(part, 48u);
  Bytes plain;
  ASSERT_TRUE(
      platform::crypto::Aes256CbcDecrypt(key, iv, Bytes(block.begin(), block.begin() + 48), plain));
  // Decryption strips the padding block, so exactly the 32 original bytes return.
  EXPECT_EQ(plain, Bytes(32, 0x33));
}

}  // namespace
