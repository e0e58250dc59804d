/*
 * Follows KSeF tokens from being generated with a signature, through the tokens table, to being
 * revoked, using a fake KSeF and a real database file. Most tests check three places against each
 * other: what KSeF was asked, what the table holds and what the user was told. Some put rows
 * straight into the table, to stand for older data or data sealed with another key. The last one
 * leaves KSeF aside and checks how a firm's stored environment and token are read again before a
 * command.
 */
#include "base/app/databaseid.h"
#include "base/scrambler/scrambler.h"
#include "firms/firmrecord.h"
#include "firms/secrettokens.h"
#include "ksef/tests/kseftest.h"
#include "ksef/tokens/kseftokens.h"
#include "platform/crypto/secret.h"

namespace {

namespace dao = platform::dao;

class Tokens : public KsefTest {
 protected:
  // The tokens rows of the NIP: (prod, stored token, number, roles).
  struct Row {
    bool prod;
    std::string token;
    std::string number;
    int roles;
  };
  // Reads the whole table without a NIP condition. The order by number keeps the positions steady
  // between calls.
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    dao::CdbRecordset rs =
        MainDb().OpenRecordset("SELECT * FROM tokens ORDER BY token_no", dao::dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext())
      rows.push_back({rs.FieldValue("prod").boolVal(), rs.FieldValue("token").bstrVal(),
                      rs.FieldValue("token_no").bstrVal(),
                      static_cast<int>(rs.FieldValue("roles").intVal())});
    return rows;
  }
  // Writes the text as given, without sealing it, so a test can plant a form that the program
  // itself would not write today. The row is a production one with both roles.
  void AddRow(const std::string& stored, const std::string& number) {
    MainDb().Execute(
        "INSERT INTO tokens (NIP, prod, token, token_no, roles) VALUES (?, ?, ?, ?, 3)",
        dao::dbFailOnError,
        {dao::Variant(kFirmNip), dao::Variant(true), dao::Variant(stored), dao::Variant(number)});
  }

  // Answers the request for a signature and records the prompts and file names; setting cancel
  // plays a user who backs out.
  ScopedTestSigner signer;
};

TEST_F(Tokens, AGeneratedTokenIsRecordedSealedAndRevokedOnce) {
  // The quotation marks in the description must reach the request escaped, or the JSON body would
  // break. Roles 3 asks for reading and writing.
  const std::string token = GenerateKsefToken(0, kFirmNip, "fakturowanie w \"Kalderach\"", 3);
  ASSERT_FALSE(token.empty()) << LastMessage();
  const auto generated = fake.GeneratedTokens();
  ASSERT_EQ(generated.size(), 1u);
  EXPECT_EQ(generated.begin()->second, token);
  EXPECT_EQ(fake.lastGenerateBody,
            "{\"permissions\":[\"InvoiceRead\",\"InvoiceWrite\"],\"description\":\"fakturowanie w "
            "\\\"Kalderach\\\"\"}");
  EXPECT_EQ(signer.prompts, std::vector<std::string>{
                                "Żądanie wygenerowania tokena trzeba podpisać.\nWybierz jak:"});
  EXPECT_EQ(signer.files, std::vector<std::string>{"AuthTokenRequest.xml"});
  // The signed authentication was ended.
  const auto authentications = fake.Authentications();
  ASSERT_EQ(authentications.size(), 1u);
  EXPECT_TRUE(authentications[0].signedRequest);
  EXPECT_TRUE(authentications[0].ended);

  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u) << LastMessage();
  EXPECT_TRUE(rows[0].prod);
  EXPECT_TRUE(platform::crypto::IsSealedSecret(rows[0].token));
  EXPECT_EQ(rows[0].number, generated.begin()->first);
  EXPECT_EQ(rows[0].roles, 3);
  // The database is closed so that its file can be read as raw bytes, which must not contain the
  // plain token anywhere. It is opened again because the calls below need it.
  CloseMainDatabase();
  EXPECT_EQ(kalder::testing::ReadFile(dir.file("MAIN.MDB")).find(token), std::string::npos);
  SetMainDatabase(GetDbEngine().OpenDatabase(dir.file("MAIN.MDB")));

  EXPECT_EQ(FindKsefTokenEnvironment(kFirmNip, token), 0);
  EXPECT_TRUE(RevokeSelectedKsefToken(0, kFirmNip, token));
  EXPECT_EQ(fake.RevokedTokenNumbers().count(generated.begin()->first), 1u);
  EXPECT_TRUE(Rows().empty());
  // The first revocation deleted the row, so the second stops at the lookup, before any signature
  // or request.
  EXPECT_FALSE(RevokeSelectedKsefToken(0, kFirmNip, token));
  EXPECT_EQ(LastMessage(),
            "Ten token nie został tu wygenerowany, więc unieważnić go można tylko w Aplikacji "
            "Podatnika KSeF");
  int revokes = 0;
  // The same path is also asked with GET while a new token is awaited, so only the DELETE requests
  // are counted.
  for (const auto& r : fake.Requests("/v2/tokens/")) revokes += r.method == "DELETE";
  EXPECT_EQ(revokes, 1);
  // The token opens the firm's sessions until it is revoked.
  KsefConnectionManager::Instance().Close();
  KsefSessionHolder session;
  EXPECT_FALSE(AcquireKsefSession(session, kFirmNip, 0, token));
}

TEST_F(Tokens, PermissionsMakeTheirListWithoutAStrayComma) {
  ASSERT_FALSE(GenerateKsefToken(1, kFirmNip, "token testowy", 2).empty()) << LastMessage();
  EXPECT_NE(fake.lastGenerateBody.find("\"permissions\":[\"InvoiceWrite\"]"), std::string::npos);
  ASSERT_FALSE(GenerateKsefToken(1, kFirmNip, "token testowy", 1).empty());
  EXPECT_NE(fake.lastGenerateBody.find("\"permissions\":[\"InvoiceRead\"]"), std::string::npos);
  // Environment 1 is demo, stored as prod = false.
  EXPECT_FALSE(Rows()[0].prod);
}

// KSeF makes a token Pending and then Active: it is asked after until it
// is, and kept whatever the answer, since KSeF shows it once only.
TEST_F(Tokens, ANewTokenIsAwaitedUntilActive) {
  struct Case {
    int pending;
    int paused;
    const char* told;
  };
  // Two pending answers cost two pauses and the third poll finds the token active. With nine, the
  // code stops after five polls, each followed by a second's pause, and says so.
  for (const Case& c :
       {Case{2, 2000, ""},
        Case{9, 5000,
             "KSeF jeszcze nie uaktywnił wygenerowanego tokena. Będzie go można użyć za "
             "chwilę."}}) {
    messages.clear();
    paused = 0;
    fake.tokenPendingPolls = c.pending;
    EXPECT_FALSE(GenerateKsefToken(0, kFirmNip, "token testowy", 3).empty());
    EXPECT_EQ(paused, c.paused) << c.pending;
    EXPECT_EQ(LastMessage(), c.told) << c.pending;
  }
  // Both tokens are recorded, including the one that was not yet active.
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(Tokens, ACancelledSignatureGeneratesNothing) {
  signer.cancel = true;
  EXPECT_EQ(GenerateKsefToken(0, kFirmNip, "token testowy", 3), "");
  // Backing out of the signature is not an error: nothing is asked of /v2/tokens, nothing is
  // stored and no message appears.
  EXPECT_EQ(fake.Count("/v2/tokens"), 0);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(messages.empty()) << LastMessage();
}

TEST_F(Tokens, ATokenTypedInCannotBeRevokedHere) {
  EXPECT_FALSE(RevokeSelectedKsefToken(0, kFirmNip, kFirmToken));
  // rfind from position 0 gives 0 only when the message starts with this text.
  EXPECT_EQ(LastMessage().rfind("Ten token nie został tu wygenerowany", 0), 0u);
  EXPECT_TRUE(fake.server().requests().empty());
}

TEST_F(Tokens, AnOldScrambledRowIsReadAndResealed) {
  const std::string token = GenerateKsefToken(0, kFirmNip, "token testowy", 3);
  const std::string number = Rows()[0].number;
  // Only the local row goes. The token stays valid at the fake KSeF, so it can still be revoked at
  // the end.
  MainDb().Execute("DELETE FROM tokens", dao::dbFailOnError);
  // Running the unscrambling on the plain token gives a text that the lookup reads back as that
  // token, which makes it a row in the old form.
  AddRow(UnscrambleString(token, GetDatabaseId(), true), number);
  ASSERT_FALSE(platform::crypto::IsSealedSecret(Rows()[0].token));
  // A mere lookup reseals the row, as the next check shows. The revocation after it must then
  // delete the row by its new text.
  EXPECT_EQ(FindKsefTokenEnvironment(kFirmNip, token), 0);
  EXPECT_TRUE(platform::crypto::IsSealedSecret(Rows()[0].token));
  EXPECT_TRUE(RevokeSelectedKsefToken(0, kFirmNip, token)) << LastMessage();
  EXPECT_TRUE(Rows().empty());
}

// A row that cannot be opened may be the very token sought, so the user is told about the missing
// key and not that the token was made elsewhere. The lookup reports the same case as -2.
TEST_F(Tokens, ARowSealedUnderAnotherKeyStopsWithTheKeyMessage) {
  platform::crypto::SecretKey other{};
  other.fill(7);
  AddRow(platform::crypto::SealSecret(kFirmToken, other), "20240305-EE-0000000000-0000000000-00");
  EXPECT_FALSE(RevokeSelectedKsefToken(0, kFirmNip, kFirmToken));
  EXPECT_NE(LastMessage().find("brak na nim pliku klucza"), std::string::npos);
  EXPECT_TRUE(fake.server().requests().empty());
  EXPECT_EQ(FindKsefTokenEnvironment(kFirmNip, kFirmToken), -2);
}

TEST_F(Tokens, TheFirmsEnvironmentIsReReadBeforeEveryCommand) {
  std::string stored;
  ASSERT_TRUE(StoreToken(kFirmToken, false, {}, stored));
  MainDb().Execute(
      "INSERT INTO Firma (ID, NAZWA_SKROC, NIP, demo1, demo2, token2) VALUES (4, 'Firma', ?, 0, "
      "-1, ?)",
      dao::dbFailOnError, {dao::Variant(kFirmNip), dao::Variant(stored)});
  FirmRecord firm;
  // The record in memory still says production, while the row says demo (-1 is true in the
  // database).
  firm.demo2 = 0;
  EXPECT_FALSE(ReadFirmReadingToken(4, firm));
  EXPECT_TRUE(messages.empty());
  // True means the command must stop. The record takes over the new environment and token in the
  // same call, so the repeated call below goes on without a message.
  EXPECT_TRUE(ReadFirmInvoicingToken(4, firm));
  EXPECT_EQ(LastMessage(),
            "Ktoś inny zmienił środowisko KSeF dla modułu fakturowania na demo.\nTrzeba odświeżyć "
            "okno-tabelę faktur zanim wykona się w nim jakąkolwiek operację związaną z KSeF.");
  EXPECT_EQ(firm.demo2, 1);
  EXPECT_EQ(firm.token2, kFirmToken);
  messages.clear();
  EXPECT_FALSE(ReadFirmInvoicingToken(4, firm));
  EXPECT_TRUE(messages.empty());
  // No row: stop without a message.
  EXPECT_TRUE(ReadFirmInvoicingToken(5, firm));
  EXPECT_TRUE(messages.empty());
  // A token this workstation cannot open stops the command.
  platform::crypto::SecretKey other{};
  other.fill(9);
  // The environment stays the same here, so the call gets past that comparison and stops at the
  // key.
  MainDb().Execute("UPDATE Firma SET token2 = ? WHERE ID = 4", dao::dbFailOnError,
                   {dao::Variant(platform::crypto::SealSecret(kFirmToken, other))});
  EXPECT_TRUE(ReadFirmInvoicingToken(4, firm));
  EXPECT_NE(LastMessage().find("brak na nim pliku klucza"), std::string::npos);
}

}  // namespace
