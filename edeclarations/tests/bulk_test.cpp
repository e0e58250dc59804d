// The office-wide runs: the search with its rights, the tree's marks, the
// signing, the sending and the receipts of all firms.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>

#include "base/report/reportdata.h"
#include "base/text/numbers.h"
#include "edeclarations/bulk/bulkruns.h"
#include "edeclarations/bulk/bulksearch.h"
#include "edeclarations/bulk/bulktree.h"
#include "edeclarations/signing/xades.h"
#include "edeclarations/kit/formfamilies.h"
#include "edeclarations/tests/fakegateway.h"
#include "edeclarations/tests/fakejpkgate.h"
#include "edeclarations/tests/progressfixture.h"
#include "edeclarations/tests/registerfixture.h"
#include "edeclarations/tests/xmlsecverify.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"
#include "platform/testing/childprocess.h"
#include "shell/app/apphelpers.h"

namespace {

TEST(BulkRights, TheRightsMessageInBothWordings) {
  struct Case {
    RightsSkips s;
    bool future;
    std::string text;
  } cases[] = {
      {{0, 0, 0, 0}, true, ""},
      {{1, 0, 0, 0},
       true,
       "Z powodu braku uprawnień do podpisywania i składania deklaracji nie uwzględniamy "
       "deklaracji 1 firmy"},
      {{3, 2, 0, 0},
       false,
       "Z powodu braku uprawnień do podpisywania i składania deklaracji nie uwzględniono "
       "deklaracji 3 firm oraz 2 właścicieli"},
      {{0, 1, 0, 0},
       true,
       "Z powodu braku uprawnień do podpisywania i składania deklaracji nie uwzględniamy "
       "deklaracji 1 właściciela"},
      {{0, 0, 4, 1},
       false,
       "Nie uwzględniono 4 deklaracji z powodu braku uprawnień do obsługi kadrowo-płacowej oraz "
       "1 deklaracji z powodu braku uprawnień do sporządzania deklaracji VAT"},
      {{1, 0, 0, 2},
       true,
       "Z powodu braku uprawnień do podpisywania i składania deklaracji nie uwzględniamy "
       "deklaracji 1 firmy.\nPonadto nie uwzględniamy 2 deklaracji z powodu braku uprawnień do "
       "sporządzania deklaracji VAT"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, RightsSkipsText(c.s, c.future));
}

TEST(BulkSummaries, EverySummaryOfTheSigningAndTheSending) {
  struct Sign {
    int checked, processed, signedCount;
    std::string text;
  } signs[] = {
      {3, 3, 3, "Pomyślnie podpisano wszystkie zaznaczone deklaracje."},
      {3, 0, 0, "Zaniechano podpisania deklaracji."},
      {3, 3, 1, "Podpisano 1 z 3 zaznaczonych deklaracji."},
      {3, 2, 1, "Podpisano 1 z 3 zaznaczonych deklaracji.\nZaniechano podpisania 1 deklaracji."},
      // No abandoned count when nothing was signed.
      {3, 2, 0, "Nie podpisano żadnej deklaracji."},
  };
  for (const Sign& c : signs)
    EXPECT_EQ(c.text, SignSummaryText(c.checked, c.processed, c.signedCount));
  struct Send {
    int checked, processed, sent, rejected, receipts;
    std::string text;
    int unregistered = 0;
  } sends[] = {
      {4, 0, 0, 0, 0, "Zaniechano wysyłki deklaracji."},
      {4, 4, 0, 0, 0, "Nie udało się wysłać żadnej deklaracji."},
      {4, 2, 0, 0, 0, "Nie udało się wysłać żadnej deklaracji.\nZaniechano wysyłki 2 deklaracji."},
      {4, 4, 4, 0, 4, "Wysłano wszystkie zaznaczone deklaracje.\nOtrzymano 4 UPO."},
      {4, 4, 4, 0, 0, "Wysłano wszystkie zaznaczone deklaracje.\nNie otrzymano żadnych UPO."},
      // Everything sent was rejected: nothing to say about receipts.
      {4, 4, 2, 2, 0,
       "Udało się wysłać 2 z 4 zaznaczonych deklaracji.\nZ tego Ministerstwo Finansów odrzuciło "
       "2."},
      {4, 3, 3, 1, 1,
       "Udało się wysłać 3 z 4 zaznaczonych deklaracji.\nZ tego Ministerstwo Finansów odrzuciło "
       "1.\nOtrzymano 1 UPO.\nZaniechano wysyłki 1 deklaracji."},
      // Gone out, their answers not taken by the register: one, then more.
      {4, 2, 1, 0, 0,
       "Udało się wysłać 1 z 4 zaznaczonych deklaracji.\nNie otrzymano żadnych UPO.\nWyniku "
       "wysyłki 1 deklaracji nie udało się zapisać w rejestrze deklaracji - mogła już zostać "
       "złożona; raport podaje, co o niej wiadomo.\nZaniechano wysyłki 2 deklaracji.",
       1},
      {4, 2, 2, 0, 0,
       "Udało się wysłać 2 z 4 zaznaczonych deklaracji.\nNie otrzymano żadnych UPO.\nWyniku "
       "wysyłki 2 deklaracji nie udało się zapisać w rejestrze deklaracji - mogły już zostać "
       "złożone; raport podaje, co o nich wiadomo.\nZaniechano wysyłki 2 deklaracji.",
       2},
  };
  for (const Send& c : sends)
    EXPECT_EQ(c.text, SendSummaryText(c.checked, c.processed, c.sent, c.rejected, c.receipts,
                                      c.unregistered));
}

// Entries of two firms (one with an employee of two declarations) and an owner.
std::vector<BulkEntry> SampleEntries() {
  auto entry = [](std::int32_t subject, std::string sub, std::int32_t row, int korekta, int auth) {
    BulkEntry e;
    e.subject = subject;
    e.sub = std::move(sub);
    e.rowId = row;
    e.symbol = "PIT-11";
    e.firstDay = MakePackedDate(2024, 1, 1);
    e.lastDay = MakePackedDate(2024, 12, 31);
    e.korekta = static_cast<std::uint8_t>(korekta);
    e.flags = static_cast<std::uint8_t>(auth << 4);
    return e;
  };
  return {entry(1, "", 1, 0, 0), entry(1, "a", 2, 0, 1), entry(1, "a", 3, 3, 0),
          entry(2, "", 4, 1, 0), entry(MakeSubjectId(true, 5), "", 5, 0, 2)};
}

TEST(BulkTree, MarksAndCountsFromTheDeclarationsUpToTheRoot) {
  std::vector<BulkEntry> entries = SampleEntries();
  const SubjectNames names = {{"1", "Alfa"}, {"10/1", "Kowalski Jan"}, {"*5", "Nowak Anna"}};
  BulkTreeModel tree(entries, names);
  // Root, Alfa, its declaration, the employee and his two, Beta and its one, the owner and hers.
  ASSERT_EQ(10, tree.NodeCount());
  EXPECT_EQ("(5/5) wszystkie", tree.Text(0));
  EXPECT_EQ("(1/1) firma nr 2", tree.Text(6));
  EXPECT_EQ("(1/1) Nowak Anna", tree.Text(9 - 1));
  EXPECT_EQ("(2/2) Kowalski Jan", tree.Text(3));
  EXPECT_EQ("2. korekta PIT-11 za 2024", tree.Text(5));
  EXPECT_EQ("korekta PIT-11 za 2024", tree.Text(7));
  EXPECT_EQ(BulkTreeModel::kDeclarationAuth, tree.At(4).image);
  EXPECT_EQ(BulkTreeModel::kOwner, tree.At(8).image);
  struct Step {
    int node;
    std::string counter;
    std::vector<int> partly, unchecked;
  } steps[] = {
      // One declaration of the employee: partly checked up to the root.
      {4, "4/5", {3, 1, 0}, {4}},
      // The firm again: everything below it checked.
      {1, "5/5", {}, {}},
      // The firm off, then the root off: nothing checked.
      {1, "2/5", {0}, {1, 2, 3, 4, 5}},
      {0, "5/5", {}, {}},
      {0, "0/5", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      // A partly checked root becomes checked.
      {9, "1/5", {0}, {1, 2, 3, 4, 5, 6, 7}},
      {0, "5/5", {}, {}},
  };
  for (const Step& s : steps) {
    tree.Toggle(s.node);
    EXPECT_EQ(s.counter, tree.CounterText()) << s.node;
    for (int n = 0; n < tree.NodeCount(); ++n) {
      int expected = BulkTreeModel::kChecked;
      if (std::find(s.partly.begin(), s.partly.end(), n) != s.partly.end())
        expected = BulkTreeModel::kPartly;
      if (std::find(s.unchecked.begin(), s.unchecked.end(), n) != s.unchecked.end())
        expected = BulkTreeModel::kUnchecked;
      EXPECT_EQ(expected, tree.CheckState(n)) << "after " << s.node << ", node " << n;
    }
  }
  tree.Toggle(4);
  EXPECT_FALSE(entries[1].checked());
  EXPECT_EQ(2u, NextChecked(entries, 1));
  EXPECT_EQ("(1/2) Kowalski Jan", tree.Text(3));
  EXPECT_EQ("(4/5) wszystkie", tree.Text(0));
  // Expansion by the rows that fit: 5 declarations, 1 employee, 3 subjects;
  // the subjects' children are 4.
  EXPECT_EQ(BulkTreeModel::Expansion::All, tree.ExpansionFor(10));
  EXPECT_EQ(BulkTreeModel::Expansion::Subjects, tree.ExpansionFor(9));
  EXPECT_EQ(BulkTreeModel::Expansion::Subjects, tree.ExpansionFor(8));
  EXPECT_EQ(BulkTreeModel::Expansion::None, tree.ExpansionFor(7));
  // The search goes on from a node and does not wrap.
  EXPECT_EQ(2, tree.FindFrom(0, "PIT-11"));
  EXPECT_EQ(4, tree.FindFrom(3, "PIT-11"));
  EXPECT_EQ(-1, tree.FindFrom(10, "PIT-11"));
  EXPECT_EQ(8, tree.FindFrom(0, "NOWAK"));
}

class BulkTest : public FakeGatewayTest {
 protected:
  void SetUp() override {
    FakeGatewayTest::SetUp();
    oldShow_ = SetReportShowHandler([this](ReportContent c) { shown.push_back(std::move(c)); });
    oldRunner_ = SetBulkDialogRunner(
        [this](bool, std::vector<BulkEntry>& entries, const SubjectNames& names) {
          found = entries;
          foundNames = names;
        });
  }
  void TearDown() override {
    SetReportShowHandler(oldShow_);
    SetBulkDialogRunner(oldRunner_);
    TheAppState().loginSecurity = 1;
    GetCurrentUser()->userId = 0;
    FakeGatewayTest::TearDown();
  }

  std::int32_t Firm(const std::string& name) {
    const std::int32_t id = AddFirm(name);
    MakeDatabase(GetFirmDatabasePath(id), schema::FirmSchema());
    return id;
  }
  std::int32_t Owner(const std::string& surname, const std::string& firstName) {
    const std::int32_t id = AddOwner(surname, firstName);
    MakeDatabase(GetOwnerDatabasePath(id), schema::OwnerSchema());
    return id;
  }
  static void Grant(std::int32_t user, int rightClass, int option, std::int32_t object) {
    auto rs = GetMainDatabase()->OpenRecordset("UsrXRit", platform::dao::dbOpenTable);
    rs.AddNew();
    SetFieldShort(rs, "RIT_CLASS", static_cast<std::int16_t>(rightClass));
    SetFieldShort(rs, "RIT_OPTION", static_cast<std::int16_t>(option));
    SetFieldLong(rs, "RIT_OBJECT", object);
    SetFieldLong(rs, "USR_ID", user);
    rs.Update();
  }
  static RowSpec Row(const std::string& symbol, int status, const std::string& sub = "") {
    RowSpec r;
    r.symbol = symbol;
    r.name = symbol + "(1)";
    r.status = status;
    r.sub = sub;
    return r;
  }
  // The firm's register takes the mark of a signed row about to go out but
  // refuses every later change of a row (the gateway's answer) while db stays
  // open (a trigger of its connection).
  static void RefuseAnswers(DbRef& db, std::int32_t firm) {
    OpenFirmDatabase(db, firm);
    db.GetDatabase()->Execute(
        "CREATE TEMP TRIGGER fault BEFORE UPDATE ON main.edeklar WHEN OLD.status <> 24 BEGIN "
        "SELECT RAISE(ABORT, 'fault'); END",
        platform::dao::dbFailOnError);
  }
  // The cell texts of a report column.
  static std::vector<std::string> Column(const ReportContent& r, int column) {
    std::vector<std::string> out;
    for (const auto& row : r.rows) out.push_back((*row)[column].Format(0));
    return out;
  }

  // Sends the two rows of Alfa: the first is held back with the reason given
  // (nothing of it reaches the gateway), the second goes out.
  void ExpectHeldBack(const RowSpec& heldSpec, const RowSpec& sentSpec, const std::string& reason) {
    const std::int32_t alfa = Firm("Alfa");
    const std::int32_t held = InsertRow(false, alfa, heldSpec);
    const std::int32_t sent = InsertRow(false, alfa, sentSpec);
    BulkSearchResult result;
    SearchBulkDeclarations(false, result);
    std::vector<BulkEntry>& entries = result.entries;
    ASSERT_EQ(2u, entries.size());
    replies = {{200, SendReply(kRef, 300, "Dokument w trakcie przetwarzania")},
               {200, UpoReply(300, "Dokument w trakcie przetwarzania", "")}};
    answers = {IDOK, IDYES};
    EXPECT_TRUE(RunBulkSending(entries, {}, {}));
    // The one sent and its receipt asked for; nothing of the other.
    EXPECT_EQ((std::vector<std::string>{"sendDocument", "requestUPO"}), ops);
    EXPECT_EQ(24, StoredRow(false, alfa, held).status);
    EXPECT_EQ(3300, StoredRow(false, alfa, sent).status);
    ASSERT_EQ(1u, shown.size());
    const std::vector<std::string> reasons = Column(shown[0], 6);
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), reason), reasons.end())
        << ::testing::PrintToString(reasons);
  }

  std::vector<ReportContent> shown;
  std::vector<BulkEntry> found;
  SubjectNames foundNames;
  ScopedTestProgress progress;

 private:
  ReportShowHandler oldShow_;
  BulkDialogRunner oldRunner_;
};

TEST_F(BulkTest, TheSearchTakesTheSoughtStatusOfEveryRegisterThatTheRightsAllow) {
  const std::int32_t alfa = Firm("Alfa");
  const std::int32_t beta = Firm("Beta");
  const std::int32_t nowak = Owner("Nowak", "Anna");
  const std::int32_t wolny = Owner("Wolny", "Adam");
  const std::int32_t emp = AddEmployee(alfa, "Kowalski", "Jan");
  InsertRow(false, alfa, Row("VAT-7", 16));
  InsertRow(false, alfa, Row("PIT-4R", 16));
  InsertRow(false, alfa, Row("VAT-UE", 24));
  RowSpec jpk = Row("JPK_V7M", 16);
  jpk.type = 1;
  InsertRow(false, alfa, jpk);
  InsertRow(false, alfa, Row("PIT-11", 16, FormatHex(emp)));
  InsertRow(false, beta, Row("VAT-7", 16));
  InsertRow(true, nowak, Row("PIT-36", 16));
  InsertRow(true, wolny, Row("PIT-37", 16));
  // Logins off: everything ready is found, nothing is left out.
  SearchDeclarationsToSign(true);
  ASSERT_EQ(7u, found.size());
  EXPECT_EQ("Alfa", foundNames.at(std::to_string(alfa)));
  EXPECT_EQ("Kowalski Jan", foundNames.at(std::to_string(emp) + "/" + std::to_string(alfa)));
  EXPECT_EQ("Nowak Anna", foundNames.at("*" + std::to_string(nowak)));
  EXPECT_EQ(FormatHex(emp), found[3].sub);
  EXPECT_EQ(1, found[2].type);
  EXPECT_TRUE(found[6].owner());
  EXPECT_EQ(wolny, found[6].objectId());
  EXPECT_TRUE(messages.empty());
  // Logged in as user 5: Alfa without payroll rights, Beta and Wolny without any.
  TheAppState().loginSecurity = 1;
  GetCurrentUser()->userId = 5;
  Grant(5, 2, 9, alfa);
  Grant(5, 2, 2, alfa);
  Grant(5, 3, 9, nowak);
  found.clear();
  answers = {IDOK};
  SearchDeclarationsToSign(true);
  EXPECT_EQ(
      "Z powodu braku uprawnień do podpisywania i składania deklaracji nie uwzględniamy "
      "deklaracji 1 firmy oraz 1 właściciela.\nPonadto nie uwzględniamy 2 deklaracji z powodu "
      "braku uprawnień do obsługi kadrowo-płacowej",
      LastMessage());
  ASSERT_EQ(3u, found.size());
  EXPECT_EQ("VAT-7", found[0].symbol);
  EXPECT_EQ("JPK_V7M", found[1].symbol);
  EXPECT_EQ("PIT-36", found[2].symbol);
  // Cancelling the rights message ends the command.
  found.clear();
  answers = {IDCANCEL};
  SearchDeclarationsToSign(true);
  EXPECT_TRUE(found.empty());
  // In send mode the signed row, with its authorisation kind.
  Grant(5, 2, 8, alfa);
  answers = {IDOK};
  SearchDeclarationsToSign(false);
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ("VAT-UE", found[0].symbol);
  EXPECT_EQ(5, GetCurrentUser()->userId);
}

TEST_F(BulkTest, The2049thRowOverflowsAndNothingFoundIsTold) {
  const std::int32_t alfa = Firm("Alfa");
  SearchDeclarationsToSign(false);
  EXPECT_EQ("Nie znaleziono podpisanych deklaracji", LastMessage());
  DbRef db;
  OpenFirmDatabase(db, alfa);
  db.GetDatabase()->Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2049) "
      "INSERT INTO edeklar (sub, symbol, name, status, thru_date, from_date, doc) "
      "SELECT '', 'VAT-7', 'VAT-7(20)', 16, i, i, 'x' FROM n",
      0);
  db.Release();
  answers = {IDCANCEL};
  SearchDeclarationsToSign(true);
  EXPECT_EQ(
      "Jest zbyt wiele deklaracji gotowych do podpisania.\nUwzględnione będzie tylko 2048 z "
      "nich.",
      LastMessage());
  EXPECT_TRUE(found.empty());
  answers = {IDOK};
  SearchDeclarationsToSign(true);
  EXPECT_EQ(2048u, found.size());
}

// Entries of the rows as the search makes them.
std::vector<BulkEntry> Search(bool sign) {
  BulkSearchResult r;
  SearchBulkDeclarations(sign, r);
  return r.entries;
}

TEST_F(BulkTest, SigningWithAStoredCertificateAndEveryReason) {
  const std::int32_t alfa = Firm("Alfa");
  const std::int32_t ready = InsertRow(false, alfa, Row("VAT-7", 16));
  RowSpec incomplete = Row("VAT-UE", 16);
  incomplete.complete = false;
  InsertRow(false, alfa, incomplete);
  RowSpec jpk = Row("JPK_V7M", 16);
  jpk.type = 1;  // its document is no InitUpload package
  InsertRow(false, alfa, jpk);
  const std::int32_t elsewhere = InsertRow(false, alfa, Row("VAT-8", 16));
  std::vector<BulkEntry> entries = Search(true);
  ASSERT_EQ(4u, entries.size());
  // Signed on another workstation meanwhile.
  {
    DbRef db;
    OpenFirmDatabase(db, alfa);
    db.GetDatabase()->Execute("UPDATE edeklar SET status = 24 WHERE id = ?", 0,
                              {platform::dao::Variant(elsewhere)});
  }
  std::vector<std::int32_t> told;
  const RegisterRowNotifier old =
      SetRegisterRowNotifier([&](const EdekRegKey&, std::int32_t row) { told.push_back(row); });
  bool hidden = false;
  answers = {IDYES};
  EXPECT_TRUE(RunBulkSigning(entries, {{std::to_string(alfa), "Alfa"}}, [&] { hidden = true; }));
  SetRegisterRowNotifier(old);
  EXPECT_TRUE(hidden);
  EXPECT_EQ("Podpisano 1 z 4 zaznaczonych deklaracji.\nCzy przedstawić szczegółowy raport?",
            LastMessage());
  EXPECT_EQ(std::vector<std::int32_t>{ready}, told);
  const EdekRegisterRow row = StoredRow(false, alfa, ready);
  EXPECT_EQ(24, row.status);
  EXPECT_TRUE(VerifyWithXmlsec(row.doc, pki.SignerPem()));
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ("Podpisy", shown[0].name);
  EXPECT_EQ("Raport z podpisywania deklaracji", shown[0].title);
  EXPECT_EQ(
      (std::vector<std::string>{"", "trzeba podpisać i wysłać indywidualnie",
                                "błąd odczytu dokumentu", "nie znaleziono gotowej deklaracji"}),
      Column(shown[0], 6));
  EXPECT_EQ((std::vector<std::string>{"X", "", "", ""}), Column(shown[0], 5));
}

TEST_F(BulkTest, SigningSummariesAndAbandonedDeclarations) {
  const std::int32_t alfa = Firm("Alfa");
  const std::int32_t beta = Firm("Beta");
  InsertRow(false, alfa, Row("VAT-7", 16));
  RowSpec corrected = Row("VAT-7", 16);
  corrected.korekta = 3;
  corrected.from = corrected.thru = MakePackedDate(2024, 5, 31);
  InsertRow(false, beta, corrected);
  const XadesSigner signer{pki.signer.certificate, [this](std::string_view data) {
                             return SignWithCsp(data, pki.signer.key);
                           }};
  struct Case {
    int cancelAt;
    std::string summary;
    std::vector<std::string> reasons;
  } cases[] = {
      {1, "Zaniechano podpisania deklaracji.", {"zaniechano", "zaniechano"}},
      {2,
       "Podpisano 1 z 2 zaznaczonych deklaracji.\nZaniechano podpisania 1 deklaracji.",
       {"", "zaniechano"}},
      {0, "Pomyślnie podpisano wszystkie zaznaczone deklaracje.", {""}},
  };
  for (const Case& c : cases) {
    std::vector<BulkEntry> entries = Search(true);
    progress.cancelAt = c.cancelAt;
    progress.pumps = 0;
    shown.clear();
    answers = {IDYES};
    SignCheckedEntries(entries, {}, signer);
    EXPECT_EQ(c.summary + "\nCzy przedstawić szczegółowy raport?", LastMessage());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(c.reasons, Column(shown[0], 6)) << c.summary;
  }
  // The correction column: a number for later corrections.
  EXPECT_EQ("2", Column(shown[0], 4)[0]);
  EXPECT_EQ("firma nr " + std::to_string(beta), Column(shown[0], 0)[0]);
}

TEST_F(BulkTest, SendingRegistersAnswersThenAsksForTheReceipts) {
  const std::int32_t alfa = Firm("Alfa");
  const std::int32_t beta = Firm("Beta");
  auto signedRow = [](const std::string& symbol, int auth) {
    RowSpec r = Row(symbol, 24);
    r.auth = auth;
    return r;
  };
  const std::int32_t accepted = InsertRow(false, alfa, signedRow("VAT-7", 0));
  const std::int32_t rejected = InsertRow(false, alfa, signedRow("VAT-8", 0));
  const std::int32_t resent = InsertRow(false, alfa, signedRow("VAT-9M", 1));
  const std::int32_t noRef = InsertRow(false, alfa, signedRow("VAT-12", 0));
  const std::int32_t elsewhere = InsertRow(false, alfa, signedRow("VAT-27", 0));
  RowSpec jpk = signedRow("JPK_V7M", 0);
  jpk.type = 1;
  const std::int32_t package = InsertRow(false, alfa, jpk);
  const std::int32_t later = InsertRow(false, beta, signedRow("VAT-7", 0));
  std::vector<BulkEntry> entries = Search(false);
  ASSERT_EQ(7u, entries.size());
  {
    DbRef db;
    OpenFirmDatabase(db, alfa);
    db.GetDatabase()->Execute("UPDATE edeklar SET status = 2200 WHERE id = ?", 0,
                              {platform::dao::Variant(elsewhere)});
  }
  const std::string resend = SendReply("", 101, "Prosimy o ponowne przesłanie dokumentu");
  const std::string inProgress = "Dokument w trakcie przetwarzania";
  replies = {{200, SendReply(kRef, 300, inProgress)},
             {200, SendReply(kRef, 401, "Weryfikacja negatywna")},
             {200, resend},
             {200, resend},
             {200, resend},
             {200, SendReply(kRef, 300, inProgress)},
             {200, SendReply("", 401, "Weryfikacja negatywna")}};
  std::vector<std::int32_t> told;
  const RegisterRowNotifier old =
      SetRegisterRowNotifier([&](const EdekRegKey&, std::int32_t row) { told.push_back(row); });
  progress.cancelAt = 2;
  answers = {IDOK, IDYES};
  EXPECT_TRUE(RunBulkSending(entries, {{std::to_string(alfa), "Alfa"}}, {}));
  SetRegisterRowNotifier(old);
  EXPECT_EQ("Zaznaczone deklaracje zostaną teraz wysłane do Ministerstwa Finansów", messages[0]);
  EXPECT_EQ(MB_OKCANCEL | MB_ICONSTOP, types[0]);
  // Cancelled before Beta's group: no receipts were asked for.
  EXPECT_EQ((std::vector<std::string>{"sendDocument", "sendDocument", "sendUnsignDocument",
                                      "sendUnsignDocument", "sendUnsignDocument",
                                      "sendUnsignDocument", "sendDocument"}),
            ops);
  EXPECT_EQ(
      "Udało się wysłać 3 z 7 zaznaczonych deklaracji.\nZ tego Ministerstwo Finansów "
      "odrzuciło 1.\nNie otrzymano żadnych UPO.\nZaniechano wysyłki 1 deklaracji.\nCzy "
      "przedstawić szczegółowy raport?",
      LastMessage());
  EXPECT_EQ(3300, StoredRow(false, alfa, accepted).status);
  EXPECT_EQ(kRef, StoredRow(false, alfa, accepted).ref);
  EXPECT_EQ(4401, StoredRow(false, alfa, rejected).status);
  EXPECT_EQ(3300, StoredRow(false, alfa, resent).status);
  EXPECT_EQ(24, StoredRow(false, alfa, noRef).status);
  EXPECT_EQ(24, StoredRow(false, alfa, package).status);
  EXPECT_EQ(24, StoredRow(false, beta, later).status);
  EXPECT_EQ(std::vector<std::int32_t>{resent}, told);
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ("Wysylka2", shown[0].name);
  EXPECT_EQ(
      (std::vector<std::string>{
          "Dokument w trakcie przetwarzania", "Weryfikacja negatywna",
          "Dokument w trakcie przetwarzania", "nie otrzymano numeru referencyjnego",
          "nie znaleziono podpisanej deklaracji", "nie udało się wysłać deklaracji", "zaniechano"}),
      Column(shown[0], 6));
  EXPECT_EQ((std::vector<std::string>{"kwalifikowany", "kwalifikowany", "dane autoryzacyjne", "",
                                      "", "", ""}),
            Column(shown[0], 7));

  // The rest: Beta's row, and Alfa's rows still signed; the receipts pass.
  ops.clear();
  shown.clear();
  progress.cancelAt = 0;
  FakeJpkGateway jpkGateway;
  jpkGateway.answers = {{"", 3300, inProgress, "", kRef}, {"", 2200, "Przyjęto", "<UPO/>", ""}};
  entries = Search(false);
  ASSERT_EQ(3u, entries.size());
  replies = {{200, SendReply("", 401, "Weryfikacja negatywna")},
             {200, SendReply(kRef, 300, inProgress)},
             {200, UpoReply(200, "Przetwarzanie dokumentu zakończone poprawnie", kUpo)}};
  answers = {IDOK, IDNO};
  EXPECT_TRUE(RunBulkSending(entries, {}, {}));
  EXPECT_EQ(
      "Udało się wysłać 2 z 3 zaznaczonych deklaracji.\nOtrzymano 2 UPO.\nCzy przedstawić "
      "szczegółowy raport?",
      LastMessage());
  EXPECT_EQ(std::vector<std::int32_t>{package}, jpkGateway.partsAsked);
  EXPECT_EQ(2200, StoredRow(false, alfa, package).status);
  EXPECT_EQ(2200, StoredRow(false, beta, later).status);
  EXPECT_TRUE(shown.empty());
}

// Nothing an earlier sending may have filed goes out again unasked: a
// declaration whose answer was lost is registered so, and the next one of its
// period waits for the user's word; a JPK document whose earlier upload (its
// reference kept, its status unknown) the gateway reports filed is not
// uploaded again.
TEST_F(BulkTest, NothingAnEarlierSendingMayHaveFiledGoesAgainUnasked) {
  const std::string lost = "nie wiadomo, czy bramka przyjęła deklarację";
  const std::string held = "wcześniejsza wysyłka mogła już zostać złożona";
  const std::int32_t alfa = Firm("Alfa");
  const std::int32_t vat = InsertRow(false, alfa, Row("VAT-7", 24));
  RowSpec earlier = Row("JPK_V7M", 3000);
  earlier.type = 1;
  earlier.ref = kRef;
  earlier.info = "status nieznany";
  const std::int32_t earlierJpk = InsertRow(false, alfa, earlier);
  RowSpec again = Row("JPK_V7M", 24);
  again.type = 1;
  const std::int32_t jpk = InsertRow(false, alfa, again);
  FakeJpkGateway jpkGateway;
  jpkGateway.answers = {{"", 2200, "Przyjęto", "<UPO/>", ""}};
  replies = {{kDropped, SendReply(kRef, 300, "Dokument w trakcie przetwarzania")}};
  std::vector<BulkEntry> entries = Search(false);
  ASSERT_EQ(2u, entries.size());
  answers = {IDOK, IDYES};
  const std::int64_t before = std::time(nullptr);
  EXPECT_TRUE(RunBulkSending(entries, {}, {}));
  const std::int64_t after = std::time(nullptr);
  EXPECT_EQ(std::vector<std::string>{"sendDocument"}, ops);
  const EdekRegisterRow sent = StoredRow(false, alfa, vat);
  EXPECT_EQ(3000, sent.status);
  EXPECT_EQ(lost, sent.info);
  EXPECT_EQ("", sent.ref);
  EXPECT_GE(sent.time_sent, before);
  EXPECT_LE(sent.time_sent, after);
  EXPECT_TRUE(jpkGateway.uploaded.empty());
  EXPECT_EQ(std::vector<std::string>{kRef}, jpkGateway.queried);
  EXPECT_EQ(2200, StoredRow(false, alfa, earlierJpk).status);
  EXPECT_EQ(24, StoredRow(false, alfa, jpk).status);
  ASSERT_EQ(1u, shown.size());
  std::vector<std::string> reasons = Column(shown[0], 6);
  std::sort(reasons.begin(), reasons.end());
  EXPECT_EQ((std::vector<std::string>{lost, held}), reasons);

  // The declaration signed again for the period: asked, and No keeps it.
  const std::int32_t second = InsertRow(false, alfa, Row("VAT-7", 24));
  ops.clear();
  shown.clear();
  messages.clear();
  entries = Search(false);
  for (BulkEntry& e : entries) e.SetChecked(e.type == 0);
  answers = {IDOK, IDNO, IDYES};
  EXPECT_TRUE(RunBulkSending(entries, {}, {}));
  EXPECT_TRUE(ops.empty());
  EXPECT_EQ(24, StoredRow(false, alfa, second).status);
  EXPECT_EQ(0u, messages[1].rfind("Wcześniejsza wysyłka deklaracji VAT-7 za ten okres (", 0))
      << messages[1];
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(std::vector<std::string>{held}, Column(shown[0], 6));
}

// An answer without a reference number that does not refuse the declaration
// may come from a gateway that took it: the row stays marked as one whose
// answer is not known, never signed again to go a second time. Only the
// gateway's 1xx and 4xx refuse, as for a single sending: not a status past
// those it gives.
TEST_F(BulkTest, AnAnswerWithoutAReferenceThatDoesNotRefuseKeepsTheRowUnknown) {
  const std::string lost = "nie wiadomo, czy bramka przyjęła deklarację";
  for (const int status : {300, 500}) {
    SCOPED_TRACE(status);
    const std::int32_t alfa = Firm("Alfa " + std::to_string(status));
    const std::int32_t vat = InsertRow(false, alfa, Row("VAT-7", 24));
    ops.clear();
    shown.clear();
    replies = {{200, SendReply("", status, "Brak dokumentu")}};
    std::vector<BulkEntry> entries = Search(false);
    ASSERT_EQ(1u, entries.size());
    answers = {IDOK, IDYES};
    EXPECT_TRUE(RunBulkSending(entries, {}, {}));
    EXPECT_EQ(std::vector<std::string>{"sendDocument"}, ops);
    const EdekRegisterRow sent = StoredRow(false, alfa, vat);
    EXPECT_EQ(3000, sent.status);
    EXPECT_EQ(lost, sent.info);
    EXPECT_EQ("", sent.ref);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(std::vector<std::string>{lost}, Column(shown[0], 6));
    EXPECT_TRUE(Search(false).empty());
  }
}

// A refusal without a reference filed nothing, but the register refuses to
// sign its row again: the report says so (shown unasked), the row stays
// marked, and once the register takes writes again the next sending of the
// register signs it again first, asking nothing of it.
TEST_F(BulkTest, ARowThatFiledNothingButCannotBeSignedAgainIsToldAndSignedAgainLater) {
  const std::int32_t alfa = Firm("Alfa");
  const std::int32_t vat7 = InsertRow(false, alfa, Row("VAT-7", 24));
  const std::int32_t vat8 = InsertRow(false, alfa, Row("VAT-8", 24));
  DbRef alfaDb;
  OpenFirmDatabase(alfaDb, alfa);
  alfaDb.GetDatabase()->Execute(
      "CREATE TEMP TRIGGER fault BEFORE UPDATE ON main.edeklar WHEN NEW.status = 24 BEGIN "
      "SELECT RAISE(ABORT, 'fault'); END",
      platform::dao::dbFailOnError);
  replies = {{200, SendReply("", 401, "Weryfikacja negatywna")}};
  std::vector<BulkEntry> entries = Search(false);
  ASSERT_EQ(2u, entries.size());
  for (BulkEntry& e : entries) e.SetChecked(e.rowId == vat7);
  answers = {IDOK};
  EXPECT_TRUE(RunBulkSending(entries, {}, {}));
  EXPECT_EQ(std::vector<std::string>{"sendDocument"}, ops);
  EXPECT_EQ(
      "Nie udało się wysłać żadnej deklaracji.\nStanu wysyłki 1 deklaracji, której nie złożono, "
      "nie udało się poprawić w rejestrze deklaracji; raport podaje szczegóły.",
      LastMessage());
  EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONWARNING), types.back());
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ((std::vector<std::string>{
                "nie otrzymano numeru referencyjnego; nie udało się jednak przywrócić w rejestrze "
                "deklaracji stanu podpisanej deklaracji: pozostaje w nim ze stanem \"nie wiadomo, "
                "czy bramka przyjęła deklarację\", który program poprawi przy następnej wysyłce "
                "deklaracji albo pobieraniu UPO, jeśli rejestr na to pozwoli"}),
            Column(shown[0], 6));
  EXPECT_EQ(3000, StoredRow(false, alfa, vat7).status);

  alfaDb.GetDatabase()->Execute("DROP TRIGGER temp.fault", platform::dao::dbFailOnError);
  ops.clear();
  shown.clear();
  messages.clear();
  replies = {{200, SendReply(kRef, 300, "Dokument w trakcie przetwarzania")},
             {200, UpoReply(300, "Dokument w trakcie przetwarzania", "")}};
  entries = Search(false);
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ(vat8, entries[0].rowId);
  answers = {IDOK, IDNO};
  EXPECT_TRUE(RunBulkSending(entries, {}, {}));
  EXPECT_EQ((std::vector<std::string>{"sendDocument", "requestUPO"}), ops);
  EXPECT_EQ(3300, StoredRow(false, alfa, vat8).status);
  const EdekRegisterRow again = StoredRow(false, alfa, vat7);
  EXPECT_EQ(24, again.status);
  EXPECT_EQ("", again.ref);
  EXPECT_EQ(0, again.time_sent);
  for (const std::string& m : messages) EXPECT_EQ(std::string::npos, m.find("Wcześniejsz")) << m;
  // Signed again, it is found and goes unasked.
  entries = Search(false);
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ(vat7, entries[0].rowId);
}

// A declaration that went out but whose answer its register could not take
// is told with what is known of it (the reference of one the gateway took),
// the run sends nothing more, and its row, marked before it went, stays one
// whose answer is not known; the next sending of it asks first, and No (the
// default) keeps it.
TEST_F(BulkTest, ASendingTheRegisterCouldNotTakeStopsTheRunAndIsAskedAboutNext) {
  const std::string inProgress = "Dokument w trakcie przetwarzania";
  const std::string stopped =
      "wstrzymano: nie udało się zapisać w rejestrze deklaracji wyniku wcześniejszej wysyłki";
  const std::string held = "wcześniejsza wysyłka mogła już zostać złożona";
  const std::int32_t alfa = Firm("Alfa");
  const std::int32_t beta = Firm("Beta");
  const std::int32_t vat7 = InsertRow(false, alfa, Row("VAT-7", 24));
  const std::int32_t vat8 = InsertRow(false, alfa, Row("VAT-8", 24));
  const std::int32_t other = InsertRow(false, beta, Row("VAT-7", 24));
  // Alfa's register takes no answer while the fault stands.
  DbRef alfaDb;
  RefuseAnswers(alfaDb, alfa);

  // The gateway takes VAT-7 and gives its reference.
  replies = {{200, SendReply(kRef, 300, inProgress)}};
  std::vector<BulkEntry> entries = Search(false);
  ASSERT_EQ(3u, entries.size());
  answers = {IDOK};
  const std::int64_t before = std::time(nullptr);
  EXPECT_TRUE(RunBulkSending(entries, {}, {}));
  EXPECT_EQ(std::vector<std::string>{"sendDocument"}, ops);
  EXPECT_EQ(
      "Udało się wysłać 1 z 3 zaznaczonych deklaracji.\nNie otrzymano żadnych UPO.\nWyniku "
      "wysyłki 1 deklaracji nie udało się zapisać w rejestrze deklaracji - mogła już zostać "
      "złożona; raport podaje, co o niej wiadomo.\nZaniechano wysyłki 2 deklaracji.",
      LastMessage());
  EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONWARNING), types.back());
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ((std::vector<std::string>{
                "Bramka przyjęła deklarację i nadała jej numer referencyjny " + kRef +
                    ", ale nie udało się zapisać tego w rejestrze deklaracji. Numer należy "
                    "zachować; wysłanie deklaracji ponownie złoży ją po raz drugi. Odpowiedź "
                    "bramki: Dokument w trakcie przetwarzania.",
                stopped, stopped}),
            Column(shown[0], 6));
  EXPECT_TRUE((*shown[0].rows[0])[5].GetCheck());
  EXPECT_FALSE((*shown[0].rows[1])[5].GetCheck());
  const EdekRegisterRow marked = StoredRow(false, alfa, vat7);
  EXPECT_EQ(3000, marked.status);
  EXPECT_EQ("nie wiadomo, czy bramka przyjęła deklarację", marked.info);
  EXPECT_GE(marked.time_sent, before);
  EXPECT_EQ(24, StoredRow(false, alfa, vat8).status);
  EXPECT_EQ(24, StoredRow(false, beta, other).status);

  // The register mended and VAT-7 signed again: asked about (by the
  // reference this program keeps) and kept; the others go.
  alfaDb.GetDatabase()->Execute("DROP TRIGGER temp.fault", platform::dao::dbFailOnError);
  const std::int32_t again = InsertRow(false, alfa, Row("VAT-7", 24));
  ops.clear();
  shown.clear();
  messages.clear();
  types.clear();
  replies = {{200, SendReply(kRef, 300, inProgress)},
             {200, SendReply(kRef, 300, inProgress)},
             {200, UpoReply(300, inProgress, "")},
             {200, UpoReply(300, inProgress, "")}};
  entries = Search(false);
  ASSERT_EQ(3u, entries.size());
  answers = {IDOK, IDNO, IDYES};
  EXPECT_TRUE(RunBulkSending(entries, {}, {}));
  EXPECT_EQ((std::vector<std::string>{"sendDocument", "sendDocument", "requestUPO", "requestUPO"}),
            ops);
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(0u, messages[1].rfind("Wcześniejszej wysyłce deklaracji VAT-7 za ten okres (", 0))
      << messages[1];
  EXPECT_NE(std::string::npos,
            messages[1].find(") bramka nadała numer referencyjny " + kRef +
                             ", ale nie udało się zapisać go w rejestrze deklaracji.\nDeklaracja "
                             "mogła już zostać złożona - wysłanie jej ponownie złoży ją po raz "
                             "drugi.\nCzy mimo to kontynuować?"))
      << messages[1];
  EXPECT_EQ(static_cast<unsigned>(MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2), types[1]);
  EXPECT_EQ(24, StoredRow(false, alfa, again).status);
  EXPECT_EQ(3000, StoredRow(false, alfa, vat7).status);
  EXPECT_EQ(3300, StoredRow(false, alfa, vat8).status);
  EXPECT_EQ(3300, StoredRow(false, beta, other).status);
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ((std::vector<std::string>{inProgress, held, inProgress}), Column(shown[0], 6));
}

// A refusal its register could not take leaves the row marked as one whose
// answer is not known; once the register takes writes again, the next run
// writes the refusal first, and the declaration signed again goes unasked.
TEST_F(BulkTest, ARefusalTheRegisterCouldNotTakeIsWrittenBeforeTheNextRun) {
  const std::int32_t alfa = Firm("Alfa");
  const std::int32_t vat7 = InsertRow(false, alfa, Row("VAT-7", 24));
  DbRef alfaDb;
  RefuseAnswers(alfaDb, alfa);
  replies = {{200, SendReply(kRef, 401, "Weryfikacja negatywna")}};
  std::vector<BulkEntry> entries = Search(false);
  ASSERT_EQ(1u, entries.size());
  answers = {IDOK};
  EXPECT_TRUE(RunBulkSending(entries, {}, {}));
  EXPECT_EQ(3000, StoredRow(false, alfa, vat7).status);

  alfaDb.GetDatabase()->Execute("DROP TRIGGER temp.fault", platform::dao::dbFailOnError);
  const std::int32_t again = InsertRow(false, alfa, Row("VAT-7", 24));
  ops.clear();
  messages.clear();
  replies = {{200, SendReply(kRef, 300, "Dokument w trakcie przetwarzania")},
             {200, UpoReply(300, "Dokument w trakcie przetwarzania", "")}};
  entries = Search(false);
  ASSERT_EQ(1u, entries.size());
  answers = {IDOK, IDNO};
  EXPECT_TRUE(RunBulkSending(entries, {}, {}));
  EXPECT_EQ((std::vector<std::string>{"sendDocument", "requestUPO"}), ops);
  const EdekRegisterRow refused = StoredRow(false, alfa, vat7);
  EXPECT_EQ(4401, refused.status);
  EXPECT_EQ(kRef, refused.ref);
  EXPECT_EQ("Weryfikacja negatywna", refused.info);
  EXPECT_EQ(3300, StoredRow(false, alfa, again).status);
  for (const std::string& m : messages) EXPECT_EQ(std::string::npos, m.find("Wcześniejsz")) << m;
}

// A run killed while the gateway holds its answer: the row, marked before
// the request went, stays a sending whose answer is not known. Started
// again, the run finds nothing signed to send, and the declaration signed
// again is asked about first; No keeps it: one filing.
TEST_F(BulkTest, ARunKilledWhileTheGatewayHoldsItsAnswerLeavesItsRowMarked) {
  const std::int32_t alfa = Firm("Alfa");
  const std::int32_t vat7 = InsertRow(false, alfa, Row("VAT-7", 24));
  {
    std::lock_guard<std::mutex> lock(mutex);
    replies = {{200, SendReply(kRef, 300, "Dokument w trakcie przetwarzania")}};
    ops.clear();
    holdOp = "sendDocument";
    held = 0;
  }
  std::vector<BulkEntry> entries = Search(false);
  ASSERT_EQ(1u, entries.size());
  auto run = kalder::testing::ChildProcess::Start([&entries](int) {
    CloseDatabasePool();
    RunBulkSending(entries, {}, {});
    return 0;
  });
  ASSERT_TRUE(AwaitHeld());
  run.Kill();
  EXPECT_EQ(-SIGKILL, run.Wait());

  // The program started again on the folder.
  holdOp.clear();
  CloseDatabasePool();
  const EdekRegisterRow marked = StoredRow(false, alfa, vat7);
  EXPECT_EQ(3000, marked.status);
  EXPECT_EQ("nie wiadomo, czy bramka przyjęła deklarację", marked.info);
  EXPECT_TRUE(Search(false).empty());
  const std::int32_t again = InsertRow(false, alfa, Row("VAT-7", 24));
  entries = Search(false);
  ASSERT_EQ(1u, entries.size());
  messages.clear();
  answers = {IDOK, IDNO, IDNO};
  EXPECT_TRUE(RunBulkSending(entries, {}, {}));
  EXPECT_EQ(1, Calls("sendDocument"));
  EXPECT_EQ(24, StoredRow(false, alfa, again).status);
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(0u, messages[1].rfind("Wcześniejsza wysyłka deklaracji VAT-7 za ten okres (", 0))
      << messages[1];
}

// A JPK package the register could not take is told in the document's
// words: taken with its reference, or its finishing unanswered (status
// unknown), when it may not have been filed yet.
TEST_F(BulkTest, AJpkPackageTheRegisterCouldNotTakeIsToldInItsOwnWords) {
  const std::string ref = "REF-JPK-1";
  struct Case {
    const char* what;
    int status;
    std::string description;
    std::string row;
  };
  const Case cases[] = {
      {"taken", 3300, "Dokument w trakcie przetwarzania",
       "Bramka przyjęła dokument i nadała mu numer referencyjny REF-JPK-1, ale nie udało się "
       "zapisać tego w rejestrze deklaracji. Numer należy zachować; wysłanie dokumentu ponownie "
       "złoży go po raz drugi. Odpowiedź bramki: Dokument w trakcie przetwarzania."},
      {"finishing unanswered", 3000, "status nieznany",
       "Bramka nadała dokumentowi numer referencyjny REF-JPK-1, ale nie udało się zapisać tego w "
       "rejestrze deklaracji. Mógł już zostać złożony - wysłanie go ponownie złoży go po raz "
       "drugi, więc numer należy zachować, a dokumentu nie wysyłać, dopóki UPO albo status tego "
       "numeru nie potwierdzi, czy został złożony. Odpowiedź bramki: status nieznany."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each in a firm of its own: the run keeps what it could not register.
    const std::int32_t firm = Firm(std::string("Firma ") + c.what);
    RowSpec jpk = Row("JPK_V7M", 24);
    jpk.type = 1;
    InsertRow(false, firm, jpk);
    DbRef db;
    RefuseAnswers(db, firm);
    FakeJpkGateway jpkGateway;
    jpkGateway.answers = {{"", c.status, c.description, "", ref}};
    shown.clear();
    std::vector<BulkEntry> entries = Search(false);
    ASSERT_EQ(1u, entries.size());
    answers = {IDOK};
    EXPECT_TRUE(RunBulkSending(entries, {}, {}));
    ASSERT_EQ(1u, jpkGateway.uploaded.size());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(std::vector<std::string>{c.row}, Column(shown[0], 6));
    // Out of the next case's search.
    db.GetDatabase()->Execute("DROP TRIGGER fault", platform::dao::dbFailOnError);
    db.GetDatabase()->Execute("UPDATE edeklar SET status = 2200", platform::dao::dbFailOnError);
  }
}

TEST_F(BulkTest, APackageWhosePartsCannotAllBeReadIsNotUploaded) {
  const std::int32_t alfa = Firm("Alfa");
  RowSpec jpk = Row("JPK_V7M", 24);
  jpk.type = 1;
  InsertRow(false, alfa, jpk);
  FakeJpkGateway jpkGateway;
  jpkGateway.partsReadable = false;
  std::vector<BulkEntry> entries = Search(false);
  answers = {IDOK, IDYES};
  EXPECT_TRUE(RunBulkSending(entries, {}, {}));
  EXPECT_TRUE(jpkGateway.uploaded.empty());
  EXPECT_EQ("Nie udało się wysłać żadnej deklaracji.\nCzy przedstawić szczegółowy raport?",
            LastMessage());
  EXPECT_EQ(std::vector<std::string>{"nie udało się wysłać deklaracji"}, Column(shown[0], 6));
  // A refused connection abandons the run before it starts.
  jpkGateway.connectError = "Brak połączenia";
  answers = {};
  EXPECT_FALSE(RunBulkSending(entries, {}, {}));
  EXPECT_EQ("Brak połączenia", LastMessage());
}

// A declaration written without its form's namespace (an edition whose
// published namespace is not known) is held back, named by its form and
// edition; the others go out.
TEST_F(BulkTest, ADeclarationWithoutItsNamespaceIsNotSent) {
  RowSpec unknown = Row("PIT-40", 24);
  unknown.name = "PIT-40(22)";
  unknown.doc =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><Deklaracja><Naglowek><KodFormularza kodPodatku=\"PIT\" "
      "kodSystemowy=\"PIT-40 (22)\" rodzajZobowiazania=\"Z\" wersjaSchemy=\"1-0E\">PIT-40</KodFormularza>"
      "</Naglowek></Deklaracja>";
  ExpectHeldBack(unknown, Row("VAT-7", 24), "nieznana przestrzeń nazw schematu PIT-40 (22) v1-0E");
}

// A signed PIT-36L of 2025, past what PIT-36L(20) serves, stays unsent with
// the text the form told; the one of 2024 goes.
TEST_F(BulkTest, ADeclarationPastItsNewestEditionIsNotSent) {
  RowSpec later = Row("PIT-36L", 24);
  later.from = MakePackedDate(2025, 1, 1);
  later.thru = MakePackedDate(2025, 12, 31);
  RowSpec served = later;
  served.from = MakePackedDate(2024, 1, 1);
  served.thru = MakePackedDate(2024, 12, 31);
  ASSERT_NE(NewerEditionText("PIT-36L", 2025), "");
  ExpectHeldBack(later, served, NewerEditionText("PIT-36L", 2025));
}

TEST_F(BulkTest, ReceiptsOfAllFirms) {
  const std::int32_t alfa = Firm("Alfa");
  const std::int32_t beta = Firm("Beta");
  const std::int32_t gamma = Firm("Gamma");
  AddEmployee(alfa, "Kowalski", "Jan");
  FakeJpkGateway jpkGateway;
  SetTestGateway(false);
  // Nothing waiting anywhere.
  FetchMissingUposForAllFirms();
  EXPECT_EQ("Nie stwierdzono brakujących UPO", LastMessage());
  RowSpec waiting = Row("VAT-7", 3301);
  waiting.ref = kRef;
  waiting.info = "Dokument w trakcie przetwarzania";
  InsertRow(false, alfa, waiting);
  // Sent with authorisation data through the micro-JPK service.
  RowSpec micro = Row("JPK_V7M", 3301);
  micro.ref = kRef;
  micro.type = 1;
  micro.auth = 2;
  InsertRow(false, gamma, micro);
  // 1030 waiting packages of one register: 1024 are asked about in one run.
  DbRef db;
  OpenFirmDatabase(db, beta);
  db.GetDatabase()->Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1029) "
      "INSERT INTO edeklar (sub, symbol, name, status, type, auth, ref, thru_date, from_date, doc) "
      "SELECT '', 'JPK_V7K', 'JPK_V7K(2)', 3300, 1, 0, 'R' || i, i, i, 'x' FROM n",
      0);
  db.Release();
  replies = {{200, UpoReply(301, "Dokument w trakcie przetwarzania", "")}};
  jpkGateway.answers = {{"", 2200, "Przyjęto", "<UPO/>", ""}};
  FetchMissingUposForAllFirms();
  ASSERT_EQ(1u, shown.size());
  const ReportContent& r = shown[0];
  EXPECT_EQ("UPO2", r.name);
  EXPECT_EQ("Raport z pobierania UPO", r.title);
  ASSERT_EQ(1u + 1024u + 1u, r.rows.size());
  EXPECT_EQ("Alfa", (*r.rows[0])[0].GetText());
  EXPECT_EQ("Dokument w trakcie przetwarzania", (*r.rows[0])[6].GetText());
  EXPECT_FALSE((*r.rows[0])[5].GetCheck());
  EXPECT_EQ(1024u + 1u, jpkGateway.queried.size());
  EXPECT_TRUE((*r.rows[1])[5].GetCheck());
  EXPECT_EQ("Przyjęto", (*r.rows[1])[6].GetText());
  EXPECT_EQ("[błąd pobierania]", (*r.rows.back())[6].GetText());
  EXPECT_EQ(JpkGateKind::MicroNew, jpkGateway.made.back());
  // The 1,024 rows the gateway failed on are told once, after the run.
  EXPECT_EQ(1, std::count_if(messages.begin(), messages.end(), [](const std::string& m) {
              return m.find("brak odpowiedzi") != std::string::npos;
            }));
  EXPECT_EQ(
      "Nie udało się pobrać statusu dokumentów JPK: 1024 (w raporcie \"[błąd pobierania]\").\n"
      "\nbrak odpowiedzi",
      LastMessage());
}

}  // namespace
