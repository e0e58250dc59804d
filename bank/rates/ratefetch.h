#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/net/http.h"

// What the exchange-rate clients share: their hosts, the download of one
// document and the report of a failure.

// Kalder.ini [main]: the hosts ("name" or "name:port") of the NBP web API, of
// the NBP static tables and of the ECB reference rates; public defaults.
inline constexpr const char* kRateHostsSection = "main";
inline constexpr const char* kNbpApiHostKey = "NbpApiHost";
inline constexpr const char* kNbpTablesHostKey = "NbpTablesHost";
inline constexpr const char* kEcbHostKey = "EcbHost";
std::string GetNbpApiHost();
std::string GetNbpTablesHost();
std::string GetEcbHost();

// No rate document comes near this; a longer answer is off the protocol.
inline constexpr std::size_t kRateAnswerLimit = 1 << 20;

// How a fetch ended.
enum class RateFetchStatus {
  Ok,        // body holds the answer (status 200)
  NotFound,  // 404: the service has nothing for the request
  Failed,    // the transfer failed (response tells how)
  Invalid,   // an answer off the protocol: another status, too long, malformed
  Stopped,   // the user stopped a download of several requests
};

struct RateFetch {
  RateFetchStatus status = RateFetchStatus::Failed;
  std::string body;
  platform::net::HttpResponse response;  // for Failed
  std::string detail;                    // for Invalid: what was refused, when known
};

// GET https://<host><path> under the wait cursor, at most limit bytes of
// answer.
RateFetch FetchRateDocument(const std::string& host, const std::string& path,
                            std::size_t limit = kRateAnswerLimit);

// Reports a failed or invalid fetch: a transfer failure through
// ShowInternetError, an invalid answer as "Odpowiedź serwera <service> jest
// niepoprawna." (service "NBP" or "EBC") and its detail on the next line.
// Nothing for Ok, NotFound and Stopped.
void ReportRateFetch(const RateFetch& fetch, std::string_view service);

// Progress of a download in several requests: called with the requests done
// and their total; false stops the download (nothing is stored).
using RateProgress = std::function<bool(int done, int total)>;
