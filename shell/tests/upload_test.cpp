#include <gtest/gtest.h>

#include <functional>

#include "base/hash/crc32.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/folder/stepprogress.h"
#include "platform/net/http.h"
#include "platform/net/testing/localhttpsserver.h"
#include "platform/testing/tempdir.h"
#include "platform/win/codepage.h"
#include "platform/win/profile.h"
#include "shell/tests/shelltest.h"
#include "shell/web/upload.h"

namespace {

using kalder::testing::LocalHttpsServer;

// The progress window as the upload drives it.
struct ProgressLog {
  std::vector<std::string> texts;
  int range = 0;
  int pos = 0;
};

class LoggedProgress : public StepProgress {
 public:
  explicit LoggedProgress(ProgressLog& log) : log_(log) {}
  void SetRange(int total) override { log_.range = total; }
  void SetPos(int pos) override { log_.pos = pos; }
  void SetText(std::string_view text) override { log_.texts.emplace_back(text); }

 private:
  ProgressLog& log_;
};

// Firm 12 with NIP 526-025-02-74, the portal on a local HTTPS server.
class UploadTest : public MainDbTest {
 protected:
  UploadTest()
      : server_([this](const LocalHttpsServer::Request&) {
          LocalHttpsServer::Response r;
          r.status = status_;
          r.body = answer_;
          return r;
        }) {
    previousCa_ = platform::net::SetTrustedCaFile(server_.caFile());
    previousProgress_ =
        SetStepProgressFactory([this] { return std::make_unique<LoggedProgress>(progress_); });
    SetPortal("1");
    file_ = dir_.file("deklaracja.pdf");
    kalder::testing::WriteFile(file_, "abc");
  }
  ~UploadTest() override {
    platform::net::SetTrustedCaFile(previousCa_);
    SetStepProgressFactory(previousProgress_);
    LogIn(0);
  }

  void SetPortal(const char* chunked) {
    const std::string ini = folder_.file("database.ini");
    for (const auto& [key, value] :
         {std::pair<const char*, std::string>{"server", server_.hostPort()},
          {"dir", "/portal/"},
          {"key", "0123abcd"},
          {"chunked", chunked}})
      platform::win::WritePrivateProfileString("upload", key, value.c_str(), ini);
  }

  UploadJob Job() const {
    UploadJob job;
    job.kind = 0;
    job.subjectId = 12;
    job.nip = "526-025-02-74";
    job.path = file_;
    job.name = "deklaracja";
    job.extension = "pdf";
    job.description = "ąŚź łó";
    return job;
  }

  LocalHttpsServer server_;
  int status_ = 200;
  std::string answer_ = "Dokument przyj\xeaty";  // ISO-8859-2
  std::string previousCa_;
  StepProgressFactory previousProgress_;
  ProgressLog progress_;
  kalder::testing::TempDir dir_;
  std::string file_;
};

TEST(UploadSignatureTest, TheSignatureIsTheCrcOfTheKeyAndTheCrcsOfItsParts) {
  EXPECT_EQ("352441c2", FormatHex8(UpdateCrc32("abc", 3, 0)));
  EXPECT_EQ("0000000a", FormatHex8(10));
  // Computed apart from the program: key 0123abcd, NIP 526-025-02-74, the
  // description "ąŚź łó" in ISO-8859-2 and the file "abc".
  EXPECT_EQ("a4ad61d8",
            UploadSignature("0123abcd", "526-025-02-74", "\xb1\xa6\xbc \xb3\xf3", 0x352441c2));
  // The six letters whose codes differ, both ways; ł and ó are the same.
  const std::string cp1250 = "\xa5\xb9\x8c\x9c\x8f\x9f\xb3\xf3";
  const std::string iso = "\xa1\xb1\xa6\xb6\xac\xbc\xb3\xf3";
  EXPECT_EQ(iso, Cp1250ToIso88592(cp1250));
  EXPECT_EQ(cp1250, Iso88592ToCp1250(iso));
}

TEST_F(UploadTest, TheStreamedRequestCarriesTheFileAndItsSignedDataInTheAddress) {
  ScopedMsgBoxAnswers answers;
  ASSERT_EQ(UploadResult::Sent, UploadDocument(Job()));
  const auto requests = server_.requests();
  ASSERT_EQ(1u, requests.size());
  const auto& r = requests[0];
  EXPECT_EQ("POST", r.method);
  EXPECT_EQ(
      "/portal/"
      "upload2.php?NIP=526-025-02-74&fname=deklaracja&ext=pdf&descr=%B1%A6%BC+%B3%F3&sig=a4ad61d8",
      r.target);
  EXPECT_EQ("abc", r.body);
  EXPECT_EQ("", r.Header("Content-Type"));
  EXPECT_EQ("Fiskor", r.Header("User-Agent"));
  ASSERT_EQ(1u, answers.asked().size());
  EXPECT_EQ("\nDokument przyjęty\n", answers.lastText());
  EXPECT_EQ("Odpowiedź Witryny", answers.asked()[0].caption);
  EXPECT_EQ(1, progress_.range);
  EXPECT_EQ(1, progress_.pos);
  EXPECT_EQ("Podpisywanie dokumentu...", progress_.texts.front());
  EXPECT_EQ("Wysyłanie pliku (3 B)...", progress_.texts.back());
}

TEST_F(UploadTest, TheFormRequestCarriesTheFileAndTheSignedFields) {
  SetPortal("0");
  ScopedMsgBoxAnswers answers;
  UploadJob job = Job();
  job.name = "zeznanie \"roczne\"";
  ASSERT_EQ(UploadResult::Sent, UploadDocument(job));
  const auto requests = server_.requests();
  ASSERT_EQ(1u, requests.size());
  const auto& r = requests[0];
  EXPECT_EQ("/portal/upload1.php", r.target);
  const std::string boundary = "-----------f29c701b717e424fcdd29514cc3aa7fc";
  EXPECT_EQ("multipart/form-data; boundary=" + boundary, r.Header("Content-Type"));
  const std::string d = "--" + boundary;
  EXPECT_EQ(
      d +
          "\r\nContent-Disposition: form-data; name=\"doc\"; filename=\"zeznanie "
          "%22roczne%22.pdf\"\r\n"
          "Content-Transfer-Encoding: binary\r\nContent-Type: "
          "application/octet-stream\r\n\r\nabc\r\n" +
          d + "\r\nContent-Disposition: form-data; name=\"NIP\"\r\n\r\n526-025-02-74\r\n" + d +
          "\r\nContent-Disposition: form-data; name=\"descr\"\r\n\r\n\xb1\xa6\xbc \xb3\xf3\r\n" +
          d + "\r\nContent-Disposition: form-data; name=\"signature\"\r\n\r\na4ad61d8\r\n" + d +
          "--\r\n",
      r.body);
}

TEST_F(UploadTest, ALargerFileStreamsPieceByPiece) {
  std::string content;
  for (int k = 0; k < 3000; ++k) content += static_cast<char>(k % 251);
  kalder::testing::WriteFile(file_, content);
  ScopedMsgBoxAnswers answers;
  ASSERT_EQ(UploadResult::Sent, UploadDocument(Job()));
  ASSERT_EQ(1u, server_.requests().size());
  EXPECT_EQ(content, server_.requests()[0].body);
  EXPECT_EQ(3, progress_.range);
  EXPECT_EQ(3, progress_.pos);
}

TEST_F(UploadTest, EveryFailureIsToldAndNothingElseHappens) {
  struct Case {
    const char* what;
    std::function<void(UploadJob&)> arrange;
    UploadResult result;
    std::string message;  // the start of the last message
    bool reachesServer;
  };
  const std::string missing = "/nie/ma/takiego.pdf";
  const Case cases[] = {
      {"a 500 answer",
       [this](UploadJob&) {
         status_ = 500;
         answer_ =
             "B\xb3\xb1"
             "d podpisu";
       },
       UploadResult::Failed, "End Request error #500:\n\nBłąd podpisu\n", true},
      {"an untrusted certificate",
       [this](UploadJob&) { platform::net::SetTrustedCaFile(server_.foreignCaFile()); },
       UploadResult::Failed, "End Request error #", false},
      {"no settings",
       [this](UploadJob&) {
         platform::win::WritePrivateProfileString("upload", nullptr, nullptr,
                                                  folder_.file("database.ini"));
       },
       UploadResult::NoSettings, LoadStringId(65336), false},
      {"no file", [](UploadJob& j) { j.path.clear(); }, UploadResult::NoFile,
       "Trzeba wskazać plik do wysłania", false},
      {"no description", [](UploadJob& j) { j.description.clear(); }, UploadResult::NoDescription,
       "Trzeba podać opis dokumentu", false},
      {"a missing file", [&](UploadJob& j) { j.path = missing; }, UploadResult::FileUnreadable,
       "Nie udało się otworzyć pliku:\n" + missing, false},
      {"no right", [](UploadJob&) { LogIn(7); }, UploadResult::Refused,
       "Nie masz prawa wykonać operacji\n\"Ładowanie dokumentów do Witryny\"\nna rzecz firmy",
       false},
      {"no right of the owner",
       [this](UploadJob& j) {
         LogIn(7);
         Run("INSERT INTO UsrXRit VALUES (2, 7, 12, 7)");
         j.kind = 1;
       },
       UploadResult::Refused,
       "Nie masz prawa wykonać operacji\n\"Ładowanie dokumentów do Witryny\"\nna rzecz właściciela",
       false},
  };
  for (const Case& c : cases) {
    const std::size_t before = server_.requests().size();
    UploadJob job = Job();
    c.arrange(job);
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(c.result, UploadDocument(job)) << c.what;
    ASSERT_FALSE(answers.asked().empty()) << c.what;
    EXPECT_EQ(c.message, answers.lastText().substr(0, c.message.size())) << c.what;
    EXPECT_EQ(1u, answers.asked().size()) << c.what;
    EXPECT_EQ(c.reachesServer ? before + 1 : before, server_.requests().size()) << c.what;
    // Back to a good state.
    status_ = 200;
    platform::net::SetTrustedCaFile(server_.caFile());
    SetPortal("1");
    LogIn(0);
  }
  // With the owner's right the owner's document goes.
  Run("INSERT INTO UsrXRit VALUES (3, 5, 12, 7)");
  LogIn(7);
  UploadJob owner = Job();
  owner.kind = 1;
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(UploadResult::Sent, UploadDocument(owner));
}

TEST_F(UploadTest, TheSettingsDialogsChecksAndTheStoredSettings) {
  struct Case {
    const char* server;
    const char* dir;
    const char* key;
    PortalField field;
    const char* storedDir;
  };
  const Case cases[] = {
      {"witryna.example.pl", "portal", "0123ABCD", PortalField::None, "/portal/"},
      {"witryna.example.pl:8443", "/", "0123abcd", PortalField::None, "/"},
      {"witryna.example.pl", "", "0123abcd", PortalField::None, "/"},
      {"", "/a/", "0123abcd", PortalField::Server, nullptr},
      {"zla/nazwa@host", "/a/", "0123abcd", PortalField::Server, nullptr},
      {"witryna.example.pl", "/a/", "0123abc", PortalField::Key, nullptr},
      {"witryna.example.pl", "/a/", "0123abcg", PortalField::Key, nullptr},
  };
  const std::string ini = folder_.file("database.ini");
  for (const Case& c : cases) {
    ScopedMsgBoxAnswers answers;
    PortalSettings s{c.server, c.dir, c.key, false};
    EXPECT_EQ(c.field, CheckPortalSettings(s)) << c.server << c.key;
    EXPECT_EQ(c.field == PortalField::None, WritePortalSettings(s)) << c.server << c.key;
    const char* refusal = c.field == PortalField::Server ? "Trzeba podać nazwę serwera"
                          : c.field == PortalField::Key  ? "Trzeba podać 8-znakowy klucz"
                                                         : "";
    EXPECT_EQ(refusal, answers.lastText());
    if (c.field != PortalField::None) continue;
    const PortalSettings stored = ReadPortalSettings();
    EXPECT_EQ(c.server, stored.server);
    EXPECT_EQ(c.storedDir, stored.dir);
    EXPECT_EQ("0123abcd", stored.key);
    EXPECT_FALSE(stored.chunked);
    EXPECT_EQ(1, platform::win::GetPrivateProfileInt("upload", "secure", 0, ini));
  }
}

}  // namespace
