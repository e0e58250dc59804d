/*
 * Checks the declaration register: what saving a row replaces, when a new filing is questioned,
 * how unsettled sendings are retried, and which texts describe a row. The database tests save rows
 * through SaveToRegister, mostly by way of Add, call the rule under test, and read the outcome
 * back as a list of statuses or a document. Message boxes are answered from the answers list,
 * which has to be filled before the call that asks; their texts and box types are recorded in
 * messages and types. Saving a row can itself report or ask, so messages is cleared before a
 * rule's own question is checked.
 */
#include <gtest/gtest.h>

#include "database/fields/fieldhelpers.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/register/sendingrow.h"
#include "edeclarations/tests/edektest.h"

namespace {

constexpr PackedDate kMarchEnd = MakePackedDate(2024, 3, 31);
constexpr PackedDate kMarchStart = MakePackedDate(2024, 3, 1);

class RegisterTest : public EdekTest {
 protected:
  // Saves by the same path as the program, so the replacing rules hold here too: adding a row with
  // status 16 over one with 24 asks first and needs a reply in answers. A refused save fails the
  // test at this point.
  std::int32_t Add(int status, std::uint8_t korekta = 0, std::uint8_t auth = 0,
                   const std::string& doc = "<Deklaracja/>", PackedDate last = kMarchEnd) {
    std::int32_t id = 0;
    EXPECT_TRUE(key.SaveToRegister("VAT-7", "VAT-7(15)", kMarchStart, last, korekta, status, auth,
                                   {}, doc, "", "", "", "", nullptr, 0, &id));
    return id;
  }
  // The 7 is the firm whose database the tests also open directly with OpenFirmDatabase, so both
  // look at the same rows.
  EdekRegKey key{0, 7, ""};
};

// Statuses 2200, 3301 and 48 count as filed; 24, 4000 and 4401 do not. The first case has one
// declaration and two corrections filed, hence the plural "korekty"; a single correction gives
// "korektę". A merely signed row (24) is asked about only when the declaration is made anew. For a
// correction the test turns round: the question comes when no declaration has been filed, so 4000
// asks and 48 does not.
TEST_F(RegisterTest, ConfirmNewFilingAsksWithTheCountedRows) {
  struct Case {
    std::vector<std::pair<int, int>> rows;  // status, korekta
    std::uint8_t korekta;
    bool anew;
    std::string question;  // empty: nothing asked
  } cases[] = {
      {{{2200, 0}, {3301, 1}, {48, 2}},
       0,
       false,
       "Złożono już deklarację i korekty VAT-7 za ten okres.\nCzy mimo to kontynuować?"},
      {{{2200, 1}}, 0, false, "Złożono już korektę VAT-7 za ten okres.\nCzy mimo to kontynuować?"},
      {{{24, 0}}, 0, false, ""},
      {{{24, 0}},
       0,
       true,
       "Zarejestrowano już deklarację VAT-7 za ten okres (zobacz rejestr deklaracji).\n"
       "Czy na pewno chcesz utworzyć deklarację od nowa?"},
      {{{4000, 0}, {4401, 0}}, 0, false, ""},
      {{{4000, 0}},
       1,
       false,
       "Nie złożono jeszcze deklaracji VAT-7 za ten okres.\nCzy kontynuować składanie korekty?"},
      {{{48, 0}}, 1, false, ""},
      // A correction whose sending's answer is not known is not told as filed;
      // beside a filed row it is counted with it.
      {{{3000, 1}},
       0,
       false,
       "Nie wiadomo, czy złożono już korektę VAT-7 za ten okres: nie jest znany stan "
       "wcześniejszej wysyłki.\nCzy mimo to kontynuować?"},
      {{{3000, 1}, {2200, 0}},
       0,
       false,
       "Złożono już deklarację i korektę VAT-7 za ten okres.\nCzy mimo to kontynuować?"},
  };
  for (const Case& c : cases) {
    // Rows left from the case before would be counted in this one's question.
    ResetFirmDatabase();
    for (auto [status, k] : c.rows) Add(status, static_cast<std::uint8_t>(k));
    // Drops what the saves above reported, so that an empty last message means nothing was asked.
    messages.clear();
    answers = {IDYES};
    const PackedDate last = kMarchEnd;
    EXPECT_TRUE(key.ConfirmNewFiling("VAT-7", &last, c.korekta, c.anew));
    EXPECT_EQ(LastMessage(), c.question);
    // Where a question is expected, the same call is made again with No to show that the answer
    // decides the result. The box must have its second button, No, as default.
    if (!c.question.empty()) {
      EXPECT_EQ(types.back(), MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2);
      answers = {IDNO};
      EXPECT_FALSE(key.ConfirmNewFiling("VAT-7", &last, c.korekta, c.anew));
    }
  }
}

// A refusal the register could not take is kept until the register takes
// it, and goes only into its own row as it was reserved: one another process
// settled meanwhile stays as it is.
TEST_F(RegisterTest, AKeptRefusalIsWrittenOnlyIntoItsRowAsReserved) {
  const std::int32_t refused = Add(3000, 0);
  const std::int32_t unsent = Add(3000, 1);
  const std::int32_t settled = Add(3000, 2);
  // The status, reference and text are what the retry is to write into the row once it can.
  KeepUnsettledSending(key, refused, 4401, "0123456789abcdef0123456789abcdef", "Weryfikacja");
  // Status 0 with no reference stands for a sending that never took place: its retry removes the
  // reserved row instead of writing a refusal into it.
  KeepUnsettledSending(key, unsent, 0, "", "");
  KeepUnsettledSending(key, settled, 4401, "fedcba9876543210fedcba9876543210", "Weryfikacja");
  DbRef db;
  OpenFirmDatabase(db, 7);
  // Stands in for another process that settled the row with 2200 after the refusal was kept. The
  // retry must not put 4401 over it.
  db.GetDatabase()->Execute("UPDATE edeklar SET status = 2200 WHERE id = ?",
                            platform::dao::dbFailOnError, {platform::dao::Variant(settled)});
  // These triggers make every update and delete of the register fail, as if it could not be
  // written. A TEMP trigger belongs to one SQLite connection, so db has to stay open, and the
  // retries have to work through that same connection to meet the fault.
  for (const char* statement : {"UPDATE", "DELETE"})
    db.GetDatabase()->Execute(std::string("CREATE TEMP TRIGGER fault_") + statement + " BEFORE " +
                                  statement +
                                  " ON main.edeklar BEGIN SELECT RAISE(ABORT, 'fault'); END",
                              platform::dao::dbFailOnError);
  RetryUnsettledSendings(key);
  // Nothing could be written, and the kept entries must outlive this failed attempt for the later
  // retry to use them.
  EXPECT_EQ(RegisterStatuses(), (std::vector<int>{3000, 3000, 2200}));
  // Another register's sending is not this one's.
  RetryUnsettledSendings(EdekRegKey(0, 7, "0A"));
  for (const char* statement : {"UPDATE", "DELETE"})
    db.GetDatabase()->Execute(std::string("DROP TRIGGER fault_") + statement,
                              platform::dao::dbFailOnError);
  // The triggers are gone by now, so it is the other sub alone that keeps the rows from changing.
  RetryUnsettledSendings(EdekRegKey(0, 7, "0A"));
  EXPECT_EQ(RegisterStatuses(), (std::vector<int>{3000, 3000, 2200}));
  // Now the first row turns from 3000 to 4401, the unsent one is deleted and the settled one keeps
  // 2200, which leaves two of the three rows.
  RetryUnsettledSendings(key);
  EXPECT_EQ(RegisterStatuses(), (std::vector<int>{4401, 2200}));
  // Written once: a row reserved again under the same id is left alone.
  db.GetDatabase()->Execute("UPDATE edeklar SET status = 3000, ref = '' WHERE id = ?",
                            platform::dao::dbFailOnError, {platform::dao::Variant(refused)});
  RetryUnsettledSendings(key);
  EXPECT_EQ(RegisterStatuses(), (std::vector<int>{3000, 2200}));
}

// The gateway refuses with its 1xx and 4xx; its other answers, and statuses
// past those it gives, may have filed the declaration. A JPK document's are
// alike but for 4300, the JPK gateway's 300 (a reference it does not know
// yet), which is asked again.
TEST(EdekStatuses, OnlyTheGatewaysClass1And4Refuse) {
  // The thousands digit of the program's status repeats the gateway's class: 101 becomes 1101 and
  // 413 becomes 4413. The cases take both ends of the refusing classes, 100 and 199, 400 and 499,
  // and their neighbours 200 and 500.
  const struct {
    int gateway;
    bool refused;
  } cases[] = {{100, true}, {101, true}, {199, true}, {200, false}, {300, false}, {305, false},
               {400, true}, {411, true}, {453, true}, {499, true},  {500, false}, {0, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsRefusedEdekStatus(ProgramStatusOfGateway(c.gateway)), c.refused) << c.gateway;
    EXPECT_EQ(IsRefusedJpkStatus(ProgramStatusOfGateway(c.gateway)), c.refused) << c.gateway;
  }
  // 4300 lies among the 4xxx statuses, which otherwise are refusals, so the JPK rule has to except
  // it by name.
  EXPECT_FALSE(IsRefusedJpkStatus(4300));
  // The program's own statuses and the unknown answer are no refusals.
  for (const int own : {kEdekSigned, kEdekHandedOver, kEdekAnswerLost})
    EXPECT_FALSE(IsRefusedEdekStatus(own)) << own;
}

// A marked row kept to be signed again is signed again only while it is as
// it was marked (its reference, its time of sending).
TEST_F(RegisterTest, ARowKeptToBeSignedAgainIsSignedAgainOnlyAsMarked) {
  const std::int32_t marked = Add(3000, 0);
  const std::int32_t withRef = Add(3000, 1);
  const std::int32_t taken = Add(3000, 2);
  DbRef db;
  OpenFirmDatabase(db, 7);
  const auto run = [&](const std::string& sql, std::int32_t id) {
    db.GetDatabase()->Execute(sql, platform::dao::dbFailOnError, {platform::dao::Variant(id)});
  };
  run("UPDATE edeklar SET ref = '0123456789abcdef0123456789abcdef' WHERE id = ?", withRef);
  // The last argument is the reference the row has at the time of marking; the retry compares it
  // with the stored one before it touches the row.
  EXPECT_TRUE(KeepRowToSignAgain(key, marked, ""));
  EXPECT_TRUE(KeepRowToSignAgain(key, withRef, "0123456789abcdef0123456789abcdef"));
  EXPECT_TRUE(KeepRowToSignAgain(key, taken, ""));
  // Another process got its answer meanwhile.
  run("UPDATE edeklar SET ref = 'fedcba9876543210fedcba9876543210' WHERE id = ?", taken);
  // Takes the whole database instead of one key. The two unchanged rows go from 3000 back to 24,
  // signed; the third has a new reference by now and stays at 3000.
  RetryUnsettledSendingsOfDatabase(0, 7);
  EXPECT_EQ(RegisterStatuses(), (std::vector<int>{24, 24, 3000}));
  // A row that does not exist cannot be marked, and the caller is told so.
  EXPECT_FALSE(KeepRowToSignAgain(key, 999, ""));
}

TEST_F(RegisterTest, LatestFiledSkipsUnreadyRejectedAndMistakenRows) {
  Add(24, 0, 0, "<Deklaracja>signed</Deklaracja>");
  Add(2200, 1, 0, "<Deklaracja>accepted</Deklaracja>");
  Add(4401, 1, 0, "<Deklaracja>rejected</Deklaracja>");
  Add(4000, 1, 0, "<Deklaracja>mistake</Deklaracja>");
  // A newer unfiled row replaces the signed one (16 < 24 asks; OK).
  answers = {IDOK, IDOK};
  Add(16, 0, 0, "<Deklaracja>ready</Deklaracja>");
  Add(0, 0, 0, "<Deklaracja>draft</Deklaracja>");  // 0 < 16 asks again
  // With false the search goes past the rows that are not filed: the draft (0), the one filed by
  // mistake (4000) and the rejected one (4401). What is left is the row with 2200.
  EXPECT_EQ(key.FindLatestFiled("VAT-7", kMarchEnd, false, nullptr),
            "<Deklaracja>accepted</Deklaracja>");
  // Corrections sort after declarations: the last row of the period is the
  // newest correction, whatever its status.
  EXPECT_EQ(key.FindLatestFiled("VAT-7", kMarchEnd, true, nullptr),
            "<Deklaracja>mistake</Deklaracja>");
  // Of the three unfiled declarations saved, 24, 16 and 0, just the last remains, as each replaced
  // the one before it. The corrections were not touched.
  EXPECT_EQ(RegisterStatuses(), (std::vector<int>{2200, 4401, 4000, 0}));
  EXPECT_EQ(key.FindLatestFiled("VAT-7", MakePackedDate(2024, 2, 29), true, nullptr), "");
  EXPECT_EQ(key.FindLatestFiled("VAT-8", kMarchEnd, true, nullptr), "");
}

// An unfiled row is replaced, a filed one (48, 3301) is kept with the new row beside it. Replacing
// asks first when the status falls, as from 24 to 16, or when a signed row gets another kind of
// authorisation, as from 0 to 1 or from 3 to 2. Going up from 16 to 24, or signing again in the
// same kind, asks nothing. The question's wording follows what would be lost from the old row.
TEST_F(RegisterTest, RegisteringReplacesUnfiledRowsByTheRules) {
  struct Case {
    int oldStatus, oldAuth, newStatus, newKind;
    std::string question;
    int answer;
    std::vector<int> after;
  } cases[] = {
      {24, 0, 16, 0, "Ta deklaracja zastąpi w rejestrze deklarację podpisaną", IDCANCEL, {24}},
      {24, 0, 16, 0, "Ta deklaracja zastąpi w rejestrze deklarację podpisaną", IDOK, {16}},
      {24, 0, 24, 0, "", 0, {24}},
      {24, 0, 24, 1, "Ta deklaracja zastąpi w rejestrze deklarację podpisaną", IDOK, {24}},
      {24,
       3,
       24,
       2,
       "Ta deklaracja zastąpi w rejestrze deklarację podpisaną profilem zaufanym",
       IDOK,
       {24}},
      {24,
       1,
       0,
       0,
       "Ta deklaracja zastąpi w rejestrze deklarację zawierającą dane autoryzacyjne",
       IDOK,
       {0}},
      {16, 0, 0, 0, "Ta deklaracja zastąpi w rejestrze deklarację gotową do podpisu", IDOK, {0}},
      {16, 0, 24, 0, "", 0, {24}},
      {48, 0, 16, 0, "", 0, {48, 16}},
      {3301, 0, 24, 0, "", 0, {3301, 24}},
  };
  for (const Case& c : cases) {
    ResetFirmDatabase();
    Add(c.oldStatus, 0, static_cast<std::uint8_t>(c.oldAuth));
    messages.clear();
    answers = {c.answer};
    std::int32_t id = 0;
    const bool written = key.SaveToRegister("VAT-7", "VAT-7(15)", kMarchStart, kMarchEnd, 0,
                                            c.newStatus, static_cast<std::uint8_t>(c.newKind), {},
                                            "<x/>", "", "", "", "", nullptr, 0, &id);
    // Cancel makes the save report failure and leaves the old row in place.
    EXPECT_EQ(written, c.answer != IDCANCEL) << c.oldStatus << "->" << c.newStatus;
    // The question, if there is one, comes before the notice of registration. With no question the
    // notice is itself the first message, so it is taken out before comparing.
    std::string asked = messages.empty() ? "" : messages.front();
    if (asked == "Deklaracja została zarejestrowana") asked.clear();
    EXPECT_EQ(asked, c.question) << c.oldStatus << "->" << c.newStatus;
    EXPECT_EQ(RegisterStatuses(), c.after) << c.oldStatus << "->" << c.newStatus;
    if (written) {
      // The notice is for statuses below 1000. RowFieldsAndSideDocumentsRoundTrip has the other
      // side: it saves a row with 3301 and expects no message at all.
      EXPECT_EQ(LastMessage(), c.newStatus < 1000 ? "Deklaracja została zarejestrowana" : "");
    }
  }
}

TEST_F(RegisterTest, RowFieldsAndSideDocumentsRoundTrip) {
  // Chooses the table that the saving and reading below use; it has to stay set until the rows
  // have been read back.
  SetTestGateway(true);
  EdekRegKey owner(1, 3, "1a");
  EXPECT_EQ(owner.sub, "1A");
  // A side document far beyond 64 KiB, with its terminating zero byte.
  std::string side = "<Zalaczniki>";
  while (side.size() < 200000) side += "<PIT-WZ><P_1>12345</P_1></PIT-WZ>";
  side += "</Zalaczniki>";
  // The zero byte is counted in side.size() and so is saved with the document. The comparison
  // further down leaves it out with size() - 1.
  side.push_back('\0');
  EdekFillerData filler;
  filler.date_filled = MakePackedDate(2024, 4, 2);
  filler.first_name = "Bartłomiejowskiego";  // longer than 15 characters
  filler.last_name = "Kowalski";
  filler.phone = "22 123 45 67";
  filler.US = "Urząd Skarbowy Warszawa-Bielany";
  std::int32_t id = 0;
  ASSERT_TRUE(owner.SaveToRegister("PIT-36", "PIT-36(30)", MakePackedDate(2023, 1, 1),
                                   MakePackedDate(2023, 12, 31), 0, 3301, 1, filler,
                                   "<Deklaracja/>", "0123456789abcdef0123456789abcdef", "W trakcie",
                                   "", "uwaga", side.data(), side.size(), &id));
  XmlElemRef appendix;
  ASSERT_TRUE(ReadEdekAttachmentBlob(3, id, appendix));
  EXPECT_EQ(appendix.GetName(), "Zalaczniki");
  EXPECT_EQ(appendix.ToXmlText(false), side.substr(0, side.size() - 1));
  EdekFillerData read;
  ASSERT_TRUE(owner.LoadLatestFillerData("PIT-36", read));
  // The name is cut at 15 characters, not bytes: the "ł" takes two bytes in UTF-8, so the kept
  // text is 16 bytes long. Counting bytes would lose the final "i".
  EXPECT_EQ(read.first_name, "Bartłomiejowski");
  EXPECT_EQ(read.US, filler.US);
  EXPECT_EQ(read.date_filled, filler.date_filled);
  EXPECT_FALSE(owner.LoadLatestFillerData("PIT-28", read));
  // The production register is another table.
  SetTestGateway(false);
  EXPECT_FALSE(owner.LoadLatestFillerData("PIT-36", read));
  EXPECT_EQ(messages, std::vector<std::string>{});
}

// The program's own statuses have fixed texts, and an unknown one such as 999 has none; for a
// gateway status the text given with it is used.
TEST(RegisterTextTest, StatusTextsNamesAndMarks) {
  EXPECT_EQ(EdekStatusText(24, "x"), "podpisana");
  EXPECT_EQ(EdekStatusText(999, "x"), "");
  EXPECT_EQ(EdekStatusText(2200, "Przyjęto"), "Przyjęto");
  const std::string gateway =
      "Dokument w trakcie przetwarzania, sprawdź wynik następnej weryfikacji dokumentu";
  // The first comma ends the fitted text.
  EXPECT_EQ(EdekStatusTextFitted(3301, gateway, 60), "Dokument w trakcie przetwarzania...");
  // A text that fits the given length is returned whole, with no dots added.
  EXPECT_EQ(EdekStatusTextFitted(3301, "krótki", 60), "krótki");
  struct Name {
    const char* symbol;
    const char* name;
    int edition;
  } names[] = {{"VAT-UE", "VAT-UEK(5)", 5},
               {"VAT-7", "VAT-7(15)", 15},
               {"VAT-7", "VAT-7", 0},
               {"IFT-1", "IFT-1R(17)", 17},
               {"VAT-12", "VAT-12(2)", 2}};
  // The edition is the number in brackets. Letters between the symbol and the bracket are passed
  // over, as in VAT-UEK(5) and IFT-1R(17), and a name without brackets gives 0.
  for (const Name& n : names) EXPECT_EQ(FormVersionFromName(n.symbol, n.name), n.edition) << n.name;
  EXPECT_EQ(FormatKorektaMark(0), "");
  EXPECT_EQ(FormatKorektaMark(1), "X");
  // The first correction is marked "X"; by the third the mark is a number one less than the stored
  // value.
  EXPECT_EQ(FormatKorektaMark(3), "2");
  EXPECT_EQ(FormatRegisterOwnerKey(1, 12), "p12");
  EXPECT_EQ(FormatRegisterOwnerKey(0, 7), "b7");
  EXPECT_EQ(AuthKindText(2), "dane autoryzacyjne");
  EXPECT_EQ(AuthKindText(4), "");
  EXPECT_EQ(ProgramStatusOfGateway(413), 4413);
  EXPECT_EQ(ProgramStatusOfGateway(101), 1101);
}

}  // namespace
