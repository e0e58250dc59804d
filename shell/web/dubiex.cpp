#include "shell/web/dubiex.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <utility>

#include "base/app/browser.h"
#include "base/app/desktop.h"
#include "base/app/vendorserver.h"
#include "base/msgbox/msgbox.h"
#include "base/settings/machineini.h"
#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"
#include "base/xml/xmldom.h"
#include "docgen/tempfiles.h"
#include "platform/net/http.h"
#include "platform/win/codepage.h"
#include "platform/win/folders.h"
#include "shell/web/upload.h"

namespace {

constexpr const char* kApiPath = "/api2/ApiServer.php";
constexpr const char* kQuestion = "\nCzy chcesz zmienić formę płatności?";
constexpr const char* kUnknown = "Nie wiadomo czy firma ma długi wystawione na sprzedaż na Dubiex.";

DubiexMsgBoxHandler& DebtBoxSlot() {
  static DubiexMsgBoxHandler handler;
  return handler;
}

std::string DubiexHost() { return GetMachineIniString(kDubiexSection, kDubiexHostKey, ""); }
std::string DubiexKey() { return GetMachineIniString(kDubiexSection, kDubiexApiKey, ""); }

// The key goes into the request's XML as it is, so only letters and digits.
bool IsValidApiKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

int ShowDebtBox(const std::string& message, const std::string& url, bool forInvoice) {
  if (DebtBoxSlot()) return DebtBoxSlot()(message, url, forInvoice);
  if (!forInvoice) {
    MsgBox(message, MB_ICONEXCLAMATION);
    return IDCANCEL;
  }
  return MsgBox(message + kQuestion, MB_YESNO | MB_ICONSTOP) == IDYES ? IDOK : IDCANCEL;
}

// A message of the lookup: in invoice mode with the question, true when the
// user answers No (the invoice is saved unchanged); otherwise shown, false.
bool Tell(const std::string& message, bool forInvoice) {
  if (forInvoice) return MsgBox(message + kQuestion, MB_YESNO | MB_ICONSTOP) == IDNO;
  MsgBox(message, MB_ICONEXCLAMATION);
  return false;
}

// An HTML page goes to a new private file (deleted when the program ends)
// and opens in the browser; false when that cannot be done.
bool ShowHtmlAnswer(const std::string& page) {
  std::string path = platform::win::JoinPath(platform::win::ProgramTempDir(), "dubiex_XXXXXX.html");
  const int fd = mkstemps(path.data(), 5);  // O_EXCL, mode 0600
  if (fd < 0) return false;
  AddFileToDelete(path);
  std::size_t written = 0;
  while (written < page.size()) {
    const ssize_t n = write(fd, page.data() + written, page.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool ok = close(fd) == 0 && written == page.size();
  return ok && OpenInBrowser(path) > 32;
}

// A failed exchange, at the step the designed client would have failed.
void ShowCallError(const platform::net::HttpResponse& response) {
  using platform::net::HttpFailure;
  const int step = response.failure == HttpFailure::Session   ? 2
                   : response.failure == HttpFailure::Connect ? 3
                                                              : 4;
  platform::net::HttpResponse shown = response;
  // The certificate message speaks of the ministry's servers, not this one.
  if (shown.failure == HttpFailure::Certificate) shown.failure = HttpFailure::Transfer;
  ShowInternetError(step, shown);
}

// The details page of a debt: the answer's address when it is a web page,
// else the service's search page for the NIP.
std::string DetailsUrl(const std::string& url, const std::string& host, const std::string& digits) {
  if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) return url;
  return "https://" + host + "/gielda-dlugow/szukaj/" + digits;
}

}  // namespace

bool IsDubiexConfigured() { return IsValidHostAndPort(DubiexHost()) && IsValidApiKey(DubiexKey()); }

DubiexMsgBoxHandler SetDubiexMsgBoxHandler(DubiexMsgBoxHandler handler) {
  return std::exchange(DebtBoxSlot(), std::move(handler));
}

std::string DubiexRequestBody(std::string_view host, std::string_view key, std::string_view action,
                              std::string_view nipDigits) {
  const std::string a(action);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<soapenv:Envelope xmlns:soapenv=\"http://www.w3.org/2003/05/soap-envelope\" "
         "xmlns:wsa=\"http://www.w3.org/2005/08/addressing\">"
         "<soapenv:Header><wsa:MessageID>kzt:rdsv:RMSYNRFZ-ZOKQ-VHVP-BQSF-HKMCXSNMPANI</"
         "wsa:MessageID>"
         "<wsa:Action>urn:" +
         a + "</wsa:Action></soapenv:Header><soapenv:Body><ns1:" + a + " xmlns:ns1=\"http://" +
         std::string(host) + kApiPath + "\"><ns1:api_key>" + std::string(key) +
         "</ns1:api_key><ns1:search_nip>" + std::string(nipDigits) + "</ns1:search_nip></ns1:" + a +
         "></soapenv:Body></soapenv:Envelope>";
}

bool DubiexClient::Open() {
  if (open_) return true;
  if (!IsDubiexConfigured()) return false;
  host_ = DubiexHost();
  key_ = DubiexKey();
  open_ = true;
  return true;
}

bool DubiexClient::Call(std::string_view action, std::string_view nipDigits, std::string& answer) {
  answer.clear();
  if (!open_) return false;
  platform::net::HttpRequest request;
  request.method = "POST";
  request.url = "https://" + host_ + kApiPath;
  request.headers = {"Content-Type: application/soap+xml; charset=\"UTF-8\""};
  request.body = DubiexRequestBody(host_, key_, action, nipDigits);
  request.connectTimeoutMs = 10000;
  request.idleTimeoutMs = 20000;
  const platform::net::HttpResponse response = platform::net::Perform(request);
  if (!response.Ok()) {
    ShowCallError(response);
    return false;
  }
  answer = platform::win::Utf8OrWindows1250(response.body);
  return true;
}

void DubiexClient::Close() {
  key_.clear();
  open_ = false;
}

bool CheckDebtorNip(const std::string& nip, bool forInvoice) {
  std::string text = nip;
  if (text.size() > 2 && text.compare(0, 2, "PL") == 0 &&
      std::isdigit(static_cast<unsigned char>(text[2])))
    text.erase(0, 2);
  if (!IsValidNip(text, false)) {
    const bool digit = !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
    return Tell(digit ? "Niepoprawny NIP" : "Serwis Dubiex obsługuje tylko polskie NIPy",
                forInvoice);
  }
  const std::string digits = DigitsOnly(text);
  std::string answer;
  bool called = false;
  {
    WaitCursorScope wait;
    DubiexClient client;
    called = client.Open() && client.Call("doCheckDebtor", digits, answer);
  }
  if (!called && !IsDubiexConfigured() && !forInvoice) {
    MsgBox(kUnknown, MB_ICONEXCLAMATION);
    return false;
  }
  if (called) {
    if (XmlElemRef body = ParseXml(answer, "Body", true)) {
      if (XmlElemRef item = body.FindDescendant("item")) {
        const std::string status = item.GetDescendantText("status");
        if (status == "1") {
          if (!forInvoice)
            MsgBox("Firma nie ma długów wystawionych na sprzedaż na Dubiex", MB_ICONINFORMATION);
          return true;
        }
        const std::string message = "Firma ma dług wartości " + item.GetDescendantText("suma") +
                                    " wystawiony na sprzedaż na Dubiex.\n" +
                                    item.GetDescendantText("ilosc");
        const int answerId = ShowDebtBox(
            message, DetailsUrl(item.GetDescendantText("url"), DubiexHost(), digits), forInvoice);
        return forInvoice && answerId == IDCANCEL;
      }
      std::string message = "Niezrozumiała odpowiedź Dubiex";
      if (XmlElemRef fault = body.FindDescendant("Fault")) {
        XmlElemRef reason = fault.FindDescendant("Reason");
        const std::string why = reason ? reason.GetDescendantText("Text") : std::string();
        message = "Odpowiedź Dubiex: " + (why.empty() ? std::string("błąd") : why);
      }
      return Tell(message, forInvoice);
    }
    const std::size_t start = answer.find_first_not_of(" \t\r\n\v\f");
    const std::string trimmed = start == std::string::npos ? std::string() : answer.substr(start);
    if (trimmed.compare(0, 6, "<HTML>") != 0 || !ShowHtmlAnswer(trimmed))
      MsgBox("Nieoczekiwana odpowiedź Dubiex:\n" + answer, 0);
  }
  if (forInvoice) return MsgBox(std::string(kUnknown) + kQuestion, MB_YESNO | MB_ICONSTOP) == IDNO;
  return false;
}
