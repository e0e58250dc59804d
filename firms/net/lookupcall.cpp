/*
 * Carries one lookup from the request to a readable SOAP body and shows what went wrong on the
 * way. PostLookup sends the request, ReadSoapBody unwraps the answer through SoapEnvelopeText and
 * parses it, and SoapFaultText and SoapValue pick texts out of the result. HttpStepOf turns a
 * transfer failure into the step number that LookupFailureBox shows. The box keeps one flag, so
 * after its first message it stays quiet until Reset.
 */
#include "firms/net/lookupcall.h"

#include <strings.h>

#include <curl/curl.h>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/xml/xmldom.h"
#include "base/app/vendorserver.h"
#include "firms/net/lookupsettings.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// The value of a parameter of a Content-Type header (quoted or not).
std::string ContentTypeParameter(std::string_view header, std::string_view name) {
  // The media type before the first semicolon is skipped; an answer without parameters gives an
  // empty value.
  std::size_t at = header.find(';');
  while (at != std::string_view::npos) {
    std::size_t start = at + 1;
    while (start < header.size() && (header[start] == ' ' || header[start] == '\t')) ++start;
    const std::size_t eq = header.find('=', start);
    if (eq == std::string_view::npos) break;
    const std::string_view key = header.substr(start, eq - start);
    std::size_t valueStart = eq + 1;
    std::string value;
    std::size_t next;
    if (valueStart < header.size() && header[valueStart] == '"') {
      const std::size_t close = header.find('"', valueStart + 1);
      if (close == std::string_view::npos) break;
      // A quoted value may itself hold semicolons, so the search for the next parameter starts at
      // the closing quote. In multipart/related; type="a;b"; boundary=xyz the boundary is still
      // found as xyz.
      value = header.substr(valueStart + 1, close - valueStart - 1);
      next = header.find(';', close);
    } else {
      next = header.find(';', valueStart);
      value = header.substr(valueStart, (next == std::string_view::npos ? header.size() : next) -
                                            valueStart);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    }
    // Parameter names are compared without regard to case, but the value is returned as written,
    // since a boundary is case-sensitive.
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0)
      return value;
    at = next;
  }
  return {};
}

}  // namespace

platform::net::HttpResponse PostLookup(const LookupPost& post) {
  platform::net::HttpRequest request;
  request.method = "POST";
  request.url = post.url;
  request.headers.push_back("Content-Type: " + post.contentType);
  for (const std::string& h : post.headers) request.headers.push_back(h);
  request.body = post.body;
  // The setting is in seconds and the request takes milliseconds: 30 becomes 30000. The same limit
  // serves connecting and idle time, so a slow answer that keeps arriving is not cut off by it.
  const long timeoutMs = GetLookupTimeoutSeconds() * 1000L;
  request.connectTimeoutMs = timeoutMs;
  request.idleTimeoutMs = timeoutMs;
  request.maxBodyBytes = kLookupAnswerLimit;
  WaitCursorScope wait;
  platform::net::HttpResponse response = platform::net::Perform(request);
  // The text set here replaces the transfer's own, and the emptied body keeps a truncated answer
  // from being parsed.
  if (response.bodyTooLarge) {
    // The part that came is never read.
    response.body.clear();
    response.errorText = "odpowiedź serwera przekracza 1 MiB";
  }
  return response;
}

int HttpStepOf(const platform::net::HttpResponse& failure) {
  using platform::net::HttpFailure;
  switch (failure.failure) {
    case HttpFailure::Session:
      // An unusable address is found while the session is set up, but it belongs to the address
      // step, so these two codes give 3 instead of 2.
      return failure.code == CURLE_URL_MALFORMAT || failure.code == CURLE_UNSUPPORTED_PROTOCOL ? 3
                                                                                              : 2;
    case HttpFailure::Connect:
      return 3;
    case HttpFailure::Certificate:
      return 5;
    // A time-out that arrives here with status 200 gives 6; with status 0 it gives 5, because no
    // answer had begun.
    default:
      // Once the status line came, the answer was being read.
      return failure.status != 0 || failure.code == CURLE_RECV_ERROR ||
                     failure.code == CURLE_WRITE_ERROR || failure.code == CURLE_PARTIAL_FILE
                 ? 6
                 : 5;
  }
}

std::string SoapEnvelopeText(const platform::net::HttpResponse& answer) {
  const std::string type = answer.Header("Content-Type");
  if (!StartsWithNoCase(type, "multipart/related")) return answer.body;
  const std::string boundary = ContentTypeParameter(type, "boundary");
  if (boundary.empty()) return {};
  // Boundary abc is searched for as --abc. The closing mark --abc-- begins the same way, so an
  // answer with a single part still finds its end.
  const std::string delimiter = "--" + boundary;
  const std::size_t first = answer.body.find(delimiter);
  if (first == std::string::npos) return {};
  // The part's headers end with an empty line; its content ends at the next delimiter.
  std::size_t content = answer.body.find("\r\n\r\n", first);
  std::size_t skip = 4;
  // Bare line feeds are tried only when no CRLF pair follows the first delimiter; skip matches the
  // length of the separator found.
  if (content == std::string::npos) {
    content = answer.body.find("\n\n", first);
    skip = 2;
  }
  if (content == std::string::npos) return {};
  content += skip;
  std::size_t end = answer.body.find(delimiter, content);
  if (end == std::string::npos) return {};  // cut off before the part ended
  // The line break before a delimiter belongs to the delimiter, so exactly one is removed and
  // further blank lines stay in the content.
  if (end >= 2 && answer.body.compare(end - 2, 2, "\r\n") == 0)
    end -= 2;
  else if (end >= 1 && answer.body[end - 1] == '\n')
    end -= 1;
  return answer.body.substr(content, end - content);
}

XmlElemRef ReadSoapBody(const platform::net::HttpResponse& answer) {
  const std::string envelope = SoapEnvelopeText(answer);
  if (envelope.empty()) return {};
  XmlElemRef root = ParseXml(envelope, "Envelope", true);
  // Another root element, such as that of an HTML page, gives null, which callers can tell from a
  // Body without a Fault.
  if (!root || root.GetName() != "Envelope") return {};
  return root.GetChild("Body");
}

std::string SoapFaultText(const XmlElemRef& body) {
  const XmlElemRef fault = body.GetChild("Fault");
  if (!fault) return {};
  // SOAP 1.1 keeps the reason in faultstring, SOAP 1.2 in Text under Reason, so the second is
  // tried only when the first is empty.
  std::string text = SoapValue(fault, "faultstring");
  if (text.empty()) {
    const XmlElemRef reason = fault.FindDescendant("Reason");
    text = SoapValue(reason, "Text");
  }
  // The substitute word keeps the result non-empty whenever a Fault exists, because an empty text
  // means there was none.
  return text.empty() ? "błąd" : text;
}

std::string SoapValue(const XmlElemRef& elem, std::string_view name) {
  return NormalizeSpaces(elem.GetDescendantText(name));
}

bool LookupFailureBox::Claim() {
  // Claiming uses up the session's one message, so it must come directly before showing a box.
  // Mute sets the same flag, which makes later claims fail as well.
  if (shown_) return false;
  shown_ = true;
  return true;
}

void LookupFailureBox::Transport(const platform::net::HttpResponse& failure) {
  if (Claim()) ShowHttpStepError(HttpStepOf(failure), failure);
}

// Goes through Message, which does the claiming; claiming here as well would suppress the box.
void LookupFailureBox::Unreadable(long httpStatus) {
  Message(UnreadableText(httpStatus), MB_ICONWARNING);
}

void LookupFailureBox::Fault(std::string_view reason) { Message(FaultText(reason), MB_ICONWARNING); }

void LookupFailureBox::Message(std::string_view text, unsigned type) {
  if (Claim()) MsgBox(text, MB_OK | type);
}

std::string LookupFailureBox::UnreadableText(long httpStatus) const {
  std::string text = "Niezrozumiała odpowiedź " + service_;
  // Status 0 means that no status line came, so it is left out like 200. Status 500 for VIES ends
  // the text with "VIES (HTTP 500)".
  if (httpStatus != 200 && httpStatus != 0) text += " (HTTP " + std::to_string(httpStatus) + ")";
  return text;
}

std::string LookupFailureBox::FaultText(std::string_view reason) const {
  return "Odpowiedź " + service_ + ": " + std::string(reason);
}
