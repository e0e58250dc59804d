#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/scrambler/scrambler.h"
#include "database/folder/supervisor.h"
#include "exchange/kdx/container.h"
#include "exchange/kdx/secrets.h"
#include "exchange/tests/importfixture.h"
#include "firms/firmrecord.h"
#include "firms/secrettokens.h"
#include "platform/crypto/secret.h"
#include "platform/testing/tempdir.h"

namespace kdx {
namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::ReadFile;

constexpr const char* kPassword = "TajneHasłoPDF";
constexpr const char* kToken = "0123456789ABCDEF0123456789ABCDEF";

// A firm line holding a PDF password and a KSeF token as the row stores it.
std::string SecretLine(const std::string& key) {
  return FirmLineText(key, [](FirmLine& l) {
    l.record.SetPdfPassword(kPassword);
    std::string stored;
    ASSERT_TRUE(StoreToken(kToken, false, {}, stored));
    l.storedToken1 = stored;
  });
}

std::string StoredToken(std::int32_t id) {
  dao::CdbRecordset rs = GetMainDatabase()->OpenRecordset(
      "SELECT token1 FROM Firma WHERE ID = ?", dao::dbOpenSnapshot, 0, {dao::Variant(id)});
  std::string token;
  rs.GetField(0).ToText(token);
  rs.Close();
  return token;
}

using Secrets = ImportFixture;

// The archive's bytes hold no secret, plain or scrambled; the same key file
// restores them all.
TEST_F(Secrets, NoSecretTravelsReadableAndTheSameKeyRestoresThem) {
  const std::string line = SecretLine("5");
  for (const std::string& secret : {std::string(kPassword), std::string(kToken),
                                    UnscrambleString(kToken, 0, true), std::string("TajneHas")})
    EXPECT_EQ(line.find(secret), std::string::npos) << secret;
  ArchiveFile("5", "x.tsv", "");
  ASSERT_TRUE(kalder::testing::WriteFile(root_ + "/frm.tsv", line + "\r\n"));
  ASSERT_TRUE(ZipFolderToArchive(temp_.file("a.kdx"), root_, "KDXF\n33"));
  EXPECT_EQ(ReadFile(temp_.file("a.kdx")).find("TajneHas"), std::string::npos);

  ASSERT_TRUE(Import(line, 0, true).ok);
  const FirmRecord r = [] {
    FirmRecord record;
    record.Load(5);
    return record;
  }();
  EXPECT_EQ(r.PdfPassword(), kPassword);
  EXPECT_EQ(r.token1, kToken);
  EXPECT_FALSE(r.token1Unreadable);
}

// On a workstation with another key the values come back empty and flagged,
// the counted line names them, and a later save keeps the token as it came.
TEST_F(Secrets, AnotherKeyGivesEmptyFlaggedValuesThatASaveKeeps) {
  const std::string line = SecretLine("6");
  fs::create_directories(root_ + "/b/6");
  kalder::testing::TempDir otherConfig;
  kalder::testing::ScopedEnv otherKey("KALDER_CONFIG_DIR", otherConfig.path());
  ASSERT_TRUE(Import(line, 0, true).ok);
  FirmRecord r;
  ASSERT_TRUE(r.Load(6));
  EXPECT_EQ(r.PdfPassword(), "");
  EXPECT_EQ(r.token1, "");
  EXPECT_TRUE(r.token1Unreadable);
  const std::string stored = StoredToken(6);
  EXPECT_TRUE(platform::crypto::IsSealedSecret(stored));
  r.SetShortName("Zmieniona");
  ASSERT_TRUE(r.Save());
  EXPECT_EQ(StoredToken(6), stored);
  const std::string log = LogText();
  EXPECT_NE(log.find("Nie odtworzono hasła PDF firmy Alfa – na tym stanowisku brak klucza, którym "
                     "je zaszyfrowano"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Nie odtworzono tokenu KSeF do odczytu faktur firmy Alfa"), std::string::npos);
}

// An archive without the tenth label line carried tokens scrambled under the
// writing database's seed and its PDF passwords plain: both are read, the
// tokens stored sealed.
TEST_F(Secrets, TokensOfAnArchiveWithoutTheSealedLineComeOutSealed) {
  const std::uint32_t seed = 0x1234ABCD;
  std::string line = FirmLineText("9");

  // Fields 73 and 81 as the older writer left them.
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  fields.resize(86);
  fields[73] = "hasloPDF";
  fields[81] = UnscrambleString(kToken, seed, true);
  std::string old;
  for (std::size_t i = 0; i < fields.size(); ++i) old += (i ? "\t" : "") + fields[i];
  fs::create_directories(root_ + "/b/9");
  ASSERT_TRUE(Import(std::string(TrimTrailingTabs(old)), 0, true, false, seed).ok);
  FirmRecord r;
  ASSERT_TRUE(r.Load(9));
  EXPECT_EQ(r.PdfPassword(), "hasloPDF");
  EXPECT_EQ(r.token1, kToken);
  EXPECT_TRUE(platform::crypto::IsSealedSecret(StoredToken(9)));
}

TEST(SecretsForArchive, PasswordsLeaveOnlyHashed) {
  ScopedKdxSandbox sandbox;
  const std::string hashed = HashSupervisorPassword("Admin1");
  EXPECT_EQ(PasswordForArchive(hashed), hashed);
  EXPECT_EQ(PasswordForArchive(""), "");
  const std::string scrambled = ScrambleString(4, "Jan123");
  const std::string out = PasswordForArchive(scrambled);
  EXPECT_EQ(out.find(scrambled), std::string::npos);
  EXPECT_TRUE(VerifyStoredPassword(out, "Jan123", 4));
  // The administrator's: logins switched off stay off, with s made anew.
  const std::string pwd = ScrambleString(0, "Sekret");
  const SupervisorPassword off = SupervisorForArchive(pwd, SupervisorCheckValue(pwd));
  EXPECT_TRUE(VerifySupervisorPassword(off.pwd, "Sekret"));
  EXPECT_EQ(off.s, SupervisorCheckValue(off.pwd));
  const SupervisorPassword on = SupervisorForArchive(pwd, "");
  EXPECT_TRUE(on.s.empty());
}

}  // namespace
}  // namespace kdx
