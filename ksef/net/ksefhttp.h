#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One exchange with KSeF: the verb and path on the environment's host, the
// header text ("Name: value\r\n" lines, as the interface's requests are
// written), the body. Every request is synchronous.
struct KsefReply {
  long status = 0;
  std::string statusText;  // the status as text, what refusals show
  std::string body;
};

// The headers of a request whose body is a signed document or a batch part.
inline constexpr char kKsefOctetStreamHeaders[] =
    "Connection: keep-alive\r\nContent-Type: application/octet-stream\r\nAccept: "
    "application/json\r\n";

struct KsefRequestSpec {
  std::string_view verb;
  std::string path;
  std::string_view headers;
  std::string_view body;
  // A large body sent from memory without a copy (the batch part).
  const unsigned char* bodyData = nullptr;
  std::size_t bodySize = 0;
  // The request's label in failure messages ("online/Session/InitToken").
  std::string_view label;
  // Failed transfers are told (ReportInternetError) only when set.
  bool report = true;
};

// Sends the request to the host ("name" or "name:port"); false after a
// failed transfer (told when asked), else the answer in reply.
bool PerformKsefRequest(const std::string& host, const KsefRequestSpec& call, KsefReply& reply);

// Answers longer than this end the transfer as failed.
inline constexpr std::size_t kKsefMaxAnswerBytes = 64u << 20;
