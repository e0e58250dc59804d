/*
 * Carries out blocking HTTPS requests through libcurl, with a fresh handle for each call. Perform
 * sets the options, and during the transfer curl calls back into the functions here, which collect
 * headers and body, feed the upload and watch for silence through structs on Perform's stack.
 * Afterwards the result code is turned into a failure class and a Polish message. The CA file and
 * a replacement transport are process-wide settings read by Perform, and an installed transport
 * takes over the whole request.
 */
#include "platform/net/http.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <strings.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace platform::net {
namespace {

// Shared by the whole process without a lock, so it should change only while no request is
// running.
std::string& TrustedCaFile() {
  static std::string file;
  return file;
}

void InitCurlOnce() {
  static std::once_flag once;
  // Concurrent first requests wait here until curl's global setup is done.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
  std::string* body;
  std::size_t limit;  // 0: none
  bool* tooLarge;
};

size_t AppendBody(char* data, size_t size, size_t count, void* out) {
  auto* sink = static_cast<BodySink*>(out);
  const std::size_t n = size * count;
  // Compares with the room left instead of adding the sizes, so nothing can overflow, and the min
  // keeps the subtraction from wrapping. With a limit of 100 and 90 bytes held, 10 more fit and 11
  // do not; the refused chunk is not stored in part.
  if (sink->limit && n > sink->limit - std::min(sink->limit, sink->body->size())) {
    *sink->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  sink->body->append(data, n);
  return n;
}

size_t AppendHeader(char* data, size_t size, size_t count, void* out) {
  auto* headers = static_cast<std::vector<HttpHeader>*>(out);
  // Curl passes one header line at a time, without a terminating zero, so the length has to be
  // given.
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.compare(0, 5, "HTTP/") == 0) {
    headers->clear();  // a new answer (after 100 Continue)
  } else if (const auto colon = line.find(':'); colon != std::string::npos) {
    // Blanks before the value are dropped. Lines without a colon, such as the blank one that
    // closes the headers, are skipped but still reported as consumed, since any other count would
    // end the transfer.
    std::size_t start = colon + 1;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    headers->push_back({line.substr(0, colon), line.substr(start)});
  }
  return size * count;
}

// Ends a transfer in which no byte moved either way for the idle time. (The
// transfer library's low-speed limit averages over several seconds, so a
// request body sent at the start would hide a stalled answer for that long.)
struct IdleWatch {
  long limitMs;
  // No real count is negative, so the first call always registers as movement and starts the
  // clock.
  curl_off_t moved = -1;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  bool expired = false;
};

// Curl calls this regularly even when nothing arrives, which is what lets silence be noticed. Time
// spent connecting counts as well, as the counters stand still then.
int CheckIdle(void* data, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
  auto* watch = static_cast<IdleWatch*>(data);
  const auto now = std::chrono::steady_clock::now();
  if (downloaded + uploaded != watch->moved) {
    watch->moved = downloaded + uploaded;
    watch->last = now;
    return 0;
  }
  if (now - watch->last < std::chrono::milliseconds(watch->limitMs)) return 0;
  watch->expired = true;
  // A non-zero result makes curl abort with its callback error; the expired flag lets Perform
  // report a timeout instead.
  return 1;
}

struct BodyStream {
  const HttpRequest* request;
  std::int64_t sent = 0;
};

// A source that fails, overfills or ends before the announced size stops
// the transfer rather than leaving the server waiting for the rest.
size_t ReadBody(char* buffer, size_t size, size_t count, void* data) {
  auto* stream = static_cast<BodyStream*>(data);
  const std::int64_t left = stream->request->bodySize - stream->sent;
  if (left <= 0) return 0;
  // The source is never offered more room than the announced size leaves: with 10 announced and 8
  // sent, it gets 2.
  const auto room = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(size * count), left));
  const long n = stream->request->bodySource(buffer, room);
  // Returning 0 here would tell curl that the body ended normally, so an early end has to abort
  // explicitly.
  if (n <= 0 || static_cast<std::size_t>(n) > room) return CURL_READFUNC_ABORT;
  stream->sent += n;
  return static_cast<size_t>(n);
}

bool NamesContentType(const std::vector<std::string>& headers) {
  for (const std::string& h : headers)
    if (strncasecmp(h.c_str(), "Content-Type:", 13) == 0) return true;
  return false;
}

HttpFailure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return HttpFailure::None;
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return HttpFailure::Session;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return HttpFailure::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return HttpFailure::Certificate;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFailure::Timeout;
    default:
      // Includes oversized answers, aborted uploads and failed TLS handshakes, though the last
      // have a message of their own in FailureText.
      return HttpFailure::Transfer;
  }
}

// The server's name of a URL, for the messages.
std::string HostOf(const std::string& url) {
  std::size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  // Cuts off the port, path and query; a URL without a scheme is read from its first character.
  const std::size_t end = url.find_first_of(":/?", start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The failure told in the program's language, with the server it concerns.
std::string FailureText(CURLcode code, const std::string& host) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "Brak połączenia z serwerem " + host +
             ": nie można odnaleźć jego adresu. Sprawdź połączenie z Internetem.";
    case CURLE_COULDNT_CONNECT:
      return "Nie można połączyć się z serwerem " + host + ". Sprawdź połączenie z Internetem.";
    case CURLE_OPERATION_TIMEDOUT:
      return "Serwer " + host + " nie odpowiedział w wyznaczonym czasie.";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return "Certyfikat serwera " + host + " nie jest zaufany lub nie pasuje do jego nazwy.";
    case CURLE_SSL_CONNECT_ERROR:
      return "Nie można nawiązać bezpiecznego połączenia z serwerem " + host + ".";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return "Połączenie z serwerem " + host + " zostało przerwane.";
    default:
      return "Błąd połączenia z serwerem " + host + " (kod " + std::to_string(static_cast<int>(code)) + ").";
  }
}

}  // namespace

// Names are matched without regard to case and the first match wins. A missing header and one with
// an empty value both give an empty string.
std::string HttpResponse::Header(const std::string& name) const {
  for (const HttpHeader& h : headers)
    if (strcasecmp(h.name.c_str(), name.c_str()) == 0) return h.value;
  return {};
}

HttpRequest ServiceRequest(const HttpService& service, std::string method, std::string_view path) {
  HttpRequest request;
  request.method = std::move(method);
  request.url = "https://" + service.host;
  // The path is appended as it is, so it must bring its own leading slash.
  request.url += path;
  request.caFile = service.caFile;
  request.connectTimeoutMs = service.connectTimeoutMs;
  request.idleTimeoutMs = service.idleTimeoutMs;
  request.maxBodyBytes = service.maxBodyBytes;
  return request;
}

// Returns the former path so that a caller can put it back. With an empty path, requests that name
// no file of their own use curl's default certificates.
std::string SetTrustedCaFile(std::string pemPath) {
  std::string previous = std::move(TrustedCaFile());
  TrustedCaFile() = std::move(pemPath);
  return previous;
}

namespace {

HttpTransport& Transport() {
  static HttpTransport transport;
  return transport;
}

}  // namespace

// Returns the transport replaced, for restoring later; installing an empty one sends requests
// through curl again.
HttpTransport SetHttpTransport(HttpTransport transport) {
  return std::exchange(Transport(), std::move(transport));
}

HttpResponse Perform(const HttpRequest& request) {
  // Nothing below applies to a replaced transport, neither the option checks nor the limits and
  // timeouts.
  if (Transport()) return Transport()(request);
  InitCurlOnce();
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.failure = HttpFailure::Session;
    response.code = CURLE_FAILED_INIT;
    response.errorText = curl_easy_strerror(CURLE_FAILED_INIT);
    return response;
  }
  BodyStream stream{&request};
  curl_slist* headers = nullptr;
  // Always from the server, never from a cache on the way.
  headers = curl_slist_append(headers, "Cache-Control: no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());
  if (request.method != "GET") {
    // Neither the transfer library's form type nor its 100-continue wait.
    if (!NamesContentType(request.headers)) headers = curl_slist_append(headers, "Content-Type:");
    // A header name with a bare colon tells curl to leave that header out, not to send it empty.
    headers = curl_slist_append(headers, "Expect:");
  }

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // A redirect is handed back as the answer with its 3xx status; the caller decides what to do
  // with it.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // The request's own file goes before the process-wide one. Clearing the directory keeps curl
  // from also accepting authorities from its default location.
  if (!request.caFile.empty()) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  } else if (!TrustedCaFile().empty()) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, TrustedCaFile().c_str());
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  }
  // Keeps curl from using signals for its timeouts, which would not work with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  // Zero leaves the total time unlimited; the connect and idle limits still apply.
  if (request.totalTimeoutMs > 0)
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
  IdleWatch idle{request.idleTimeoutMs};
  if (request.idleTimeoutMs > 0) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckIdle);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &idle);
    // Curl calls the progress function only when this option is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
  // The sink points into the response, so the body received before a failure stays available to
  // the caller.
  BodySink sink{&response.body, request.maxBodyBytes, &response.bodyTooLarge};
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, AppendHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
  if (request.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else if (request.bodySource) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // CURLOPT_POST makes curl read an upload body; this then replaces only the method name, so PUT
    // and others work the same way.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &stream);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.bodySize));
  } else {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // Curl keeps this pointer without copying, so the body must stay unchanged until the transfer
    // ends. The explicit size lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  }

  CURLcode code = curl_easy_perform(curl);
  if (idle.expired) code = CURLE_OPERATION_TIMEDOUT;
  // Stays 0 when no answer arrived.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  long requestBytes = 0;
  curl_off_t uploaded = 0;
  curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &requestBytes);
  curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &uploaded);
  const curl_off_t bodyBytes = request.bodySource ? static_cast<curl_off_t>(request.bodySize)
                               : request.method == "GET"
                                   ? 0
                                   : static_cast<curl_off_t>(request.body.size());
  // Tells whether the whole request left, not whether it was answered: 600 of 1000 body bytes sent
  // gives false. Without a body, any request bytes are enough.
  response.requestSent = requestBytes > 0 && uploaded >= bodyBytes;
  response.code = code;
  response.failure = FailureOf(code);
  // Names the idle limit in seconds, rounded up: 1500 ms is shown as 2 s.
  if (idle.expired)
    response.errorText = "Serwer " + HostOf(request.url) + " nie przesłał żadnych danych przez " +
                         std::to_string((request.idleTimeoutMs + 999) / 1000) + " s.";
  else if (code != CURLE_OK)
    response.errorText = FailureText(code, HostOf(request.url));
  // Curl does not copy the list, so it may be freed only after the transfer.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

// Looks only at the local network interfaces and sends nothing, so true means that a link is up,
// not that a server can be reached.
bool IsInternetConnected() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool connected = false;
  for (const ifaddrs* a = list; a && !connected; a = a->ifa_next) {
    // An interface may come without an address, so the pointer is tested before its family is
    // read.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
    const int family = a->ifa_addr->sa_family;
    connected = (family == AF_INET || family == AF_INET6) && (a->ifa_flags & IFF_RUNNING);
  }
  freeifaddrs(list);
  return connected;
}

}  // namespace platform::net
