#include "platform/crypto/secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/testing/tempdir.h"

namespace {

using namespace platform::crypto;

SecretKey KeyOf(std::uint8_t fill) {
  SecretKey key;
  key.fill(fill);
  return key;
}

TEST(SealSecret, OpensUnderItsOwnKeyOnlyAndNeverRepeatsItself) {
  const SecretKey key = KeyOf(7);
  const std::string token = "3A4F-0000-ABCD-ZAŻÓŁĆ-0123456789abcdef";
  const std::string first = SealSecret(token, key);
  const std::string second = SealSecret(token, key);
  EXPECT_TRUE(IsSealedSecret(first));
  EXPECT_NE(first, second);
  EXPECT_EQ(first.find(token), std::string::npos);
  EXPECT_EQ(OpenSealedSecret(first, key), token);
  EXPECT_EQ(OpenSealedSecret(second, key), token);
  EXPECT_EQ(OpenSealedSecret(SealSecret("", key), key), "");
  EXPECT_EQ(OpenSealedSecret(first, KeyOf(8)), std::nullopt);
}

TEST(SealSecret, RefusesDamagedOrForeignText) {
  const SecretKey key = KeyOf(1);
  std::string sealed = SealSecret("token", key);
  std::string flipped = sealed;
  flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
  for (const std::string& text :
       {flipped, sealed.substr(0, sealed.size() - 4), std::string("$AG1$"),
        std::string("$AG1$@@@@"), std::string("0A1B2C3D"), std::string()}) {
    EXPECT_EQ(OpenSealedSecret(text, key), std::nullopt) << text;
  }
}

TEST(SecretKeyFile, IsMadeOncePrivatelyAndReadAgain) {
  kalder::testing::TempDir dir;
  const std::string path = dir.file("keys/secret.key");
  SecretKey key{};
  EXPECT_EQ(LoadSecretKeyFile(path, false, key).status, KeyFileStatus::Missing);

  const KeyFileResult made = LoadSecretKeyFile(path, true, key);
  ASSERT_EQ(made.status, KeyFileStatus::Ok);
  EXPECT_TRUE(made.created);
  struct stat st = {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);

  SecretKey again{};
  const KeyFileResult read = LoadSecretKeyFile(path, true, again);
  EXPECT_EQ(read.status, KeyFileStatus::Ok);
  EXPECT_FALSE(read.created);
  EXPECT_EQ(again, key);
}

TEST(SecretKeyFile, AFileOfAnotherSizeIsDamagedAndNotReplaced) {
  kalder::testing::TempDir dir;
  const std::string path = dir.file("secret.key");
  ASSERT_TRUE(kalder::testing::WriteFile(path, std::string(31, 'x')));
  SecretKey key{};
  EXPECT_EQ(LoadSecretKeyFile(path, true, key).status, KeyFileStatus::Damaged);
  EXPECT_EQ(kalder::testing::ReadFile(path), std::string(31, 'x'));
}

}  // namespace
