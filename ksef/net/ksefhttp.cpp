#include "ksef/net/ksefhttp.h"

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <utility>

#include "base/hash/base64.h"
#include "base/hash/sha256.h"
#include "base/msgbox/msgbox.h"
#include "ksef/net/ksefreply.h"

std::string KsefReply::Header(const std::string& name) const {
  for (const auto& h : headers)
    if (strcasecmp(h.name.c_str(), name.c_str()) == 0) return h.value;
  return {};
}

bool KsefReply::MatchesMetaHash() const {
  const std::string hash = Header("x-ms-meta-hash");
  return hash.empty() || KsefSha256Base64(body.data(), body.size()) == hash;
}

std::string KsefSha256Base64(const void* data, std::size_t length) {
  unsigned char digest[32];
  Sha256Digest(data, length, digest);
  return Base64Encode(digest, sizeof digest, false);
}

bool IsKsefHeaderValue(std::string_view value) {
  return std::none_of(value.begin(), value.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool IsKsefReferenceText(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
  });
}

bool CheckedKsefReference(std::string_view text) {
  if (IsKsefReferenceText(text)) return true;
  MsgBox("Niepoprawny numer KSeF lub numer referencyjny \"" + std::string(text) + "\"",
         MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool ParseKsefApiUrl(const std::string& url, KsefEndpoint& endpoint) {
  static constexpr std::string_view kScheme = "https://";
  if (url.compare(0, kScheme.size(), kScheme) != 0) return false;
  const std::string rest = url.substr(kScheme.size());
  if (rest.find_first_of("?#@ \t\r\n\\") != std::string::npos) return false;
  const std::size_t slash = rest.find('/');
  endpoint.host = rest.substr(0, slash);
  endpoint.prefix = slash == std::string::npos ? std::string() : rest.substr(slash);
  while (!endpoint.prefix.empty() && endpoint.prefix.back() == '/') endpoint.prefix.pop_back();
  return !endpoint.host.empty() && endpoint.host.front() != ':';
}

KsefRequestSpec KsefCall(std::string_view verb, std::string path, std::string_view headers,
                         std::string_view label) {
  KsefRequestSpec call;
  call.verb = verb;
  call.path = std::move(path);
  call.headers = headers;
  call.label = label;
  return call;
}

namespace {

long& AnswerWait() {
  static long wait = 60000;
  return wait;
}

}  // namespace

long SetKsefAnswerWait(long milliseconds) { return std::exchange(AnswerWait(), milliseconds); }

bool PerformKsefRequest(const KsefEndpoint& endpoint, const KsefRequestSpec& call,
                        KsefReply& reply) {
  reply = KsefReply{};
  // 15 s to connect, a minute without a byte.
  platform::net::HttpRequest request =
      platform::net::ServiceRequest({endpoint.host, {}, 15000, AnswerWait(), kKsefMaxAnswerBytes},
                                    std::string(call.verb), endpoint.prefix + call.path);
  if (!call.url.empty()) request.url = call.url;
  for (std::size_t at = 0; at < call.headers.size();) {
    std::size_t end = call.headers.find("\r\n", at);
    if (end == std::string_view::npos) end = call.headers.size();
    if (end > at) request.headers.emplace_back(call.headers.substr(at, end - at));
    at = end + 2;
  }
  if (call.bodyData) {
    const unsigned char* data = call.bodyData;
    const std::size_t size = call.bodySize;
    std::size_t sent = 0;
    request.bodySize = static_cast<std::int64_t>(size);
    request.bodySource = [data, size, sent](char* buffer, std::size_t room) mutable -> long {
      const std::size_t n = std::min(room, size - sent);
      std::memcpy(buffer, data + sent, n);
      sent += n;
      return static_cast<long>(n);
    };
  } else {
    request.body = std::string(call.body);
  }
  platform::net::HttpResponse response = platform::net::Perform(request);
  if (!response.Ok()) {
    reply.answerLost = response.requestSent;
    if (call.report) {
      const char* step = response.failure == platform::net::HttpFailure::Session
                             ? "HttpOpenRequest"
                             : "HttpSendRequest";
      ReportInternetError(std::string(step) + "(" + std::string(call.label) + ")", response);
    }
    return false;
  }
  reply.status = response.status;
  reply.statusText = std::to_string(response.status);
  reply.body = std::move(response.body);
  reply.headers = std::move(response.headers);
  return true;
}
