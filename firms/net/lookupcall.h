#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/xml/xmlelemref.h"
#include "platform/net/http.h"

// The transport shared by the REGON, VIES and VAT-status clients.

// Answers larger than this are refused.
inline constexpr std::size_t kLookupAnswerLimit = 1u << 20;

// One POST to a public service.
struct LookupPost {
  std::string url;  // https://host[:port]/path
  std::string contentType;
  std::vector<std::string> headers;  // further "Name: value" lines
  std::string body;
};

// Sends it synchronously under the wait cursor: HTTPS only, the connect and
// idle time-outs of the settings, the answer capped at kLookupAnswerLimit.
platform::net::HttpResponse PostLookup(const LookupPost& post);

// The step of a failed transfer as the step-error box numbers them: 2 the
// session could not be set up, 3 the address or the connection failed, 5
// sending the request (TLS, waiting for the answer), 6 reading the answer.
int HttpStepOf(const platform::net::HttpResponse& failure);

// The SOAP envelope of an answer: the body itself, or, for an MTOM answer
// (multipart/related), its first part.
std::string SoapEnvelopeText(const platform::net::HttpResponse& answer);

// The Body of a SOAP 1.1 or 1.2 answer with the prefixes of its names
// stripped; null when the answer is not a well-formed SOAP envelope (an HTML
// page, a cut-off or hostile text).
XmlElemRef ReadSoapBody(const platform::net::HttpResponse& answer);

// The reason of a Fault in the Body (SOAP 1.1 faultstring, SOAP 1.2
// Reason/Text, "błąd" when it has none); empty when the Body holds no Fault.
std::string SoapFaultText(const XmlElemRef& body);

// The first direct or deeper element of that local name, its text trimmed.
std::string SoapValue(const XmlElemRef& elem, std::string_view name);

// How one client shows its failures. A client that checks many numbers in one
// session (Open to Close) shows only its first failure, so a service that is
// down does not bury the user in boxes; the callers mark the rest as unanswered.
class LookupFailureBox {
 public:
  // service: the name the messages give ("VIES", "GUS", "MF").
  explicit LookupFailureBox(std::string service) : service_(std::move(service)) {}

  // A new session shows its first failure again.
  void Reset() { shown_ = false; }
  // Shows nothing more until the next Reset.
  void Mute() { shown_ = true; }
  // The step-error box of a failed transfer.
  void Transport(const platform::net::HttpResponse& failure);
  // "Niezrozumiała odpowiedź <service>" (with the HTTP status when not 200).
  void Unreadable(long httpStatus);
  // "Odpowiedź <service>: <reason>".
  void Fault(std::string_view reason);
  // Any other message of the client.
  void Message(std::string_view text, unsigned type);

  // The texts of the last two, for the callers that show them themselves.
  std::string UnreadableText(long httpStatus) const;
  std::string FaultText(std::string_view reason) const;

 private:
  bool Claim();

  std::string service_;
  bool shown_ = false;
};
