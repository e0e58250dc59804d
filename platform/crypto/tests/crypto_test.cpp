/*
 * Checks the certificate, PKCS #12, RSA, AES and stream functions against expected values, against
 * one another and against the openssl command-line tool. Keys and certificates are made during the
 * run by the test PKI, several under one shared root, and files go into a TempDir. Keys and
 * vectors are mostly new in each run, so the tests compare round trips and agreement between two
 * routes instead of stored cipher text. The comparisons with the tool need openssl to be found by
 * the shell.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/crypto/aes.h"
#include "platform/crypto/csr.h"
#include "platform/crypto/pkcs12.h"
#include "platform/crypto/rsa.h"
#include "platform/crypto/stream.h"
#include "platform/crypto/testing/testpki.h"
#include "platform/crypto/x509.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"

using namespace platform::crypto;
using kalder::testing::MakeTestIdentity;
using kalder::testing::TempDir;
using kalder::testing::TestCertificateSpec;
using kalder::testing::TestIdentity;

namespace {

// The self-signed authority that several tests issue from. It is made on the first call and then
// kept, which spares repeated RSA key generation and means that every caller in the process sees
// the same key and certificate. The zero dates make it valid from a day ago for a year ahead.
const TestIdentity& Root() {
  static const TestIdentity root = MakeTestIdentity({{{"C", "PL"},
                                                      {"O", "Narodowy Bank Polski"},
                                                      {"CN", "Narodowe Centrum Certyfikacji"},
                                                      {"2.5.4.97", "VATPL-5250008198"}},
                                                     1,
                                                     0,
                                                     0,
                                                     true,
                                                     2048},
                                                    nullptr);
  return root;
}

}  // namespace

TEST(X509Test, NamesSerialAndDatesInTheSigningForms) {
  TestCertificateSpec wanted;
  // The organisation holds both quotes and a comma, which forces quoting in the printed name: the
  // whole value is put in quotes and each inner quote is doubled.
  wanted.subject = {{"C", "PL"},
                    {"O", "Biuro \"Rachunek\", s.c."},
                    {"CN", "Jan Kowalski"},
                    {"serialNumber", "PNOPL-80010112345"}};
  // 256 takes two bytes, 01 00, so reading them in the wrong order would show as 1.
  wanted.serial = 256;
  wanted.notBefore = 1700000000;
  wanted.notAfter = 1800000000;
  const TestIdentity signer = MakeTestIdentity(wanted, &Root());
  const Certificate& c = signer.certificate;
  EXPECT_EQ(c.SubjectName(),
            "C=PL, O=\"Biuro \"\"Rachunek\"\", s.c.\", CN=Jan Kowalski, "
            "SERIALNUMBER=PNOPL-80010112345");
  EXPECT_EQ(c.IssuerName(false),
            "C=PL, O=Narodowy Bank Polski, CN=Narodowe Centrum Certyfikacji, "
            "OID.2.5.4.97=VATPL-5250008198");
  EXPECT_EQ(c.IssuerName(true),
            "OID.2.5.4.97=VATPL-5250008198, CN=Narodowe Centrum Certyfikacji, "
            "O=Narodowy Bank Polski, C=PL");
  EXPECT_EQ(c.SubjectDisplayName(), "Jan Kowalski");
  EXPECT_EQ(c.IssuerDisplayName(), "Narodowe Centrum Certyfikacji");
  EXPECT_EQ(c.SerialDecimal(), "256");
  EXPECT_EQ(c.NotBefore(), 1700000000);
  EXPECT_EQ(c.NotAfter(), 1800000000);
  // One second before the validity starts.
  EXPECT_FALSE(c.IsValidAt(1699999999));
  const Bytes der = c.Der();
  EXPECT_TRUE(Certificate::FromBytes(der.data(), der.size()).SameAs(c));
}

TEST(X509Test, ChainsAreCheckedAgainstTheRootsFolder) {
  TempDir roots;
  // The folder holds the root alone; the intermediate reaches the verifier only as an argument, so
  // leaving it out breaks the path.
  kalder::testing::WritePem(Root().certificate, roots.file("nccert.pem"));
  const TestIdentity intermediate = MakeTestIdentity(
      {{{"C", "PL"}, {"CN", "Centrum Kwalifikowane"}}, 2, 0, 0, true, 2048}, &Root());
  const TestIdentity signer =
      MakeTestIdentity({{{"CN", "Jan Kowalski"}}, 3, 0, 0, false, 2048}, &intermediate);
  // Self-signed and absent from the roots folder, so it counts as a chain that could not be built,
  // not as one that failed.
  const TestIdentity stranger = MakeTestIdentity({{{"CN", "Obcy"}}, 4, 0, 0, false, 2048}, nullptr);
  // All checks share this moment. The certificates end a year from now, so the check three years
  // ahead falls outside their validity.
  const std::time_t now = std::time(nullptr);

  ChainResult good =
      VerifyCertificateChain(signer.certificate, {intermediate.certificate}, roots.path(), now);
  EXPECT_EQ(good.check, ChainCheck::Trusted);
  EXPECT_TRUE(good.root.SameAs(Root().certificate));
  // Without the intermediate no issuer is found: not built, not refused.
  EXPECT_EQ(VerifyCertificateChain(signer.certificate, {}, roots.path(), now).check,
            ChainCheck::NotBuilt);
  EXPECT_EQ(VerifyCertificateChain(stranger.certificate, {}, roots.path(), now).check,
            ChainCheck::NotBuilt);
  // After the end of its validity the chain breaks.
  EXPECT_EQ(VerifyCertificateChain(signer.certificate, {intermediate.certificate}, roots.path(),
                                   now + 3 * 365 * 86400)
                .check,
            ChainCheck::Failed);
  // With an empty folder name there are no roots to reach, and the result is again NotBuilt.
  EXPECT_EQ(VerifyCertificateChain(signer.certificate, {}, "", now).check, ChainCheck::NotBuilt);
}

TEST(Pkcs12Test, PasswordOpensTheFileAndPlainCertificatesShowWithoutIt) {
  const TestIdentity signer =
      MakeTestIdentity({{{"CN", "Anna Nowak"}}, 7, 0, 0, false, 2048}, &Root());
  // With plain set, the certificates can be listed without the password: the signer's and the
  // root's make 2. Otherwise the listing is empty, though the file itself is sound.
  struct Case {
    bool plain;
    size_t shownWithoutPassword;
  } cases[] = {{true, 2}, {false, 0}};
  for (const Case& c : cases) {
    const Bytes file =
        MakePkcs12(signer.key, signer.certificate, {Root().certificate}, "1234", c.plain);
    ASSERT_FALSE(file.empty());
    const std::vector<Certificate> shown = Pkcs12Certificates(file);
    ASSERT_EQ(shown.size(), c.shownWithoutPassword);
    if (!shown.empty()) {
      // The certificate that belongs to the key comes before the extra ones.
      EXPECT_TRUE(shown.front().SameAs(signer.certificate));
    }
    Pkcs12Contents contents;
    // A wrong password and bytes that are no PKCS #12 file must give different results, so a
    // caller can tell when asking again makes sense.
    EXPECT_EQ(OpenPkcs12(file, "4321", contents), Pkcs12Result::WrongPassword);
    EXPECT_EQ(OpenPkcs12(Bytes{1, 2, 3}, "1234", contents), Pkcs12Result::NotPkcs12);
    ASSERT_EQ(OpenPkcs12(file, "1234", contents), Pkcs12Result::Ok);
    EXPECT_TRUE(contents.certificate.SameAs(signer.certificate));
    // The chain holds just the root passed as an extra; the signer's own certificate is kept apart
    // from it.
    ASSERT_EQ(contents.chain.size(), 1u);
    // Signing with the key from the file and verifying with the original certificate shows that
    // the two belong together. Changing one letter's case must then spoil the signature.
    const Bytes sig = SignSha256Pkcs1(contents.key, "dokument");
    EXPECT_TRUE(VerifySha256Pkcs1(signer.certificate, "dokument", sig));
    EXPECT_FALSE(VerifySha256Pkcs1(signer.certificate, "dokumenT", sig));
  }
}

TEST(CipherTest, AesRoundTripAndRsaEncryptionToACertificate) {
  const Bytes key = RandomBytes(32);
  const Bytes iv = RandomBytes(16);
  ASSERT_EQ(key.size(), 32u);
  Bytes cipher;
  // The text has 17 characters but 26 bytes in UTF-8, so padding brings the cipher text to 32
  // bytes.
  ASSERT_TRUE(Aes256CbcEncrypt(key, iv, "zażółć gęślą jaźń", cipher));
  EXPECT_EQ(cipher.size() % 16, 0u);
  Bytes plain;
  ASSERT_TRUE(Aes256CbcDecrypt(key, iv, cipher, plain));
  EXPECT_EQ(std::string(plain.begin(), plain.end()), "zażółć gęślą jaźń");
  Bytes otherKey = key;
  otherKey[0] ^= 1;
  Bytes garbage;
  // A wrong key almost always breaks the padding; it never gives the text.
  if (Aes256CbcDecrypt(otherKey, iv, cipher, garbage)) {
    EXPECT_NE(std::string(garbage.begin(), garbage.end()), "zażółć gęślą jaźń");
  }
  // A 16-byte key would suit AES-128; here it must be refused, not stretched or padded.
  EXPECT_FALSE(Aes256CbcEncrypt(Bytes(16), iv, "x", cipher));

  const Bytes wrapped = RsaEncryptPkcs1(Root().certificate, key.data(), key.size());
  // PKCS #1 output is as long as the modulus whatever goes in: 2048 bits make 256 bytes.
  EXPECT_EQ(wrapped.size(), 256u);
  Bytes unwrapped;
  EXPECT_TRUE(RsaDecryptPkcs1(Root().key, wrapped, unwrapped));
  EXPECT_EQ(unwrapped, key);
  // The DER header for SHA-256 takes 19 bytes and the digest 32, together 51.
  EXPECT_EQ(Sha256DigestInfo("abc").size(), 51u);
}

// Pieces of every size give what the one-shot functions give, and a stream
// that decrypts undoes the padding.
TEST(CipherTest, StreamsAgreeWithOneShotWhateverThePieces) {
  const Bytes key = RandomBytes(32);
  const Bytes iv = RandomBytes(16);
  std::string text;
  for (int i = 0; i < 5000; ++i) text += static_cast<char>('a' + i % 26);
  // Nothing, one byte short of a block, exactly one block, and many blocks with a part left over.
  // With padding these give 16, 16, 32 and 5008 bytes.
  for (std::size_t total : {std::size_t{0}, std::size_t{15}, std::size_t{16}, std::size_t{5000}}) {
    const std::string plain = text.substr(0, total);
    Bytes whole;
    ASSERT_TRUE(Aes256CbcEncrypt(key, iv, plain, whole));
    // Pieces of 1 and 7 bytes keep ending inside a block, so the context must hold the remainder;
    // 4096 cuts the longest text into 4096 and 904.
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      AesCbcStream enc;
      ASSERT_TRUE(enc.Start(true, key, iv));
      Bytes out;
      // For the empty text this loop never runs, and Final alone must produce the one block of
      // padding.
      for (std::size_t at = 0; at < plain.size(); at += piece)
        ASSERT_TRUE(enc.Update(plain.data() + at, std::min(piece, plain.size() - at), out));
      ASSERT_TRUE(enc.Final(out));
      EXPECT_EQ(out, whole) << total << "/" << piece;
      AesCbcStream dec;
      ASSERT_TRUE(dec.Start(false, key, iv));
      Bytes back;
      // While decrypting, the last full block is held back until Final, since only then is it
      // known to be the one with the padding.
      for (std::size_t at = 0; at < out.size(); at += piece)
        ASSERT_TRUE(dec.Update(out.data() + at, std::min(piece, out.size() - at), back));
      ASSERT_TRUE(dec.Final(back));
      EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    }
  }
  AesCbcStream wrong;
  EXPECT_FALSE(wrong.Start(true, Bytes(31), iv));
  Md5Stream md5;
  // Feeding "a" and then "bc" must give the digest of "abc", wherever the cut falls.
  md5.Update("a", 1);
  md5.Update("bc", 2);
  const Bytes digest = md5.Final();
  const Bytes expected = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                          0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  EXPECT_EQ(digest, expected);
}

TEST(RsaTest, BarePublicKeyEncryptsForItsPrivateKey) {
  const TestIdentity id = MakeTestIdentity({{{"CN", "KSeF test"}}, 7, 0, 0, false, 2048}, nullptr);
  // Only the public key's DER is handed to the encryption below, with no certificate around it.
  const Bytes spki = PublicKeyInfoDer(id.key);
  ASSERT_FALSE(spki.empty());
  const std::string token = "0123456789ABCDEF|1696500930123";
  const Bytes cipher = RsaEncryptPkcs1(spki, token.data(), token.size());
  ASSERT_EQ(cipher.size(), 256u);
  Bytes plain;
  ASSERT_TRUE(RsaDecryptPkcs1(id.key, cipher, plain));
  EXPECT_EQ(std::string(plain.begin(), plain.end()), token);

  RsaFailure failure;
  // Forty bytes cut the structure off inside the key, so the outer length promises more than is
  // there. The failure must then name the OpenSSL call that could not read it, not a later
  // encryption step.
  const Bytes damaged(spki.begin(), spki.begin() + 40);
  EXPECT_TRUE(RsaEncryptPkcs1(damaged, "x", 1, &failure).empty());
  EXPECT_STREQ(failure.function, "d2i_PUBKEY");
}

namespace {

// ASSERT_NE leaves only this helper when the file cannot be opened; the failure is recorded but
// the calling test runs on.
void WriteBytes(const std::string& path, const Bytes& data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

// A file that cannot be opened reads as empty, so the check that uses the bytes has to notice. The
// int c keeps a 0xFF byte distinct from EOF.
Bytes ReadBytes(const std::string& path) {
  Bytes out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
      out.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
  }
  return out;
}

}  // namespace

// The OAEP parameters (SHA-256 digest, MGF1 with SHA-256) checked against the
// openssl tool: what it encrypts with them our decryption opens, and the
// other way round, while the default SHA-1 OAEP does not open.
TEST(RsaTest, OaepWithSha256AgreesWithTheOpensslTool) {
  const TestIdentity id = MakeTestIdentity({{{"CN", "KSeF OAEP"}}, 8, 0, 0, false, 2048}, nullptr);
  const Bytes spki = PublicKeyInfoDer(id.certificate);
  // The certificate and the private key must give the same public key, byte for byte.
  ASSERT_EQ(spki, PublicKeyInfoDer(id.key));
  TempDir dir;
  // 32 bytes, well under the 190 that OAEP with SHA-256 can carry in a 256-byte block (256 - 2 *
  // 32 - 2).
  const std::string key = "0123456789abcdef0123456789abcdef";
  WriteBytes(dir.file("plain"), Bytes(key.begin(), key.end()));
  WriteBytes(dir.file("pub.der"), spki);
  const std::string oaep256 =
      " -pkeyopt rsa_padding_mode:oaep -pkeyopt rsa_oaep_md:sha256 -pkeyopt rsa_mgf1_md:sha256";
  // The command stops after "-out " so that each run below can add its own file name and padding
  // options.
  const std::string encrypt = "openssl pkeyutl -encrypt -pubin -keyform DER -inkey " +
                              dir.file("pub.der") + " -in " + dir.file("plain") + " -out ";
  ASSERT_EQ(std::system((encrypt + dir.file("c256") + oaep256 + " 2>/dev/null").c_str()), 0);
  ASSERT_EQ(std::system(
                (encrypt + dir.file("c1") + " -pkeyopt rsa_padding_mode:oaep 2>/dev/null").c_str()),
            0);
  Bytes plain;
  ASSERT_TRUE(RsaDecryptOaepSha256(id.key, ReadBytes(dir.file("c256")), plain));
  EXPECT_EQ(std::string(plain.begin(), plain.end()), key);
  EXPECT_FALSE(RsaDecryptOaepSha256(id.key, ReadBytes(dir.file("c1")), plain));
  // Decryption has just been shown to open the tool's SHA-256 output and refuse its SHA-1 output,
  // so opening our cipher text with it below ties our encryption to the same parameters.
  const Bytes ours = RsaEncryptOaepSha256(spki, key.data(), key.size());
  ASSERT_EQ(ours.size(), 256u);
  // About one OAEP block in 430 happens to carry a valid PKCS #1 v1.5
  // padding; what it then gives is never the key.
  EXPECT_FALSE(RsaDecryptPkcs1(id.key, ours, plain) && plain == Bytes(key.begin(), key.end()));
  ASSERT_TRUE(RsaDecryptOaepSha256(id.key, ours, plain));
  EXPECT_EQ(std::string(plain.begin(), plain.end()), key);
}

TEST(AesTest, InPlaceEncryptionPadsByHandLikeTheLibrary) {
  const Bytes key = RandomBytes(32);
  const Bytes iv = RandomBytes(16);
  // Lengths on both sides of a block boundary: 0, 16 and 48 gain a whole block of padding, while
  // 1, 15 and 31 only fill up their last block.
  for (const std::size_t length : {0u, 1u, 15u, 16u, 31u, 48u}) {
    const Bytes plain = RandomBytes(length);
    Bytes expected;
    ASSERT_TRUE(Aes256CbcEncrypt(
        key, iv, std::string_view(reinterpret_cast<const char*>(plain.data()), length), expected));
    // The cipher text replaces the plain text in the same buffer, so the room for padding must be
    // there beforehand: 15 needs 16 bytes, 16 needs 32 and 48 needs 64.
    Bytes buffer(length / 16 * 16 + 16);
    std::copy(plain.begin(), plain.end(), buffer.begin());
    std::size_t cipherLength = 0;
    ASSERT_TRUE(
        Aes256CbcEncryptInPlace(key, iv, buffer.data(), buffer.size(), length, cipherLength));
    EXPECT_EQ(cipherLength, length / 16 * 16 + 16) << length;
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + cipherLength), expected) << length;
  }
  // Sixteen bytes hold the plain text but not the extra padding block, which would need 32, so the
  // call must refuse.
  Bytes tooSmall(16);
  std::size_t cipherLength = 0;
  EXPECT_FALSE(
      Aes256CbcEncryptInPlace(key, iv, tooSmall.data(), tooSmall.size(), 16, cipherLength));
}

// RSASSA-PSS with SHA-256, MGF1 with SHA-256 and 32 bytes of salt, checked
// against the openssl tool both ways; a salt of another length and a PKCS #1
// v1.5 signature do not pass as such a signature.
TEST(RsaTest, PssSignaturesAgreeWithTheOpensslTool) {
  const TestIdentity id = MakeTestIdentity({{{"CN", "KSeF PSS"}}, 9, 0, 0, false, 2048}, nullptr);
  TempDir dir;
  const std::string data =
      "qr-test.ksef.mf.gov.pl/certificate/Nip/5260250274/5260250274/01F20A5D352AE590/"
      "UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE";
  WriteBytes(dir.file("data"), Bytes(data.begin(), data.end()));
  kalder::testing::WritePem(id.certificate, dir.file("cert.pem"));
  // The tool verifies with a bare public key in PEM, so it is first taken out of the certificate.
  ASSERT_EQ(std::system(("openssl x509 -in " + dir.file("cert.pem") + " -pubkey -noout > " +
                         dir.file("pub.pem"))
                            .c_str()),
            0);
  const Bytes ours = SignSha256Pss(id.key, data);
  ASSERT_EQ(ours.size(), 256u);
  EXPECT_NE(ours, SignSha256Pss(id.key, data));  // the salt is random
  WriteBytes(dir.file("ours"), ours);
  // Left open after the last colon, so each command adds its own salt length, 32 or 20.
  const std::string pss =
      " -sigopt rsa_padding_mode:pss -sigopt rsa_mgf1_md:sha256 -sigopt rsa_pss_saltlen:";
  EXPECT_EQ(
      std::system(("openssl dgst -sha256 -verify " + dir.file("pub.pem") + pss + "32 -signature " +
                   dir.file("ours") + " " + dir.file("data") + " >/dev/null 2>&1")
                      .c_str()),
      0);

  const Bytes der = PrivateKeyDer(id.key);
  ASSERT_FALSE(der.empty());
  WriteBytes(dir.file("key.der"), der);
  const std::string sign = "openssl dgst -sha256 -keyform DER -sign " + dir.file("key.der") + pss;
  ASSERT_EQ(std::system((sign + "32 -out " + dir.file("theirs") + " " + dir.file("data")).c_str()),
            0);
  // Made with the same key over the same data and correct in itself; only the salt length sets it
  // apart from the signature above.
  ASSERT_EQ(std::system((sign + "20 -out " + dir.file("salt20") + " " + dir.file("data")).c_str()),
            0);
  EXPECT_TRUE(VerifySha256Pss(id.certificate, data, ReadBytes(dir.file("theirs"))));
  EXPECT_FALSE(VerifySha256Pss(id.certificate, data, ReadBytes(dir.file("salt20"))));
  EXPECT_FALSE(VerifySha256Pss(id.certificate, data + ".", ours));
  EXPECT_FALSE(VerifySha256Pss(id.certificate, data, SignSha256Pkcs1(id.key, data)));
}

// A new key's request carries the subject as given, in order and in UTF-8,
// for the openssl tool and for our reader; the key kept as PKCS #8 DER comes
// back as the key of the certificate issued for the request.
TEST(RsaTest, ANewKeysRequestAndItsKeptForm) {
  const PrivateKey key = GenerateRsaKey(2048);
  ASSERT_TRUE(key);
  const std::vector<std::pair<std::string, std::string>> subject = {
      {"2.5.4.3", "Jan Kowalski"}, {"2.5.4.4", "Kowalski"}, {"2.5.4.5", "TINPL-5260250274"},
      {"2.5.4.6", "PL"},           {"2.5.4.42", "Jan"},     {"2.5.4.42", "Żaneta"}};
  const Bytes csr = MakeCertificateRequest(key, subject);
  ASSERT_FALSE(csr.empty());
  // An empty value, and below it an unknown attribute type, must yield no request at all instead
  // of one lacking that entry.
  EXPECT_TRUE(MakeCertificateRequest(key, {{"2.5.4.3", ""}}).empty());
  EXPECT_TRUE(MakeCertificateRequest(key, {{"no.such", "x"}}).empty());

  TempDir dir;
  WriteBytes(dir.file("req.der"), csr);
  // The tool checks the request's signature by its own key. RFC2253 prints the name from last
  // entry to first, -esc_msb leaves UTF-8 letters unescaped, and 2>&1 catches the verdict if it
  // goes to the error stream.
  const std::string shown =
      kalder::testing::RunCommand("openssl req -inform DER -in " + dir.file("req.der") +
                                  " -verify -noout -subject -nameopt RFC2253,-esc_msb 2>&1");
  EXPECT_NE(shown.find("verify OK"), std::string::npos) << shown;
  EXPECT_NE(
      shown.find("GN=Żaneta,GN=Jan,C=PL,serialNumber=TINPL-5260250274,SN=Kowalski,CN=Jan Kowalski"),
      std::string::npos)
      << shown;

  std::vector<std::pair<std::string, std::string>> read;
  Bytes spki;
  ASSERT_TRUE(ReadCertificateRequest(csr, read, &spki));
  EXPECT_EQ(read, subject);
  EXPECT_EQ(spki, PublicKeyInfoDer(key));
  Bytes damaged = csr;
  // The fifth byte from the end lies in the signature, the last 256 bytes of the request. The
  // structure still parses, so only checking the signature can reveal the change.
  damaged[damaged.size() - 5] ^= 1;
  EXPECT_FALSE(ReadCertificateRequest(damaged, read));

  // Uses the key and subject as read back from the request, as an authority would, with the
  // default validity.
  const Certificate issued =
      kalder::testing::IssueTestCertificate(spki, subject, "01F20A5D352AE590", 0, 0, Root());
  ASSERT_TRUE(issued);
  // The hexadecimal form drops the leading zero: 01F2... was given and 1F2... comes back.
  EXPECT_EQ(issued.SerialHex(), "1F20A5D352AE590");
  Bytes der = PrivateKeyDer(key);
  const PrivateKey back = PrivateKeyFromDer(der);
  EXPECT_TRUE(back.Matches(issued));
  // One byte after a complete key must be enough for refusal, so the reader has to account for the
  // whole input.
  der.push_back(0);
  EXPECT_FALSE(PrivateKeyFromDer(der));
  // The request is well-formed DER but no private key, so being parseable is not enough.
  EXPECT_FALSE(PrivateKeyFromDer(Bytes(csr.begin(), csr.end())));
}
