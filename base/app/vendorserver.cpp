#include "base/app/vendorserver.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "base/app/appcontext.h"
#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "platform/win/codepage.h"

namespace {

constexpr unsigned kIdsNoSslCertificate = 65361;

std::string FormatVendorPath(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

void ReplacePlaceholder(std::string& text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

std::string HttpGetFromVendorServer(const char* pathFormat, ...) {
  va_list args;
  va_start(args, pathFormat);
  const std::string path = FormatVendorPath(pathFormat, args);
  va_end(args);

  const std::string host = GetMachineIniString(kVendorHostSection, kVendorHostKey, "");
  if (host.empty()) {
    MsgBox("Serwer Orvik nie odpowiada");
    return {};
  }
  platform::net::HttpRequest request;
  request.url = "https://" + host + path;
  request.userAgent = "Kalder";
  request.connectTimeoutMs = 3000;
  request.idleTimeoutMs = 3000;
  // Its answers are a few words; anything larger is not the maker's server.
  request.maxBodyBytes = kVendorAnswerLimit;
  platform::net::HttpResponse response;
  {
    WaitCursorScope wait;
    response = platform::net::Perform(request);
  }
  if (!response.Ok()) {
    ShowInternetError(response.failure == platform::net::HttpFailure::Session ? 1 : 4, response);
    return {};
  }
  if (response.status != 200) {
    MsgBox("Serwer Orvik nie odpowiada");
    return {};
  }
  std::string text = platform::win::Utf8OrWindows1250(response.body);
  SendTextToClipboard(text);
  return text;
}

void ShowInternetError(int step, const platform::net::HttpResponse& failure) {
  std::string text;
  if (failure.failure == platform::net::HttpFailure::Certificate) {
    RegisterStrings({{kIdsNoSslCertificate,
                      "Nie można połączyć się z serwerem Ministerstwa Finansów bo nie "
                      "zainstalowano certyfikatu SSL %1systemu e-%2"}});
    text = LoadStringId(kIdsNoSslCertificate);
    ReplacePlaceholder(text, "%1", GetTestGateway() ? "testowego " : "");
    ReplacePlaceholder(text, "%2", "dokumenty");
  } else {
    text = FormatHttpStepErrorText(step, failure);
  }
  MsgBox(text, MB_OK | MB_ICONWARNING);
}

std::string FormatHttpStepErrorText(int step, const platform::net::HttpResponse& failure) {
  return "Błąd HTTP nr " + std::to_string(failure.code) + "/" + std::to_string(step) + ":\n" +
         failure.errorText;
}

bool IsInternetConnected() { return platform::net::IsInternetConnected(); }

void ShowHttpStepError(int step, const platform::net::HttpResponse& failure) {
  MsgBox(FormatHttpStepErrorText(step, failure), MB_OK | MB_ICONEXCLAMATION);
}
