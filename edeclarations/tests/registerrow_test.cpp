// The register window's rules: markings, the hand status changes, the
// annotation, the delete guard and who signed.
#include <gtest/gtest.h>

#include "base/hash/base64.h"
#include "base/msgbox/msgbox.h"
#include "edeclarations/register/registerrow.h"
#include "edeclarations/register/signerinfo.h"
#include "edeclarations/tests/edektest.h"
#include "edeclarations/tests/registerfixture.h"
#include "edeclarations/tests/signingfixture.h"
#include "platform/crypto/aes.h"
#include "shell/app/apphelpers.h"
#include "shell/app/appstate.h"

namespace {

// The authorisation matters at status 24 alone, where 1 and 2 share a marking, 3 has its own and 0
// another; 2999 with authorisation 1 is marked like 2000 with none. The thousands are tested at
// both ends of their ranges. Statuses outside the known ones, such as 40, 1500 and 5000, get 0.
TEST(RegisterRowRules, MarkingsByStatusAndAuthorisation) {
  struct Case {
    int status, auth, marking;
  } cases[] = {
      {0, 0, 1},    {16, 0, 2},   {24, 1, 3},   {24, 2, 3},   {24, 3, 4},   {24, 0, 5},
      {32, 0, 6},   {48, 0, 6},   {2000, 0, 6}, {2999, 1, 6}, {3000, 0, 7}, {3999, 0, 7},
      {4000, 0, 8}, {4999, 0, 8}, {1500, 0, 0}, {5000, 0, 0}, {40, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.marking, RegisterRowMarking(c.status, c.auth)) << c.status << "/" << c.auth;
}

// Whether a status can be fetched depends on the row's type. For type 0 the status decides, and
// 2500 passes even without a reference; for type 1 a reference is needed, so 50 passes with one
// and not without. Deleting looks at the status alone: 16 and the 4xxx rows may go, while 32, 50
// and 3000 must stay.
TEST(RegisterRowRules, CommandGuards) {
  EdekRegisterRow row;
  struct Case {
    int status, type;
    std::string ref;
    bool fetch, remove;
  } cases[] = {
      {3000, 0, "r", true, false}, {2500, 0, "", true, false}, {1500, 0, "r", false, false},
      {32, 0, "", false, false},   {16, 0, "", false, true},   {4000, 0, "r", false, true},
      {50, 1, "r", true, false},   {50, 1, "", false, false},  {4300, 1, "r", true, true},
  };
  for (const Case& c : cases) {
    row.status = c.status;
    row.type = static_cast<std::uint8_t>(c.type);
    row.ref = c.ref;
    EXPECT_EQ(c.fetch, CanFetchRowStatus(row)) << c.status;
    EXPECT_EQ(c.remove, CanDeleteRegisterRow(c.status)) << c.status;
  }
  // Marking as filed by mistake needs both a fitting symbol and a fitting status. At 1200 VAT-UE
  // and the two JPK symbols pass and VAT-7 does not; further down VAT-UE fails too at 48.
  row.status = 1200;
  for (const auto& [symbol, allowed] : {std::pair{"VAT-7", false}, std::pair{"VAT-UE", true},
                                        std::pair{"JPK_V7M", true}, std::pair{"JPK_V7K", true}}) {
    row.symbol = symbol;
    EXPECT_EQ(allowed, CanMarkFiledByMistake(row)) << symbol;
  }
  row.symbol = "VAT-UE";
  row.status = 48;
  EXPECT_FALSE(CanMarkFiledByMistake(row));
  // The caption follows the status as well as the authorisation: 3 names the trusted profile at
  // 2200, but at 16 the caption falls back to the certificate.
  EXPECT_EQ("Pokaż dane &autoryzacyjne", SignerCommandText(24, 2));
  EXPECT_EQ("Pokaż &profil zaufany", SignerCommandText(2200, 3));
  EXPECT_EQ("Pokaż &certyfikat podpisu", SignerCommandText(16, 3));
}

// The hand status change as a rule: status S to target T, the row's type and
// authorisation, and the rows of the symbol walking back from its period end.
TEST(RegisterRowRules, StatusChangePlans) {
  const PackedDate from = MakePackedDate(2024, 3, 1);
  const PackedDate thru = MakePackedDate(2024, 3, 31);
  const PackedDate feb = MakePackedDate(2024, 2, 29);
  // Nothing means that the change is not made and no reason is given. The last three also stop the
  // change, each with its own refusal text.
  enum Outcome { Nothing, Proceed, Newer, OnlyOne, NotLast };
  struct Case {
    int s, t, type, auth;
    // The rows are given as id, status and end of period, newest first, and the changed row is
    // among them.
    std::vector<PeriodRow> earlier;
    Outcome outcome;
    bool filing, mistakeAsked, signatureAsked;
    // 1 goes with handing over (32), -1 with taking a handed-over row back from 48 to 16, and 0
    // with the changes that leave the time of sending alone.
    int timeSent;
  } cases[] = {
      {16, 16, 0, 0, {}, Nothing, false, false, false, 0},
      {2200, 0, 0, 0, {}, Nothing, false, false, false, 0},
      {16, 0, 1, 0, {}, Nothing, false, false, false, 0},
      {0, 16, 0, 0, {}, Proceed, true, false, false, 0},
      {0, 32, 0, 0, {}, Proceed, true, false, false, 1},
      {24, 0, 0, 0, {}, Proceed, false, false, true, 0},
      {24, 16, 0, 4, {}, Newer, false, false, false, 0},
      {48, 16, 0, 0, {{9, 48, thru}, {5, 0, thru}}, OnlyOne, false, false, false, -1},
      // A row with status 0 of a period that ended before this one began.
      {48, 16, 0, 0, {{9, 48, thru}, {5, 0, feb}}, Proceed, false, false, false, -1},
      {2200, 4000, 0, 0, {{9, 2200, thru}}, Proceed, false, true, false, 0},
      // Rows outside the filed range are passed over; a later filed row refuses.
      {2200, 4000, 0, 0, {{11, 4000, thru}, {9, 2200, thru}}, Proceed, false, true, false, 0},
      {2200, 4000, 0, 0, {{12, 2300, thru}, {9, 2200, thru}}, NotLast, false, false, false, 0},
  };
  for (const Case& c : cases) {
    EdekRegisterRow row;
    // The same 9 stands in the lists above. It lets the plan tell the row's own entry from the
    // others: {9, 2200} is no obstacle to marking row 9 as a mistake, whereas {12, 2300} before it
    // is.
    row.id = 9;
    row.symbol = "VAT-UE";
    row.from_date = from;
    row.thru_date = thru;
    row.status = c.s;
    row.type = static_cast<std::uint8_t>(c.type);
    row.auth = static_cast<std::uint8_t>(c.auth);
    // The plan is worked out from the row, the target and the list alone; no database is opened
    // here.
    const StatusChangePlan p = PlanStatusChange(row, c.t, c.earlier);
    const std::string what = std::to_string(c.s) + "->" + std::to_string(c.t);
    // Nothing and Proceed both have an empty refusal, so this comparison is what tells them apart.
    EXPECT_EQ(c.outcome == Proceed, p.proceed) << what;
    switch (c.outcome) {
      case Nothing:
      case Proceed:
        EXPECT_EQ("", p.refusal) << what;
        break;
      case Newer:
        EXPECT_EQ("Do zmiany statusu tego dokumentu potrzebna jest nowsza wersja programu",
                  p.refusal);
        break;
      case OnlyOne:
        EXPECT_EQ(LoadStringId(65372), p.refusal);
        break;
      case NotLast:
        EXPECT_EQ(
            "Oznaczyć jako złożony omyłkowo można tylko ostatni VAT-UE lub korektę za dany "
            "okres; potem ewentualnie poprzedni itd.\nTen nie jest ostatni za " +
                FormatPeriod(from, thru) + ".",
            p.refusal);
        break;
    }
    // The questions and the time of sending are looked at only for a change that goes ahead.
    if (!p.proceed) continue;
    EXPECT_EQ(c.filing, p.confirmFiling) << what;
    EXPECT_EQ(c.mistakeAsked, !p.mistakeQuestion.empty()) << what;
    EXPECT_EQ(c.signatureAsked, !p.signatureQuestion.empty()) << what;
    EXPECT_EQ(c.timeSent, p.timeSent) << what;
  }
  // Makes sure the string really is there. If it were missing, the comparisons above could match
  // one empty text with another.
  EXPECT_NE(std::string::npos, LoadStringId(65372).find("dokument  \"w przygotowaniu\""));
}

class RegisterRowTest : public EdekTest {
 protected:
  // The caller keeps the returned reference for as long as it uses the database, since GetDatabase
  // goes through it.
  DbRef Firm() {
    DbRef db;
    OpenFirmDatabase(db, 7);
    return db;
  }
};

// The two documents carry their proof differently. In the first the signature encloses the
// declaration, which has to be taken out of ds:Object; in the second the authorisation data is an
// element inside the declaration, which has to be removed from it. In both the declaration's own
// content must survive.
TEST_F(RegisterRowTest, TakingBackASignedRowDropsTheSignatureOrTheAuthorisationData) {
  const std::string declaration = "<Deklaracja xmlns=\"urn:d\"><Pole>1</Pole></Deklaracja>";
  RowSpec signedRow;
  signedRow.status = 24;
  signedRow.doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ds:Signature "
      "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:Object>" +
      declaration + "</ds:Object></ds:Signature>";
  // A copy keeps status 24. The other symbol makes it a different declaration from the first row,
  // so neither stands in the way of the other's change.
  RowSpec withData = signedRow;
  withData.symbol = "PIT-11";
  withData.auth = 1;
  withData.doc =
      "<Deklaracja xmlns=\"urn:d\"><Pole>1</Pole><podp:DaneAutoryzujace "
      "xmlns:podp=\"urn:p\"><podp:NIP>1</podp:NIP></podp:DaneAutoryzujace></Deklaracja>";
  const std::int32_t a = InsertRow(false, 7, signedRow);
  const std::int32_t b = InsertRow(false, 7, withData);
  DbRef db = Firm();
  // Cancel keeps the signature.
  answers = {IDCANCEL};
  // A refused question must leave the stored row as it was, which is read back from the database
  // below.
  EXPECT_FALSE(ChangeRegisterRowStatus(*db.GetDatabase(), 0, 7, a, 0));
  EXPECT_EQ("Zmiana statusu spowoduje usunięcie podpisu", LastMessage());
  EXPECT_EQ(24, StoredRow(false, 7, a).status);
  answers = {IDOK};
  EXPECT_TRUE(ChangeRegisterRowStatus(*db.GetDatabase(), 0, 7, a, 0));
  EdekRegisterRow row = StoredRow(false, 7, a);
  EXPECT_EQ(0, row.status);
  EXPECT_EQ(std::string::npos, row.doc.find("Signature"));
  EXPECT_NE(std::string::npos, row.doc.find("<Pole>1</Pole>"));
  answers = {IDOK};
  EXPECT_TRUE(ChangeRegisterRowStatus(*db.GetDatabase(), 0, 7, b, 16));
  EXPECT_EQ("Zmiana statusu spowoduje usunięcie danych autoryzacyjnych", LastMessage());
  row = StoredRow(false, 7, b);
  EXPECT_EQ(16, row.status);
  // The authorisation kind is cleared together with the data; otherwise the row would still claim
  // to hold it.
  EXPECT_EQ(0, row.auth);
  EXPECT_EQ(std::string::npos, row.doc.find("DaneAutoryzujace"));
}

// Both rows are VAT-7 for March 2024. Taking the one with 48 back to 16 would leave two unfiled
// rows for one period, as the other is still at 0, so the change is refused.
TEST_F(RegisterRowTest, StatusChangesWriteTheirTimesAndRefuseASecondPreparedRow) {
  RowSpec filed;
  filed.status = 48;
  filed.timeSent = std::time(nullptr) - 86400;
  const std::int32_t a = InsertRow(false, 7, filed);
  RowSpec preparing;
  preparing.status = 0;
  const std::int32_t b = InsertRow(false, 7, preparing);
  DbRef db = Firm();
  EXPECT_FALSE(ChangeRegisterRowStatus(*db.GetDatabase(), 0, 7, a, 16));
  EXPECT_EQ(LoadStringId(65372), LastMessage());
  EXPECT_EQ(48, StoredRow(false, 7, a).status);
  // Handing the prepared row over sets its time of sending and who changed it.
  SetCurrentUserId(0);
  answers = {IDYES};  // filed already: go on anyway
  EXPECT_TRUE(ChangeRegisterRowStatus(*db.GetDatabase(), 0, 7, b, 32));
  const EdekRegisterRow row = StoredRow(false, 7, b);
  EXPECT_EQ(32, row.status);
  // The row was written with a time of sending of 0, so a time within the last minute can only
  // come from this change.
  EXPECT_GT(row.time_sent, std::time(nullptr) - 60);
  // User id 0 is shown as "administrator".
  EXPECT_EQ("administrator", WhoChangedText(row.chgd_by));
}

// The declaration and its correction are both filed with 2200. The correction comes later in the
// period, so it has to be marked first; once it has 4000 it is passed over and the declaration can
// follow.
TEST_F(RegisterRowTest, OnlyTheLastFiledRowOfAPeriodIsMarkedFiledByMistake) {
  RowSpec first;
  first.symbol = "VAT-UE";
  first.status = 2200;
  first.ref = "0123456789abcdef0123456789abcdef";
  RowSpec correction = first;
  correction.korekta = 1;
  const std::int32_t a = InsertRow(false, 7, first);
  const std::int32_t b = InsertRow(false, 7, correction);
  DbRef db = Firm();
  EXPECT_FALSE(ChangeRegisterRowStatus(*db.GetDatabase(), 0, 7, a, 4000));
  EXPECT_NE(std::string::npos, LastMessage().find("Ten nie jest ostatni za"));
  answers = {IDOK};
  EXPECT_TRUE(ChangeRegisterRowStatus(*db.GetDatabase(), 0, 7, b, 4000));
  EXPECT_EQ("Deklaracja będzie traktowana jako niezłożona, i nie będzie można tego zmienić",
            LastMessage());
  // The change cannot be undone, so Cancel is the default button.
  EXPECT_EQ(MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2, types.back());
  EdekRegisterRow row = StoredRow(false, 7, b);
  EXPECT_EQ(4000, row.status);
  EXPECT_EQ("złożona omyłkowo", row.info);
  // Now the first one is the last filed.
  answers = {IDOK};
  EXPECT_TRUE(ChangeRegisterRowStatus(*db.GetDatabase(), 0, 7, a, 4000));
}

// Status 32 is one whose date may be set by hand, and the fixed old time of change makes it
// visible whether a call stamps the row. AnnotateRegisterRow takes the text and the date as
// pointers, and a null one leaves its field alone.
TEST_F(RegisterRowTest, AnnotationDateAndTextAndTheDeleteGuard) {
  RowSpec fields;
  fields.status = 32;
  fields.timeChanged = 1700000000;
  const std::int32_t a = InsertRow(false, 7, fields);
  DbRef db = Firm();
  // Only the text: the time of change stays.
  const std::string note = "przekazano biuru";
  EXPECT_TRUE(AnnotateRegisterRow(*db.GetDatabase(), a, &note, nullptr));
  EdekRegisterRow row = StoredRow(false, 7, a);
  EXPECT_EQ(note, row.note);
  EXPECT_EQ(1700000000, row.time_chgd);
  // A date: that day at noon, and the change is stamped.
  const CDate day(2024, 4, 25);
  EXPECT_TRUE(AnnotateRegisterRow(*db.GetDatabase(), a, nullptr, &day));
  row = StoredRow(false, 7, a);
  EXPECT_EQ("2024-04-25", FormatTimeSentCell(16, row.time_sent));
  // At status 1000 the cell shows the hour too, which is the way to see that the hand-set date is
  // stored as noon; at 16 it shows the day alone.
  EXPECT_EQ("2024-04-25 12:00", FormatTimeSentCell(1000, row.time_sent));
  EXPECT_GT(row.time_chgd, 1700000000);
  for (const auto& [status, enabled] :
       {std::pair{24, false}, std::pair{32, true}, std::pair{48, true}, std::pair{49, false}})
    EXPECT_EQ(enabled, AnnotationDateEnabled(status)) << status;
  // A filed row is never deleted, whatever the answer; another row is, on Yes.
  answers = {IDYES};
  EXPECT_FALSE(DeleteRegisterRow(*db.GetDatabase(), a));
  EXPECT_EQ(a, StoredRow(false, 7, a).id);
  fields.status = 16;
  const std::int32_t b = InsertRow(false, 7, fields);
  // The answers are set anew before each attempt, so the Yes meant for the filed row cannot delete
  // this one.
  answers = {IDNO};
  EXPECT_FALSE(DeleteRegisterRow(*db.GetDatabase(), b));
  EXPECT_EQ(LoadStringId(65189), LastMessage());
  answers = {IDYES};
  EXPECT_TRUE(DeleteRegisterRow(*db.GetDatabase(), b));
  EXPECT_EQ(0, StoredRow(false, 7, b).id);
}

TEST(SignerInfo, JpkAuthorisationDataAreReadOnlyWithTheStoredKey) {
  const std::string data =
      "<DaneAutoryzujace xmlns=\"http://e-deklaracje.mf.gov.pl/Repozytorium/Definicje/Podpis/\">"
      "<NIP>5250008198</NIP><ImiePierwsze>JAN</ImiePierwsze><Nazwisko>KOWALSKI</Nazwisko>"
      "<DataUrodzenia>1980-01-01</DataUrodzenia><Kwota>1234.5</Kwota></DaneAutoryzujace>";
  // AES-256 in CBC mode takes a 32-byte key and a 16-byte initialisation vector, and the sizes
  // here match that.
  const platform::crypto::Bytes k(32, 7), iv(16, 9);
  platform::crypto::Bytes cipher;
  ASSERT_TRUE(platform::crypto::Aes256CbcEncrypt(k, iv, data, cipher));
  EdekRegisterRow row;
  row.type = 1;
  row.auth = 1;
  row.status = 2200;
  row.doc = "<InitUpload><AuthData>" + Base64Encode(cipher.data(), cipher.size(), false) +
            "</AuthData></InitUpload>";
  // Without the key and the vector the data cannot be read back from the document, so the user
  // gets an explanation in place of the data.
  const SignerInfo none = DescribeSigner(row, {}, {});
  EXPECT_EQ(
      "Dane autoryzacyjne przekazano Ministerstwu Finansów w postaci zaszyfrowanej; program ich "
      "nie przechowuje.",
      none.text);
  const SignerInfo shown = DescribeSigner(row, std::vector<std::uint8_t>(k.begin(), k.end()),
                                          std::vector<std::uint8_t>(iv.begin(), iv.end()));
  // A find result of 0 means that the text begins with this. The comparison stops before the birth
  // date, and the check of the amount stops after its first digit, so how the two are formatted is
  // left open.
  EXPECT_EQ(0u, shown.text.find("Dane autoryzacyjne:\n\nNIP: 5250008198\nimię: JAN\nnazwisko: "
                                "KOWALSKI\ndata urodzenia: "));
  EXPECT_NE(std::string::npos, shown.text.find("\nkwota: 1"));
  EXPECT_EQ(MB_OK | MB_ICONINFORMATION, shown.type);
  // A 16-byte key is too short for AES-256 and is told as unreadable cipher parameters, before any
  // decrypting. A key of the right length but the wrong value gives the other message below.
  EXPECT_EQ("Nie można odczytać parametrów szyfru",
            DescribeSigner(row, std::vector<std::uint8_t>(16), std::vector<std::uint8_t>(16)).text);
  // The wrong key decrypts nothing readable.
  EXPECT_EQ(
      "Nie udało się odczytać danych autoryzacyjnych",
      DescribeSigner(row, std::vector<std::uint8_t>(32, 1), std::vector<std::uint8_t>(16, 9)).text);
}

// The row's authorisation chooses what is read: 3 takes the person's data from the trusted profile
// element inside the signature, 0 takes the signer's certificate. The namespaces in these
// documents are made up, so the elements are found although the signature's is not the standard
// one.
TEST(SignerInfo, TrustedProfileAndCertificate) {
  EdekRegisterRow row;
  row.status = 24;
  row.auth = 3;
  row.doc =
      "<Deklaracja><ds:Signature xmlns:ds=\"urn:ds\"><ppZP:DaneZPOsobyFizycznej "
      "xmlns:ppZP=\"urn:pp\" xmlns:os=\"urn:os\"><os:Imie>ANNA</os:Imie><os:Nazwisko>NOWAK"
      "</os:Nazwisko><os:PESEL>80010112345</os:PESEL></ppZP:DaneZPOsobyFizycznej>"
      "</ds:Signature></Deklaracja>";
  EXPECT_EQ("Profil zaufany:\n\nimię: ANNA\nnazwisko: NOWAK\nPESEL: 80010112345",
            DescribeSigner(row, {}, {}).text);
  TestQualifiedPki pki;
  const platform::crypto::Bytes der = pki.signer.certificate.Der();
  row.auth = 0;
  row.doc = "<ds:Signature xmlns:ds=\"urn:ds\"><ds:KeyInfo><ds:X509Data><ds:X509Certificate>" +
            Base64Encode(der.data(), der.size(), true) +
            "</ds:X509Certificate></ds:X509Data></ds:KeyInfo></ds:Signature>";
  const SignerInfo cert = DescribeSigner(row, {}, {});
  // The name can be read only from a certificate that was found, so the test stops here if there
  // is none.
  ASSERT_TRUE(cert.certificate);
  EXPECT_EQ("Jan Kowalski", cert.certificate.SubjectDisplayName());
  // A document with no signature gives a message instead of a failure.
  row.doc = "<Deklaracja/>";
  EXPECT_EQ("Nie udało się odczytać certyfikatu", DescribeSigner(row, {}, {}).text);
}

}  // namespace
