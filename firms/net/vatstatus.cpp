/*
 * Asks the finance ministry whether a Polish NIP belongs to a VAT taxpayer, through either a SOAP
 * service or an older HTML page. The shared check validates the number, looks for an answer stored
 * today, and only then opens the client if needed and hands the ten digits to the variant's own
 * query. Both variants send through one common post routine, which uses the address set by opening
 * and reports failed transfers. A status from 1 to 3 is stored for the rest of the day, while 0
 * means no answer and is not stored.
 */
#include "firms/net/vatstatus.h"

#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"
#include "base/xml/xmlelemref.h"
#include "firms/net/lookupcache.h"
#include "firms/net/lookupsettings.h"
#include "shell/app/appstate.h"
#include "shell/app/makerinfo.h"

namespace {

// Serves as the XML namespace of the request and as the beginning of its SOAPAction, so the two
// cannot drift apart.
constexpr const char* kWeryfikacjaNs =
    "http://www.mf.gov.pl/uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01";

// The order is the status less one. No sentence is contained in another, which the page reader
// needs because it searches for each as plain text.
constexpr std::string_view kSentences[3] = {
    "Podmiot o podanym identyfikatorze podatkowym NIP nie jest zarejestrowany jako podatnik VAT",
    "Podmiot o podanym identyfikatorze podatkowym NIP jest zarejestrowany jako podatnik VAT czynny",
    "Podmiot o podanym identyfikatorze podatkowym NIP jest zarejestrowany jako podatnik VAT "
    "zwolniony",
};

// Expects bare digits; the caller has already removed the prefix and separators.
std::string SprawdzNipEnvelope(const std::string& nipDigits) {
  XmlElemRef envelope = XmlElemRef::New("soapenv:Envelope");
  envelope.SetAttribute("xmlns:soapenv", "http://schemas.xmlsoap.org/soap/envelope/");
  envelope.SetAttribute("xmlns:ns", kWeryfikacjaNs);
  envelope.AppendChild(XmlElemRef::New("soapenv:Header"));
  XmlElemRef body = XmlElemRef::New("soapenv:Body");
  body.AppendChild(XmlElemRef::New("ns:NIP", nipDigits));
  envelope.AppendChild(body);
  return envelope.ToXmlText(true);
}

// The visible text of an HTML page on one line: tags and non-breaking
// spaces become blanks, runs of blanks one.
std::string PageText(std::string_view page) {
  std::string text;
  text.reserve(page.size());
  bool inTag = false;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const char c = page[i];
    // Everything up to the closing bracket is dropped, so a tag that is never closed swallows the
    // rest of the page.
    if (inTag) {
      if (c == '>') inTag = false;
      continue;
    }
    if (c == '<') {
      inTag = true;
      // The blank keeps words on both sides of a tag apart: "NIP<br>jest" becomes "NIP jest".
      text += ' ';
    } else if (page.compare(i, 6, "&nbsp;") == 0) {
      text += ' ';
      // The loop adds one more, so the six characters of the entity are passed in total.
      i += 5;
    } else if (page.compare(i, 2, "\xC2\xA0") == 0) {
      // The same character as two UTF-8 bytes, again one skipped here and one by the loop.
      text += ' ';
      i += 1;
    } else {
      text += c;
    }
  }
  return NormalizeSpaces(text);
}

}  // namespace

std::string_view VatStatusSentence(int status) {
  // A status outside 1 to 3, such as 0, gives an empty view instead of reading beyond the table.
  return status >= 1 && status <= 3 ? kSentences[status - 1] : std::string_view();
}

int StatusVAT::Check(std::string_view nip, std::string& text) {
  if (nip.substr(0, 2) == "PL") nip.remove_prefix(2);
  if (!IsValidNip(nip, false)) {
    text = "Niepoprawny NIP";
    return 0;
  }
  // Reduced to digits before the cache is read, so "774-000-14-54" and "7740001454" share one
  // entry.
  const std::string digits = DigitsOnly(nip);
  // Looked up before the client is opened, so a stored answer works even when no host is
  // configured.
  if (const std::optional<int> stored = ReadVatStatusAnswer(digits)) {
    text = VatStatusSentence(*stored);
    return *stored;
  }
  // Opens on first use. The assignment puts the result of Open into text, so a failure already has
  // its explanation when 0 is returned.
  if (url_.empty() && !(text = Open()).empty()) return 0;
  const int status = Ask(digits, text);
  if (status >= 1 && status <= 3) StoreVatStatusAnswer(digits, status);
  return status;
}

std::string NewStatusVAT::Open() {
  // A new session may show its first failed transfer again.
  failures_.Reset();
  const std::string host = GetVatStatusHost();
  if (host.empty()) return "Nie podano adresu serwisu sprawdzania statusu VAT.";
  url_ = "https://" + host + kVatStatusServicePath;
  return {};
}

bool StatusVAT::Post(LookupPost post, platform::net::HttpResponse& answer, std::string& text) {
  post.url = url_;
  answer = PostLookup(post);
  // True means only that an answer arrived. Its HTTP status can still be an error, so callers
  // check it themselves.
  if (answer.Ok()) return true;
  failures_.Transport(answer);
  text = "Brak odpowiedzi MF";
  return false;
}

int NewStatusVAT::Ask(const std::string& nipDigits, std::string& text) {
  LookupPost post;
  post.contentType = "text/xml; charset=UTF-8";
  post.headers.push_back(std::string("SOAPAction: \"") + kWeryfikacjaNs +
                         "/WeryfikacjaVAT/SprawdzNIP\"");
  post.body = SprawdzNipEnvelope(nipDigits);
  platform::net::HttpResponse answer;
  if (!Post(std::move(post), answer, text)) return 0;
  const XmlElemRef body = ReadSoapBody(answer);
  // Looked for before the HTTP status, because SOAP 1.1 faults normally arrive with status 500 and
  // would otherwise be reported as unreadable.
  if (const std::string fault = SoapFaultText(body); !fault.empty()) {
    text = failures_.FaultText(fault);
    return 0;
  }
  const std::string code = SoapValue(body, "Kod");
  const std::string message = SoapValue(body, "Komunikat");
  // The position in "NCZ" is the status less one: "C" is found at 1 and gives 2. The length test
  // keeps a longer code from being judged by its first letter.
  const std::size_t verdict =
      code.size() == 1 ? std::string_view("NCZ").find(code[0]) : std::string_view::npos;
  const bool refused = code == "I" || code == "D" || code == "X";
  // A known refusal code is a readable answer, so only other codes, a missing code or a status
  // other than 200 end here.
  if (answer.status != 200 || (verdict == std::string_view::npos && !refused)) {
    text = failures_.UnreadableText(answer.status);
    return 0;
  }
  if (refused) {
    // A wrong NIP, a date out of range, the service switched off.
    text = message.empty() ? failures_.FaultText(code) : message;
    return 0;
  }
  const int status = static_cast<int>(verdict) + 1;
  text = message.empty() ? std::string(VatStatusSentence(status)) : message;
  return status;
}

int ReadOldVatStatusPage(std::string_view page) {
  const std::string text = PageText(page);
  int found = 0;
  for (int status = 1; status <= 3; ++status) {
    if (text.find(VatStatusSentence(status)) == std::string::npos) continue;
    // A second sentence makes the page ambiguous, for example one that lists the possible answers,
    // so no verdict is given.
    if (found != 0) return 0;
    found = status;
  }
  return found;
}

std::string OldStatusVAT::Open() {
  failures_.Reset();
  host_ = GetOldVatStatusHost();
  field_ = GetOldVatStatusField();
  if (host_.empty() || field_.empty())
    return "Nie podano adresu strony sprawdzania statusu VAT.";
  std::string path = GetOldVatStatusPath();
  // Accepts a path set without its slash: "sprawdz" becomes "/sprawdz", and an empty one becomes
  // "/".
  if (path.empty() || path[0] != '/') path.insert(0, 1, '/');
  url_ = "https://" + host_ + path;
  return {};
}

int OldStatusVAT::Ask(const std::string& nipDigits, std::string& text) {
  LookupPost post;
  post.contentType = "application/x-www-form-urlencoded";
  post.body = UrlEncode(field_, false) + "=" + UrlEncode(nipDigits, false);
  platform::net::HttpResponse answer;
  if (!Post(std::move(post), answer, text)) return 0;
  // An error page is not searched, even if it happens to quote one of the sentences.
  const int status = answer.status == 200 ? ReadOldVatStatusPage(answer.body) : 0;
  if (status == 0) {
    text = "Niezrozumiała odpowiedź strony " + host_;
    if (answer.status != 200) text += " (HTTP " + std::to_string(answer.status) + ")";
    return 0;
  }
  text = VatStatusSentence(status);
  return status;
}

std::unique_ptr<StatusVAT> MakeStatusVAT() {
  // Read at each call, so a client made earlier keeps its kind when the option changes.
  if (TheAppState().settings.oldStatusVat != 0) return std::make_unique<OldStatusVAT>();
  return std::make_unique<NewStatusVAT>();
}
