#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http.h"

// One exchange with KSeF: the verb and path below the environment's base
// address, the header text ("Name: value\r\n" lines), the body. Every
// request is synchronous.
struct KsefReply {
  long status = 0;
  std::string statusText;  // the status as text, what refusals show
  std::string body;
  std::vector<platform::net::HttpHeader> headers;
  // The transfer failed after the whole request went out (the connection
  // dropped, or no answer within the wait): KSeF may have done it.
  bool answerLost = false;
  // The first header of that name (without regard to case), empty when none.
  std::string Header(const std::string& name) const;
  // The body is whole as KSeF hashed it, when it states its hash
  // (x-ms-meta-hash).
  bool MatchesMetaHash() const;
};

// Base64 of the SHA-256 of the bytes: how KSeF writes a hash.
std::string KsefSha256Base64(const void* data, std::size_t length);

// Where an environment's interface answers: "https://" + host + prefix.
struct KsefEndpoint {
  std::string host;    // "name" or "name:port"
  std::string prefix;  // the base path ("/v2"), no trailing slash
};

// The endpoint of a base address "https://host[:port][/path]"; false for any
// other scheme, a missing host, or a query, fragment, blank or user part.
bool ParseKsefApiUrl(const std::string& url, KsefEndpoint& endpoint);

struct KsefRequestSpec {
  std::string_view verb;
  std::string path;  // below the base ("/auth/challenge"), with its query
  // An absolute https address given by KSeF (a batch part's upload) instead
  // of the path; it must be on the environment's host.
  std::string url;
  std::string_view headers;
  std::string_view body;
  // A large body sent from memory without a copy (the batch part).
  const unsigned char* bodyData = nullptr;
  std::size_t bodySize = 0;
  // The request's label in failure messages ("auth/challenge").
  std::string_view label;
  // Failed transfers are told (ReportInternetError) only when set.
  bool report = true;
};

// A request of the verb to the path with the header text, labelled.
KsefRequestSpec KsefCall(std::string_view verb, std::string path, std::string_view headers,
                         std::string_view label);

// Sends the request; false after a failed transfer (told when asked), else
// the answer in reply.
bool PerformKsefRequest(const KsefEndpoint& endpoint, const KsefRequestSpec& call,
                        KsefReply& reply);

// How long a request waits with no byte moving before it gives up, in
// milliseconds (a minute; tests shorten it). Returns the previous wait.
long SetKsefAnswerWait(long milliseconds);

// Answers longer than this end the transfer as failed.
inline constexpr std::size_t kKsefMaxAnswerBytes = 64u << 20;

// A value that may go into a header line (no line break, no control
// character).
bool IsKsefHeaderValue(std::string_view value);

// A reference or KSeF number as KSeF writes them (letters, digits, dashes),
// fit to go into a path.
bool IsKsefReferenceText(std::string_view text);
// The same, telling "Niepoprawny numer KSeF lub numer referencyjny …" when
// it is not one.
bool CheckedKsefReference(std::string_view text);
