#include "edeclarations/gateway/edekgateway.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "base/app/appcontext.h"
#include "base/app/vendorserver.h"
#include "base/hash/base64.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/xml/xmldom.h"
#include "base/xml/xmlelem.h"
#include "edeclarations/edeksettings.h"
#include "edeclarations/register/edekregister.h"
#include "platform/crypto/x509.h"
#include "platform/net/http.h"

namespace {

constexpr const char* kSoap12Ns = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kAddressingNs = "http://www.w3.org/2005/08/addressing";
constexpr const char* kMessageId = "kzt:rdsv:RMSYNRFZ-ZOKQ-VHVP-BQSF-HKMCXSNMPANI";

// 30 s to connect, two minutes without a byte, answers up to kEdekAnswerLimit.
platform::net::HttpService Gateway() {
  return {EdekGatewayHost(), EdekGatewayCaFile(), 30000, 120000, kEdekAnswerLimit};
}

GatewayPause& GatewayPauseSlot() {
  static GatewayPause pause;
  return pause;
}

}  // namespace

GatewayPause SetGatewayPause(GatewayPause pause) {
  GatewayPause old = std::move(GatewayPauseSlot());
  GatewayPauseSlot() = std::move(pause);
  return old;
}

void GatewaySleep(int milliseconds) {
  if (GatewayPauseSlot())
    GatewayPauseSlot()(milliseconds);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string BuildEdekSoapEnvelope(std::string_view operation, std::string_view paramName,
                                  std::string_view paramValue) {
  std::string e = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  e += "<soapenv:Envelope xmlns:soapenv=\"";
  e += kSoap12Ns;
  e += "\" xmlns:wsa=\"";
  e += kAddressingNs;
  e += "\"><soapenv:Header><wsa:MessageID>";
  e += kMessageId;
  e += "</wsa:MessageID><wsa:Action>urn:";
  e += operation;
  e += "</wsa:Action></soapenv:Header><soapenv:Body><ns1:";
  e += operation;
  e += " xmlns:ns1=\"";
  e += kEdekGatewayNamespace;
  e += "\"><ns1:";
  e += paramName;
  e += '>';
  AppendXmlText(e, paramValue);
  e += "</ns1:";
  e += paramName;
  e += "></ns1:";
  e += operation;
  e += "></soapenv:Body></soapenv:Envelope>";
  return e;
}

void ParseEdekSoapReply(std::string_view reply, std::string_view wanted, std::string& text,
                        int& gatewayStatus, std::string& description) {
  // Names are compared without their prefixes: any prefix the server chose.
  const XmlElemRef body = ParseXml(reply, "Body", true);
  if (!body || body.GetName() != "Body") return;
  const std::size_t colon = wanted.find(':');
  text = body.GetDescendantText(colon == std::string_view::npos ? wanted : wanted.substr(colon + 1));
  // Whole digits of a gateway status (1 to 999, which the register's program
  // statuses hold); anything else is no status.
  const std::string status = TrimBlanks(body.GetDescendantText("status"));
  if (!status.empty() && status.size() <= 3 &&
      std::all_of(status.begin(), status.end(), [](char c) { return c >= '0' && c <= '9'; }))
    gatewayStatus = std::atoi(status.c_str());
  description = body.GetDescendantText("statusOpis");
}

void ReportEdekHttpError(int stage, const platform::net::HttpResponse& failure) {
  if (failure.failure == platform::net::HttpFailure::Certificate) {
    MsgBox(FormatStringId(65361, {GetTestGateway() ? "testowego " : "", "Deklaracje"}));
    return;
  }
  MsgBox(FormatHttpStepErrorText(stage, failure), MB_OK | MB_ICONWARNING);
}

bool InstallEdekRootCert() {
  const std::string file = EdekGatewayCaFile();
  if (file.empty() || platform::crypto::Certificate::FromFile(file)) return true;
  MsgBox(FormatStringId(65361, {GetTestGateway() ? "testowego " : "", "Deklaracje"}));
  return false;
}

bool EdekGatewaySession::Open() {
  open_ = true;
  return true;
}

void EdekGatewaySession::Close() { open_ = false; }

bool EdekGatewaySession::Call(std::string_view operation, std::string_view paramName,
                              std::string_view paramValue, std::string_view wanted,
                              std::string& text, int& status, std::string& description,
                              bool quiet) {
  text.clear();
  description.clear();
  status = 0;
  answerLost_ = false;
  platform::net::HttpRequest request =
      platform::net::ServiceRequest(Gateway(), "POST", "/uslugi/dokumenty");
  request.body = BuildEdekSoapEnvelope(operation, paramName, paramValue);
  request.headers = {"Content-Type: application/soap+xml; charset=\"UTF-8\""};
  lastRequestTime_ = std::time(nullptr);
  const platform::net::HttpResponse response = platform::net::Perform(request);
  if (!response.Ok() && !response.bodyTooLarge) {
    answerLost_ = response.requestSent;
    if (!quiet) {
      const int stage = response.failure == platform::net::HttpFailure::Session     ? 4
                        : response.failure == platform::net::HttpFailure::Transfer ? 6
                                                                                    : 5;
      ReportEdekHttpError(stage, response);
    }
    return false;
  }
  // A redirect, an empty answer (whatever its HTTP status) or one longer than
  // any reply carries no status: the gateway is not working, and the caller
  // must not take the sending as done.
  int gatewayStatus = 0;
  const bool redirect = response.status >= 300 && response.status < 400;
  if (!response.bodyTooLarge && !redirect)
    ParseEdekSoapReply(response.body, wanted, text, gatewayStatus, description);
  if (gatewayStatus == 0) {
    // What the answer carried of the wanted element stays: a reference is
    // what a sending that may have been filed is asked about by.
    answerLost_ = true;
    description.clear();
    MsgBox("Bramka Ministerstwa Finansów nie działa", MB_OK);
    return false;
  }
  status = ProgramStatusOfGateway(gatewayStatus);
  return true;
}

bool EdekGatewaySession::SendDocument(std::string_view document, bool unsignedDocument,
                                      std::string& ref, int& status, std::string& description,
                                      bool quiet) {
  return Call(unsignedDocument ? "sendUnsignDocument" : "sendDocument", "document",
              Base64Encode(document.data(), document.size(), false), "ns:refId", ref, status, description, quiet);
}

bool EdekGatewaySession::RequestUpo(std::string_view ref, std::string& upo, int& status,
                                    std::string& description, bool quiet) {
  return Call("requestUPO", "refId", ref, "ns:upo", upo, status, description, quiet) &&
         status >= 2000;
}
