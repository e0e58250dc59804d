#include "platform/net/http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/net/testing/localhttpsserver.h"
#include "platform/testing/tempdir.h"

using kalder::testing::LocalHttpsServer;
using kalder::testing::ScopedEnv;

namespace {

// Trusts the test server's authority for the scope, with no proxy on the way.
class ScopedTrust {
 public:
  explicit ScopedTrust(const std::string& caFile)
      : previous_(platform::net::SetTrustedCaFile(caFile)),
        noProxy_("no_proxy", "127.0.0.1,localhost"),
        noProxyUpper_("NO_PROXY", "127.0.0.1,localhost") {}
  ~ScopedTrust() { platform::net::SetTrustedCaFile(previous_); }

 private:
  std::string previous_;
  ScopedEnv noProxy_;
  ScopedEnv noProxyUpper_;
};

}  // namespace

TEST(Http, GetReturnsStatusHeadersAndBody) {
  LocalHttpsServer server([](const LocalHttpsServer::Request& r) {
    LocalHttpsServer::Response out;
    out.body = "Średnia: 7824,00 zł for " + r.target;
    out.headers.push_back({"X-Test", "tak"});
    return out;
  });
  ScopedTrust trust(server.caFile());
  platform::net::HttpRequest request;
  request.url = server.baseUrl() + "/AvgPay.php?year=2024";
  const platform::net::HttpResponse response = platform::net::Perform(request);
  ASSERT_TRUE(response.Ok()) << response.errorText;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "Średnia: 7824,00 zł for /AvgPay.php?year=2024");
  EXPECT_EQ(response.Header("x-test"), "tak");

  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].Header("User-Agent"), "Kalder");
  EXPECT_EQ(seen[0].Header("Cache-Control"), "no-cache");
  EXPECT_EQ(seen[0].Header("Cookie"), "");
}

TEST(Http, PostSendsTheBodyAndRedirectsAreNotFollowed) {
  LocalHttpsServer server([](const LocalHttpsServer::Request& r) {
    LocalHttpsServer::Response out;
    if (r.target == "/move") {
      out.status = 302;
      out.headers.push_back({"Location", "/elsewhere"});
    } else {
      out.status = 201;
      out.body = r.body;
    }
    return out;
  });
  ScopedTrust trust(server.caFile());
  platform::net::HttpRequest post;
  post.method = "POST";
  post.url = server.baseUrl() + "/api";
  post.headers.push_back("Content-Type: application/json");
  post.body = R"({"a":1})";
  const auto created = platform::net::Perform(post);
  EXPECT_EQ(created.status, 201);
  EXPECT_EQ(created.body, post.body);

  platform::net::HttpRequest get;
  get.url = server.baseUrl() + "/move";
  const auto moved = platform::net::Perform(get);
  EXPECT_EQ(moved.status, 302);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(Http, UntrustedCertificateIsRefused) {
  LocalHttpsServer server(
      [](const LocalHttpsServer::Request&) { return LocalHttpsServer::Response{}; });
  ScopedTrust trust(server.foreignCaFile());
  platform::net::HttpRequest request;
  request.url = server.baseUrl() + "/";
  const auto response = platform::net::Perform(request);
  EXPECT_EQ(response.failure, platform::net::HttpFailure::Certificate) << response.errorText;
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.requestSent);
  EXPECT_TRUE(server.requests().empty());
}

TEST(Http, PlainHttpAndClosedPortsFail) {
  ScopedEnv noProxy("no_proxy", "127.0.0.1");
  platform::net::HttpRequest request;
  request.url = "http://127.0.0.1:1/";
  EXPECT_EQ(platform::net::Perform(request).failure, platform::net::HttpFailure::Session);
  request.url = "https://127.0.0.1:1/";
  const auto refused = platform::net::Perform(request);
  EXPECT_EQ(refused.failure, platform::net::HttpFailure::Connect);
  EXPECT_FALSE(refused.requestSent);
  EXPECT_EQ(refused.errorText, "Nie można połączyć się z serwerem 127.0.0.1. Sprawdź połączenie z Internetem.");
}

// Whether the server may have acted on a request that got no answer: a
// request that went out whole may have, one refused at the connection or the
// certificate cannot have.
TEST(Http, ARequestThatWentOutIsToldApartFromOneThatDidNot) {
  LocalHttpsServer server([](const LocalHttpsServer::Request& r) {
    LocalHttpsServer::Response out;
    out.body = "przyjęto: " + r.body;
    out.fault = r.target == "/drop"  ? LocalHttpsServer::Response::Fault::Drop
                : r.target == "/cut" ? LocalHttpsServer::Response::Fault::CutBody
                                     : LocalHttpsServer::Response::Fault::None;
    return out;
  });
  ScopedTrust trust(server.caFile());
  const struct {
    std::string url;
    platform::net::HttpFailure failure;
    bool sent;
  } cases[] = {
      {server.baseUrl() + "/ok", platform::net::HttpFailure::None, true},
      {server.baseUrl() + "/drop", platform::net::HttpFailure::Transfer, true},
      {server.baseUrl() + "/cut", platform::net::HttpFailure::Transfer, true},
      {"https://127.0.0.1:1/ok", platform::net::HttpFailure::Connect, false},
  };
  for (const auto& c : cases) {
    platform::net::HttpRequest post;
    post.method = "POST";
    post.url = c.url;
    post.body = std::string(100000, 'x');
    const auto response = platform::net::Perform(post);
    EXPECT_EQ(response.failure, c.failure) << c.url << " " << response.errorText;
    EXPECT_EQ(response.requestSent, c.sent) << c.url;
  }
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].body.size(), 100000u);

  ScopedTrust foreign(server.foreignCaFile());
  platform::net::HttpRequest refused;
  refused.method = "POST";
  refused.url = server.baseUrl() + "/ok";
  refused.body = "x";
  const auto response = platform::net::Perform(refused);
  EXPECT_EQ(response.failure, platform::net::HttpFailure::Certificate);
  EXPECT_FALSE(response.requestSent);
}

// Without a network the name of the server cannot be found: told in Polish,
// naming the server.
TEST(Http, AServerThatCannotBeFoundIsNamedInPolish) {
  ScopedEnv noProxy("no_proxy", "*");
  platform::net::HttpRequest request;
  request.url = "https://kursy.nieistniejacy.invalid/tabela?x=1";
  const auto response = platform::net::Perform(request);
  EXPECT_EQ(response.failure, platform::net::HttpFailure::Connect);
  EXPECT_EQ(response.code, 6);
  EXPECT_EQ(response.errorText,
            "Brak połączenia z serwerem kursy.nieistniejacy.invalid: nie można odnaleźć jego adresu. "
            "Sprawdź połączenie z Internetem.");
}

TEST(Http, StalledAnswerTimesOut) {
  LocalHttpsServer server([](const LocalHttpsServer::Request&) {
    LocalHttpsServer::Response out;
    out.delayMs = 2500;
    return out;
  });
  ScopedTrust trust(server.caFile());
  // A request body sent at once must not hide the stall that follows it.
  for (const char* method : {"GET", "POST"}) {
    platform::net::HttpRequest request;
    request.method = method;
    request.body.assign(4000, 'x');
    request.url = server.baseUrl() + "/slow";
    request.idleTimeoutMs = 1000;
    const auto start = std::chrono::steady_clock::now();
    const auto response = platform::net::Perform(request);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(response.failure, platform::net::HttpFailure::Timeout) << method;
    EXPECT_EQ(response.code, 28) << method;
    EXPECT_EQ(response.errorText, "Serwer 127.0.0.1 nie przesłał żadnych danych przez 1 s.") << method;
    EXPECT_LT(took, std::chrono::milliseconds(2400)) << method;
    // The server has the request: it may have acted on it.
    EXPECT_TRUE(response.requestSent) << method;
  }
}

TEST(Http, AStreamedBodyGoesWholeOrTheTransferFails) {
  LocalHttpsServer server([](const LocalHttpsServer::Request&) { return LocalHttpsServer::Response{}; });
  ScopedTrust trust(server.caFile());
  struct Case {
    const char* what;
    long shortAt;  // the source ends or fails from this byte on; -1 never
    long result;   // what it answers there
    bool ok;
  };
  const Case cases[] = {
      {"whole", -1, 0, true},
      {"ends early", 2000, 0, false},
      {"fails", 1000, -1, false},
  };
  for (const Case& c : cases) {
    std::string content(3000, 'x');
    long given = 0;
    platform::net::HttpRequest request;
    request.method = "POST";
    request.url = server.baseUrl() + "/upload";
    request.bodySize = static_cast<std::int64_t>(content.size());
    request.bodySource = [&](char* buffer, std::size_t room) -> long {
      if (c.shortAt >= 0 && given >= c.shortAt) return c.result;
      const long n = std::min<long>(static_cast<long>(room), std::min<long>(700, 3000 - given));
      std::copy_n(content.data() + given, n, buffer);
      given += n;
      return n;
    };
    const std::size_t before = server.requests().size();
    const platform::net::HttpResponse response = platform::net::Perform(request);
    EXPECT_EQ(c.ok, response.Ok()) << c.what;
    // A body cut short never reached the server whole.
    EXPECT_EQ(c.ok, response.requestSent) << c.what;
    if (!c.ok) continue;
    ASSERT_EQ(before + 1, server.requests().size());
    EXPECT_EQ(content, server.requests().back().body);
    EXPECT_EQ("", server.requests().back().Header("Content-Type")) << "no form type added";
    EXPECT_EQ("", server.requests().back().Header("Expect"));
  }
}

TEST(Http, BodyOverTheLimitEndsTheTransfer) {
  LocalHttpsServer server([](const LocalHttpsServer::Request& r) {
    LocalHttpsServer::Response out;
    out.body = std::string(r.target == "/big" ? 300000 : 100, 'x');
    return out;
  });
  ScopedTrust trust(server.caFile());
  platform::net::HttpRequest request;
  request.maxBodyBytes = 100;
  request.url = server.baseUrl() + "/small";
  platform::net::HttpResponse response = platform::net::Perform(request);
  EXPECT_TRUE(response.Ok()) << response.errorText;
  EXPECT_FALSE(response.bodyTooLarge);
  EXPECT_EQ(response.body.size(), 100u);

  request.url = server.baseUrl() + "/big";
  request.maxBodyBytes = 200000;
  response = platform::net::Perform(request);
  EXPECT_EQ(response.failure, platform::net::HttpFailure::Transfer);
  EXPECT_TRUE(response.bodyTooLarge);
  EXPECT_LE(response.body.size(), 200000u);
}
