#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::net {
struct HttpResponse;
}

// One connection to the e-declaration gateway (SOAP 1.2 over HTTPS at the host
// of EdekGatewayHost), held on the caller's stack for one sending or a batch
// of receipt requests. Statuses come back as program statuses (gateway status
// s as s + (s / 100) * 1000).
class EdekGatewaySession {
 public:
  EdekGatewaySession() = default;
  ~EdekGatewaySession() { Close(); }
  EdekGatewaySession(const EdekGatewaySession&) = delete;
  EdekGatewaySession& operator=(const EdekGatewaySession&) = delete;

  bool Open();
  void Close();
  bool IsOpen() const { return open_; }

  // The generic call: false after a transport failure (told unless quiet), or
  // an answer without a status: empty (whatever its HTTP status), a redirect,
  // longer than kEdekAnswerLimit or without a readable status ("Bramka
  // Ministerstwa Finansów nie działa", always told). An answer without a
  // readable status leaves in text what it carried of the wanted element.
  bool Call(std::string_view operation, std::string_view paramName, std::string_view paramValue,
            std::string_view wanted, std::string& text, int& status, std::string& description,
            bool quiet);
  // sendDocument, or sendUnsignDocument for a document with authorisation data.
  bool SendDocument(std::string_view document, bool unsignedDocument, std::string& ref,
                    int& status, std::string& description, bool quiet);
  // requestUPO: true only when the receipt's status is 2000 or more.
  bool RequestUpo(std::string_view ref, std::string& upo, int& status, std::string& description,
                  bool quiet);

  // After a failed call: the whole request went out and no answer with a
  // status came back (none, cut short, a server error, a body without a
  // status), so the gateway may have acted on it.
  bool AnswerLost() const { return answerLost_; }
  // When the last call's request went out (seconds since the epoch).
  std::int64_t LastRequestTime() const { return lastRequestTime_; }

 private:
  bool open_ = false;
  bool answerLost_ = false;
  std::int64_t lastRequestTime_ = 0;
};

// No reply of the gateway comes near this; a longer one is no reply.
inline constexpr std::size_t kEdekAnswerLimit = 1 << 20;

// The namespace of the gateway's messages (the same for the test gateway).
inline constexpr const char* kEdekGatewayNamespace = "https://bramka.e-deklaracje.mf.gov.pl/xsd";

// The request envelope of one operation; the value is escaped.
std::string BuildEdekSoapEnvelope(std::string_view operation, std::string_view paramName,
                                  std::string_view paramValue);
// Reads the wanted element, the status (the gateway's own number, 0 when
// missing or not a whole number of 1 to 999) and its description from a
// reply; texts stay UTF-8.
void ParseEdekSoapReply(std::string_view reply, std::string_view wanted, std::string& text,
                        int& gatewayStatus, std::string& description);
// Tells a transport failure of the stage (4 request, 5 sending, 6 reading).
void ReportEdekHttpError(int stage, const platform::net::HttpResponse& failure);
// Checks the gateway's authority file when one is set (its requests alone
// trust it); false, told, when it cannot be read.
bool InstallEdekRootCert();

// The pauses of the sending (between sends and before the receipt request);
// tests replace them.
using GatewayPause = std::function<void(int milliseconds)>;
GatewayPause SetGatewayPause(GatewayPause pause);
void GatewaySleep(int milliseconds);
