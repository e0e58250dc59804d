#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>

#include "base/dates/calendar.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "edeclarations/auth/authdata.h"
#include "edeclarations/signing/certstore.h"
#include "edeclarations/tests/registerfixture.h"
#include "edeclarations/tests/signingfixture.h"
#include "edeclarations/upo/upolist.h"
#include "firms/ownerrecord.h"
#include "base/dates/clock.h"
#include "jpk/send/jpkmenu.h"
#include "jpk/send/jpkregister.h"
#include "jpk/send/saveandsend.h"
#include "jpk/stored/jpkenum.h"
#include "jpk/stored/jpkservices.h"
#include "jpk/tests/fakejpkgateway.h"
#include "platform/testing/childprocess.h"
#include "platform/win/folders.h"
#include "platform/win/replacingfile.h"
#include "shell/app/appstate.h"

namespace dao = platform::dao;

namespace {

class JpkSendTest : public FakeJpkGatewayTest {
 protected:
  void SetUp() override {
    FakeJpkGatewayTest::SetUp();
    GetDbEngine().SetBusyTimeout(300);
    oldChooser_ = SetCertificateChooser(
        [](const std::vector<SigningCertificate>&, bool, int& index, std::string& pin) {
          index = 0;
          pin = "1234";
          return true;
        });
    pki.Store("jan.p12", "1234");
    GetProgramSettings().cryptoki = 0;
    oldMenu_ = SetJpkMenuRunner([this](JpkMenuRequest& r) {
      asked = r;
      asked.files = nullptr;
      r.action = action;
      r.signatureKind = kind;
      r.correctionNumber = number;
      return true;
    });
    oldSave_ = SetJpkSaveChooser([this](const std::string& name, const std::string& filter,
                                        const std::string& folder) -> std::optional<std::string> {
      proposed.push_back(name + "|" + filter);
      startFolders.push_back(folder);
      if (savePaths.empty()) return std::nullopt;
      std::string path = savePaths.front();
      savePaths.erase(savePaths.begin());
      return path;
    });
    PendingUpos().RemoveAllEntries();
  }
  void TearDown() override {
    SetCertificateChooser(oldChooser_);
    SetJpkMenuRunner(oldMenu_);
    SetJpkSaveChooser(oldSave_);
    PendingUpos().RemoveAllEntries();
    FakeJpkGatewayTest::TearDown();
  }

  JpkHandOver V7() {
    JpkHandOver h;
    h.firmId = 7;
    h.nip = "5252248481";
    h.displayName = "Firma Próbna";
    h.symbol = "JPK_V7M";
    h.systemCode = "JPK_V7M (2)";
    h.schemaVersion = "1-0E";
    h.files = {{"JPK_V7M", kalder::testing::ReadFile(KALDER_TEST_DATA_DIR "/jpk_v7m.xml"), ""}};
    h.firstDay = MakePackedDate(2024, 4, 1);
    h.lastDay = MakePackedDate(2024, 4, 30);
    h.formCode = "JPK_VAT";
    return h;
  }

  // A set of two files (JPK_FA in currencies) of May 2024.
  JpkHandOver FaSet() {
    JpkHandOver h = V7();
    h.symbol = "JPK_FA";
    h.systemCode = "JPK_FA (2)";
    h.schemaVersion = "1-0";
    h.formCode.clear();
    h.shortText = "FV";
    h.files = {{"JPK_FA_EUR", "<JPK>EUR</JPK>", ""}, {"JPK_FA_PLN", "<JPK>PLN</JPK>", ""}};
    h.firstDay = MakePackedDate(2024, 5, 1);
    h.lastDay = MakePackedDate(2024, 5, 31);
    return h;
  }

  // The rows of firm 7's register with their attachment names.
  struct StoredRow {
    EdekRegisterRow row;
    dao::Variant k, iv;
    std::string us;
    std::vector<std::string> names;
  };
  std::vector<StoredRow> Rows() {
    std::vector<StoredRow> out;
    DbRef db;
    OpenFirmDatabase(db, 7);
    auto rs = db.GetDatabase()->OpenRecordset(EdekRegisterTableName(), dao::dbOpenTable);
    rs.SetIndex("id");
    for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
      StoredRow r;
      ReadRegisterRow(rs, r.row);
      r.k = rs.GetField("k");
      r.iv = rs.GetField("iv");
      ReadFieldString(rs, "US", &r.us);
      auto appx = db.GetDatabase()->OpenRecordset(
          "SELECT name FROM " + EdekAttachmentTableName() + " WHERE edek_id = ? ORDER BY name",
          dao::dbOpenSnapshot, 0, {dao::Variant(r.row.id)});
      for (; !appx.GetEOF(); appx.MoveNext()) {
        std::string name;
        ReadFieldString(appx, "name", &name);
        r.names.push_back(name);
      }
      out.push_back(r);
    }
    return out;
  }

  JpkRowRef RowRef(std::int32_t id, DbRef& db) {
    OpenFirmDatabase(db, 7);
    JpkRowRef ref;
    ref.firmId = 7;
    ref.rowId = id;
    ref.symbol = "JPK_V7M";
    ref.firstDay = MakePackedDate(2024, 4, 1);
    ref.lastDay = MakePackedDate(2024, 4, 30);
    ref.db = *db.GetDatabase();
    return ref;
  }

  static void Run(const std::string& sql) { GetMainDatabase()->Execute(sql, dao::dbFailOnError); }

  // How often the gateway was sent the request since paths was cleared.
  long Count(const std::string& request) const {
    return std::count(paths.begin(), paths.end(), request);
  }
  const std::string initPath = "POST /api/Storage/InitUploadSigned";
  const std::string statusPath = "GET /api/Storage/Status/" + kJpkRef;

  TestQualifiedPki pki;
  int action = 0, kind = 0, number = 0;
  JpkMenuRequest asked;
  std::vector<std::string> savePaths;
  std::vector<std::string> proposed;
  std::vector<std::string> startFolders;

 private:
  CertificateChooser oldChooser_;
  JpkMenuRunner oldMenu_;
  JpkSaveChooser oldSave_;
};

// A signed JPK_V7M goes up, is opened by the ministry and comes back with a
// receipt; the register row keeps the status, reference and receipt, no key,
// and both parts: the packed file reads back equal, the encrypted one is
// what bulk sending would upload again.
TEST_F(JpkSendTest, SentFileGivesARowThatReadsBackEqual) {
  jpkSchema = "jpk/Schemat_JPK_V7M(2)_v1-0E.xsd";
  const JpkHandOver h = V7();
  const JpkHandOverResult result = SaveAndSendJpk(h);
  EXPECT_TRUE(result.rowWritten);
  EXPECT_EQ(result.ref, kJpkRef);
  EXPECT_TRUE(asked.isV7);
  EXPECT_EQ(asked.earlierFilings, 0);
  EXPECT_EQ(package.schemaErrors, "");
  EXPECT_TRUE(package.problems.empty()) << package.problems.front();
  EXPECT_NE(package.initUpload.find("ds:Signature"), std::string::npos);
  EXPECT_NE(package.initUpload.find("<FormCode schemaVersion=\"1-0E\" systemCode=\"JPK_V7M (2)\">JPK_VAT</FormCode>"),
            std::string::npos);
  EXPECT_EQ(LastMessage(),
            "Ministerstwo Finansów zakończyło poprawnie przetwarzanie dokumentu i przesłało "
            "Urzędowe Potwierdzenie Odbioru");
  EXPECT_EQ(PendingUpos().Entries().size(), 1u);

  const std::vector<StoredRow> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  const StoredRow& r = rows[0];
  EXPECT_EQ(r.row.status, 2200);
  EXPECT_EQ(r.row.ref, kJpkRef);
  EXPECT_EQ(r.row.UPO, kJpkUpo);
  EXPECT_EQ(r.row.type, 1);
  EXPECT_EQ(r.row.auth, 0);
  EXPECT_EQ(r.row.name, "JPK_V7M(2)");
  EXPECT_EQ(r.row.doc, package.initUpload);
  EXPECT_TRUE(r.k.IsNull());
  EXPECT_TRUE(r.iv.IsNull());
  EXPECT_EQ(r.names, (std::vector<std::string>{"JPK_V7M.xml.zip", "JPK_V7M.xml.zip.aes"}));

  DbRef db;
  JpkRowRef ref = RowRef(r.row.id, db);
  std::vector<std::string> texts;
  ASSERT_TRUE(ReadStoredJpkTexts(ref, false, texts));
  EXPECT_EQ(texts, std::vector<std::string>{h.files[0].text});
  std::vector<FilePart> parts;
  ASSERT_TRUE(ReadJpkUploadParts(ref.db, r.row.id, parts));
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].name, "JPK_V7M.xml.zip.aes");
}

// A register that cannot take the answer of a good sending says so with the
// reference, which the row written before the parts went keeps; the
// writer's file stays modified.
TEST_F(JpkSendTest, RegisterFailureAfterSendingIsNotSuccess) {
  dao::CdbDBEngine other;
  dao::CdbDatabase locked;
  onStatus = [&] {
    if (locked.IsOpen()) return;
    locked = other.OpenDatabase(GetFirmDatabasePath(7));
    other.BeginTrans();
    locked.Execute("UPDATE " + EdekRegisterTableName() + " SET note = note WHERE id = -1");
  };
  const JpkHandOverResult result = SaveAndSendJpk(V7());
  other.Rollback();
  EXPECT_FALSE(result.Done());
  EXPECT_EQ(LastMessage(),
            "Odpowiedź z Ministerstwa Finansów (kod 200):\nPrzetwarzanie dokumentu zakończone "
            "poprawnie.\n\nBramka przyjęła dokument i nadała mu numer referencyjny " +
                kJpkRef +
                ", ale nie udało się zapisać tego w rejestrze deklaracji. Numer należy zachować; "
                "wysłanie dokumentu ponownie złoży go po raz drugi.\n\nPonowna wysyłka "
                "dokumentu najpierw sprawdzi w bramce status tego numeru.");
  const std::vector<StoredRow> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].row.status, 3000);
  EXPECT_EQ(rows[0].row.info, "status nieznany");
  EXPECT_EQ(rows[0].row.ref, kJpkRef);
  EXPECT_EQ(PendingUpos().Entries().size(), 1u);  // the receipt is kept to be printed
}

// Answers of the gateway that end or change the registering.
TEST_F(JpkSendTest, GatewayAnswersDecideTheRegistering) {
  struct Case {
    int replyStatus;
    std::string replyBody;
    bool written;
    int rowStatus;
    std::string info;
    std::string message;
  };
  const std::vector<Case> cases = {
      {200, StatusJson(101, "Odrzucony", ""), false, 0, "",
       "Ministerstwo Finansów nie przyjęło dokumentu (kod 101):\nOdrzucony"},
      {500, "awaria", true, 3000, "status nieokreślony",
       "Odpowiedź z Ministerstwa Finansów (kod 0):\nstatus nieokreślony.\nDokumentowi nadano numer "
       "referencyjny: " +
           kJpkRef},
      {200, StatusJson(120, "W trakcie", ""), true, 3120, "W trakcie",
       "Odpowiedź z Ministerstwa Finansów (kod 120):\nW trakcie.\nDokumentowi nadano numer "
       "referencyjny: " +
           kJpkRef},
  };
  for (const Case& c : cases) {
    ResetFirmDatabase();
    packages.clear();
    statusReplies = {{c.replyStatus, c.replyBody}};
    messages.clear();
    EXPECT_EQ(SaveAndSendJpk(V7()).rowWritten, c.written);
    EXPECT_EQ(LastMessage(), c.message);
    const std::vector<StoredRow> rows = Rows();
    ASSERT_EQ(rows.size(), c.written ? 1u : 0u);
    if (c.written) {
      EXPECT_EQ(rows[0].row.status, c.rowStatus);
      EXPECT_EQ(rows[0].row.info, c.info);
    }
  }
}

// The finishing of an upload went out and its answer was lost: the gateway
// may have filed the package. Its reference is registered with "status
// nieznany" when the status cannot be asked at once either, and told; a new
// upload of the file asks that reference first and goes out only once the
// gateway has refused the earlier one. A finishing the gateway refused, or a
// part that never got stored, filed nothing: no row, and the retry goes.
TEST_F(JpkSendTest, AReferenceOnceGivenIsKeptAndAskedBeforeTheFileGoesAgain) {
  using Fault = LocalHttpsServer::Response::Fault;
  const struct {
    const char* what;
    std::function<void()> script;
    bool kept;
  } faults[] = {
      {"filed, then the connection dropped",
       [this] { finishReplies = {{200, "", Fault::Drop}}; }, true},
      {"filed, then the answer cut short",
       [this] { finishReplies = {{200, "{\"Wynik\":\"przyjęto\"}", Fault::CutBody}}; }, true},
      {"filed, then a server error", [this] { finishReplies = {{500, "awaria"}}; }, true},
      {"the finishing refused",
       [this] { finishReplies = {{400, "{\"Message\":\"Brak plików\",\"Code\":210}"}}; }, false},
      {"a part not stored", [this] { blobReplies = {{500, ""}}; }, false},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    ResetFirmDatabase();
    packages.clear();
    filed.clear();
    paths.clear();
    f.script();
    statusReplies = {{500, "awaria"}};
    messages.clear();
    const JpkHandOverResult first = SaveAndSendJpk(V7());
    EXPECT_EQ(first.rowWritten, f.kept);
    std::vector<StoredRow> rows = Rows();
    if (f.kept) {
      EXPECT_EQ(filed, std::vector<std::string>{kJpkRef});
      // Asked at once, in vain.
      EXPECT_EQ(Count(statusPath), 1);
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].row.status, 3000);
      EXPECT_EQ(rows[0].row.info, "status nieznany");
      EXPECT_EQ(rows[0].row.ref, kJpkRef);
      EXPECT_EQ(LastMessage(),
                "Odpowiedź z Ministerstwa Finansów (kod 0):\nstatus nieznany.\nDokumentowi nadano "
                "numer referencyjny: " +
                    kJpkRef +
                    "\n\nOdpowiedź na zakończenie wysyłki nie nadeszła, więc nie wiadomo, czy "
                    "Ministerstwo Finansów przyjęło dokument. Jego status zostanie sprawdzony przy "
                    "pobieraniu brakujących UPO, a ponowna wysyłka najpierw zapyta o ten numer "
                    "referencyjny.");
    } else {
      EXPECT_TRUE(filed.empty());
      EXPECT_TRUE(rows.empty());
    }

    // The file handed over again: the gateway now says the first is filed.
    paths.clear();
    messages.clear();
    statusReplies.clear();
    const JpkHandOverResult retry = SaveAndSendJpk(V7());
    rows = Rows();
    if (f.kept) {
      EXPECT_FALSE(retry.rowWritten);
      EXPECT_EQ(Count(statusPath), 1);
      EXPECT_EQ(Count(initPath), 0);
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].row.status, 2200);
      EXPECT_EQ(rows[0].row.UPO, kJpkUpo);
      EXPECT_EQ(messages.size(), 1u);
      EXPECT_EQ(LastMessage().rfind("Ministerstwo Finansów przyjęło już wcześniej wysłany dokument "
                                    "JPK_V7M za ",
                                    0),
                0u)
          << LastMessage();
      EXPECT_NE(LastMessage().find("(numer referencyjny " + kJpkRef + ").\nOdpowiedź z "
                                   "Ministerstwa Finansów (kod 200):\nPrzetwarzanie dokumentu "
                                   "zakończone poprawnie.\n\nDokumentu nie wysłano ponownie - "
                                   "zostałby złożony po raz drugi."),
                std::string::npos)
          << LastMessage();
      EXPECT_EQ(PendingUpos().Entries().size(), 1u);
    } else {
      // Filed once, by the retry.
      EXPECT_TRUE(retry.rowWritten);
      EXPECT_EQ(Count(initPath), 1);
      EXPECT_EQ(filed, std::vector<std::string>{kJpkRef.substr(0, 28) + "0001"});
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].row.status, 2200);
    }
    PendingUpos().RemoveAllEntries();
  }

  // What the earlier reference says decides: in processing or unknown to the
  // gateway holds the file back, a refusal lets it go, no answer holds it.
  const struct {
    ScriptedReply answer;
    bool uploaded;
    int earlierStatus;
    std::string told;  // the start of the last message
  } answers[] = {
      {{200, StatusJson(120, "Weryfikacja dokumentu", "")}, false, 3120,
       "Wcześniej wysłany dokument JPK_V7M za "},
      {{200, StatusJson(300, "Nieznany numer referencyjny", "")}, false, 4300,
       "Wcześniej wysłany dokument JPK_V7M za "},
      {{200, StatusJson(401, "Dokument niezgodny ze schematem", "")}, true, 4401,
       "Ministerstwo Finansów zakończyło poprawnie przetwarzanie dokumentu"},
      {{503, "awaria"}, false, 3000, "Nie udało się sprawdzić statusu wcześniej wysłanego dokumentu "},
  };
  for (const auto& a : answers) {
    SCOPED_TRACE(a.earlierStatus);
    ResetFirmDatabase();
    packages.clear();
    finishReplies = {{200, "", Fault::Drop}};
    statusReplies = {{500, "awaria"}};
    ASSERT_TRUE(SaveAndSendJpk(V7()).rowWritten);
    paths.clear();
    statusReplies = {a.answer};
    EXPECT_EQ(SaveAndSendJpk(V7()).rowWritten, a.uploaded);
    EXPECT_EQ(Count(initPath), a.uploaded ? 1 : 0);
    const std::vector<StoredRow> rows = Rows();
    ASSERT_EQ(rows.size(), a.uploaded ? 2u : 1u);
    EXPECT_EQ(rows[0].row.status, a.earlierStatus);
    EXPECT_EQ(LastMessage().rfind(a.told, 0), 0u) << LastMessage();
  }
}

// A temporary trigger on firm 7's connection: every register row statement
// of the kind (a new row, a change) is refused until Lift.
class RefusedRegisterRows {
 public:
  explicit RefusedRegisterRows(const char* statement = "UPDATE") {
    OpenFirmDatabase(db_, 7);
    db_.GetDatabase()->Execute(std::string("CREATE TEMP TRIGGER fault BEFORE ") + statement +
                                   " ON main." + EdekRegisterTableName() +
                                   " BEGIN SELECT RAISE(ABORT, 'fault'); END",
                               dao::dbFailOnError);
  }
  void Lift() { db_.GetDatabase()->Execute("DROP TRIGGER temp.fault", dao::dbFailOnError); }

 private:
  DbRef db_;
};

// An upload goes out only once its row is in the register: the row, with
// the reference, is written before the first part, and a register that
// refuses it uploads nothing. One whose answer the register could not take
// is told with what is known of it; its row keeps the reference, so the
// next upload of the file asks the gateway about it first and goes out only
// once the gateway has refused it.
TEST_F(JpkSendTest, AnUploadTheRegisterCouldNotTakeIsToldAndAskedAboutByItsReference) {
  using Fault = LocalHttpsServer::Response::Fault;
  const std::string checked =
      "\n\nPonowna wysyłka dokumentu najpierw sprawdzi w bramce status tego numeru.";
  const std::string taken =
      "Odpowiedź z Ministerstwa Finansów (kod 120):\nW trakcie.\n\nBramka przyjęła dokument i "
      "nadała mu numer referencyjny " +
      kJpkRef +
      ", ale nie udało się zapisać tego w rejestrze deklaracji. Numer należy zachować; wysłanie "
      "dokumentu ponownie złoży go po raz drugi." +
      checked;
  const std::string lost =
      "Odpowiedź z Ministerstwa Finansów (kod 0):\nstatus nieznany.\n\nBramka nadała dokumentowi "
      "numer referencyjny " +
      kJpkRef +
      ", ale nie udało się zapisać tego w rejestrze deklaracji. Mógł już zostać złożony - "
      "wysłanie go ponownie złoży go po raz drugi, więc numer należy zachować, a dokumentu nie "
      "wysyłać, dopóki UPO albo status tego numeru nie potwierdzi, czy został złożony." +
      checked;
  const auto answerLost = [this] {
    finishReplies = {{200, "", Fault::Drop}};
    statusReplies = {{500, "awaria"}};
  };
  const struct {
    const char* what;
    int month;
    std::function<void()> first;  // the first upload's answers
    std::string told;
    ScriptedReply later;  // the earlier reference's status when the file goes again
    int earlierStatus;    // the first row's then
    std::string held;     // the start of what the second upload says; empty: it goes
  } cases[] = {
      {"taken, then filed", 6,
       [this] { statusReplies = {{200, StatusJson(120, "W trakcie", "")}}; }, taken,
       {200, StatusJson(200, "Przetwarzanie dokumentu zakończone poprawnie", kJpkUpo)}, 2200,
       "Ministerstwo Finansów przyjęło już wcześniej wysłany dokument JPK_V7M za "},
      {"its finishing unanswered, then still unanswered", 7, answerLost, lost, {503, "awaria"},
       3000, "Nie udało się sprawdzić statusu wcześniej wysłanego dokumentu JPK_V7M za "},
      {"its finishing unanswered, then in processing", 8, answerLost, lost,
       {200, StatusJson(120, "Weryfikacja dokumentu", "")}, 3120,
       "Wcześniej wysłany dokument JPK_V7M za "},
      {"its finishing unanswered, then refused", 9, answerLost, lost,
       {200, StatusJson(401, "Dokument niezgodny ze schematem", "")}, 4401, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFirmDatabase();
    packages.clear();
    filed.clear();
    JpkHandOver h = V7();
    h.firstDay = MakePackedDate(2024, c.month, 1);
    h.lastDay = MakePackedDate(2024, c.month, DaysInMonth(2024, c.month));
    RefusedRegisterRows refused;
    c.first();
    messages.clear();
    EXPECT_FALSE(SaveAndSendJpk(h).Done());
    EXPECT_EQ(LastMessage(), c.told);
    EXPECT_EQ(types.back(), static_cast<unsigned>(MB_OK | MB_ICONWARNING));
    std::vector<StoredRow> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].row.status, 3000);
    EXPECT_EQ(rows[0].row.info, "status nieznany");
    EXPECT_EQ(rows[0].row.ref, kJpkRef);
    EXPECT_EQ(filed, std::vector<std::string>{kJpkRef});

    // Handed over again, the register mended: the earlier reference is asked.
    refused.Lift();
    finishReplies.clear();
    statusReplies = {c.later};
    paths.clear();
    messages.clear();
    filed.clear();
    const JpkHandOverResult again = SaveAndSendJpk(h);
    EXPECT_EQ(Count(statusPath), 1);
    rows = Rows();
    ASSERT_EQ(rows.size(), c.held.empty() ? 2u : 1u);
    EXPECT_EQ(rows[0].row.status, c.earlierStatus);
    if (c.held.empty()) {
      EXPECT_TRUE(again.rowWritten);
      EXPECT_EQ(Count(initPath), 1);
      EXPECT_EQ(rows[1].row.ref, kJpkRef.substr(0, 28) + "0001");
    } else {
      EXPECT_FALSE(again.Done());
      EXPECT_EQ(Count(initPath), 0);
      EXPECT_TRUE(filed.empty());
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].rfind(c.held, 0), 0u) << messages[0];
      EXPECT_NE(messages[0].find("(numer referencyjny " + kJpkRef + ")"), std::string::npos)
          << messages[0];
    }
  }

  // A register that refuses the upload's row: nothing but the announcement
  // went, nothing was filed, and the retry goes cleanly.
  ResetFirmDatabase();
  packages.clear();
  filed.clear();
  paths.clear();
  messages.clear();
  statusReplies.clear();
  {
    RefusedRegisterRows refusedRows("INSERT");
    EXPECT_FALSE(SaveAndSendJpk(V7()).Done());
    EXPECT_EQ(LastMessage(),
              "Nie udało się zapisać wysyłki w rejestrze deklaracji, więc dokumentu nie wysłano.");
    EXPECT_TRUE(filed.empty());
    EXPECT_EQ(Count(initPath), 1);
    EXPECT_EQ(std::count_if(paths.begin(), paths.end(),
                            [](const std::string& p) { return p.rfind("PUT ", 0) == 0; }),
              0);
    EXPECT_TRUE(Rows().empty());
    refusedRows.Lift();
  }
  EXPECT_TRUE(SaveAndSendJpk(V7()).rowWritten);
  EXPECT_EQ(filed.size(), 1u);
}

// A set stops at a file whose answer the register could not take; sent
// again, that file is held back by the reference its row keeps and the rest
// of the set goes.
TEST_F(JpkSendTest, ASetStopsAtAnUploadTheRegisterCouldNotTake) {
  const JpkHandOver h = FaSet();
  RefusedRegisterRows refused;
  EXPECT_FALSE(SaveAndSendJpk(h).Done());
  refused.Lift();
  EXPECT_EQ(packages.size(), 1u);
  const std::string stopped = "\n\nPozostałych plików zestawu nie wysłano.";
  ASSERT_GE(LastMessage().size(), stopped.size());
  EXPECT_EQ(LastMessage().rfind("JPK_FA_EUR.xml:\nOdpowiedź z Ministerstwa Finansów", 0), 0u);
  EXPECT_EQ(LastMessage().substr(LastMessage().size() - stopped.size()), stopped);
  ASSERT_EQ(Rows().size(), 1u);

  // The first file's row still holds no answer: the hand-over is not done.
  messages.clear();
  paths.clear();
  EXPECT_FALSE(SaveAndSendJpk(h).Done());
  EXPECT_EQ(Count(initPath), 1);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].rfind(
                "JPK_FA_EUR.xml:\nMinisterstwo Finansów przyjęło już wcześniej wysłany dokument", 0),
            0u)
      << messages[0];
  const std::vector<StoredRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].names, (std::vector<std::string>{"JPK_FA_EUR.xml.zip", "JPK_FA_EUR.xml.zip.aes"}));
  EXPECT_EQ(rows[1].names, (std::vector<std::string>{"JPK_FA_PLN.xml.zip", "JPK_FA_PLN.xml.zip.aes"}));
}

// An upload outlives the process that made it: its row, with the
// reference, is in the register before the first part goes. Killed after
// the announcement (while a part goes) or after the finishing (while the
// gateway holds its answer), the program started again asks the gateway
// about that reference before the file goes again: a session that expired
// unfinished lets it go, one still open or a package filed holds it. One
// filing at most, and never two.
TEST_F(JpkSendTest, AKilledUploadIsAskedAboutByItsReferenceAfterARestart) {
  const struct {
    const char* what;
    std::string holdAt;
    std::size_t filedByTheFirst;
    ScriptedReply later;  // the first reference's status after the restart
    int earlierStatus;
    bool goesAgain;
  } cases[] = {
      {"killed after the announcement, the session expired", "PUT /jpk/blob-0", 0,
       {200, StatusJson(110, "Sesja wygasła, nie przesłano zadeklarowanej liczby plików", "")},
       4110, true},
      {"killed after the announcement, the session still open", "PUT /jpk/blob-0", 0,
       {200, StatusJson(100, "Rozpoczęto sesję przesyłania plików", "")}, 3100, false},
      {"killed after the finishing", "POST /api/Storage/FinishUpload", 1,
       {200, StatusJson(200, "Przetwarzanie dokumentu zakończone poprawnie", kJpkUpo)}, 2200,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFirmDatabase();
    {
      std::lock_guard<std::mutex> lock(mutex);
      packages.clear();
      filed.clear();
      paths.clear();
      statusReplies.clear();
      holdAt = c.holdAt;
      held = 0;
    }
    auto sending = kalder::testing::ChildProcess::Start([this](int) {
      CloseDatabasePool();
      return SaveAndSendJpk(V7()).rowWritten ? 1 : 0;
    });
    ASSERT_TRUE(AwaitHeld());
    sending.Kill();
    EXPECT_EQ(sending.Wait(), -SIGKILL);

    // The program started again on the folder.
    CloseDatabasePool();
    std::vector<StoredRow> rows;
    {
      std::lock_guard<std::mutex> lock(mutex);
      holdAt.clear();
      EXPECT_EQ(filed.size(), c.filedByTheFirst);
      statusReplies = {c.later};
      paths.clear();
    }
    rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].row.status, 3000);
    EXPECT_EQ(rows[0].row.info, "status nieznany");
    EXPECT_EQ(rows[0].row.ref, kJpkRef);
    messages.clear();
    EXPECT_EQ(SaveAndSendJpk(V7()).rowWritten, c.goesAgain);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(Count(statusPath), 1);
    EXPECT_EQ(Count(initPath), c.goesAgain ? 1 : 0);
    EXPECT_EQ(filed.size(), c.filedByTheFirst + (c.goesAgain ? 1u : 0u));
    rows = Rows();
    ASSERT_EQ(rows.size(), c.goesAgain ? 2u : 1u);
    EXPECT_EQ(rows[0].row.status, c.earlierStatus);
    if (!c.goesAgain) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find("(numer referencyjny " + kJpkRef + ")"), std::string::npos)
          << messages[0];
      EXPECT_NE(messages[0].find("Dokumentu nie wysłano ponownie"), std::string::npos)
          << messages[0];
    }
  }
}

// A JPK_V7 the gateway has reported filed, handed over again as a
// declaration (no correction): the dialog's OK asks first, and No sends
// nothing. Its correction is not asked about; a period with nothing filed
// neither.
TEST_F(JpkSendTest, AJpkV7FiledAlreadyIsAskedAboutBeforeItGoesAgain) {
  const std::string question =
      "Złożono już JPK_V7M za ten okres. Czy na pewno chcesz ponownie złożyć dokument, który nie "
      "jest korektą?";
  // The dialog's OK, as the user presses it: the file's own purpose marked.
  SetJpkMenuRunner([this](JpkMenuRequest& r) {
    asked = r;
    asked.files = nullptr;
    r.action = 0;
    return CheckJpkMenuChoice(r, r.earlierFilings != 0, 0, 0) == JpkMenuFocus::Accepted;
  });
  // The finishing's answer lost; the status asked at once says filed.
  finishReplies = {{200, "", LocalHttpsServer::Response::Fault::Drop}};
  messages.clear();
  ASSERT_TRUE(SaveAndSendJpk(V7()).rowWritten);
  EXPECT_TRUE(std::find(messages.begin(), messages.end(), question) == messages.end());
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].row.status, 2200);
  EXPECT_EQ(filed.size(), 1u);

  paths.clear();
  messages.clear();
  EXPECT_FALSE(SaveAndSendJpk(V7()).Done());
  EXPECT_EQ(messages, std::vector<std::string>{question});
  EXPECT_EQ(types.back(), static_cast<unsigned>(MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2));
  EXPECT_EQ(Count(initPath), 0);
  EXPECT_EQ(filed.size(), 1u);
  EXPECT_EQ(Rows().size(), 1u);

  // Its correction goes unasked.
  JpkHandOver correction = V7();
  const std::string purpose = "<CelZlozenia poz=\"P_7\">";
  std::string& text = correction.files[0].text;
  const std::size_t at = text.find(purpose);
  ASSERT_NE(at, std::string::npos);
  text[at + purpose.size()] = '2';
  messages.clear();
  EXPECT_TRUE(SaveAndSendJpk(correction).rowWritten);
  EXPECT_TRUE(std::find(messages.begin(), messages.end(), question) == messages.end());
  EXPECT_EQ(filed.size(), 2u);

  // The same correction again: no question of the dialog covered its row,
  // so it is asked about when its upload is registered, and No files nothing.
  messages.clear();
  answers = {IDNO};
  EXPECT_FALSE(SaveAndSendJpk(correction).Done());
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "Złożono już korektę JPK_V7M za ten okres.\nCzy mimo to kontynuować?"),
            messages.end())
      << ::testing::PrintToString(messages);
  EXPECT_EQ(filed.size(), 2u);
  EXPECT_EQ(Rows().size(), 2u);
}

// A file that cannot be marked a correction (JPK_FA, correction style 0)
// filed already: the dialog's OK asks before it is filed again, and No sends
// nothing; Yes sends it, the rows it told of asked about no more. Only saving
// it asks nothing.
TEST_F(JpkSendTest, AJpkFaFiledAlreadyIsAskedAboutBeforeItGoesAgain) {
  JpkHandOver fa = FaSet();
  fa.files.resize(1);
  const std::string question =
      "Złożono już JPK_FA za ten okres. Czy na pewno chcesz ponownie złożyć dokument, który nie "
      "jest korektą?";
  ASSERT_TRUE(SaveAndSendJpk(fa).rowWritten);
  ASSERT_EQ(RegisterStatuses(), std::vector<int>{2200});
  ASSERT_EQ(filed.size(), 1u);

  int chosen = 0;
  SetJpkMenuRunner([&chosen](JpkMenuRequest& r) {
    r.action = chosen;
    return CheckJpkMenuChoice(r, r.earlierFilings != 0, 0, 0) == JpkMenuFocus::Accepted;
  });
  paths.clear();
  messages.clear();
  answers = {IDNO};
  EXPECT_FALSE(SaveAndSendJpk(fa).Done());
  EXPECT_EQ(messages, std::vector<std::string>{question});
  EXPECT_EQ(types.back(), static_cast<unsigned>(MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2));
  EXPECT_EQ(Count(initPath), 0);
  EXPECT_EQ(filed.size(), 1u);
  EXPECT_EQ(RegisterStatuses(), std::vector<int>{2200});

  // Only saved: nothing is filed, nothing asked.
  chosen = 5;
  messages.clear();
  answers = {IDNO};
  savePaths = {dir.file("fa.xml")};
  EXPECT_TRUE(SaveAndSendJpk(fa).filesSaved);
  EXPECT_TRUE(std::find(messages.begin(), messages.end(), question) == messages.end());

  chosen = 0;
  messages.clear();
  answers = {IDYES};
  EXPECT_TRUE(SaveAndSendJpk(fa).rowWritten);
  // The rows it told of are not asked about again under the lock.
  EXPECT_EQ(messages, (std::vector<std::string>{
                          question,
                          "Ministerstwo Finansów zakończyło poprawnie przetwarzanie dokumentu i "
                          "przesłało Urzędowe Potwierdzenie Odbioru"}));
  EXPECT_EQ(filed.size(), 2u);
  EXPECT_EQ(RegisterStatuses(), (std::vector<int>{2200, 2200}));
}

// A JPK_V7 whose only earlier upload is unsettled (its status unknown) is
// not told as filed: the dialog's OK says it is not known, and No sends
// nothing.
TEST_F(JpkSendTest, AV7WhoseEarlierUploadIsUnsettledIsAskedAsNotKnown) {
  RowSpec earlier;
  earlier.symbol = "JPK_V7M";
  earlier.name = "JPK_V7M(2)";
  earlier.type = 1;
  earlier.status = 3000;
  earlier.ref = kJpkRef;
  earlier.info = "status nieznany";
  earlier.from = MakePackedDate(2024, 4, 1);
  earlier.thru = MakePackedDate(2024, 4, 30);
  InsertRow(false, 7, earlier);
  SetJpkMenuRunner([](JpkMenuRequest& r) {
    r.action = 0;
    return CheckJpkMenuChoice(r, r.earlierFilings != 0, 0, 0) == JpkMenuFocus::Accepted;
  });
  messages.clear();
  paths.clear();
  EXPECT_FALSE(SaveAndSendJpk(V7()).Done());
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Nie wiadomo, czy JPK_V7M za ten okres został już złożony: nie jest "
                          "znany stan jego wcześniejszej wysyłki. Czy na pewno chcesz ponownie "
                          "złożyć dokument, który nie jest korektą?"});
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_TRUE(paths.empty());
  EXPECT_EQ(RegisterStatuses(), std::vector<int>{3000});
}

// Two workstations open the sending of one JPK_V7M; while the second one's
// dialog is open, the first files it (taken, with its receipt). The second
// one's OK asked nothing, the register having held nothing when the dialog
// opened: the filing that landed meanwhile is met under the register's lock
// and asked about, and No (the default) files nothing more.
TEST_F(JpkSendTest, AV7FiledWhileTheDialogIsOpenIsAskedAboutBeforeItGoesAgain) {
  int otherExit = -1;
  SetJpkMenuRunner([this, &otherExit](JpkMenuRequest& r) {
    kalder::testing::ChildProcess other = kalder::testing::ChildProcess::Start([this](int) {
      CloseDatabasePool();
      SetJpkMenuRunner([](JpkMenuRequest& mine) {
        mine.action = 0;
        mine.signatureKind = 0;
        return true;
      });
      return SaveAndSendJpk(V7()).rowWritten ? 1 : 0;
    });
    otherExit = other.Wait();
    r.action = 0;
    return CheckJpkMenuChoice(r, r.earlierFilings != 0, 0, 0) == JpkMenuFocus::Accepted;
  });
  messages.clear();
  EXPECT_FALSE(SaveAndSendJpk(V7()).Done());
  EXPECT_EQ(otherExit, 1);
  EXPECT_EQ(messages,
            std::vector<std::string>{"Złożono już deklarację JPK_V7M za ten okres.\nCzy mimo to "
                                     "kontynuować?"});
  EXPECT_EQ(types.back(), static_cast<unsigned>(MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2));
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(filed.size(), 1u);
  }
  CloseDatabasePool();
  const std::vector<StoredRow> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].row.status, 2200);
  EXPECT_EQ(rows[0].row.ref, kJpkRef);
}

// A set of files (JPK_FA in currencies) goes as one announcement per file,
// each valid against the gateway's schema, each with its reference and its
// row holding its own file.
TEST_F(JpkSendTest, ASetIsSentFileByFile) {
  const JpkHandOver h = FaSet();
  const JpkHandOverResult result = SaveAndSendJpk(h);
  EXPECT_TRUE(result.rowWritten);
  ASSERT_EQ(packages.size(), 2u);
  const char* names[] = {"JPK_FA_EUR", "JPK_FA_PLN"};
  const std::string second = kJpkRef.substr(0, 28) + "0001";
  EXPECT_EQ(filed, (std::vector<std::string>{kJpkRef, second}));
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(packages[i].schemaErrors, "") << i;
    EXPECT_TRUE(packages[i].problems.empty()) << i;
    EXPECT_EQ(packages[i].jpk, std::vector<std::string>{h.files[i].text});
    EXPECT_NE(packages[i].initUpload.find(std::string("<FileName>") + names[i] + ".xml</FileName>"),
              std::string::npos);
  }
  const std::vector<StoredRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(rows[i].row.ref, i == 0 ? kJpkRef : second);
    EXPECT_EQ(rows[i].row.status, 2200);
    EXPECT_EQ(rows[i].row.doc, packages[i].initUpload);
    EXPECT_EQ(rows[i].us, "FV");
    EXPECT_EQ(rows[i].names, (std::vector<std::string>{std::string(names[i]) + ".xml.zip",
                                                       std::string(names[i]) + ".xml.zip.aes"}));
  }
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "JPK_FA_EUR.xml:\nMinisterstwo Finansów zakończyło poprawnie "
                          "przetwarzanie dokumentu i przesłało Urzędowe Potwierdzenie Odbioru",
                          "JPK_FA_PLN.xml:\nMinisterstwo Finansów zakończyło poprawnie "
                          "przetwarzanie dokumentu i przesłało Urzędowe Potwierdzenie Odbioru"}));

  // The same set again: each file's earlier upload is asked about, found
  // filed, and neither goes out again. Registered without sending, a set
  // would have no row of its own: refused before anything is done.
  paths.clear();
  messages.clear();
  {
    DbRef db;
    OpenFirmDatabase(db, 7);
    db.GetDatabase()->Execute("UPDATE " + EdekRegisterTableName() + " SET status = 3000, UPO = NULL",
                              dao::dbFailOnError);
  }
  EXPECT_FALSE(SaveAndSendJpk(h).rowWritten);
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "POST /api/Storage/InitUploadSigned"), 0);
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "GET /api/Storage/Status/" + second), 1);
  EXPECT_EQ(messages.size(), 2u);
  action = 2;
  messages.clear();
  EXPECT_FALSE(SaveAndSendJpk(h).Done());
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Zestawu plików JPK nie można zarejestrować bez wysłania. Można go wysłać "
                          "(każdy plik osobno) albo tylko zapisać do plików."});
  EXPECT_EQ(Rows().size(), 2u);
}

// Authorisation data instead of a signature: encrypted with the package key,
// valid against the ministry's schema, the income written as designed.
TEST_F(JpkSendTest, AuthorisationDataGoEncryptedAndValid) {
  Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (7, 'Firma')");
  OwnerRecord owner;
  owner.SetSurname("Kowalski");
  owner.SetFirstName("Jan");
  owner.SetPesel("80010112345");
  owner.SetBirthDate(MakePackedDate(1980, 1, 1));
  ASSERT_TRUE(owner.Save());
  Run("INSERT INTO WslXFrm (FRM_ID, WSL_ID, OD_ROK, OD_MSC, DO_ROK, DO_MSC, PROCENT, LICZNIK, "
      "MIANOWNIK) VALUES (7, " +
      std::to_string(owner.id) + ", 1800, 1, 2050, 12, 0, 1, 1)");
  CAmount income;
  AuthorizationAsker oldAsker = SetAuthorizationAsker([&](AuthorizationRequest& r) {
    r.income = income;
    return true;
  });
  kind = 1;
  const std::pair<const char*, const char*> cases[] = {{"0", "<Kwota>0</Kwota>"},
                                                        {"1234.5", "<Kwota>1234.50</Kwota>"}};
  for (const auto& [amount, kwota] : cases) {
    ResetFirmDatabase();
    ASSERT_TRUE(ParseDecimalAmount(amount, income)) << amount;
    ASSERT_TRUE(SaveAndSendJpk(V7()).rowWritten);
    EXPECT_TRUE(asked.authDataAvailable);
    EXPECT_EQ(package.authErrors, "") << package.authData;
    EXPECT_NE(package.authData.find("<PESEL>80010112345</PESEL>"), std::string::npos);
    EXPECT_NE(package.authData.find(kwota), std::string::npos) << package.authData;
    EXPECT_EQ(package.initUpload.find("ds:Signature"), std::string::npos);
    EXPECT_EQ(package.initUpload.find("80010112345"), std::string::npos);
    EXPECT_EQ(Rows()[0].row.auth, 1);
  }
  SetAuthorizationAsker(oldAsker);
}

// Saving only: a name per file, one question, no row; a cancelled second
// name leaves the first file and nothing else.
TEST_F(JpkSendTest, SavingASetOfFiles) {
  JpkHandOver h = V7();
  h.symbol = "JPK_FA";
  h.systemCode = "JPK_FA (2)";
  h.formCode.clear();
  h.files = {{"JPK_FA_EUR", "<JPK>EUR</JPK>", ""}, {"JPK_FA_PLN", "<JPK>PLN</JPK>", ""}};
  h.firstDay = MakePackedDate(2024, 5, 1);
  h.lastDay = MakePackedDate(2024, 5, 31);
  SetTodaySource([] { return CDate(2024, 6, 2); });
  action = 5;
  savePaths = {dir.file("eur.xml"), dir.file("pln.xml")};
  answers = {IDNO};
  const JpkHandOverResult result = SaveAndSendJpk(h);
  EXPECT_TRUE(result.filesSaved);
  EXPECT_FALSE(result.rowWritten);
  EXPECT_EQ(asked.fileCount, 2);
  EXPECT_EQ(proposed, (std::vector<std::string>{
                          "JPK_FA_EURod20240501do20240531nip5252248481dn20240602|JPK_FA (*.xml)|*.xml||",
                          "JPK_FA_PLNod20240501do20240531nip5252248481dn20240602|JPK_FA (*.xml)|*.xml||"}));
  EXPECT_EQ(kalder::testing::ReadFile(dir.file("pln.xml")), "<JPK>PLN</JPK>");
  EXPECT_EQ(messages, std::vector<std::string>{"Pliki zapisano pomyślnie. Czy je otworzyć?"});
  EXPECT_TRUE(Rows().empty());
  // The first dialog opens among the user's files, not in the program's data
  // folder; the next ones where the last file went.
  ASSERT_EQ(startFolders.size(), 2u);
  EXPECT_EQ(startFolders[0], platform::win::UserDocumentsDir());
  EXPECT_NE(startFolders[0], platform::win::CommonDocumentsDir());
  EXPECT_EQ(startFolders[1], dir.path());

  messages.clear();
  savePaths = {dir.file("eur2.xml")};
  EXPECT_FALSE(SaveAndSendJpk(h).Done());
  EXPECT_TRUE(std::filesystem::exists(dir.file("eur2.xml")));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(startFolders.back(), dir.path());
  SetTodaySource(nullptr);
}

// A disk that fills while a copy is saved over an older one, from the text
// or from the writer's file: the older copy stays whole and the user hears
// that the disk is full.
TEST_F(JpkSendTest, AFullDiskKeepsTheOlderCopyAndSaysSo) {
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("writer.xml"), "<JPK>nowy z pliku</JPK>"));
  for (const bool fromFile : {false, true}) {
    JpkHandOver h = V7();
    h.symbol = "JPK_FA";
    h.systemCode = "JPK_FA (2)";
    h.formCode.clear();
    h.files = {{"JPK_FA", fromFile ? "" : "<JPK>nowy</JPK>", fromFile ? dir.file("writer.xml") : ""}};
    const std::string target = dir.file("JPK_FA kopia.xml");
    ASSERT_TRUE(kalder::testing::WriteFile(target, "<JPK>starszy</JPK>"));
    action = 5;
    savePaths = {target};
    messages.clear();
    platform::win::SetReplaceHook([&](platform::win::ReplaceStep step, const std::string& file) {
      return step == platform::win::ReplaceStep::kWrite && file == target ? ENOSPC : 0;
    });
    const JpkHandOverResult result = SaveAndSendJpk(h);
    platform::win::SetReplaceHook({});
    EXPECT_FALSE(result.filesSaved);
    EXPECT_EQ(kalder::testing::ReadFile(target), "<JPK>starszy</JPK>");
    EXPECT_EQ(LastMessage(), "Problem z plikiem: \"" + target + "\"\nPrzyczyna: brak miejsca na dysku");
  }
}

// A numbered correction (style 2): the purpose 0 becomes the number in the
// file saved and registered, the register keeps the number plus one, the
// name ends in the number.
TEST_F(JpkSendTest, NumberedCorrectionMarksTheFile) {
  JpkHandOver h = V7();
  h.symbol = "JPK_VAT";
  h.systemCode = "JPK_VAT (3)";
  h.formCode.clear();
  h.correctionStyle = 2;
  h.shortText = "1471";
  h.files = {{"JPK_VAT", "<JPK><CelZlozenia>0</CelZlozenia></JPK>", ""}};
  action = 4;
  number = 3;
  savePaths = {dir.file("vat.xml")};
  answers = {IDNO};
  ASSERT_TRUE(SaveAndSendJpk(h).rowWritten);
  EXPECT_EQ(kalder::testing::ReadFile(dir.file("vat.xml")), "<JPK><CelZlozenia>3</CelZlozenia></JPK>");
  EXPECT_EQ(proposed[0].substr(0, proposed[0].find('|')),
            "JPK_VATod20240401do20240430nip5252248481nr03");
  const std::vector<StoredRow> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].row.korekta, 4);
  EXPECT_EQ(rows[0].row.status, 48);
  EXPECT_EQ(rows[0].us, "1471");
  DbRef db;
  JpkRowRef ref = RowRef(rows[0].row.id, db);
  std::vector<std::string> texts;
  ASSERT_TRUE(ReadStoredJpkTexts(ref, false, texts));
  EXPECT_EQ(texts[0], "<JPK><CelZlozenia>3</CelZlozenia></JPK>");
  // The count of filings the next correction is offered with.
  const JpkPeriodFilings filings = ReadJpkPeriodFilings(7, "JPK_VAT", h.lastDay);
  EXPECT_EQ(CountEarlierFilings(filings, "JPK_VAT", 2, h.files[0]), 4);
  EXPECT_EQ(CountEarlierFilings(filings, "JPK_VAT", 0, h.files[0]), 0);
}

// A ready document over a signed one of the period asks first.
TEST_F(JpkSendTest, ReadyOverSignedAsks) {
  for (const int answer : {IDCANCEL, IDOK}) {
    ResetFirmDatabase();
    RowSpec signedRow;
    signedRow.symbol = "JPK_V7M";
    signedRow.type = 1;
    signedRow.status = 24;
    signedRow.from = MakePackedDate(2024, 4, 1);
    signedRow.thru = MakePackedDate(2024, 4, 30);
    InsertRow(false, 7, signedRow);
    action = 2;
    answers = {answer};
    messages.clear();
    EXPECT_EQ(SaveAndSendJpk(V7()).rowWritten, answer == IDOK);
    EXPECT_EQ(messages.front(), "Ten dokument zastąpi w rejestrze dokument podpisany");
    EXPECT_EQ(RegisterStatuses(), std::vector<int>{answer == IDOK ? 16 : 24});
  }
}

// The checks of OK in the options dialog.
TEST_F(JpkSendTest, OptionsDialogChecks) {
  struct Case {
    int style, earlier, action, kindChosen, typed;
    bool marked, v7;
    std::vector<int> answers;
    JpkMenuFocus focus;
    int correction;
    std::string question;
    // The rows of the period, and of them those whose outcome is not known;
    // whether the question asked covers them.
    int filed = 0, unknown = 0;
    bool covers = false;
  } cases[] = {
      {0, 0, 0, -1, 0, false, false, {}, JpkMenuFocus::KindList, 0, "Trzeba wybrać rodzaj podpisu"},
      {2, 3, 5, -1, 2, true, false, {IDNO}, JpkMenuFocus::CorrectionBox, 0,
       "Kolej na korektę nr 3 za ten okres. Czy na pewno chcesz złożyć korektę nr 2?"},
      {2, 3, 5, -1, 3, true, false, {}, JpkMenuFocus::Accepted, 3, ""},
      {2, 3, 5, -1, 0, true, false, {}, JpkMenuFocus::NumberEdit, 0,
       "Numer korekty musi być większy od zera"},
      {1, 1, 5, -1, 0, false, false, {IDNO}, JpkMenuFocus::CorrectionBox, 0,
       "Złożono już JPK_VAT za ten okres. Czy na pewno chcesz ponownie złożyć dokument, który nie "
       "jest korektą?",
       1},
      {1, 1, 5, -1, 0, false, false, {IDYES}, JpkMenuFocus::Accepted, 0,
       "Złożono już JPK_VAT za ten okres. Czy na pewno chcesz ponownie złożyć dokument, który nie "
       "jest korektą?",
       1, 0, true},
      {1, 0, 5, -1, 0, true, false, {IDYES}, JpkMenuFocus::Accepted, 1,
       "Nie złożono jeszcze JPK_VAT za ten okres.\nCzy na pewno to ma być korekta?"},
      {0, 1, 1, 3, 0, false, true, {}, JpkMenuFocus::Accepted, 0, ""},
      // A file that cannot be marked a correction: filed again asks, only
      // saving does not; the period's rows count, not its correction numbers.
      {0, 0, 0, 0, 0, false, false, {IDNO}, JpkMenuFocus::Stay, 0,
       "Złożono już JPK_VAT za ten okres. Czy na pewno chcesz ponownie złożyć dokument, który nie "
       "jest korektą?",
       1},
      {0, 0, 1, 0, 0, false, false, {IDYES}, JpkMenuFocus::Accepted, 0,
       "Złożono już JPK_VAT za ten okres. Czy na pewno chcesz ponownie złożyć dokument, który nie "
       "jest korektą?",
       2, 0, true},
      {0, 0, 5, -1, 0, false, false, {}, JpkMenuFocus::Accepted, 0, "", 1},
      // A correction of a filed V7 asks nothing and covers nothing.
      {0, 1, 0, 0, 0, true, true, {}, JpkMenuFocus::Accepted, 1, "", 1},
      // Sendings whose answer is not in are not told as filings.
      {1, 1, 5, -1, 0, false, false, {IDNO}, JpkMenuFocus::CorrectionBox, 0,
       "Nie wiadomo, czy JPK_VAT za ten okres został już złożony: nie jest znany stan jego "
       "wcześniejszej wysyłki. Czy na pewno chcesz ponownie złożyć dokument, który nie jest "
       "korektą?",
       1, 1},
      {0, 0, 0, 0, 0, false, true, {IDNO}, JpkMenuFocus::Stay, 0,
       "Złożono już JPK_VAT za ten okres. Czy na pewno chcesz ponownie złożyć dokument, który nie "
       "jest korektą?",
       2, 1},
      {2, 3, 5, -1, 2, true, false, {IDNO}, JpkMenuFocus::CorrectionBox, 0,
       "Kolej na korektę nr 3 za ten okres. Nie wiadomo jednak, czy JPK_VAT wysłany wcześniej, "
       "którego stan nie jest znany, został już złożony. Czy na pewno chcesz złożyć korektę nr 2?",
       3, 1},
  };
  for (const Case& c : cases) {
    JpkMenuRequest r;
    r.firmId = 7;
    r.symbol = "JPK_VAT";
    r.correctionStyle = c.style;
    r.earlierFilings = c.earlier;
    r.filedBefore = c.filed;
    r.unknownFilings = c.unknown;
    r.action = c.action;
    r.isV7 = c.v7;
    answers = c.answers;
    messages.clear();
    EXPECT_EQ(CheckJpkMenuChoice(r, c.marked, c.kindChosen, c.typed), c.focus) << c.question;
    EXPECT_EQ(messages.empty() ? "" : messages.front(), c.question);
    if (c.focus == JpkMenuFocus::Accepted) {
      EXPECT_EQ(r.correctionNumber, c.correction);
      EXPECT_EQ(r.filingsAsked, c.covers) << c.question;
    }
  }
  // The kind is kept; a stored 2 reads as 1; the list follows the data.
  StoreJpkSignatureKind(2);
  EXPECT_EQ(LoadJpkSignatureKind(), 1);
  EXPECT_EQ(JpkSignatureKinds(0, false).size(), 2u);
  EXPECT_EQ(JpkSignatureKinds(1, true).back(), (std::pair<std::string, int>{"dane autoryzacyjne", 1}));
  EXPECT_TRUE(JpkSignatureKinds(5, true).empty());
}

}  // namespace
