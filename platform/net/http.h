#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

// One HTTPS request. Proxies come from the environment (https_proxy, no_proxy),
// the server's certificate and host name are always verified, redirects are
// not followed, no cookies are kept and no authentication is offered.
struct HttpRequest {
  std::string method = "GET";
  std::string url;                   // https://host[:port]/path?query
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  // A body streamed in pieces instead of body: bodySize bytes in all. Each
  // call fills at most size bytes of the buffer and returns how many it
  // filled; -1, or nothing before bodySize bytes went, stops the transfer as
  // a failure. The caller may keep its window alive from here.
  std::function<long(char* buffer, std::size_t size)> bodySource;
  std::int64_t bodySize = 0;
  std::string userAgent = "Kalder";
  long connectTimeoutMs = 3000;
  // A transfer in which no byte moves either way for this long ends (about a
  // second's precision).
  long idleTimeoutMs = 3000;
  // The whole transfer; 0 for no limit.
  long totalTimeoutMs = 0;
  // A PEM file of the authorities this request alone trusts (a peer with its
  // own authority); empty: the usual trust.
  std::string caFile;
  // An answer body longer than this ends the transfer (bodyTooLarge); 0 for
  // no limit.
  std::size_t maxBodyBytes = 0;
};

// How the program reaches one web service: its host ("name" or "name:port"),
// the authority file its requests alone trust (empty: the usual trust), its
// time-outs and the longest answer it takes (0: no limit).
struct HttpService {
  std::string host;
  std::string caFile;
  long connectTimeoutMs = 3000;
  long idleTimeoutMs = 3000;
  std::size_t maxBodyBytes = 0;
};

// A request of the method to the path (with its query) on the service:
// https://host + path, with the service's trust, time-outs and limit.
HttpRequest ServiceRequest(const HttpService& service, std::string method, std::string_view path);

// What went wrong, in the steps the callers report.
enum class HttpFailure {
  None,
  Session,      // the transfer could not be set up
  Connect,      // name lookup or connection
  Certificate,  // the server's certificate is not trusted or does not match
  Timeout,
  Transfer,  // sending the request or receiving the answer
};

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpResponse {
  HttpFailure failure = HttpFailure::None;
  int code = 0;           // the transfer library's error number, 0 on success
  std::string errorText;  // its text for the failure
  long status = 0;        // HTTP status when an answer came
  std::vector<HttpHeader> headers;
  std::string body;
  // The body passed the request's maxBodyBytes; the transfer was ended
  // (failure Transfer) and body holds only what came before.
  bool bodyTooLarge = false;
  // The whole request (its headers and every byte of its body) went out:
  // after a failure the server may have acted on it without its answer
  // coming back.
  bool requestSent = false;

  bool Ok() const { return failure == HttpFailure::None; }
  // The first header of that name (compared without case), empty when none.
  std::string Header(const std::string& name) const;
};

// Sends the request and waits for the whole answer. A body goes out with no
// Content-Type unless the headers name one.
HttpResponse Perform(const HttpRequest& request);

// Answers made in the process instead of the network, for the fuzz entries
// of the services' answers (thousands a second, no server); an empty one is
// the network again. The previous one is returned.
using HttpTransport = std::function<HttpResponse(const HttpRequest& request)>;
HttpTransport SetHttpTransport(HttpTransport transport);

// Trust only the certificates of this PEM file instead of the system store
// (tests point it at their throwaway authority); empty restores the system
// store. Returns the previous file.
std::string SetTrustedCaFile(std::string pemPath);

// True when some network interface other than the loopback is up with an address.
bool IsInternetConnected();

}  // namespace platform::net
