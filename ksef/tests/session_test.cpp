/*
 * Drives the opening, sharing, expiry and renewal of KSeF sessions against a fake KSeF, then the
 * refusal texts and timestamp conversions. The proof is mostly in numbers: how many requests
 * reached a path, how long the code paused, and which messages were shown. Time moves only when a
 * test moves it: tick, in milliseconds, drives idle limits, while now, in seconds, drives the
 * validity of access tokens. Sessions outlive their holders inside the connection manager, so
 * tests that loop over cases and need a fresh login call Close() first and compare counters with
 * values taken beforehand.
 */
#include <cstdlib>
#include <ctime>
#include <functional>

#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "database/folder/stepprogress.h"
#include "ksef/settings/ksefsettings.h"
#include "ksef/tests/kseftest.h"

namespace {

using Session = KsefTest;

// The NIP is written with dashes the first time and plain the second, and both must lead to the
// same session. The KSeF token is part of what tells sessions apart, so the same NIP with another
// token gets its own login.
TEST_F(Session, OneAuthenticationServesTwoCommandsAndAnotherTokenOpensASecond) {
  const std::string other = std::string(64, 'C');
  fake.AddAuthorisationToken(kFirmNip, other);
  {
    KsefSessionHolder h;
    ASSERT_TRUE(AcquireKsefSession(h, "526-025-02-74", 0, kFirmToken)) << LastMessage();
  }
  // Kept for comparing addresses only. The session stays with the manager after its holder has
  // gone, so a different address later means a second session beside it, not a replacement.
  KsefSession* first = nullptr;
  {
    KsefSessionHolder h;
    // One hour idle, half of the two hours after which a session is ended, so the second command
    // must still find it.
    tick += 3'600'000;
    ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
    first = h.Get();
  }
  EXPECT_EQ(fake.Count("/v2/auth/ksef-token"), 1);
  EXPECT_EQ(fake.Count("/v2/auth/challenge"), 1);
  EXPECT_EQ(fake.Count("/v2/auth/token/redeem"), 1);
  KsefSessionHolder h;
  ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, other));
  EXPECT_NE(h.Get(), first);
  EXPECT_EQ(fake.Count("/v2/auth/ksef-token"), 2);
  // The ministry's certificates were fetched once and kept.
  EXPECT_EQ(fake.Count("/v2/security/public-key-certificates"), 1);
  // The fetched certificate can also be read back from the store for environment 0, which is what
  // spares the second login a fetch.
  EXPECT_FALSE(KsefStoredCertificate(0, KsefKeyUsage::Token).empty());
  EXPECT_TRUE(messages.empty()) << LastMessage();
}

TEST_F(Session, ASessionIdleForTwoHoursIsEndedAndReplaced) {
  {
    KsefSessionHolder h;
    ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
  }
  // One millisecond past two hours (7,200,000 ms), the smallest step that must end the session.
  tick += 7'200'001;
  // Asking is enough to end an idle session: nothing else runs between the clock's move and the
  // count below, so the one request to sessions/current comes from this call.
  EXPECT_FALSE(
      KsefConnectionManager::Instance().HasLiveSession(0, "20240305-SO-0000000000-0000000000-00"));
  EXPECT_EQ(fake.Count("/v2/auth/sessions/current"), 1);
  KsefSessionHolder h;
  ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
  EXPECT_EQ(fake.Count("/v2/auth/ksef-token"), 2);
  // The old authentication was ended at KSeF, the new one stands.
  const auto authentications = fake.Authentications();
  ASSERT_EQ(authentications.size(), 2u);
  // Adding the two flags checks that exactly one authentication has ended without relying on the
  // order in which the fake lists them.
  EXPECT_EQ(authentications[0].ended + authentications[1].ended, 1);
}

// Expiry alone does not end a session. A command may be using it, so housekeeping passes over it
// while a holder remains and ends it on the first round after the release.
TEST_F(Session, AHeldExpiredSessionIsKeptUntilReleased) {
  KsefSessionHolder h;
  ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
  // 100 seconds over the two-hour limit, so only the hold can explain why the next housekeeping
  // sends nothing.
  tick += 7'300'000;
  KsefConnectionManager::Instance().Housekeep();
  EXPECT_EQ(fake.Count("/v2/auth/sessions/current"), 0);
  ReleaseKsefSession(h);
  KsefConnectionManager::Instance().Housekeep();
  EXPECT_EQ(fake.Count("/v2/auth/sessions/current"), 1);
  // No holder, no session, and the connection was never released: dropped,
  // and with it the manager.
  EXPECT_FALSE(KsefConnectionManager::Instance().IsOpen());
}

// Walks across the one-hour limit of a released connection: 3,599,999 ms keeps it, two more make
// 3,600,001 and drop it. The hour counts from the release at the end of the inner block.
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

// The connections' closing ends the sessions under every hold: a hold kept
// past it holds nothing and lets go of nothing, so a session opened since
// keeps its own holds.
TEST_F(Session, AHoldKeptPastTheClosingHoldsNothing) {
  // Both kinds of hold are taken, on a session and on an environment, because Close() must empty
  // the two alike.
  KsefSessionHolder before;
  ASSERT_TRUE(AcquireKsefSession(before, kFirmNip, 0, kFirmToken));
  KsefEnvironmentHolder environment;
  ASSERT_TRUE(environment.Acquire(0));
  KsefConnectionManager::Instance().Close();
  EXPECT_FALSE(before);
  EXPECT_EQ(before.Get(), nullptr);
  EXPECT_EQ(environment.Get(), nullptr);
  KsefSessionHolder after;
  ASSERT_TRUE(AcquireKsefSession(after, kFirmNip, 0, kFirmToken));
  // The second authentication shows that the closing really discarded the first session instead of
  // handing it out again.
  EXPECT_EQ(fake.Authentications().size(), 2u);
  ReleaseKsefSession(before);
  environment.Release();
  // The stale holder was released after this session opened. Had it still counted, the number of
  // holders would have dropped to 0 and housekeeping could end a session in use.
  EXPECT_EQ(after->Holders(), 1);
}

// Dashes and spaces are dropped before the length is judged: "526 02 50 274" leaves ten digits and
// passes, while nine digits, eleven and an empty text are refused.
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
  // Five attempts, one login: the two accepted spellings share a session and the three refused
  // ones asked KSeF for nothing.
  EXPECT_EQ(fake.Count("/v2/auth/ksef-token"), 1);
}

// The polls are a second apart. Three pending answers cost 3 pauses, 3000 ms. With thirty the code
// gives up after 29,000 ms, which fits thirty polls with pauses only between them.
TEST_F(Session, TheAuthenticationWaitsForKsefsVerdict) {
  struct Case {
    int pending;
    bool opens;
    int paused;
  };
  for (const Case& c : {Case{0, true, 0}, Case{3, true, 3000}, Case{30, false, 29000}}) {
    // Without this the session opened by the previous case would be reused and no verdict would be
    // awaited.
    KsefConnectionManager::Instance().Close();
    messages.clear();
    types.clear();
    paused = 0;
    fake.authenticationPendingPolls = c.pending;
    KsefSessionHolder h;
    EXPECT_EQ(AcquireKsefSession(h, kFirmNip, 0, kFirmToken), c.opens)
        << c.pending << LastMessage();
    EXPECT_EQ(paused, c.paused) << c.pending;
    if (!c.opens) {
      EXPECT_EQ(LastMessage(),
                "KSeF jeszcze nie zakończył uwierzytelniania.\nSpróbuj ponownie za chwilę.");
      // The type also carries the button flags, so the icon bits are masked out before comparing.
      // Still pending is information, not a warning: the user only has to try again.
      EXPECT_EQ(LastType() & MB_ICONMASK, MB_ICONINFORMATION);
    }
  }
}

TEST_F(Session, AWrongTokenIsRefusedWithKsefsReason) {
  KsefSessionHolder h;
  EXPECT_FALSE(AcquireKsefSession(h, kFirmNip, 0, std::string(64, 'F')));
  EXPECT_EQ(LastMessage(),
            "KSeF nie udostępnił tokena sesji.\nPrzyczyna: Uwierzytelnianie zakończone "
            "niepowodzeniem z powodu "
            "błędnego tokenu (kod 450).");
  EXPECT_EQ(LastType() & MB_ICONMASK, MB_ICONEXCLAMATION);
  // The failed session is not kept, and got no access token.
  EXPECT_EQ(fake.Count("/v2/auth/token/redeem"), 0);
  // A second try with the same bad token must ask KSeF anew, hence two login requests in all, and
  // not meet a remembered failure.
  KsefSessionHolder again;
  EXPECT_FALSE(AcquireKsefSession(again, kFirmNip, 0, std::string(64, 'F')));
  EXPECT_EQ(fake.Count("/v2/auth/ksef-token"), 2);
}

// The access token runs out: KSeF refuses it with 401 before its time (its
// permissions changed), or its time given by KSeF has come. Either way a new
// one comes with the refresh token and the request goes on; a refresh token
// KSeF no longer takes leads to a new authentication by the KSeF token.
TEST_F(Session, AnExpiredAccessTokenIsRefreshed) {
  struct Case {
    const char* what;
    // Puts the open session into the state under test just before the query. Adding 1200 s takes
    // the clock from 09:41:07 to 10:01:07, past the token's end at 10:00:00.
    std::function<void(KsefSession&)> expire;
    int refreshes;
    // Includes the login that opened the session, so 1 means no further login and 2 means one
    // more.
    int authentications;
  };
  const std::vector<Case> cases = {
      {"refused", [this](KsefSession&) { fake.ExpireAccessTokens(); }, 1, 1},
      {"run out", [this](KsefSession&) { now += 1200; }, 1, 1},
      {"refresh refused",
       [this](KsefSession& s) {
         KsefReply ended;
         // Ends the authentication at KSeF behind the session's back, which makes its refresh
         // token worthless too. The query then meets a refused access token, tries one refresh
         // that is turned down, and logs in again: one refresh, two logins.
         s.Request("DELETE", "/auth/sessions/current", {}, false, "auth/sessions/current", ended);
         fake.ExpireAccessTokens();
       },
       1, 2},
  };
  for (const Case& c : cases) {
    KsefConnectionManager::Instance().Close();
    fake.accessTokenValidUntil = "2024-03-05T10:00:00.000Z";  // now is 09:41:07
    // Set back for each case, because the "run out" case leaves the clock past the validity time.
    now = 1709631667;
    messages.clear();
    // The fake's counters run on through all cases and Close() does not reset them, so each case
    // measures the difference.
    const int refreshed = fake.Count("/v2/auth/token/refresh");
    const int authenticated = fake.Count("/v2/auth/ksef-token");
    KsefSessionHolder h;
    ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken)) << c.what;
    c.expire(*h.Get());
    std::vector<std::string> numbers;
    // The caller sees none of the recovery: the query succeeds and no message is shown, whichever
    // way the token was lost.
    EXPECT_TRUE(
        h->QueryInvoices(0, MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 4), numbers))
        << c.what;
    EXPECT_EQ(fake.Count("/v2/auth/token/refresh") - refreshed, c.refreshes) << c.what;
    EXPECT_EQ(fake.Count("/v2/auth/ksef-token") - authenticated, c.authentications) << c.what;
    EXPECT_TRUE(messages.empty()) << c.what << ": " << LastMessage();
  }
}

// Renewals are limited like any request: a 429 is waited out as KSeF says
// (Retry-After, shown, cancellable) and the renewal asked again, never a new
// login; a wait the user stops ends the request, still without one.
TEST_F(Session, ARenewalRefusedForTooManyRequestsWaitsAndRenewsWithoutANewLogin) {
  using kalder::testing::FakeKsef;
  // The waits shown, stopped at the second step when asked.
  struct Recorded : StepProgress {
    Recorded(std::vector<std::string>& t, bool s) : texts(t), stop(s) {}
    void SetRange(int) override {}
    void SetPos(int p) override { pos = p; }
    void SetText(std::string_view text) override { texts.emplace_back(text); }
    // The first step passes, so the user's stop arrives in the middle of a running wait and not
    // before it.
    bool Cancelled() const override { return stop && pos >= 1; }
    // A reference, because the progress object belongs to the code that waits and is gone by the
    // time the test reads the texts.
    std::vector<std::string>& texts;
    bool stop;
    int pos = 0;
  };
  std::vector<std::string> texts;
  bool stop = false;
  const StepProgressFactory oldFactory =
      SetCancellableProgressFactory([&] { return std::make_unique<Recorded>(texts, stop); });
  // The number of renewals still to be refused. The fake keeps its own copy of the lambda, so the
  // counter is shared through a pointer for the test to set it later.
  auto limited = std::make_shared<int>(0);
  fake.intercept = [limited](const FakeKsef::Request& r) -> std::optional<FakeKsef::Response> {
    // An empty result lets the fake answer as usual. So other paths, and renewals once the counter
    // is back at 0, are not disturbed.
    if (r.target != "/v2/auth/token/refresh" || *limited == 0) return std::nullopt;
    --*limited;
    return FakeKsef::TooManyRequests(5);
  };
  struct Case {
    bool stop;
    bool done;
    int renewals;  // asked
    int paused;
  };
  // Left alone, the 5 s wait runs in full and a second renewal succeeds: 2 renewals, 5000 ms.
  // Stopped, it ends after 2000 ms with the one refused renewal, and the query fails.
  for (const Case& c : {Case{false, true, 2, 5000}, Case{true, false, 1, 2000}}) {
    KsefConnectionManager::Instance().Close();
    fake.accessTokenValidUntil = "2024-03-05T10:00:00.000Z";  // now is 09:41:07
    now = 1709631667;
    messages.clear();
    texts.clear();
    paused = 0;
    stop = c.stop;
    KsefSessionHolder h;
    ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
    const int refreshed = fake.Count("/v2/auth/token/refresh");
    const int logins = fake.Count("/v2/auth/ksef-token");
    // Moves past the token's end at 10:00:00, so the next query has to renew first. The refusal is
    // armed only now, after the login.
    now += 1200;
    *limited = 1;
    std::vector<std::string> numbers;
    EXPECT_EQ(h->QueryInvoices(0, MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 4), numbers),
              c.done)
        << c.stop;
    EXPECT_EQ(fake.Count("/v2/auth/token/refresh") - refreshed, c.renewals) << c.stop;
    EXPECT_EQ(fake.Count("/v2/auth/ksef-token") - logins, 0) << c.stop;
    EXPECT_EQ(paused, c.paused) << c.stop;
    ASSERT_FALSE(texts.empty()) << c.stop;
    EXPECT_EQ(texts[0], "KSeF ogranicza liczbę żądań: dostęp zostanie odnowiony za 5 s...");
    if (c.done) {
      EXPECT_TRUE(messages.empty()) << LastMessage();
    } else {
      // A stop by the user gives this one message and no KSeF refusal beside it.
      EXPECT_EQ(messages, std::vector<std::string>{"Operacja została przerwana przez użytkownika"});
    }
  }
  SetCancellableProgressFactory(oldFactory);
}

// With this machine's clock a quarter of an hour ahead of KSeF's, the
// access token is judged by KSeF's clock, which its challenge and answers
// show: one login, no renewal for ten requests within the token's time, the
// difference told once. A quarter of an hour behind, the token is renewed
// when its time by KSeF's clock ends, before KSeF would refuse it.
TEST_F(Session, TokenTimesAreJudgedByKsefsClock) {
  // Ten minutes, in seconds, shorter than the quarter of an hour by which the clocks differ, so
  // judging by the wrong clock would show at once.
  fake.accessTokenLifetime = 600;
  struct Case {
    int skew;  // KSeF's clock less this machine's
    int step;  // seconds between the requests
    const char* told;
    int renewals;
  };
  // Five minutes of the token's ten pass, or all ten.
  for (const Case& c : {Case{-900, 30, "spieszy", 0}, Case{900, 60, "spóźnia", 1}}) {
    KsefConnectionManager::Instance().Close();
    messages.clear();
    // With KSeF at 12:00 and this machine at 12:15, a token valid to 12:10 would look expired from
    // the start and be renewed needlessly. With this machine at 11:45 it would seem good for 25
    // minutes and be sent long after its end.
    skew = c.skew;
    const int refreshed = fake.Count("/v2/auth/token/refresh");
    const int logins = fake.Count("/v2/auth/ksef-token");
    KsefSessionHolder h;
    ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken)) << LastMessage();
    // Ten steps of 30 s make 300 s, half the token's life, so no renewal. Ten steps of 60 s make
    // 600 s, all of it, so one.
    for (int call = 0; call < 10; ++call) {
      now += c.step;
      std::vector<std::string> numbers;
      EXPECT_TRUE(
          h->QueryInvoices(0, MakePackedDate(2024, 3, 1), MakePackedDate(2024, 3, 4), numbers))
          << c.skew << ": " << LastMessage();
    }
    EXPECT_EQ(fake.Count("/v2/auth/ksef-token") - logins, 1) << c.skew;
    EXPECT_EQ(fake.Count("/v2/auth/token/refresh") - refreshed, c.renewals) << c.skew;
    // One message for the login and ten queries together: the difference is told when it is found
    // and not repeated with later answers.
    ASSERT_EQ(messages.size(), 1u) << c.skew << ": " << LastMessage();
    EXPECT_EQ(messages[0],
              std::string("Zegar tego komputera ") + c.told +
                  " się względem zegara KSeF o 15 min.\nCzasy ważności dostępu do KSeF "
                  "są liczone według zegara KSeF; ustaw poprawnie datę i godzinę "
                  "komputera.");
  }
}

TEST_F(Session, AWithdrawnKeyIsFetchedAgainAndTheRequestRepeated) {
  {
    KsefSessionHolder h;
    ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken));
  }
  KsefConnectionManager::Instance().Close();
  // The fake refuses the key once. The kept certificate is tried first and refused, a new one is
  // fetched, and the login is sent again: 1 + 2 = 3 login requests.
  fake.refuseKeyIdAnswers = 1;
  KsefSessionHolder h;
  ASSERT_TRUE(AcquireKsefSession(h, kFirmNip, 0, kFirmToken)) << LastMessage();
  // Two fetches in all, one per key. The certificates therefore outlive Close(), or a third fetch
  // would have come right after it.
  EXPECT_EQ(fake.Count("/v2/security/public-key-certificates"), 2);
  EXPECT_EQ(fake.Count("/v2/auth/ksef-token"), 3);
  EXPECT_TRUE(messages.empty()) << LastMessage();
}

TEST_F(Session, AnAddressThatIsNoHttpsOneIsToldWithoutTraffic) {
  // Environment 1 takes its address from this entry. Only the scheme is wrong, and the message
  // quotes the address so that the user can find it in the settings.
  SetMachineIniString(kKsefSection, "DemoApi", "http://api-demo.ksef.mf.gov.pl/v2");
  KsefSessionHolder h;
  EXPECT_FALSE(AcquireKsefSession(h, kFirmNip, 1, kFirmToken));
  EXPECT_EQ(LastMessage(),
            "Niepoprawny adres środowiska demo KSeF w ustawieniach instalacji (Kalder.ini, sekcja "
            "[KSeF]): "
            "\"http://api-demo.ksef.mf.gov.pl/v2\".");
  EXPECT_TRUE(fake.server().requests().empty());
}

TEST_F(Session, RefusalsAreToldByWhatTheAnswerHolds) {
  const std::string exception21304 =
      "{\"exception\":{\"serviceCode\":\"x\",\"exceptionDetailList\":[{\"exceptionCode\":21304,"
      "\"exceptionDescription\":\"Brak uwierzytelnienia\"}]}}";
  struct Case {
    std::string body;
    // Set when the request may have come too early. The same 21304 answer then reads as "try again
    // shortly" with an information icon, and otherwise as a plain refusal.
    bool authPending;
    // Stands for the Ctrl key being held, which adds the whole answer as indented text below the
    // reason.
    bool ctrl;
    std::string text;
    unsigned icon;
  };
  // The reason may sit in exceptionDetailList, in detail beside a numeric status, in an errors
  // list or in a status object, and each must give the same "Przyczyna: ... (kod ...)" form. The
  // HTTP status is added when no reason was found or the whole answer is shown. Tokens, encrypted
  // tokens and upload addresses come out as "***", because users copy these messages to others. An
  // answer that is not JSON is shown as it came, and an empty one leaves the bare lead.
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
       "Lead.\nOdpowiedział tak:\n<html>Bad gateway</html>\n\nStatus HTTP: 400",
       MB_ICONEXCLAMATION},
      {"", false, false, "Lead\n\nStatus HTTP: 400", MB_ICONEXCLAMATION},
      {"{\"sessionToken\":{\"token\":\"SECRET\"}}", false, true,
       "Lead\n\nsessionToken:\n  token: \"***\"\n\nStatus HTTP: 400", MB_ICONEXCLAMATION},
      {"{\"partUploadRequests\":[{\"url\":\"https://h/"
       "p?sig=SECRET\"}],\"encryptedToken\":\"SECRET\"}",
       false, true,
       "Lead\n\npartUploadRequests:\n- url: \"***\"\nencryptedToken: \"***\"\n\nStatus HTTP: 400",
       MB_ICONEXCLAMATION},
      // The interface's own order, with the details of the reason.
      {"{\"exception\":{\"exceptionDetailList\":[{\"exceptionCode\":21405,\"exceptionDescription\":"
       "\"Błąd "
       "walidacji danych wejściowych.\",\"details\":[\"P_2: za "
       "długi\"]}],\"referenceNumber\":\"x\"}}",
       false, false,
       "Lead.\nPrzyczyna: Błąd walidacji danych wejściowych. (kod 21405).\nP_2: za długi",
       MB_ICONEXCLAMATION},
      {"{\"title\":\"Unauthorized\",\"status\":401,\"detail\":\"Token wygasł\"}", false, false,
       "Lead.\nPrzyczyna: Token wygasł (kod 401).", MB_ICONEXCLAMATION},
      {"{\"title\":\"Bad\",\"status\":400,\"errors\":[{\"code\":21180,\"description\":\"Status "
       "sesji\"}]}",
       false, false, "Lead.\nPrzyczyna: Status sesji (kod 21180).", MB_ICONEXCLAMATION},
      {"{\"status\":{\"code\":429,\"description\":\"Too Many Requests\",\"details\":[\"Limit "
       "10/s\"]}}",
       false, false, "Lead.\nPrzyczyna: Too Many Requests (kod 429).\nLimit 10/s",
       MB_ICONEXCLAMATION},
      // Texts in JSON's escapes, a character past U+FFFF as its surrogate pair.
      {"{\"exception\":{\"exceptionDetailList\":[{\"exceptionCode\":21405,\"exceptionDescription\":"
       "\"B\\u0142\\u0105d weryfikacji\",\"details\":[\"znak \\ud83d\\ude00 \\u0144\"]}]}}",
       false, false, "Lead.\nPrzyczyna: Błąd weryfikacji (kod 21405).\nznak \U0001F600 ń",
       MB_ICONEXCLAMATION},
  };
  for (const Case& c : cases) {
    // The source reads c by reference, so it is put back right after the call, while c still
    // exists and before the results are checked.
    const KsefCtrlSource old = SetKsefCtrlSource([&c] { return c.ctrl; });
    ShowKsefRefusal("Lead", c.body, "400", c.authPending);
    SetKsefCtrlSource(old);
    EXPECT_EQ(LastMessage(), c.text) << c.body;
    EXPECT_EQ(LastType() & MB_ICONMASK, c.icon) << c.body;
  }
  // Too many requests: when KSeF takes the next one.
  KsefReply reply;
  reply.status = 429;
  reply.statusText = "429";
  reply.headers.push_back({"Retry-After", "30"});
  reply.body = "{\"status\":{\"code\":429,\"description\":\"Too Many Requests\"}}";
  // This overload sees the headers too, so Retry-After: 30 can go into the lead as a wait of 30 s.
  // The text-only calls above have no such source.
  ShowKsefRefusal("Lead", reply);
  EXPECT_EQ(
      LastMessage(),
      "Lead (KSeF przyjmie kolejne żądanie za 30 s).\nPrzyczyna: Too Many Requests (kod 429).");
}

// Timestamps as a machine set to Polish time reads and writes them.
class Timestamps : public ::testing::Test {
 protected:
  // The expected values are Warsaw wall-clock times, so the zone is fixed here instead of
  // depending on the machine that runs the tests.
  Timestamps() {
    const char* tz = std::getenv("TZ");
    // Copied at once, because the setenv below may invalidate the pointer that getenv gave.
    if (tz) oldTz_ = tz;
    // Tells an unset TZ from an empty one, which the destructor has to restore differently.
    hadTz_ = tz != nullptr;
    setenv("TZ", "Europe/Warsaw", 1);
    // localtime_r need not look at TZ again by itself, so the change must be announced with tzset,
    // here and after restoring.
    tzset();
  }
  ~Timestamps() override {
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // Turns seconds since 1970 into Warsaw time for comparison, so a failed check prints a readable
  // date and not a bare number.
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
  // Warsaw is two hours ahead of UTC in October and one in January, so 23:30Z in January falls on
  // the next day. An offset is taken off first: 10:15:30-01:30 is 11:45:30 UTC, then 13:45:30
  // here. Fractions of any length shown are dropped, not rounded. Without a zone, a trailing space
  // marks local time, while the same text without it is refused, as are a dot with no digits and
  // the year 1899.
  for (const Case& c : {Case{"2023-10-05T10:15:30.123Z", "2023-10-05 12:15:30"},
                        Case{"2023-10-05T10:15:30.123+02:00", "2023-10-05 10:15:30"},
                        Case{"2023-10-05T10:15:30.123-01:30", "2023-10-05 13:45:30"},
                        Case{"2024-01-15T23:30:00.000Z", "2024-01-16 00:30:00"},
                        Case{"2023-10-05T10:15:30.123456Z", "2023-10-05 12:15:30"},
                        Case{"2023-10-05T10:15:30.123 ", "2023-10-05 10:15:30"},
                        Case{"2023-10-05T10:15:30Z", "2023-10-05 12:15:30"},
                        Case{"2025-09-29T06:03:19+00:00", "2025-09-29 08:03:19"},
                        Case{"2025-10-11T12:23:56.0154302+00:00", "2025-10-11 14:23:56"},
                        Case{"2023-10-05T10:15:30.Z", ""}, Case{"2023-10-05T10:15:30.123", ""},
                        Case{"1899-12-31T10:15:30.123Z", ""}, Case{"bzdura", ""}}) {
    const std::int64_t t = ParseKsefTimestamp(c.text);
    if (*c.local) {
      EXPECT_EQ(Local(t), c.local) << c.text;
    } else {
      EXPECT_EQ(t, 0) << c.text;
    }
  }
}

TEST_F(Timestamps, AreWrittenInUniversalTime) {
  // Local midnight in winter is 23:00 UTC of the day before, so the date changes along with the
  // hour.
  EXPECT_EQ(FormatKsefTimestamp(MakePackedDate(2024, 1, 15), 0, 0, 0, 0),
            "2024-01-14T23:00:00.000Z");
  EXPECT_EQ(FormatKsefTimestamp(MakePackedDate(2024, 7, 1), 19, 59, 59, 999),
            "2024-07-01T17:59:59.999Z");
  // Clocks go forward on this day. The offset must be the one in force at 23:59, two hours; taking
  // it from midnight would give 22:59:59 instead.
  EXPECT_EQ(FormatKsefTimestamp(MakePackedDate(2024, 3, 31), 23, 59, 59, 999),
            "2024-03-31T21:59:59.999Z");
}

}  // namespace
