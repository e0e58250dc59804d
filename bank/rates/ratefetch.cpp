#include "bank/rates/ratefetch.h"

#include "base/app/desktop.h"
#include "base/app/vendorserver.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"

namespace {

std::string HostSetting(const char* key, const char* def) {
  std::string host = GetMachineIniString(kRateHostsSection, key, def);
  return host.empty() ? def : host;
}

}  // namespace

std::string GetNbpApiHost() { return HostSetting(kNbpApiHostKey, "api.nbp.pl"); }
std::string GetNbpTablesHost() { return HostSetting(kNbpTablesHostKey, "static.nbp.pl"); }
std::string GetEcbHost() { return HostSetting(kEcbHostKey, "www.ecb.europa.eu"); }

RateFetch FetchRateDocument(const std::string& host, const std::string& path, std::size_t limit) {
  platform::net::HttpRequest request;
  request.url = "https://" + host + path;
  request.connectTimeoutMs = 5000;
  request.idleTimeoutMs = 10000;
  request.maxBodyBytes = limit;
  RateFetch fetch;
  {
    WaitCursorScope wait;
    fetch.response = platform::net::Perform(request);
  }
  if (fetch.response.bodyTooLarge) {
    fetch.status = RateFetchStatus::Invalid;
  } else if (!fetch.response.Ok()) {
    fetch.status = RateFetchStatus::Failed;
  } else if (fetch.response.status == 200) {
    fetch.status = RateFetchStatus::Ok;
    fetch.body = std::move(fetch.response.body);
  } else {
    fetch.status =
        fetch.response.status == 404 ? RateFetchStatus::NotFound : RateFetchStatus::Invalid;
  }
  fetch.response.body.clear();
  return fetch;
}

void ReportRateFetch(const RateFetch& fetch, std::string_view service) {
  if (fetch.status == RateFetchStatus::Failed) {
    // The base's text for an untrusted certificate names the e-declaration
    // gateway; for these services the transfer error itself says it.
    platform::net::HttpResponse shown = fetch.response;
    if (shown.failure == platform::net::HttpFailure::Certificate)
      shown.failure = platform::net::HttpFailure::Transfer;
    ShowInternetError(shown.failure == platform::net::HttpFailure::Session ? 1 : 4, shown);
  } else if (fetch.status == RateFetchStatus::Invalid) {
    MsgBox("Odpowiedź serwera " + std::string(service) + " jest niepoprawna." +
               (fetch.detail.empty() ? "" : "\n" + fetch.detail),
           MB_OK | MB_ICONWARNING);
  }
}
