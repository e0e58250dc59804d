#include <cstdlib>
#include <ctime>

#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "ksef/settings/ksefsettings.h"
#include "ksef/tests/kseftest.h"

namespace {

using Session = KsefTest;

TEST_F(Session, OneInitTokenServesTwoCommandsAndAnotherTokenOpensASecond) {
  const std::string other = std::string(64, 'C');
  fake.AddAuthorisationToken(kFirmNip, other);
  std::string first;
  {
    KsefSessionHolder h;
    ASSERT_TRUE(AcquireKsefSession(h, "526-025-02-74", 0, kFirmToken)) << LastMessage();
    first = h->ReferenceNumber();
    EXPECT_EQ(paused, 1000);  // KSeF's moment after opening
  }
  {
    KsefSessionHolder h;
    tick += 3'600'000;
    ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
    EXPECT_EQ(h->ReferenceNumber(), first);
  }
  EXPECT_EQ(fake.Count("/api/online/Session/InitToken"), 1);
  EXPECT_EQ(fake.Count("/api/online/Session/AuthorisationChallenge"), 1);
  KsefSessionHolder h;
  ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, other));
  EXPECT_NE(h->ReferenceNumber(), first);
  EXPECT_EQ(fake.Count("/api/online/Session/InitToken"), 2);
  EXPECT_EQ(CurrentKsefSessionReference(0, "526 025 02 74", kFirmToken), first);
  EXPECT_TRUE(messages.empty()) << LastMessage();
}

TEST_F(Session, ASessionIdleForTwoHoursIsEndedAndReplaced) {
  std::string first;
  {
    KsefSessionHolder h;
    ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
    first = h->ReferenceNumber();
  }
  tick += 7'200'001;
  EXPECT_FALSE(KsefConnectionManager::Instance().HasLiveSession(0, first));
  EXPECT_EQ(fake.Count("/api/online/Session/Terminate"), 1);
  KsefSessionHolder h;
  ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
  EXPECT_NE(h->ReferenceNumber(), first);
  EXPECT_EQ(fake.Count("/api/online/Session/InitToken"), 2);
  // The terminate request carried the old session's token.
  const auto sessions = fake.Sessions();
  EXPECT_TRUE(sessions[0].terminated);
  EXPECT_FALSE(sessions[1].terminated);
}

TEST_F(Session, AHeldExpiredSessionIsKeptUntilReleased) {
  KsefSessionHolder h;
  ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
  tick += 7'300'000;
  KsefConnectionManager::Instance().Housekeep();
  EXPECT_EQ(fake.Count("/api/online/Session/Terminate"), 0);
  ReleaseKsefSession(h);
  KsefConnectionManager::Instance().Housekeep();
  EXPECT_EQ(fake.Count("/api/online/Session/Terminate"), 1);
  // No holder, no session, and the connection was never released: dropped,
  // and with it the manager.
  EXPECT_FALSE(KsefConnectionManager::Instance().IsOpen());
}

TEST_F(Session, HousekeepingKeepsAConnectionForAnHourAfterItsLastRelease) {
  {
    KsefEnvironmentHolder env;
    ASSERT_TRUE(env.Acquire(1));
  }
  tick += 3'599'999;
  KsefConnectionManager::Instance().Housekeep();
  EXPECT_TRUE(KsefConnectionManager::Instance().IsOpen());
  tick += 2;
  KsefConnectionManager::Instance().Housekeep();
  EXPECT_FALSE(KsefConnectionManager::Instance().IsOpen());
}

TEST_F(Session, NipsOfOtherLengthsAreRefusedBeforeAnyTraffic) {
  struct Case {
    const char* nip;
    bool ok;
  };
  for (const Case& c : {Case{"526-025-02-74", true}, Case{"526 02 50 274", true},
                        Case{"526025027", false}, Case{"52602502741", false}, Case{"", false}}) {
    messages.clear();
    KsefSessionHolder h;
    EXPECT_EQ(AcquireKsefSession(h, c.nip, 0, kFirmToken), c.ok) << c.nip;
    if (!c.ok) {
      EXPECT_EQ(LastMessage(), "Niepoprawny NIP firmy") << c.nip;
    }
  }
  EXPECT_EQ(fake.Count("/api/online/Session/InitToken"), 1);
}

TEST_F(Session, ChallengeTimestampsAreReadWithTheirZone) {
  struct Case {
    const char* stamp;
    std::uint64_t ms;
    bool opens;
  };
  // 2023-10-05T10:15:30.123Z
  const std::uint64_t ms = 1696500930123ull;
  for (const Case& c : {Case{"2023-10-05T10:15:30.123Z", ms, true},
                        Case{"2023-10-05T12:15:30.123+02:00", ms, true},
                        Case{"2023-10-05T10:15:30.123456Z", ms, true},
                        Case{"2023-10-05T10:15:30.5Z", 1696500930500ull, true},
                        Case{"2023-10-05T10:15:30Z", ms, false}}) {
    KsefConnectionManager::Instance().Close();
    messages.clear();
    fake.challengeTimestamp = c.stamp;
    fake.challengeMilliseconds = c.ms;
    KsefSessionHolder h;
    EXPECT_EQ(AcquireKsefSession(h, kFirmNip, 0, kFirmToken), c.opens) << c.stamp << LastMessage();
    if (!c.opens) {
      EXPECT_EQ(LastMessage(), "Nie udało się odczytać znacznika czasu z odpowiedzi KSeF");
    }
  }
}

TEST_F(Session, AWrongTokenIsRefusedWithKsefsReason) {
  KsefSessionHolder h;
  EXPECT_FALSE(AcquireKsefSession(h, kFirmNip, 0, std::string(64, 'F')));
  EXPECT_EQ(LastMessage(), "KSeF nie udostępnił tokena sesji.\nPrzyczyna: Brak autoryzacji (kod 21301).");
  EXPECT_EQ(LastType() & MB_ICONMASK, MB_ICONEXCLAMATION);
  // The failed session is not kept.
  EXPECT_EQ(CurrentKsefSessionReference(0, kFirmNip, std::string(64, 'F')), "");
}

TEST_F(Session, MissingHostOrKeyIsToldWithoutTraffic) {
  SetMachineIniString(kKsefSection, "DemoPublicKey", "");
  KsefSessionHolder h;
  EXPECT_FALSE(AcquireKsefSession(h, kFirmNip, 1, kFirmToken));
  EXPECT_NE(LastMessage().find("Brak klucza publicznego środowiska demo KSeF"), std::string::npos);
  KsefConnectionManager::Instance().Close();
  SetMachineIniString(kKsefSection, "Host", "");
  EXPECT_FALSE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
  EXPECT_NE(LastMessage().find("Brak adresu środowiska produkcyjnego KSeF"), std::string::npos);
  EXPECT_EQ(fake.Count("/api/online/Session/InitToken"), 0);
}

TEST_F(Session, RefusalsAreToldByWhatTheAnswerHolds) {
  const std::string exception21304 =
      "{\"exception\":{\"serviceCode\":\"x\",\"exceptionDetailList\":[{\"exceptionCode\":21304,"
      "\"exceptionDescription\":\"Brak uwierzytelnienia\"}]}}";
  struct Case {
    std::string body;
    bool authPending;
    bool ctrl;
    std::string text;
    unsigned icon;
  };
  const std::vector<Case> cases = {
      {exception21304, true, false,
       "Lead, bo jeszcze nie zakończył uwierzytelniania.\nSpróbuj ponownie za chwilę.",
       MB_ICONINFORMATION},
      {exception21304, false, false, "Lead.\nPrzyczyna: Brak uwierzytelnienia (kod 21304).",
       MB_ICONEXCLAMATION},
      {exception21304, false, true,
       "Lead.\nPrzyczyna: Brak uwierzytelnienia (kod 21304).\n\nexception:\n  serviceCode: \"x\""
       "\n  exceptionDetailList:\n  - exceptionCode: 21304\n    exceptionDescription: "
       "\"Brak uwierzytelnienia\"\n\nStatus HTTP: 400",
       MB_ICONEXCLAMATION},
      {"<html>Bad gateway</html>", false, false,
       "Lead.\nOdpowiedział tak:\n<html>Bad gateway</html>\n\nStatus HTTP: 400", MB_ICONEXCLAMATION},
      {"", false, false, "Lead\n\nStatus HTTP: 400", MB_ICONEXCLAMATION},
      {"{\"sessionToken\":{\"token\":\"SECRET\"}}", false, true,
       "Lead\n\nsessionToken:\n  token: \"***\"\n\nStatus HTTP: 400", MB_ICONEXCLAMATION},
  };
  for (const Case& c : cases) {
    const KsefCtrlSource old = SetKsefCtrlSource([&c] { return c.ctrl; });
    ShowKsefRefusal("Lead", c.body, "400", c.authPending);
    SetKsefCtrlSource(old);
    EXPECT_EQ(LastMessage(), c.text) << c.body;
    EXPECT_EQ(LastType() & MB_ICONMASK, c.icon) << c.body;
  }
}

// Timestamps as a machine set to Polish time reads and writes them.
class Timestamps : public ::testing::Test {
 protected:
  Timestamps() {
    const char* tz = std::getenv("TZ");
    if (tz) oldTz_ = tz;
    hadTz_ = tz != nullptr;
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
  }
  ~Timestamps() override {
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static std::string Local(std::int64_t t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &tm);
    return out;
  }

 private:
  std::string oldTz_;
  bool hadTz_ = false;
};

TEST_F(Timestamps, AreReadInTheMachinesZone) {
  struct Case {
    const char* text;
    const char* local;  // empty: 0
  };
  for (const Case& c : {Case{"2023-10-05T10:15:30.123Z", "2023-10-05 12:15:30"},
                        Case{"2023-10-05T10:15:30.123+02:00", "2023-10-05 10:15:30"},
                        Case{"2023-10-05T10:15:30.123-01:30", "2023-10-05 13:45:30"},
                        Case{"2024-01-15T23:30:00.000Z", "2024-01-16 00:30:00"},
                        Case{"2023-10-05T10:15:30.123456Z", "2023-10-05 12:15:30"},
                        Case{"2023-10-05T10:15:30.123 ", "2023-10-05 10:15:30"},
                        Case{"2023-10-05T10:15:30Z", ""},
                        Case{"2023-10-05T10:15:30.123", ""},
                        Case{"1899-12-31T10:15:30.123Z", ""},
                        Case{"bzdura", ""}}) {
    const std::int64_t t = ParseKsefTimestamp(c.text);
    if (*c.local) {
      EXPECT_EQ(Local(t), c.local) << c.text;
    } else {
      EXPECT_EQ(t, 0) << c.text;
    }
  }
}

TEST_F(Timestamps, AreWrittenInUniversalTime) {
  EXPECT_EQ(FormatKsefTimestamp(MakePackedDate(2024, 1, 15), 0, 0, 0, 0), "2024-01-14T23:00:00.000Z");
  EXPECT_EQ(FormatKsefTimestamp(MakePackedDate(2024, 7, 1), 19, 59, 59, 999),
            "2024-07-01T17:59:59.999Z");
  EXPECT_EQ(FormatKsefTimestamp(MakePackedDate(2024, 3, 31), 23, 59, 59, 999),
            "2024-03-31T21:59:59.999Z");
}

}  // namespace
