/*
 * Plays the public lookup services for tests on local HTTPS servers, answering from tables the
 * tests fill. Each service passes its Answer to the FakeService base, which calls it for every
 * request unless a replacement is set. Answer takes the number out of the SOAP or form body, looks
 * it up and writes the reply as text. LookupSandbox joins the two sides: it points a setting at a
 * running server and makes the client trust that server's certificate authority.
 */
#include "firms/net/testing/fakelookups.h"

#include "base/settings/machineini.h"
#include "base/text/compose.h"
#include "base/xml/xmldom.h"
#include "base/xml/xmlelemref.h"
#include "platform/net/http.h"

namespace kalder::testing {

namespace {

// Quotes are left as they are, so the result fits element text but not an attribute value.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

std::string Leaf(const std::string& name, const std::string& value) {
  return value.empty() ? "<" + name + "/>" : "<" + name + ">" + Escaped(value) + "</" + name + ">";
}

// The body must be finished markup, as it goes in unescaped. A filled Header stands before the
// Body, so a client that took the envelope's first child for the Body would fail here.
std::string Soap12(const std::string& body) {
  return "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
         "xmlns:a=\"http://www.w3.org/2005/08/addressing\"><s:Header><a:Action "
         "s:mustUnderstand=\"1\">reply</a:Action></s:Header><s:Body>" +
         body + "</s:Body></s:Envelope>";
}

std::string Soap11(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope "
         "xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Header/><env:Body>" +
         body + "</env:Body></env:Envelope>";
}

// SOAP 1.1 sends faults with status 500, so a client has to read the body of a failed answer to
// get at the reason. The reason goes in unescaped and must hold no markup characters.
LocalHttpsServer::Response Soap11Fault(const std::string& reason) {
  LocalHttpsServer::Response r;
  r.status = 500;
  r.headers.push_back({"Content-Type", "text/xml; charset=UTF-8"});
  r.body = Soap11("<env:Fault><faultcode>env:Server</faultcode><faultstring>" + reason +
                  "</faultstring></env:Fault>");
  return r;
}

}  // namespace

// Both spellings of the proxy variable are set, since libraries differ in which one they read. The
// member sandbox_ is built before this body runs, so the time-out lands in the temporary
// Kalder.ini; one second keeps tests of stalled servers short.
LookupSandbox::LookupSandbox()
    : noProxy_("no_proxy", "127.0.0.1,localhost"), noProxyUpper_("NO_PROXY", "127.0.0.1,localhost") {
  SetMachineIniString("lookups", "Timeout", "1");
  previousCa_ = platform::net::SetTrustedCaFile("");
}

// The trusted authority is not one of the scoped members, so it is put back by hand; otherwise the
// next test would start with this one's.
LookupSandbox::~LookupSandbox() { platform::net::SetTrustedCaFile(previousCa_); }

// Trust goes to the server named last, so a test with several fakes calls this again each time it
// turns to another.
void LookupSandbox::Use(const LocalHttpsServer& server, const char* key, const char* section) {
  SetMachineIniString(section, key, server.hostPort().c_str());
  Trust(server.caFile());
}

void LookupSandbox::Trust(const std::string& caFile) { platform::net::SetTrustedCaFile(caFile); }

// The handler looks at replaced_ on each request, so Replace works on a running server and
// Replace(nullptr) brings the usual answer back. As server_ is declared last, both functions exist
// before it starts and outlive it. The handler holds this, so the object must stay where it was
// built.
FakeService::FakeService(std::function<Response(const Request&)> answer)
    : answer_(std::move(answer)), server_([this](const Request& request) {
        return replaced_ ? replaced_(request) : answer_(request);
      }) {}

std::string SoapOperation(const std::string& body) {
  const XmlElemRef soapBody = ParseXml(body, "Body", true);
  return soapBody.FirstChild().GetName();
}

std::string SoapRequestValue(const std::string& body, const std::string& name) {
  const XmlElemRef root = ParseXml(body, "Envelope", true);
  return root.GetDescendantText(name);
}

FakeRegonService::FakeRegonService() : FakeService([this](const Request& r) { return Answer(r); }) {}

FakeService::Response FakeRegonService::Answer(const Request& request) const {
  Response r;
  const std::string operation = SoapOperation(request.body);
  std::string result;
  if (operation == "Zaloguj") {
    // A wrong key gets a regular answer with an empty session id, the case RegonSession::Login
    // tests for.
    result = Leaf("ZalogujResult", SoapRequestValue(request.body, "pKluczUzytkownika") == key
                                       ? std::string(kSid)
                                       : std::string());
  } else if (operation == "Wyloguj") {
    result = Leaf("WylogujResult", "true");
  } else if (operation == "DaneSzukajPodmioty") {
    const std::string nip = SoapRequestValue(request.body, "Nip");
    const std::string regon = SoapRequestValue(request.body, "Regon");
    std::string inner;
    // Without the right session id inner stays empty and so does the result, which the client
    // takes as unreadable. A valid session asking for an unknown number gets a dane with ErrorCode
    // 4 instead.
    if (request.Header("sid") == kSid) {
      for (const RegonRecord& e : records) {
        // A NIP in the request decides alone; the REGON is compared only when there is none.
        // Records sharing the number are all returned, in the order of the table.
        if (nip.empty() ? e.regon != regon : e.nip != nip) continue;
        inner += "<dane>" + Leaf("Regon", e.regon) + Leaf("Nip", e.nip) + "<StatusNip/>" +
                 Leaf("Nazwa", e.name) + Leaf("Wojewodztwo", e.voivodeship) +
                 Leaf("Powiat", e.county) + Leaf("Gmina", e.commune) +
                 Leaf("Miejscowosc", e.town) + Leaf("KodPocztowy", e.postalCode) +
                 Leaf("Ulica", e.street) + Leaf("NrNieruchomosci", e.house) +
                 Leaf("NrLokalu", e.flat) + Leaf("Typ", e.kind) + "<SilosID>6</SilosID>" +
                 "<DataZakonczeniaDzialalnosci/>" + Leaf("MiejscowoscPoczty", e.postOffice) +
                 "</dane>";
      }
      if (inner.empty())
        inner = "<dane><ErrorCode>4</ErrorCode><ErrorMessagePl>Nie znaleziono podmiotu dla "
                "podanych kryteriów wyszukiwania.</ErrorMessagePl><ErrorMessageEn>No data found "
                "for the specified search criteria.</ErrorMessageEn>" +
                Leaf(nip.empty() ? "Regon" : "Nip", nip.empty() ? regon : nip) + "</dane>";
      inner = "\r\n<root>\r\n" + inner + "\r\n</root>";
    }
    // Leaf escapes the whole inner document, so it travels as text. A name like A&B is escaped
    // twice, by its own Leaf and again here, and the client's two parses undo it.
    result = Leaf("DaneSzukajPodmiotyResult", inner);
  } else {
    r.status = 400;
    r.body = "<html><body>Bad Request</body></html>";
    return r;
  }
  const std::string envelope =
      Soap12("<" + operation + "Response xmlns=\"http://CIS/BIR/PUBL/2014/07\">" + result + "</" +
             operation + "Response>");
  if (!mtom) {
    r.headers.push_back({"Content-Type", "application/soap+xml; charset=utf-8"});
    r.body = envelope;
    return r;
  }
  // The same envelope is sent as the single part of a multipart message. The header names this
  // boundary in quotes, which its colon and equals sign require, and the marker lines in the body
  // must repeat it after two dashes.
  const std::string boundary = "uuid:6b62cda8-95e0-4a30-8f1b-2a0d6bc2d4f2+id=1";
  r.headers.push_back({"Content-Type",
                       "multipart/related; type=\"application/xop+xml\"; "
                       "start=\"<http://tempuri.org/0>\"; boundary=\"" +
                           boundary + "\"; start-info=\"application/soap+xml\""});
  r.body = "--" + boundary +
           "\r\nContent-ID: <http://tempuri.org/0>\r\nContent-Transfer-Encoding: 8bit\r\n"
           "Content-Type: application/xop+xml;charset=utf-8;type=\"application/soap+xml\"\r\n\r\n" +
           envelope + "\r\n--" + boundary + "--\r\n";
  return r;
}

FakeViesService::FakeViesService() : FakeService([this](const Request& r) { return Answer(r); }) {}

FakeService::Response FakeViesService::Answer(const Request& request) const {
  const std::string country = SoapRequestValue(request.body, "countryCode");
  const std::string number = SoapRequestValue(request.body, "vatNumber");
  if (SoapOperation(request.body) != "checkVat" || country.empty() || number.empty())
    return Soap11Fault("INVALID_INPUT");
  // Both tables are keyed by country and number run together, such as DE811569869. Faults are
  // looked up first, so a number present in both gives the fault.
  if (const auto f = faults.find(country + number); f != faults.end()) return Soap11Fault(f->second);
  const auto v = valid.find(country + number);
  Response r;
  r.headers.push_back({"Content-Type", "text/xml; charset=UTF-8"});
  r.body = Soap11(
      "<ns2:checkVatResponse xmlns:ns2=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\">"
      "<ns2:countryCode>" +
      country + "</ns2:countryCode><ns2:vatNumber>" + Escaped(number) +
      "</ns2:vatNumber><ns2:requestDate>2025-03-14+01:00</ns2:requestDate><ns2:valid>" +
      (v != valid.end() ? "true" : "false") + "</ns2:valid><ns2:name>" +
      (v != valid.end() ? Escaped(v->second.name) : "---") + "</ns2:name><ns2:address>" +
      (v != valid.end() ? Escaped(v->second.address) : "---") +
      "</ns2:address></ns2:checkVatResponse>");
  return r;
}

FakeVatStatusService::FakeVatStatusService()
    : FakeService([this](const Request& r) { return Answer(r); }) {}

FakeService::Response FakeVatStatusService::Answer(const Request& request) const {
  const std::string nip = SoapRequestValue(request.body, "NIP");
  // A request without a NIP is a fault, while a NIP missing from codes gets a regular answer with
  // code N.
  if (nip.empty()) return Soap11Fault("Błąd wywołania");
  const auto c = codes.find(nip);
  const std::pair<std::string, std::string> code =
      c != codes.end() ? c->second
                       : std::pair<std::string, std::string>(
                             "N",
                             "Podmiot o podanym identyfikatorze podatkowym NIP nie jest "
                             "zarejestrowany jako podatnik VAT");
  Response r;
  r.headers.push_back({"Content-Type", "text/xml; charset=UTF-8"});
  r.body = Soap11(
      "<WynikWeryfikacjiVAT "
      "xmlns=\"http://www.mf.gov.pl/uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01\">"
      "<Kod>" +
      code.first + "</Kod><Komunikat>" + Escaped(code.second) +
      "</Komunikat><IdentyfikatorPrzekazu>Jx7Kq</IdentyfikatorPrzekazu></WynikWeryfikacjiVAT>");
  return r;
}

FakeOldVatStatusPage::FakeOldVatStatusPage()
    : FakeService([this](const Request& r) { return Answer(r); }) {}

// The body must begin with the field name and an equals sign; all that follows is taken undecoded
// as the key. With the default field, "NIP=7740001454" finds the page for 7740001454, while a
// further form field behind it would become part of the key and end in the 404 page. The target
// has to equal path exactly.
FakeService::Response FakeOldVatStatusPage::Answer(const Request& request) const {
  Response r;
  const std::string prefix = field + "=";
  const auto page = request.body.compare(0, prefix.size(), prefix) == 0 && request.target == path
                        ? pages.find(request.body.substr(prefix.size()))
                        : pages.end();
  if (page == pages.end()) {
    r.status = 404;
    r.body = "<html><body><h1>Nie znaleziono strony</h1></body></html>";
    return r;
  }
  r.headers.push_back({"Content-Type", "text/html; charset=UTF-8"});
  r.body = page->second;
  return r;
}

}  // namespace kalder::testing
