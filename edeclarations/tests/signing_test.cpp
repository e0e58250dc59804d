/*
 * Checks signing from canonical text up to a finished XAdES signature, with libxml2 and xmlsec as
 * independent judges. SigningTest signs with a PKCS#12 file from the user's store and replaces the
 * certificate dialog by a function that answers from the fixture's fields. CardTest builds on it
 * and signs through a SoftHSM2 token, with the token rule and the PIN prompt replaced as well.
 * These replacements outlive a single test, so TearDown has to put the former ones back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <openssl/pem.h>

#include "base/hash/base64.h"
#include "base/settings/profiles.h"
#include "base/xml/xmldom.h"
#include "edeclarations/signing/c14n.h"
#include "edeclarations/signing/certstore.h"
#include "edeclarations/signing/pkcs11card.h"
#include "edeclarations/signing/xades.h"
#include "edeclarations/tests/edektest.h"
#include "edeclarations/tests/signingfixture.h"
#include "edeclarations/tests/xmlsecverify.h"
#include "shell/app/appstate.h"

namespace {

// Builds a new tree on each call, so two calls with the same surname give equal documents; a later
// test compares against such a fresh copy.
XmlElemRef SampleDeclaration(std::string_view surname) {
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  root.SetAttribute("xmlns", "http://crd.gov.pl/wzor/2019/11/08/8836/");
  root.SetAttribute("xmlns:etd",
                    "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/");
  XmlElemRef header = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", "VAT-7");
  code.SetAttribute("kodSystemowy", "VAT-7 (20)");
  code.SetAttribute("wersjaSchemy", "1-0E");
  header.AppendChild(code);
  root.AppendChild(header);
  XmlElemRef person = XmlElemRef::New("etd:OsobaFizyczna");
  person.AddChildText("etd:Nazwisko", surname);
  // Covers the escapes of text nodes: canonical XML writes &, > and the carriage return as &amp;,
  // &gt; and &#xD;, but leaves quotation marks as they are.
  person.AddChildText("etd:Uwagi", "a > b & \"c\"\r\nd");
  root.AppendChild(person);
  return root;
}

TEST(C14nTest, OurTextEqualsLibxml2Canonicalisation) {
  XmlElemRef e = SampleDeclaration("Żółkiewska");
  XmlElemRef odd = XmlElemRef::New("etd:Pole", "x");
  // The value mixes characters that attributes escape with '>', which they keep. Setting zeta
  // before alfa also tests the ordering, since canonical XML sorts attributes by name.
  odd.SetAttribute("zeta", "a>b<c\"d\te\nf&g");
  odd.SetAttribute("alfa", "1");
  // Repeats the declaration already in force from the root. Canonical XML drops such a repetition,
  // and the same holds for the default namespace on Pusty below.
  odd.SetAttribute("xmlns:etd",
                   "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/");
  e.AppendChild(odd);
  XmlElemRef empty = XmlElemRef::New("Pusty");
  empty.SetAttribute("xmlns", "http://crd.gov.pl/wzor/2019/11/08/8836/");
  e.AppendChild(empty);
  const std::string ours = CanonicalXml(e);
  // libxml2 parses the tree's ordinary text and canonicalises it by itself, so an error in our own
  // rules cannot cancel out.
  EXPECT_EQ(ours, Libxml2Canonical(e.ToXmlText(true)));
  // The tree writer escapes '>' in attributes, which canonical XML does not.
  EXPECT_NE(ours.find("zeta=\"a>b&lt;c&quot;d&#x9;e&#xA;f&amp;g\""), std::string::npos);
  EXPECT_EQ(ours.find("<etd:Pole xmlns:etd"), std::string::npos);  // declared above already
}

class SigningTest : public EdekTest {
 protected:
  // With cryptoki at 0 the certificate comes from the store and not from a card. The chooser
  // captures this fixture, so it must not stay installed after the test.
  void SetUp() override {
    GetProgramSettings().cryptoki = 0;
    old_ = SetCertificateChooser(
        [this](const std::vector<SigningCertificate>& list, bool, int& index, std::string& pin) {
          offered = list.size();
          index = 0;
          pin = typedPin;
          return chooseOk;
        });
  }
  void TearDown() override { SetCertificateChooser(old_); }

  // Its constructor sets the qualified roots before SetUp runs; the signer is in the store only
  // after a test calls Store.
  TestQualifiedPki pki;
  std::size_t offered = 0;
  std::string typedPin = "1234";
  bool chooseOk = true;

 private:
  CertificateChooser old_;
};

// Reads the digest of the second ds:Reference, the one that covers the document. It takes the
// sibling right after the first Reference, so it depends on the order in which the signature is
// written.
std::string SecondDigest(const std::string& signedXml) {
  XmlElemRef sig = ParseXml(signedXml, "ds:Signature", false);
  XmlElemRef info = sig.GetChild("ds:SignedInfo");
  XmlElemRef ref = info.GetChild("ds:Reference").NextSibling();
  return ref.GetChild("ds:DigestValue").GetText();
}

TEST_F(SigningTest, StoreCertificateSignsAVerifiableEnvelopingXades) {
  pki.Store("jan.p12", "1234");
  const XmlElemRef doc = SampleDeclaration("Kowalski");
  const std::string signedXml = SignXmlXades(doc, true);
  ASSERT_FALSE(signedXml.empty()) << LastMessage();
  EXPECT_EQ(offered, 1u);
  EXPECT_TRUE(VerifyWithXmlsec(signedXml, pki.SignerPem()));
  // The caller's tree stays as it was.
  EXPECT_EQ(doc.ToXmlText(false), SampleDeclaration("Kowalski").ToXmlText(false));
  XmlElemRef sig = ParseXml(signedXml, "ds:Signature", false);
  // The serial number is expected in decimal. 256 takes two bytes, 01 00, so hexadecimal output or
  // swapped bytes would show here.
  EXPECT_EQ(sig.GetDescendantText("ds:X509SerialNumber"), "256");
  EXPECT_EQ(sig.GetDescendantText("ds:X509IssuerName"),
            "OID.2.5.4.97=VATPL-5250008198, CN=Narodowe Centrum Certyfikacji, "
            "O=Narodowy Bank Polski, C=PL");
  const platform::crypto::Bytes der = pki.signer.certificate.Der();
  EXPECT_EQ(sig.GetDescendantText("ds:X509Certificate"),
            Base64Encode(der.data(), der.size(), false));
  // Signing stores the choice as the issuer's common name and the serial number, the form that
  // PreselectedCertificate looks up.
  EXPECT_EQ(GetUserIniString("Settings", "Cert", ""), "Narodowe Centrum Certyfikacji #256");

  // One changed character changes the document's digest, and only that one.
  const std::string other = SignXmlXades(SampleDeclaration("Kowalska"), true);
  EXPECT_NE(SecondDigest(other), SecondDigest(signedXml));
  const auto firstDigest = [](const std::string& x) {
    return ParseXml(x, "ds:Signature", false)
        .GetChild("ds:SignedInfo")
        .GetChild("ds:Reference")
        .GetChild("ds:DigestValue")
        .GetText();
  };
  // The first reference does not cover the document's content, so its digest stays equal for both
  // surnames.
  EXPECT_EQ(firstDigest(other), firstDigest(signedXml));
  // A signature changed after signing does not verify.
  std::string tampered = signedXml;
  // Both words have eight letters, so the content changes but not the length. The name must occur
  // in the signature as readable text, or replace would throw.
  tampered.replace(tampered.find("Kowalski"), 8, "Nowakows");
  EXPECT_FALSE(VerifyWithXmlsec(tampered, pki.SignerPem()));
}

TEST_F(SigningTest, TheSigningTestSignsTwiceAndTellsHowItWent) {
  pki.Store("jan.p12", "1234");
  // Each row sets what the replaced chooser answers and lists the complete messages expected. The
  // wrong PIN gives one message, so the second signing is not attempted after the first fails.
  struct Case {
    const char* what;
    bool choose;
    std::string pin;
    std::vector<std::string> messages;
  } cases[] = {
      {"signed twice", true, "1234", {"Podpisywanie się powiodło"}},
      {"a wrong PIN ends it with its own message", true, "9999", {"Błędny PIN"}},
      {"a cancelled choice says nothing", false, "1234", {}},
  };
  for (const Case& c : cases) {
    chooseOk = c.choose;
    typedPin = c.pin;
    messages.clear();
    RunSigningTest();
    EXPECT_EQ(messages, c.messages) << c.what;
  }
}

TEST_F(SigningTest, CertificateChoiceRulesAndPins) {
  // Nothing in the store: the designed message and no dialog.
  EXPECT_EQ(SignXmlXades(SampleDeclaration("K"), true), "");
  EXPECT_EQ(LastMessage(),
            "Nie znaleziono certyfikatów zdatnych do podpisania dokumentu (muszą być "
            "kwalifikowane i ważne)");
  // A certificate of another root is not offered when only qualified ones are.
  const kalder::testing::TestIdentity stranger =
      kalder::testing::MakeTestIdentity({{{"CN", "Obca Osoba"}}, 9, 0, 0, false, 2048}, nullptr);
  platform::win::CreateDirectories(CertificateStoreFolder());
  const auto p12 =
      platform::crypto::MakePkcs12(stranger.key, stranger.certificate, {}, "1234", true);
  kalder::testing::WriteFile(CertificateStoreFolder() + "/obcy.p12",
                             std::string(p12.begin(), p12.end()));
  pki.Store("jan.p12", "1234");
  std::string pin;
  // The last argument limits the offer to qualified certificates: with true one of the two files
  // is offered, with false both.
  ASSERT_TRUE(ChooseSigningCertificate(pin, false, true).has_value());
  EXPECT_EQ(offered, 1u);
  ASSERT_TRUE(ChooseSigningCertificate(pin, false, false).has_value());
  EXPECT_EQ(offered, 2u);

  const std::vector<SigningCertificate> list = ListStoreCertificates();
  ASSERT_EQ(list.size(), 2u);
  // The checks below rely on this order: Jan Kowalski at index 0 and the stranger at index 1.
  const SigningCertificate& jan = list[0];
  EXPECT_EQ(jan.subject, "Jan Kowalski");
  // An empty PIN passes unless it is required now. "123" fails on its length, while "9999" is long
  // enough and fails because it does not open the file.
  struct PinCase {
    std::string pin;
    bool now;
    bool accepted;
    std::string message;
  } cases[] = {
      {"123", false, false, "Jeśli pole PIN jest niepuste, to musi zawierać przynajmniej 4 znaki"},
      {"", true, false, "Trzeba podać PIN teraz"},
      {"", false, true, ""},
      {"9999", false, false, "Błędny PIN"},
      {"1234", true, true, ""},
  };
  for (const PinCase& c : cases) {
    messages.clear();
    EXPECT_EQ(CheckCertificatePin(jan, c.pin, c.now), c.accepted) << c.pin;
    EXPECT_EQ(LastMessage(), c.message) << c.pin;
  }
  // The dialog preselects the stored certificate, or an older setting's text.
  EXPECT_EQ(PreselectedCertificate(list, "Obca Osoba #9"), 1);
  EXPECT_EQ(PreselectedCertificate(list, "Obca Osoba (Obca Osoba)"), 1);
  // A setting that matches no certificate falls back to the first entry.
  EXPECT_EQ(PreselectedCertificate(list, "nieznany #1"), 0);
}

// A SoftHSM2 token holding the signer's key and certificate.
class CardTest : public SigningTest {
 protected:
  static constexpr const char* kModule = "/usr/lib/softhsm/libsofthsm2.so";

  // The order matters: the configuration must be in place before the tool and the module look for
  // tokens, and the token must exist before a certificate can be written to it. A machine without
  // the module skips the test.
  void SetUp() override {
    SigningTest::SetUp();
    if (!std::filesystem::exists(kModule)) GTEST_SKIP() << "softhsm2 is not installed";
    kalder::testing::WriteFile(tokens.file("softhsm2.conf"),
                               "directories.tokendir = " + tokens.path() +
                                   "\n"
                                   "objectstore.backend = file\nlog.level = ERROR\n");
    conf_ =
        std::make_unique<kalder::testing::ScopedEnv>("SOFTHSM2_CONF", tokens.file("softhsm2.conf"));
    const std::string key = tokens.file("key.pem");
    // The key is written without a cipher, because the import command below is given no password
    // for the file.
    FILE* f = std::fopen(key.c_str(), "w");
    PEM_write_PrivateKey(f, pki.signer.key.Get(), nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    std::filesystem::create_directories(tokens.file("store"));
    // The import runs only when the token was initialised. The key gets id 01, the same CKA_ID
    // that ImportCertificate gives the certificate, which is how PKCS#11 pairs the two.
    ASSERT_EQ(std::system(("softhsm2-util --init-token --free --label karta --so-pin 87654321 "
                           "--pin 1234 >/dev/null 2>&1 && softhsm2-util --import " +
                           key + " --token karta --label podpis --id 01 --pin 1234 >/dev/null 2>&1")
                              .c_str()),
              0);
    ImportCertificate();
    // The 2 in Kind2 is the number the test passes to SelectCryptokiLibrary.
    SetMachineIniString("Cryptoki", "Kind2", kModule);
    // Accepts the token by its label alone, whatever its maker.
    oldRule_ = SetTokenRule(
        [](const std::string&, const std::string& label, bool) { return label == "karta"; });
    oldAsker_ =
        SetPinAsker([this](const SigningCertificate& cert, bool qualified,
                           const std::function<bool(const std::string&)>& check, std::string& pin) {
          askedFor = cert.subject;
          askedQualified = qualified;
          // Tries the PINs in turn, as a user typing them would, and stops at the first one
          // accepted. An empty list acts as a user who gives none.
          for (const std::string& p : pins) {
            if (check(p)) {
              pin = p;
              return true;
            }
          }
          return false;
        });
  }
  // TearDown also runs when SetUp was skipped, and then no token rule has been saved, hence the
  // test of oldRule_. The card is unloaded while its configuration and token folder still exist.
  void TearDown() override {
    UnloadSignatureCard();
    if (oldRule_) SetTokenRule(oldRule_);
    SetPinAsker(oldAsker_);
    GetProgramSettings().cryptoki = 0;
    SigningTest::TearDown();
  }
  // The certificate object, written through the module as a card's maker would.
  void ImportCertificate();

  kalder::testing::TempDir tokens;
  std::vector<std::string> pins;
  std::string askedFor;
  bool askedQualified = false;

 private:
  std::unique_ptr<kalder::testing::ScopedEnv> conf_;
  TokenRule oldRule_;
  PinAsker oldAsker_;
};

}  // namespace

#include <dlfcn.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <p11-kit/pkcs11.h>

// Works through the module's function table: finds the token, logs in as its user and creates the
// certificate object. It finalizes the module at the end, so that the code under test can
// initialise it anew.
void CardTest::ImportCertificate() {
  void* module = dlopen(kModule, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr);
  auto getList = reinterpret_cast<CK_C_GetFunctionList>(dlsym(module, "C_GetFunctionList"));
  CK_FUNCTION_LIST_PTR f = nullptr;
  ASSERT_EQ(getList(&f), CKR_OK);
  ASSERT_EQ(f->C_Initialize(nullptr), CKR_OK);
  CK_ULONG count = 1;
  CK_SLOT_ID slot = 0;
  std::vector<CK_SLOT_ID> slots(8);
  // On entry count is the capacity of slots, on return the number of slots filled in.
  count = 8;
  ASSERT_EQ(f->C_GetSlotList(CK_TRUE, slots.data(), &count), CKR_OK);
  for (CK_ULONG i = 0; i < count; ++i) {
    CK_TOKEN_INFO info{};
    f->C_GetTokenInfo(slots[i], &info);
    // PKCS#11 labels are padded with blanks and have no terminator, so only the first five
    // characters are compared. The slot is sought by label because SoftHSM assigns the slot number
    // itself.
    if (std::string(reinterpret_cast<char*>(info.label), 5) == "karta") slot = slots[i];
  }
  CK_SESSION_HANDLE session = 0;
  // Creating an object on the token needs a read-write session as well as the login that follows.
  ASSERT_EQ(f->C_OpenSession(slot, CKF_SERIAL_SESSION | CKF_RW_SESSION, nullptr, nullptr, &session),
            CKR_OK);
  CK_UTF8CHAR pin[] = "1234";
  ASSERT_EQ(f->C_Login(session, CKU_USER, pin, 4), CKR_OK);
  const platform::crypto::Bytes der = pki.signer.certificate.Der();
  CK_OBJECT_CLASS cls = CKO_CERTIFICATE;
  CK_CERTIFICATE_TYPE type = CKC_X_509;
  CK_BBOOL yes = CK_TRUE;
  unsigned char id = 1;
  unsigned char* subject = nullptr;
  // Given a null pointer, i2d_X509_NAME allocates the buffer itself, so it must be released with
  // OPENSSL_free.
  const int subjectLength =
      i2d_X509_NAME(X509_get_subject_name(pki.signer.certificate.Get()), &subject);
  // CKA_TOKEN makes the object stay on the token after the session closes; without it the
  // certificate would vanish before the test looks for it.
  CK_ATTRIBUTE attrs[] = {{CKA_SUBJECT, subject, static_cast<CK_ULONG>(subjectLength)},
                          {CKA_CLASS, &cls, sizeof cls},
                          {CKA_CERTIFICATE_TYPE, &type, sizeof type},
                          {CKA_TOKEN, &yes, sizeof yes},
                          {CKA_ID, &id, 1},
                          {CKA_VALUE, const_cast<unsigned char*>(der.data()), der.size()}};
  CK_OBJECT_HANDLE object = 0;
  // The result is kept and checked after the free, because a failed ASSERT returns at once and
  // would leave subject allocated.
  const CK_RV created = f->C_CreateObject(session, attrs, 6, &object);
  OPENSSL_free(subject);
  ASSERT_EQ(created, CKR_OK);
  f->C_Logout(session);
  f->C_CloseSession(session);
  f->C_Finalize(nullptr);
  dlclose(module);
}

namespace {

TEST_F(CardTest, TheTokenIsFoundThePinCheckedAndTheSignatureVerifies) {
  ASSERT_TRUE(SelectCryptokiLibrary(2)) << LastMessage();
  EXPECT_EQ(LastMessage(),
            std::string("Pomyślnie załadowano bibliotekę Cryptoki:\n\"") + kModule + "\"");
  EXPECT_EQ(GetProgramSettings().cryptoki, 2);
  // "12" is refused for its length and "0000" by the token, which gives the two messages expected
  // below; the third PIN signs.
  pins = {"12", "0000", "1234"};
  messages.clear();
  const std::string signedXml = SignXmlXades(SampleDeclaration("Kowalski"), true);
  ASSERT_FALSE(signedXml.empty()) << LastMessage();
  EXPECT_EQ(askedFor, "Jan Kowalski");
  EXPECT_TRUE(askedQualified);
  EXPECT_EQ(messages,
            (std::vector<std::string>{"PIN musi mieć przynajmniej 4 znaki", "Błędny PIN"}));
  EXPECT_TRUE(VerifyWithXmlsec(signedXml, pki.SignerPem()));
  EXPECT_NE(SignatureCardDiagnostics().find("label: 'karta'"), std::string::npos);
  EXPECT_NE(SignatureCardDiagnostics().find("kwalifikowany\n"), std::string::npos);

  // A user who gives no PIN: the card is asked for again, then given up.
  pins = {};
  // Cancels the request to insert a card; otherwise the search would start again.
  answers = {IDCANCEL};
  EXPECT_FALSE(OpenSignatureCard());
  EXPECT_EQ(LastMessage(), "Włóż kartę kryptograficzną z certyfikatem kwalifikowanym");
  EXPECT_NE(SignatureCardDiagnostics().find("Użytkownik nie podał PIN"), std::string::npos);
}

TEST(CardNamesTest, ReturnValuesAndTokenRule) {
  // The name drops the CKR_ prefix and turns just the first underscore into a space, as READ_ONLY
  // shows. A code without a name appears in lower-case hexadecimal.
  EXPECT_EQ(CkrErrorName(0xA0), "PIN INCORRECT");
  EXPECT_EQ(CkrErrorName(0x10), "ATTRIBUTE READ_ONLY");
  EXPECT_EQ(CkrErrorName(1), "CANCEL");
  EXPECT_EQ(CkrErrorName(0x1B0), "#1b0");
  EXPECT_TRUE(IsSignatureToken("Unizeto Technologies SA", "profil bezpieczny", false));
  EXPECT_TRUE(IsSignatureToken("NXP", "Generic PKI", false));
  // The same profile label counts with Unizeto as the maker but not with another one, while a true
  // third argument accepts even an unknown token.
  EXPECT_FALSE(IsSignatureToken("Inny", "profil bezpieczny", false));
  EXPECT_TRUE(IsSignatureToken("Inny", "x", true));
}

}  // namespace
