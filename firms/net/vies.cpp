/*
 * Asks the EU's VIES service whether a foreign VAT number is valid and reads the trader's name and
 * address. Each query first turns country and number into one key, which decides whether VIES may
 * be asked at all and under which the verdict is stored. An empty address marks a closed client,
 * and a query on a closed client opens it. Stored verdicts hold only valid or invalid, so they can
 * answer the plain check but not a request for an address.
 */
#include "firms/net/vies.h"

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/lines.h"
#include "base/validators/euvat.h"
#include "base/xml/xmlelemref.h"
#include "firms/net/lookupcache.h"
#include "firms/net/lookupsettings.h"

namespace {

constexpr const char* kViesTypesNs = "urn:ec.europa.eu:taxud:vies:services:checkVat:types";

std::string ViesCountry(std::string_view countryCode) {
  // VIES knows Greece as EL. Other codes pass unchanged.
  return countryCode == "GR" ? std::string("EL") : std::string(countryCode);
}

std::string CheckVatEnvelope(const std::string& country, std::string_view number) {
  XmlElemRef envelope = XmlElemRef::New("soap:Envelope");
  envelope.SetAttribute("xmlns:soap", "http://schemas.xmlsoap.org/soap/envelope/");
  envelope.SetAttribute("xmlns:tns", kViesTypesNs);
  XmlElemRef body = XmlElemRef::New("soap:Body");
  XmlElemRef check = XmlElemRef::New("tns:checkVat");
  check.AppendChild(XmlElemRef::New("tns:countryCode", country));
  // The number goes without its country letters, which have an element of their own.
  check.AppendChild(XmlElemRef::New("tns:vatNumber", number));
  body.AppendChild(check);
  envelope.AppendChild(body);
  return envelope.ToXmlText(true);
}

// VIES leaves out what a member state does not disclose or writes "---".
std::string ViesText(std::string text) {
  return text == "---" ? std::string() : std::move(text);
}

// The address lines of the answer on one line.
std::string ViesAddress(const std::string& text) {
  std::string joined;
  for (const std::string& line : SplitTextToStringList(text, 0)) {
    const std::string part = NormalizeSpaces(line);
    // Skipping empty lines keeps stray commas out: "Hauptstr. 5\n10115 Berlin\n" becomes
    // "Hauptstr. 5, 10115 Berlin".
    if (part.empty() || part == "---") continue;
    if (!joined.empty()) joined += ", ";
    joined += part;
  }
  return joined;
}

}  // namespace

// Gives the country and number in one string, or an empty string when VIES must not be asked. "GR"
// with "094014201" gives "EL094014201", so both spellings of Greece share one stored answer.
std::string ViesNumberKey(std::string_view countryCode, std::string_view number) {
  const std::string country = ViesCountry(countryCode);
  const std::string vatNumber = country + std::string(number);
  // Polish numbers are turned away even when they are valid.
  if (country.size() != 2 || country == "PL" || !IsValidEuVatNumber(vatNumber, true)) return {};
  return vatNumber;
}

ViesClient::ViesClient() : failures_("VIES") {}

ViesClient::~ViesClient() { Close(); }

bool ViesClient::Open() {
  failures_.Reset();
  const std::string host = GetViesHost();
  if (host.empty()) {
    failures_.Message("Nie podano adresu serwisu VIES.", MB_ICONWARNING);
    return false;
  }
  url_ = "https://" + host + kViesServicePath;
  return true;
}

// The empty address is the sign of a closed client. The next query then calls Open, which also
// lets a first failure be shown again.
void ViesClient::Close() { url_.clear(); }

// Sends one query without looking at stored answers. Each early return leaves the verdict
// unanswered, and callers must test that before they read whether the number is valid.
ViesClient::Verdict ViesClient::Ask(std::string_view countryCode, std::string_view number) {
  Verdict verdict;
  const std::string key = ViesNumberKey(countryCode, number);
  if (key.empty()) return verdict;  // nothing that VIES should be asked
  if (url_.empty() && !Open()) return verdict;

  LookupPost post;
  post.url = url_;
  post.contentType = "text/xml; charset=UTF-8";
  post.headers.push_back("SOAPAction: \"\"");
  // Split from the key and not from the arguments, so the country is already in the form VIES
  // expects: "DE811569869" gives "DE" and "811569869".
  post.body = CheckVatEnvelope(key.substr(0, 2), std::string_view(key).substr(2));
  const platform::net::HttpResponse answer = PostLookup(post);
  if (!answer.Ok()) {
    failures_.Transport(answer);
    return verdict;
  }
  const XmlElemRef body = ReadSoapBody(answer);
  const std::string fault = SoapFaultText(body);
  // Tested before the HTTP status, since a SOAP 1.1 fault usually comes with status 500 and its
  // own text says more.
  if (!fault.empty()) {
    failures_.Fault(fault);
    return verdict;
  }
  const XmlElemRef response = body.GetChild("checkVatResponse");
  const std::string valid = SoapValue(response, "valid");
  // A missing or odd value counts as unreadable and not as invalid, so a garbled answer never
  // condemns a number.
  if (answer.status != 200 || (valid != "true" && valid != "false")) {
    failures_.Unreadable(answer.status);
    return verdict;
  }
  verdict.answered = true;
  verdict.valid = valid == "true";
  verdict.name = ViesText(SoapValue(response, "name"));
  verdict.address = ViesAddress(response.GetDescendantText("address"));
  // Reached only with a clear verdict, so failures leave nothing behind and the number is asked
  // again next time.
  StoreViesAnswer(key, verdict.valid);
  return verdict;
}

int ViesClient::CheckAndStore(std::string_view countryCode, std::string_view number) {
  const std::string key = ViesNumberKey(countryCode, number);
  if (key.empty()) return 0;
  // A hit needs no open client and no request. Valid gives 2 and invalid 1, which leaves 0 for no
  // answer.
  if (const std::optional<bool> stored = ReadViesAnswer(key)) return *stored ? 2 : 1;
  const Verdict verdict = Ask(countryCode, number);
  if (!verdict.answered) return 0;
  return verdict.valid ? 2 : 1;
}

ViesClient::Verdict ViesClient::CheckVat(std::string_view countryCode, std::string_view number) {
  // Goes past the stored answers because the caller wants name and address, but the fresh verdict
  // is still stored.
  return Ask(countryCode, number);
}

bool ViesClient::LookupAddress(std::string_view countryCode, std::string_view number,
                               std::string& address) {
  if (ViesNumberKey(countryCode, number).empty()) {
    // Not a foreign EU VAT number at all: VIES could not confirm it either.
    address = kViesInvalidMarker;
    return true;
  }
  // Asked anew even after a check on the same day, as no address is stored.
  const Verdict verdict = Ask(countryCode, number);
  // The caller's address stays as it was, so false must not be read as an empty address.
  if (!verdict.answered) return false;
  // A valid number whose address is not disclosed gives an empty text, which differs from the
  // marker for an unconfirmed one.
  address = verdict.valid ? verdict.address : std::string(kViesInvalidMarker);
  return true;
}
