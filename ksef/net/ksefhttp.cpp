#include "ksef/net/ksefhttp.h"

#include <algorithm>
#include <cstring>

#include "ksef/net/ksefreply.h"
#include "platform/net/http.h"

bool PerformKsefRequest(const std::string& host, const KsefRequestSpec& call, KsefReply& reply) {
  reply = KsefReply{};
  // 15 s to connect, a minute without a byte.
  platform::net::HttpRequest request = platform::net::ServiceRequest(
      {host, {}, 15000, 60000, kKsefMaxAnswerBytes}, std::string(call.verb), call.path);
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
  const platform::net::HttpResponse response = platform::net::Perform(request);
  if (!response.Ok()) {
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
  reply.body = response.body;
  return true;
}
