#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/settings/secretkey.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "exchange/tests/restorefixture.h"
#include "platform/crypto/secret.h"
#include "platform/testing/tempdir.h"

// The firms' KSeF certificates of type Offline with their keys move with the
// firm sealed as the database keeps them: never readable in the archive,
// whole where the key file is, kept sealed and told where it is not.

namespace kdx {
namespace {

namespace dao = platform::dao;
using kalder::testing::ReadFile;

// A certificate's and a key's plain texts, as the ones the program seals:
// the Base64 of their DER.
const std::string kCertificate = "MIIDCertyfikatKSeFdoFakturOffline" + std::string(200, 'C');
const std::string kKey = "MIIEvQIBADANBgkqhkiG9w0BAQEFAASCKluczPrywatny" + std::string(300, 'K');

class KsefCertificates : public RestoreTables {
 protected:
  std::string Seal(const std::string& plain) {
    platform::crypto::SecretKey key{};
    EXPECT_TRUE(GetProgramSecretKey(key, true));
    return platform::crypto::SealSecret(plain, key);
  }

  // A row as the program keeps one: the certificate and its key sealed; a
  // request KSeF has not answered yet holds its key alone.
  void AddCertificate(const std::string& nip, bool prod, const std::string& ref, const std::string& cert,
                      const std::string& key) {
    dao::CdbRecordset rs = Main().OpenRecordset("ksefcert", dao::dbOpenTable);
    rs.AddNew();
    SetFieldString(rs, "NIP", nip);
    WriteFieldBool(rs, "prod", prod);
    SetFieldString(rs, "ref", ref);
    if (!cert.empty()) {
      SetFieldString(rs, "serial", "01F3A5C7E9");
      const std::int64_t until = 2051222399;  // 2034-12-31 23:59:59 UTC
      WriteFieldTime(rs, "valid_to", &until);
      SetFieldString(rs, "cert", cert);
    }
    SetFieldString(rs, "pkey", key);
    rs.Update();
    rs.Close();
  }

  std::vector<std::string> Certificates(const std::string& database) {
    return Rows(database, "SELECT NIP, prod, ref, serial, valid_to, cert, pkey FROM ksefcert ORDER BY NIP, ref");
  }

  // The plain text under this workstation's key; nothing where it does not open.
  std::optional<std::string> OpenedHere(const std::string& sealed) {
    platform::crypto::SecretKey key{};
    if (!GetProgramSecretKey(key, false)) return std::nullopt;
    return platform::crypto::OpenSealedSecret(sealed, key);
  }
};

// Whole with the key file: each of the firm's certificates, of either
// environment and a request KSeF has not answered yet, comes back as it was
// stored and opens to what was sealed; a certificate of a NIP no firm has
// stays behind; no file of the archive holds a certificate or a key
// readable.
TEST_F(KsefCertificates, TravelSealedAndComeBackWholeWhereTheKeyIs) {
  AddFirm("Alfa", "111-222-33-44");
  const std::string cert = Seal(kCertificate), key = Seal(kKey), pending = Seal(kKey + "2");
  AddCertificate("1112223344", true, "20260101-EE-0000000001-AB", cert, key);
  AddCertificate("1112223344", false, "20260101-EE-0000000002-CD", Seal(kCertificate + "T"), Seal(kKey + "T"));
  AddCertificate("1112223344", true, "20260101-EE-0000000003-EF", "", pending);
  AddCertificate("9998887766", true, "20260101-EE-0000000004-GH", Seal("obcy"), Seal("obcy klucz"));
  const auto before = Certificates(folder_ + "/MAIN.MDB");
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));

  const auto files = ArchiveFiles(archive_);
  ASSERT_TRUE(files.count("b\\1\\ksefcert.tsv")) << "the firm's certificates travel in its folder";
  for (const auto& [name, content] : files)
    for (const std::string& plain : {kCertificate.substr(0, 24), kKey.substr(0, 24), std::string("obcy")})
      EXPECT_EQ(content.find(plain), std::string::npos) << plain << " readable in " << name;

  const std::string folder = ImportThroughWizard(archive_);
  const auto after = Certificates(folder + "/MAIN.MDB");
  ASSERT_EQ(after.size(), 3u) << ReadFile(ImportLogPath(archive_));
  EXPECT_EQ(after, std::vector<std::string>(before.begin(), before.begin() + 3));
  const auto stored = Texts(folder + "/MAIN.MDB", "SELECT pkey FROM ksefcert WHERE ref LIKE '%0001-AB'");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(OpenedHere(stored[0]), std::optional<std::string>(kKey));
  EXPECT_EQ(OpenedHere(Texts(folder + "/MAIN.MDB", "SELECT cert FROM ksefcert WHERE ref LIKE '%0001-AB'")[0]),
            std::optional<std::string>(kCertificate));
  EXPECT_EQ(ReadFile(ImportLogPath(archive_)).find("certyfikat"), std::string::npos)
      << ReadFile(ImportLogPath(archive_));
}

// Where the key file is another, each certificate is kept sealed as it came
// (the workstation with the key still reads it) and named in the import's log.
TEST_F(KsefCertificates, WithoutTheKeyAreKeptSealedAndNamed) {
  AddFirm("Alfa", "111-222-33-44");
  AddCertificate("1112223344", true, "20260101-EE-0000000001-AB", Seal(kCertificate), Seal(kKey));
  const auto before = Certificates(folder_ + "/MAIN.MDB");
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  kalder::testing::TempDir otherConfig;
  kalder::testing::ScopedEnv otherKey("KALDER_CONFIG_DIR", otherConfig.path());
  const std::string folder = ImportThroughWizard(archive_);
  EXPECT_EQ(Certificates(folder + "/MAIN.MDB"), before);
  EXPECT_FALSE(OpenedHere(Texts(folder + "/MAIN.MDB", "SELECT pkey FROM ksefcert")[0]));
  const std::string log = ReadFile(ImportLogPath(archive_));
  EXPECT_NE(log.find("Nie odtworzono certyfikatu KSeF do faktur offline firmy o NIP 1112223344 – na tym "
                     "stanowisku brak klucza, którym je zaszyfrowano"),
            std::string::npos)
      << log;
}

// A one-firm import keeps the firm's certificates only, as its tokens.
TEST_F(KsefCertificates, AOneFirmImportKeepsTheFirmsOwn) {
  const std::string own = Seal(kKey);
  ArchiveFile("6", "ksefcert.tsv",
              "1112223344\t1\tR-1\tS1\t2034-12-31 23:59:59\t" + Seal(kCertificate) + "\t" + own + "\r\n" +
                  "9998887766\t\tR-2\tS2\t\t\t" + Seal("obcy") + "\r\n");
  ASSERT_TRUE(Import(FirmLineText("6"), 0, false).ok) << LogText();
  EXPECT_EQ(Texts(folder_ + "/MAIN.MDB", "SELECT ref || ' ' || abs(prod) || ' ' || pkey FROM ksefcert"),
            std::vector<std::string>{"R-1 0 " + own});
}

// A certificate or key the archive holds readable (no writer makes one) is
// neither stored nor shown: its line is left out, told without its value.
TEST_F(KsefCertificates, OneHeldReadableIsLeftOutUnshown) {
  const std::string sealed = Seal(kKey);
  ArchiveFile("7", "ksefcert.tsv",
              "1112223344\t\tR-1\tS1\t2034-12-31 23:59:59\t\t" + kKey + "\r\n" +
                  "1112223344\t\tR-2\tS2\t2034-12-31 23:59:59\t" + Seal(kCertificate) + "\t" + sealed + "\r\n");
  ImportFirmFolder("7");
  EXPECT_EQ(Texts(folder_ + "/MAIN.MDB", "SELECT ref || ' ' || pkey FROM ksefcert"),
            std::vector<std::string>{"R-2 " + sealed});
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie odtworzono certyfikatu KSeF do faktur offline firmy o NIP 1112223344 (plik "),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("ksefcert.tsv, wiersz 1): nie jest zaszyfrowany"), std::string::npos) << log;
  EXPECT_EQ(log.find(kKey.substr(0, 24)), std::string::npos) << log;
}

}  // namespace
}  // namespace kdx
