#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "base/app/appcontext.h"
#include "base/app/databaseid.h"
#include "base/hash/base64.h"
#include "base/msgbox/msgbox.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "database/testing/testdatabases.h"
#include "edeclarations/signing/xades.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefhttp.h"
#include "ksef/net/ksefreply.h"
#include "ksef/net/ksefsigning.h"
#include "ksef/net/kseftime.h"
#include "ksef/testing/fakeksef.h"
#include "platform/crypto/testing/testpki.h"
#include "platform/dao/dao.h"
#include "platform/net/http.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"

inline constexpr const char* kFirmNip = "5260250274";
inline constexpr const char* kFirmToken = "A1B2C3D4E5F60718293A4B5C6D7E8F90A1B2C3D4E5F60718293A4B5C6D7E8F90";

// Signs KSeF requests with a throwaway certificate (XAdES as the program
// writes it), recording the prompts; cancels while cancel is set.
class ScopedTestSigner {
 public:
  ScopedTestSigner() {
    static const kalder::testing::TestIdentity id = kalder::testing::MakeTestIdentity(
        {{{"C", "PL"}, {"CN", "Jan Kowalski"}}, 5, 0, 0, false, 2048}, nullptr);
    old_ = SetKsefSigner([this](const XmlElemRef& root, std::string_view prompt,
                                std::string_view fileName) -> std::string {
      prompts.emplace_back(prompt);
      files.emplace_back(fileName);
      if (cancel) return {};
      XadesSigner signer;
      signer.certificate = id.certificate;
      signer.sign = [](std::string_view data) {
        const auto s = platform::crypto::SignSha256Pkcs1(id.key, data);
        return Base64Encode(s.data(), s.size(), false);
      };
      return BuildXadesSignature(root, signer);
    });
  }
  ~ScopedTestSigner() { SetKsefSigner(old_); }
  ScopedTestSigner(const ScopedTestSigner&) = delete;
  ScopedTestSigner& operator=(const ScopedTestSigner&) = delete;

  bool cancel = false;
  std::vector<std::string> prompts;
  std::vector<std::string> files;

 private:
  KsefSigner old_;
};

// KSeF's answers waited for so many milliseconds for the scope.
class ScopedKsefAnswerWait {
 public:
  explicit ScopedKsefAnswerWait(long milliseconds) : old_(SetKsefAnswerWait(milliseconds)) {}
  ~ScopedKsefAnswerWait() { SetKsefAnswerWait(old_); }
  ScopedKsefAnswerWait(const ScopedKsefAnswerWait&) = delete;
  ScopedKsefAnswerWait& operator=(const ScopedKsefAnswerWait&) = delete;

 private:
  long old_;
};

// A database folder with its main database and firm 7's database, the
// settings in a sandbox, a fake KSeF installed for both environments, a
// clock the test moves, and every message box answered from a queue (the
// default button when it is empty) and recorded.
class KsefTest : public ::testing::Test {
 protected:
  KsefTest() : oldFolder_(GetDatabaseFolder()) {
    SetDatabaseFolder(dir.path());
    InitDatabaseId();
    schema::CreateDatabaseFile(dir.file("MAIN.MDB"), schema::MainSchema());
    SetMainDatabase(GetDbEngine().OpenDatabase(dir.file("MAIN.MDB")));
    MakeFirmDatabase(7);
    fake.Install();
    fake.AddAuthorisationToken(kFirmNip, kFirmToken);
    // KSeF's clock agrees with this machine's unless a test moves it apart.
    fake.clock = [this] { return now.load() + skew.load(); };
    oldClock_ = SetKsefClock(
        {[this] { return now.load(); }, [this] { return tick; }, [this](int ms) { paused += ms; }});
    oldHandler_ = SetMsgBoxHandler(RecordingMsgBoxHandler(messages, types, answers));
  }
  ~KsefTest() override {
    KsefConnectionManager::Instance().Close();
    SetMsgBoxHandler(oldHandler_);
    SetKsefClock(oldClock_);
    platform::net::SetTrustedCaFile({});
    CloseDatabasePool();
    CloseMainDatabase();
    SetDatabaseFolder(oldFolder_);
  }

  platform::dao::CdbDatabase& MainDb() { return *GetMainDatabase(); }
  std::string LastMessage() const { return messages.empty() ? std::string() : messages.back(); }
  unsigned LastType() const { return types.empty() ? 0u : types.back(); }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  kalder::testing::FakeKsef fake;
  // This machine's clock and KSeF's difference from it; the fake's thread
  // reads both.
  std::atomic<std::int64_t> now{1709631667};  // 2024-03-05 09:41:07 UTC
  std::atomic<std::int64_t> skew{0};
  std::uint64_t tick = 50'000'000;
  int paused = 0;
  std::vector<std::string> messages;
  std::vector<unsigned> types;
  std::vector<int> answers;

 private:
  std::string oldFolder_;
  KsefClock oldClock_;
  MsgBoxHandler oldHandler_;
};
