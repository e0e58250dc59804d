#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "base/xml/xmldom.h"
#include "platform/net/http.h"
#include "platform/net/testing/localhttpsserver.h"
#include "platform/win/shell.h"
#include "shell/app/online.h"
#include "shell/mainframe/updatecheck.h"
#include "shell/tests/shelltest.h"

namespace {

using kalder::testing::LocalHttpsServer;

std::string Feed(const std::string& version, const std::string& extra = {}) {
  int major = 0, minor = 0, revision = 0;
  std::sscanf(version.c_str(), "%d.%d.%d", &major, &minor, &revision);
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<news>" + extra + "<ver><major>" +
         std::to_string(major) + "</major><minor>" + std::to_string(minor) + "</minor><revision>" +
         std::to_string(revision) +
         "</revision></ver><date>2025-07-01</date><summary>Nowe deklaracje\nPoprawki</summary>"
         "<warn>Zrób kopię</warn><details>news.htm</details><setup>kalder.deb</setup>";
}

UpdateFeed ReadFeed(const std::string& text) {
  XmlDomDocument doc;
  EXPECT_TRUE(doc.LoadXml(text));
  return ReadUpdateFeed(XmlFromDomNode(doc.DocumentElement(), false));
}

TEST(UpdateFeedTest, FixesApplyOnlyToTheRunningRevision) {
  // The running program is 25.6.14; the feed is of revision 20.
  struct Case {
    const char* fix;
    bool applies;
  };
  const Case cases[] = {
      {"<fix from=\"10\">A</fix>", true},  // thru becomes 19
      {"<fix from=\"15\">A</fix>", false},
      {"<fix thru=\"13\">A</fix>", false},
      {"<fix from=\"14\" thru=\"14\">A</fix>", true},
      {"<fix>A</fix>", true},
  };
  for (const Case& c : cases) {
    const UpdateFeed feed = ReadFeed(Feed("25.6.20") + c.fix + "</news>");
    EXPECT_EQ(c.applies ? "A" : "", feed.fixes) << c.fix;
  }
  // A fix before any version, or for another version, never applies.
  EXPECT_EQ("", ReadFeed(Feed("25.6.20", "<fix from=\"1\">A</fix>") + "</news>").fixes);
  EXPECT_EQ("", ReadFeed(Feed("25.7.20") + "<fix from=\"1\">A</fix></news>").fixes);
  EXPECT_EQ(
      "A\r\nB",
      ReadFeed(Feed("25.6.20") + "<fix from=\"1\">A</fix><fix from=\"2\">B</fix></news>").fixes);
}

TEST(UpdateFeedTest, AnIncompleteVersionStopsTheReading) {
  const UpdateFeed broken =
      ReadFeed("<news><ver><major>25</major><minor>7</minor></ver><date>2025-07-01</date></news>");
  EXPECT_FALSE(broken.versionRead);
  EXPECT_EQ(0u, broken.date);
  // After a complete version an incomplete one is passed over.
  const UpdateFeed later =
      ReadFeed(Feed("25.7.1") + "<ver><major>26</major></ver><setup>x</setup></news>");
  EXPECT_TRUE(later.versionRead);
  EXPECT_EQ("25.7.1", later.VersionText());
  EXPECT_EQ("x", later.setup);
  EXPECT_TRUE(later.IsComplete());
}

// Each part of the version, each fix's bounds and the date are read whole:
// a feed with one that is not read cannot be read (the manual check says
// so), never a version of its leading digits or a date with a time no day has.
TEST(UpdateFeedTest, ValuesOfTheFeedAreReadWholeOrTheFeedCannotBeRead) {
  const std::string good = Feed("25.6.20") + "</news>";
  ASSERT_TRUE(ReadFeed(good).IsComplete());
  const struct {
    const char* from;
    const char* to;
  } cases[] = {
      {"<major>25</major>", "<major>25a</major>"},
      {"<major>25</major>", "<major>0x19</major>"},
      {"<major>25</major>", "<major>\xEF\xBC\x92\xEF\xBC\x95</major>"},  // full-width digits
      {"<minor>6</minor>", "<minor>6.0</minor>"},
      {"<minor>6</minor>", "<minor></minor>"},
      {"<revision>20</revision>", "<revision>276</revision>"},  // past one byte
      {"<date>2025-07-01</date>", "<date>2025-07-01T24:00:00</date>"},
      {"<date>2025-07-01</date>", "<date>2025-7-1</date>"},
      {"<date>2025-07-01</date>", "<date>2025-02-30</date>"},
      {"</news>", "<fix from=\"1x\">A</fix></news>"},
      {"</news>", "<fix thru=\"+\">A</fix></news>"},
  };
  for (const auto& c : cases) {
    std::string text = good;
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    const UpdateFeed feed = ReadFeed(text);
    EXPECT_FALSE(feed.IsComplete()) << c.to;
    EXPECT_EQ(feed.fixes, "") << c.to;
  }
  // Blanks around a number and leading zeros are still the number.
  std::string spaced = good;
  spaced.replace(spaced.find("<major>25</major>"), 17, "<major> 025 </major>");
  EXPECT_EQ(ReadFeed(spaced).VersionText(), "25.6.20");
}

TEST(UpdateFeedTest, VersionsCompareByteByByte) {
  UpdateFeed f;
  f.major = 25, f.minor = 6, f.revision = 14;
  EXPECT_FALSE(f.IsNewerThanProgram());
  f.revision = 15;
  EXPECT_TRUE(f.IsNewerThanProgram());
  f.major = 24, f.minor = 12, f.revision = 255;
  EXPECT_FALSE(f.IsNewerThanProgram());
  f.major = 25, f.minor = 6, f.revision = 256 + 15;  // one byte: 15
  EXPECT_TRUE(f.IsNewerThanProgram());
}

class CheckForUpdatesTest : public ::testing::Test {
 protected:
  CheckForUpdatesTest()
      : server_([this](const LocalHttpsServer::Request& request) {
          LocalHttpsServer::Response r;
          r.status = request.target == "/dev/vx/news.xml" ? 200 : 404;
          r.body = feed_;
          return r;
        }) {
    SetMachineIniString("main", "VendorHost", server_.hostPort().c_str());
    previousCa_ = platform::net::SetTrustedCaFile(server_.caFile());
    SetOnlineQuery([] { return true; });
    SetUpdateDialogHandler([this](const UpdateOffer& offer) {
      offers_.push_back(offer);
      return dialogAnswer_;
    });
    previousShell_ =
        platform::win::SetShellHandler([this](const std::string&, const std::string& file,
                                              const std::string&, const std::string&) {
          opened_.push_back(file);
          return platform::win::kShellOk;
        });
  }
  ~CheckForUpdatesTest() override {
    platform::net::SetTrustedCaFile(previousCa_);
    SetOnlineQuery(nullptr);
    SetUpdateDialogHandler(nullptr);
    platform::win::SetShellHandler(previousShell_);
  }

  ShellSandbox box_;
  std::string feed_;
  LocalHttpsServer server_;
  std::string previousCa_;
  platform::win::ShellHandler previousShell_;
  std::vector<UpdateOffer> offers_;
  std::vector<std::string> opened_;
  int dialogAnswer_ = IDCANCEL;
};

TEST_F(CheckForUpdatesTest, TheSameVersionIsReportedOnlyToAManualCheck) {
  feed_ = Feed("25.6.14") + "</news>";
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(CheckForUpdates(false));
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_FALSE(CheckForUpdates(true));
  EXPECT_EQ("Nie ma nowszej wersji programu", answers.lastText());
  EXPECT_TRUE(offers_.empty());
  ASSERT_EQ(2u, server_.requests().size());
  EXPECT_EQ("/dev/vx/news.xml", server_.requests()[0].target);
  EXPECT_EQ("Kalder", server_.requests()[0].Header("User-Agent"));
}

TEST_F(CheckForUpdatesTest, ANewerVersionIsOfferedAndInstallHandsThePackageOn) {
  feed_ = Feed("25.6.15") + "</news>";
  dialogAnswer_ = IDOK;
  EXPECT_TRUE(CheckForUpdates(true));
  ASSERT_EQ(1u, offers_.size());
  const UpdateOffer& offer = offers_[0];
  const std::string base = "https://" + server_.hostPort() + "/dev/vx/";
  EXPECT_EQ("25.6.15", offer.version);
  EXPECT_TRUE(offer.manual);
  EXPECT_EQ(MakePackedDate(2025, 7, 1), offer.date);
  EXPECT_EQ("Nowe deklaracje\r\nPoprawki", offer.summary);
  EXPECT_EQ("Zrób kopię", offer.warning);
  EXPECT_EQ(base + "news.htm", offer.detailsAddress);
  EXPECT_EQ(base + "kalder.deb", offer.setupAddress);
  EXPECT_EQ(std::vector<std::string>{base + "kalder.deb"}, opened_);
  EXPECT_EQ("Jest do pobrania nowsza wersja programu - 25.6.15 z dnia " +
                FormatPackedDate(MakePackedDate(2025, 7, 1)) + ", a w niej:",
            UpdateHeadline(offer));
}

TEST_F(CheckForUpdatesTest, FixesReplaceTheSummaryDateAndDetails) {
  feed_ = Feed("25.6.20") + "<fix from=\"10\">Poprawiono PIT-11</fix></news>";
  EXPECT_FALSE(CheckForUpdates(false));
  ASSERT_EQ(1u, offers_.size());
  EXPECT_EQ("Poprawiono PIT-11", offers_[0].summary);
  EXPECT_EQ(0u, offers_[0].date);
  EXPECT_EQ("", offers_[0].warning);
  EXPECT_EQ("", offers_[0].detailsAddress);
  EXPECT_EQ("Jest do pobrania nowsza wersja programu - 25.6.20, a w niej:",
            UpdateHeadline(offers_[0]));
  EXPECT_TRUE(opened_.empty());
}

TEST_F(CheckForUpdatesTest, ASkippedVersionMutesOnlyTheAutomaticCheckForThatVersion) {
  feed_ = Feed("25.7.1") + "</news>";
  SkipVersion("25.7.1");
  EXPECT_FALSE(CheckForUpdates(false));
  EXPECT_TRUE(offers_.empty());
  EXPECT_FALSE(CheckForUpdates(true));
  EXPECT_EQ(1u, offers_.size());
  feed_ = Feed("25.7.2") + "</news>";
  EXPECT_FALSE(CheckForUpdates(false));
  EXPECT_EQ(2u, offers_.size());
}

TEST_F(CheckForUpdatesTest, FailuresAreToldToAManualCheckOnly) {
  struct Case {
    std::string feed;
    const char* message;
  };
  const Case cases[] = {
      {"<html>błąd</html>", "Nie udało się pobrać informacji o najnowszej wersji programu"},
      {"", "Nie udało się pobrać informacji o najnowszej wersji programu"},
      {"<?xml version=\"1.0\"?><news><ver>", "Brak informacji o najnowszej wersji programu"},
      {"<?xml version=\"1.0\"?><news><ver><major>25</major><minor>7</minor></ver></news>",
       "Nie można odczytać informacji o najnowszej wersji programu"},
  };
  for (const Case& c : cases) {
    feed_ = c.feed;
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(CheckForUpdates(false));
    EXPECT_TRUE(answers.asked().empty()) << c.message;
    EXPECT_FALSE(CheckForUpdates(true));
    EXPECT_EQ(c.message, answers.lastText());
  }
  EXPECT_TRUE(offers_.empty());
}

TEST_F(CheckForUpdatesTest, AnOfflineManualCheckEndsSilently) {
  SetOnlineQuery([] { return false; });
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(CheckForUpdates(true));
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
