#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <mutex>

#include "base/dates/calendar.h"
#include "base/text/datetext.h"
#include "database/fields/fieldhelpers.h"
#include "docgen/callbacks.h"
#include "edeclarations/gateway/edekgateway.h"
#include "edeclarations/register/sendingrow.h"
#include "edeclarations/sending/sendedek.h"
#include "edeclarations/signing/certstore.h"
#include "edeclarations/tests/edektest.h"
#include "edeclarations/tests/fakegateway.h"
#include "edeclarations/tests/signingfixture.h"
#include "edeclarations/tests/xmlsecverify.h"
#include "edeclarations/upo/upolist.h"
#include "platform/net/testing/localhttpsserver.h"
#include "shell/app/appstate.h"

namespace {

const std::string kGateSchema =
    std::string(KALDER_SCHEMAS_DIR) + "/edeklaracje/bramka/GateService.xsd";

class GatewayTest : public FakeGatewayTest {
 protected:
  GatewayTest() {
    opOf = [](const std::string& body) { return ValidateSoapBody(body, kGateSchema); };
  }

  bool Send(std::string& ref) {
    return SendAs("VAT-7", "VAT-7(20)", MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 31), ref);
  }
  // A declaration of the register symbol and edition for the period, with
  // its form's namespace.
  bool SendAs(const char* symbol, const char* name, PackedDate first, PackedDate last, std::string& ref) {
    XmlElemRef doc = XmlElemRef::New("Deklaracja");
    doc.SetAttribute("xmlns", "http://crd.gov.pl/wzor/2019/11/08/8836/");
    doc.AddChildText("Pole", "wartość");
    EdekFillerData filler;
    filler.last_name = "Kowalski";
    return SendEdekDeclaration("Firma 7", 0, 7, "", doc, filler, nullptr, symbol, name, first, last, 0, 0, &ref);
  }
  // Firm 7's register refuses the statement (INSERT, UPDATE, DELETE) while
  // db holds the fault.
  static void RefuseWrites(DbRef& db, const char* statement) {
    OpenFirmDatabase(db, 7);
    db.GetDatabase()->Execute(std::string("CREATE TEMP TRIGGER fault BEFORE ") + statement +
                                  " ON main.edeklar BEGIN SELECT RAISE(ABORT, 'fault'); END",
                              platform::dao::dbFailOnError);
  }

};

TEST_F(GatewayTest, SendingFollowsTheGatewaysAnswers) {
  const std::string confirm =
      "Podpisana deklaracja zostanie teraz wysłana do Ministerstwa Finansów";
  const std::string resend = SendReply("", 101, "Prosimy o ponowne przesłanie dokumentu");
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> replies;
    std::vector<std::string> ops;
    bool written;
    int rowStatus;  // -1: no row
    std::string message;
    std::size_t receipts;
  } cases[] = {
      {"101 without a reference three times, then accepted",
       {{200, resend},
        {200, resend},
        {200, resend},
        {200, SendReply(kRef, 200, "Przyjęto")},
        {200, UpoReply(200, "Przetwarzanie zakończone", kUpo)}},
       {"sendDocument", "sendDocument", "sendDocument", "sendDocument", "requestUPO"},
       true,
       2200,
       "Ministerstwo Finansów zakończyło poprawnie przetwarzanie dokumentu i przesłało Urzędowe "
       "Potwierdzenie Odbioru",
       1},
      {"101 with a reference is registered, not resent",
       {{200, SendReply(kRef, 101, "Prosimy o ponowne przesłanie")}},
       {"sendDocument"},
       true,
       1101,
       "Odpowiedź z Ministerstwa Finansów (kod 101):\nProsimy o ponowne przesłanie.\n"
       "Deklaracji nadano numer referencyjny: " +
           kRef,
       0},
      {"rejected with a reference",
       {{200, SendReply(kRef, 401, "Weryfikacja negatywna")}},
       {"sendDocument"},
       true,
       4401,
       "Odpowiedź z Ministerstwa Finansów (kod 401):\nWeryfikacja negatywna.\n"
       "Deklaracji nadano numer referencyjny: " +
           kRef,
       0},
      {"still in processing",
       {{200, SendReply(kRef, 300, "Brak dokumentu")},
        {200, UpoReply(301, "Dokument w trakcie przetwarzania", "")}},
       {"sendDocument", "requestUPO"},
       true,
       3301,
       "Odpowiedź z Ministerstwa Finansów (kod 301):\nDokument w trakcie przetwarzania.\n"
       "Deklaracji nadano numer referencyjny: " +
           kRef,
       0},
      {"101 four times without a reference",
       {{200, resend}, {200, resend}, {200, resend}, {200, resend}},
       {"sendDocument", "sendDocument", "sendDocument", "sendDocument"},
       false,
       -1,
       "Odpowiedź z Ministerstwa Finansów (kod 101):\nProsimy o ponowne przesłanie dokumentu.",
       0},
  };
  for (const Case& c : cases) {
    ResetFirmDatabase();
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies.assign(c.replies.begin(), c.replies.end());
      ops.clear();
    }
    messages.clear();
    PendingUpos().RemoveAllEntries();
    std::string ref = "stary";
    EXPECT_EQ(Send(ref), c.written) << c.what;
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(ops, c.ops) << c.what;
    }
    EXPECT_EQ(LastMessage(), c.message) << c.what;
    EXPECT_EQ(messages.front(), confirm) << c.what;
    const std::vector<RegisterRow> rows = RegisterRows();
    if (c.rowStatus < 0) {
      EXPECT_TRUE(rows.empty()) << c.what;
    } else {
      ASSERT_EQ(rows.size(), 1u) << c.what;
      EXPECT_EQ(rows[0].status, c.rowStatus) << c.what;
      EXPECT_EQ(rows[0].ref, kRef) << c.what;
      EXPECT_EQ(rows[0].upo, c.receipts ? kUpo : "") << c.what;
    }
    EXPECT_EQ(PendingUpos().Entries().size(), c.receipts) << c.what;
  }
}

// A sending that went out and got no answer it could read may have been
// filed: it is registered as such with its time, told, and the next sending
// of the declaration asks first. One refused before it went out is not.
TEST_F(GatewayTest, ASendingWhoseAnswerWasLostIsRegisteredAndTheNextOneAsks) {
  const std::string lost = "nie wiadomo, czy bramka przyjęła deklarację";
  const std::string accepted = SendReply(kRef, 200, "Przyjęto");
  // ref: the reference an answer whose status cannot be read carried, kept
  // to ask the receipt by.
  const struct {
    const char* what;
    int status;
    std::string body;
    std::string ref;
  } cases[] = {
      {"filed, then the connection dropped", kDropped, accepted, ""},
      {"filed, then the answer cut short", kCutShort, accepted, ""},
      {"filed, then a server error", 500, "", ""},
      {"an empty answer", 200, "", ""},
      {"a redirection", 302, "", ""},
      {"a redirection carrying a reply", 302, accepted, ""},
      {"a status past the register's", 200, SendReply(kRef, 5000, "?"), kRef},
      {"an answer over 1 MiB", 200, SendReply(kRef, 200, std::string(1 << 20, 'x')), ""},
      {"no status", 500, Envelope("<x/>"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFirmDatabase();
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{c.status, c.body}};
      ops.clear();
    }
    messages.clear();
    answers.clear();
    PendingUpos().RemoveAllEntries();
    std::string ref = "stary";
    const std::int64_t before = std::time(nullptr);
    EXPECT_TRUE(Send(ref));
    const std::int64_t after = std::time(nullptr);
    std::vector<RegisterRow> rows = RegisterRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, 3000);
    EXPECT_EQ(rows[0].info, lost);
    EXPECT_EQ(rows[0].ref, c.ref);
    EXPECT_EQ(ref, c.ref);
    EXPECT_GE(rows[0].sent, before);
    EXPECT_LE(rows[0].sent, after);
    // The transfer's own failure, then what it means for the declaration.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2],
              "Deklarację wysłano do Ministerstwa Finansów (" + FormatTime64(rows[0].sent, true) +
                  "), ale odpowiedź bramki nie nadeszła albo nie dała się odczytać: " + lost +
                  ".\n\nDeklarację zapisano w rejestrze deklaracji z tym stanem. Mogła już zostać "
                  "złożona - wysłanie jej ponownie złoży ją po raz drugi.");
    EXPECT_EQ(PendingUpos().Entries().size(), 0u);
    // A correction of the period is another declaration: not asked about.
    EXPECT_EQ(EdekRegKey(0, 7, "").AnswerLostQuestion("VAT-7", MakePackedDate(2024, 3, 31), 1), "");

    // The next sending of the form for the period asks; No sends nothing.
    const std::string question =
        "Wcześniejsza wysyłka deklaracji VAT-7 za ten okres (" + FormatTime64(rows[0].sent, false) +
        ") nie doczekała się odpowiedzi bramki: " + lost +
        ".\nDeklaracja mogła już zostać złożona - wysłanie jej ponownie złoży ją po raz drugi."
        "\nCzy mimo to kontynuować?";
    messages.clear();
    EXPECT_FALSE(Send(ref));
    EXPECT_EQ(messages, std::vector<std::string>{question});
    EXPECT_EQ(types.back(), static_cast<unsigned>(MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2));
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(ops, std::vector<std::string>{"sendDocument"});
      replies = {{200, accepted}, {200, UpoReply(200, "Przetwarzanie zakończone", kUpo)}};
    }
    // Yes files it again, beside the row of the first.
    answers = {IDYES};
    EXPECT_TRUE(Send(ref));
    rows = RegisterRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].status, 3000);
    EXPECT_EQ(rows[1].status, 2200);
    EXPECT_EQ(rows[1].ref, kRef);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(ops, (std::vector<std::string>{"sendDocument", "sendDocument", "requestUPO"}));
  }

  // Nothing reached the gateway: the failure is told, nothing is registered.
  SetMachineIniString("eDeklaracje", "GateHost", "127.0.0.1:1");
  ResetFirmDatabase();
  messages.clear();
  std::string ref;
  EXPECT_FALSE(Send(ref));
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(LastMessage().rfind("Błąd HTTP nr 7/5:", 0), 0u) << LastMessage();
  EXPECT_TRUE(RegisterRows().empty());
}

// A sending goes out only once its row is in the register: a register that
// refuses the row sends nothing. One whose answer the register could not
// take is told with what is known of it (the reference the gateway gave);
// its row, written before it went, says it may have been filed, and the next
// sending of the declaration asks first (by the reference this program
// keeps); No (the default) sends nothing.
TEST_F(GatewayTest, ASendingTheRegisterCouldNotTakeIsToldAndTheNextOneAsks) {
  const struct {
    const char* what;
    int month;
    const char* refused;  // the statement the register refuses
    std::deque<std::pair<int, std::string>> replies;
    std::vector<std::string> ops;
    std::string start, end;  // of the message told
    std::size_t rows;
    std::string question;  // after the period and its time of sending; empty: none
  } cases[] = {
      {"taken, with its reference",
       3,
       "UPDATE",
       {{200, SendReply(kRef, 300, "Dokument w trakcie przetwarzania")},
        {200, UpoReply(300, "Dokument w trakcie przetwarzania", "")}},
       {"sendDocument", "requestUPO"},
       "Odpowiedź z Ministerstwa Finansów (kod 300):\nDokument w trakcie przetwarzania.\n\n",
       "Bramka przyjęła deklarację i nadała jej numer referencyjny " + kRef +
           ", ale nie udało się zapisać tego w rejestrze deklaracji. Numer należy zachować; "
           "wysłanie deklaracji ponownie złoży ją po raz drugi.",
       1,
       " bramka nadała numer referencyjny " + kRef +
           ", ale nie udało się zapisać go w rejestrze deklaracji.\nDeklaracja mogła już "
           "zostać złożona - wysłanie jej ponownie złoży ją po raz drugi.\nCzy mimo to kontynuować?"},
      {"its answer lost, with the reference an unreadable answer carried",
       5,
       "UPDATE",
       {{200, SendReply(kRef, 5000, "?")}},
       {"sendDocument"},
       "Deklarację wysłano do Ministerstwa Finansów (",
       "\n\nBramka nadała deklaracji numer referencyjny " + kRef +
           ", ale nie udało się zapisać tego w rejestrze deklaracji. Mogła już zostać złożona - "
           "wysłanie jej ponownie złoży ją po raz drugi, więc numer należy zachować, a "
           "deklaracji nie wysyłać, dopóki UPO albo status tego numeru nie potwierdzi, czy "
           "została złożona.",
       1,
       " bramka nadała numer referencyjny " + kRef +
           ", ale nie udało się zapisać go w rejestrze deklaracji.\nDeklaracja mogła już "
           "zostać złożona - wysłanie jej ponownie złoży ją po raz drugi.\nCzy mimo to "
           "kontynuować?"},
      {"its row refused before it went",
       4,
       "INSERT",
       {{200, SendReply(kRef, 200, "Przyjęto")}},
       {},
       "Nie udało się zapisać wysyłki w rejestrze deklaracji, więc deklaracji nie wysłano.",
       "",
       0,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFirmDatabase();
    DbRef db;
    RefuseWrites(db, c.refused);
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = c.replies;
      ops.clear();
    }
    messages.clear();
    answers.clear();
    const PackedDate first = MakePackedDate(2024, c.month, 1);
    const PackedDate last = MakePackedDate(2024, c.month, DaysInMonth(2024, c.month));
    std::string ref;
    EXPECT_EQ(SendAs("VAT-7", "VAT-7(20)", first, last, ref), c.rows > 0);
    std::vector<RegisterRow> rows = RegisterRows();
    ASSERT_EQ(rows.size(), c.rows);
    if (c.rows) {
      EXPECT_EQ(rows[0].status, 3000);
      EXPECT_EQ(rows[0].info, "nie wiadomo, czy bramka przyjęła deklarację");
    }
    const std::string told = LastMessage();
    EXPECT_EQ(told.rfind(c.start, 0), 0u) << told;
    ASSERT_GE(told.size(), c.start.size() + c.end.size());
    EXPECT_EQ(told.substr(told.size() - c.end.size()), c.end);
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(ops, c.ops);
    }
    if (c.question.empty()) continue;

    messages.clear();
    EXPECT_FALSE(SendAs("VAT-7", "VAT-7(20)", first, last, ref));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Wcześniejsz", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(" za ten okres ("), std::string::npos) << messages[0];
    ASSERT_GE(messages[0].size(), c.question.size());
    EXPECT_EQ(messages[0].substr(messages[0].size() - c.question.size()), c.question);
    EXPECT_EQ(types.back(), static_cast<unsigned>(MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(ops, c.ops);
  }
}

// An answer without a reference number drops the sending's row only when it
// refuses the declaration: any other leaves the row saying it may have been
// filed, told, and the next sending asks first.
TEST_F(GatewayTest, AnAnswerWithoutAReferenceDropsTheRowOnlyWhenItRefuses) {
  const struct {
    int status;
    bool kept;
  } cases[] = {{401, false}, {100, false}, {200, true}, {300, true}, {301, true}, {500, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    ResetFirmDatabase();
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{200, SendReply("", c.status, "Odpowiedź")}};
    }
    messages.clear();
    answers.clear();
    std::string ref = "stary";
    EXPECT_EQ(Send(ref), c.kept);
    const std::string code = std::to_string(c.status % 1000);
    const std::vector<RegisterRow> rows = RegisterRows();
    if (!c.kept) {
      EXPECT_TRUE(rows.empty());
      EXPECT_EQ(LastMessage(), "Odpowiedź z Ministerstwa Finansów (kod " + code + "):\nOdpowiedź.");
      continue;
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, 3000);
    EXPECT_EQ(rows[0].info, "nie wiadomo, czy bramka przyjęła deklarację");
    EXPECT_EQ(LastMessage(),
              "Odpowiedź z Ministerstwa Finansów (kod " + code +
                  "):\nOdpowiedź.\n\nBramka nie nadała deklaracji numeru referencyjnego, ale "
                  "jej nie odrzuciła: nie wiadomo, czy bramka przyjęła deklarację.\nDeklarację "
                  "zapisano w rejestrze deklaracji z tym stanem. Mogła już zostać złożona - "
                  "wysłanie jej ponownie złoży ją po raz drugi.");
    messages.clear();
    EXPECT_FALSE(Send(ref));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Wcześniejsza wysyłka deklaracji VAT-7 za ten okres (", 0), 0u)
        << messages[0];
  }
}

const std::string kRef2 = "fedcba9876543210fedcba9876543210";

// A refusal the register could not take leaves the row, written before the
// sending went, saying it may have been filed: told plainly, and written
// before the next sending, which then asks nothing of it.
TEST_F(GatewayTest, ARefusalTheRegisterCouldNotTakeIsToldAndWrittenBeforeTheNextSending) {
  const std::string kept =
      ", więc nie została złożona, ale nie udało się zapisać tego w rejestrze deklaracji: jej "
      "wysyłka pozostaje w nim ze stanem \"nie wiadomo, czy bramka przyjęła deklarację\". "
      "Program poprawi ten stan przy następnej wysyłce deklaracji albo pobieraniu UPO, jeśli "
      "rejestr na to pozwoli; do tego czasu pytanie o tę wysyłkę dotyczy deklaracji, której nie "
      "złożono.";
  const struct {
    const char* what;
    const char* refused;  // the statement the register refuses
    std::string reply;
    std::string told;
    int settled;  // the row's status once written; -1: the row gone
  } cases[] = {
      {"refused with a reference", "UPDATE", SendReply(kRef, 401, "Weryfikacja negatywna"),
       "Odpowiedź z Ministerstwa Finansów (kod 401):\nWeryfikacja negatywna.\n\nBramka "
       "odrzuciła deklarację (numer referencyjny " +
           kRef + ")" + kept,
       4401},
      {"refused without one", "DELETE", SendReply("", 401, "Weryfikacja negatywna"),
       "Odpowiedź z Ministerstwa Finansów (kod 401):\nWeryfikacja negatywna.\n\nBramka "
       "odrzuciła deklarację" +
           kept,
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFirmDatabase();
    DbRef db;
    RefuseWrites(db, c.refused);
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{200, c.reply}};
      ops.clear();
    }
    messages.clear();
    answers.clear();
    std::string ref;
    Send(ref);
    EXPECT_EQ(LastMessage(), c.told);
    std::vector<RegisterRow> rows = RegisterRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, 3000);

    // The register takes it again: the next sending writes the refusal
    // first, and nothing is asked of a declaration that was not filed.
    db.GetDatabase()->Execute("DROP TRIGGER fault", platform::dao::dbFailOnError);
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{200, SendReply(kRef2, 200, "Przyjęto")},
                 {200, UpoReply(200, "Przetwarzanie zakończone", kUpo)}};
    }
    messages.clear();
    EXPECT_TRUE(Send(ref));
    EXPECT_EQ(messages.front(),
              "Podpisana deklaracja zostanie teraz wysłana do Ministerstwa Finansów");
    rows = RegisterRows();
    ASSERT_EQ(rows.size(), c.settled < 0 ? 1u : 2u);
    if (c.settled >= 0) {
      EXPECT_EQ(rows[0].status, c.settled);
      EXPECT_EQ(rows[0].ref, kRef);
    }
    EXPECT_EQ(rows.back().status, 2200);
    EXPECT_EQ(rows.back().ref, kRef2);
  }
}

// A refusal the register could not take, whose row cannot even be read back
// to be kept for later: nothing is promised, the user is told to correct it,
// and no later sending touches the row.
TEST_F(GatewayTest, ARefusalThatCannotBeKeptForLaterIsLeftToTheUser) {
  DbRef db;
  RefuseWrites(db, "DELETE");
  db.GetDatabase()->Execute(
      "CREATE TEMP TRIGGER garbled AFTER INSERT ON main.edeklar BEGIN UPDATE edeklar SET "
      "time_sent = 'nie data' WHERE id = NEW.id; END",
      platform::dao::dbFailOnError);
  {
    std::lock_guard<std::mutex> lock(mutex);
    replies = {{200, SendReply("", 401, "Weryfikacja negatywna")}};
  }
  std::string ref;
  EXPECT_FALSE(Send(ref));
  EXPECT_EQ(LastMessage(),
            "Odpowiedź z Ministerstwa Finansów (kod 401):\nWeryfikacja negatywna.\n\nBramka "
            "odrzuciła deklarację, więc nie została złożona, ale nie udało się zapisać tego w "
            "rejestrze deklaracji: jej wysyłka pozostaje w nim ze stanem \"nie wiadomo, czy "
            "bramka przyjęła deklarację\". Nie udało się też odczytać tej wysyłki w rejestrze, "
            "więc program sam tego stanu nie poprawi: pytanie o tę wysyłkę dotyczy deklaracji, "
            "której nie złożono.");
  for (const char* trigger : {"fault", "garbled"})
    db.GetDatabase()->Execute(std::string("DROP TRIGGER ") + trigger, platform::dao::dbFailOnError);
  RetryUnsettledSendings(EdekRegKey(0, 7, ""));
  EXPECT_EQ(RegisterStatuses(), std::vector<int>{3000});
}

// A register whose row of the period cannot be read cannot tell that no
// earlier sending's answer was lost: the sending asks first, No (the
// default) sends nothing.
TEST_F(GatewayTest, ARegisterThatCannotBeReadHoldsTheSendingBackUntilAsked) {
  {
    DbRef db;
    OpenFirmDatabase(db, 7);
    db.GetDatabase()->Execute(
        "INSERT INTO edeklar (sub, symbol, name, status, thru_date, from_date, doc) VALUES ('', "
        "'VAT-7', 'VAT-7(20)', 'trzy tysiące', ?, ?, 'x')",
        0,
        {platform::dao::Variant(static_cast<std::int32_t>(MakePackedDate(2024, 3, 31))),
         platform::dao::Variant(static_cast<std::int32_t>(MakePackedDate(2024, 3, 1)))});
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    replies = {{200, SendReply(kRef, 200, "Przyjęto")},
               {200, UpoReply(200, "Przetwarzanie zakończone", kUpo)}};
    ops.clear();
  }
  messages.clear();
  std::string ref;
  EXPECT_FALSE(Send(ref));
  EXPECT_EQ(LastMessage(),
            "Nie udało się sprawdzić w rejestrze deklaracji, czy wcześniejsza wysyłka deklaracji "
            "VAT-7 za ten okres doczekała się odpowiedzi bramki.\nJeśli deklaracja została już "
            "złożona, wysłanie jej ponownie złoży ją po raz drugi.\nCzy mimo to kontynuować?");
  EXPECT_EQ(types.back(), static_cast<unsigned>(MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2));
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_TRUE(ops.empty());
}

// An edition is sent until its successor is published. VAT-UE(5) and the
// other VAT forms, PIT-11(29), PIT-4R(13), PIT-8AR(14) and PIT-28(27) (its
// schema in schemas/, Rok from 2025) have none, so their periods of 2026 go
// to the gateway. PIT-36(32) (crd.gov.pl/wzor/2025/09/24/13871) and
// PIT-36L(21) (crd.gov.pl/wzor/2025/09/25/13874) are published for 2025: a
// return of 2025 in the edition of 2024 is told and refused before anything
// is signed; one of 2024 goes.
TEST_F(GatewayTest, AnEditionIsSentUntilItsSuccessorIsPublished) {
  const auto refusal = [](const char* symbol, const char* edition) {
    return std::string("Najnowszy wzór ") + symbol + " w tej wersji programu, " + edition +
           ", jest na rok 2024. Formularz za rok 2025 można według niego wypełnić i wydrukować, ale nie można "
           "go wysłać - sprawdź, czy jest nowsza wersja programu.";
  };
  const struct {
    const char* symbol;
    const char* name;
    int year, firstMonth, lastMonth;
    std::string refused;  // empty: sent
  } cases[] = {
      {"VAT-UE", "VAT-UE(5)", 2026, 11, 11, ""},
      {"VAT-UE", "VATUEK(5)", 2026, 10, 12, ""},
      {"VAT-8", "VAT-8(12)", 2026, 2, 2, ""},
      {"VAT-9M", "VAT-9M(11)", 2026, 3, 3, ""},
      {"VAT-12", "VAT-12(4)", 2026, 4, 4, ""},
      {"VAT-27", "VAT-27(2)", 2026, 5, 5, ""},
      {"VIU-DO", "VIU-DO(2)", 2026, 4, 6, ""},
      {"PIT-11", "PIT-11(29)", 2026, 1, 12, ""},
      {"PIT-4R", "PIT-4R(13)", 2026, 1, 12, ""},
      {"PIT-8AR", "PIT-8AR(14)", 2026, 1, 12, ""},
      {"PIT-28", "PIT-28(26)", 2024, 1, 12, ""},
      {"PIT-36L", "PIT-36L(20)", 2024, 1, 12, ""},
      {"PIT-28", "PIT-28(27)", 2026, 1, 12, ""},
      {"PIT-36L", "PIT-36L(20)", 2025, 1, 12, refusal("PIT-36L", "PIT-36L(20)")},
      {"PIT-36", "PIT-36(31)", 2025, 1, 12, refusal("PIT-36", "PIT-36(31)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.year));
    ResetFirmDatabase();
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{200, SendReply(kRef, 200, "Przyjęto")},
                 {200, UpoReply(200, "Przetwarzanie zakończone", kUpo)}};
      ops.clear();
    }
    messages.clear();
    PendingUpos().RemoveAllEntries();
    std::string ref;
    const bool sent =
        SendAs(c.symbol, c.name, MakePackedDate(c.year, c.firstMonth, 1),
               MakePackedDate(c.year, c.lastMonth, DaysInMonth(c.year, c.lastMonth)), ref);
    EXPECT_EQ(sent, c.refused.empty());
    std::lock_guard<std::mutex> lock(mutex);
    if (c.refused.empty()) {
      EXPECT_EQ(ops, (std::vector<std::string>{"sendDocument", "requestUPO"}));
      EXPECT_EQ(ref, kRef);
    } else {
      EXPECT_TRUE(ops.empty());
      EXPECT_EQ(messages, std::vector<std::string>{c.refused});
      EXPECT_TRUE(RegisterRows().empty());
    }
  }
}

TEST_F(GatewayTest, ReceiptsArePrintedAndAnUntrustedServerIsRefused) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    replies = {{200, SendReply(kRef, 200, "Przyjęto")},
               {200, UpoReply(200, "Przetwarzanie zakończone", kUpo)}};
  }
  std::string ref;
  ASSERT_TRUE(Send(ref));
  EXPECT_EQ(ref, kRef);
  EXPECT_EQ(pauses, std::vector<int>{1000});
  ASSERT_TRUE(HasPendingUpos());
  const UpoEntry& e = PendingUpos().Entries().front();
  EXPECT_EQ(e.receiver, "Ministerstwo Finansów");
  EXPECT_EQ(e.pesel1, "80010112345");
  EXPECT_EQ(e.signingTime, "2024-04-20T10:00:05Z");
  const std::string pdf = PrintPendingUpos();
  ASSERT_FALSE(pdf.empty());
  EXPECT_FALSE(HasPendingUpos());
  EXPECT_EQ(std::system(("qpdf --check '" + pdf + "' >/dev/null 2>&1").c_str()), 0);

  // The gateway's certificate comes from an authority its settings do not trust.
  SetMachineIniString("eDeklaracje", "GateCaFile", server.foreignCaFile().c_str());
  ResetFirmDatabase();
  messages.clear();
  EXPECT_FALSE(Send(ref));
  EXPECT_EQ(LastMessage(),
            "Nie można połączyć się z serwerem Ministerstwa Finansów bo nie zainstalowano "
            "certyfikatu SSL systemu e-Deklaracje");
  EXPECT_TRUE(RegisterRows().empty());
}

TEST(GatewayEnvelopeTest, ParametersAreEscapedAndRepliesReadWithAnyPrefix) {
  const std::string e = BuildEdekSoapEnvelope("requestUPO", "refId", "a<b&c");
  EXPECT_NE(e.find("<ns1:refId>a&lt;b&amp;c</ns1:refId>"), std::string::npos);
  EXPECT_NE(e.find("xmlns:ns1=\"https://bramka.e-deklaracje.mf.gov.pl/xsd\""), std::string::npos);
  std::string text, description;
  int status = 0;
  ParseEdekSoapReply(
      "<S:Envelope xmlns:S=\"http://www.w3.org/2003/05/soap-envelope\"><S:Body><x:r "
      "xmlns:x=\"https://bramka.e-deklaracje.mf.gov.pl/xsd\"><x:upo>&lt;a&gt;żółw&lt;/a&gt;</x:upo>"
      "<x:status>200</x:status><x:statusOpis>Zakończono</x:statusOpis></x:r></S:Body></S:Envelope>",
      "ns:upo", text, status, description);
  EXPECT_EQ(text, "<a>żółw</a>");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(description, "Zakończono");
}

}  // namespace
