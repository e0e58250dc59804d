/*
 * Turns a typed NIP or REGON into the register's entities over SOAP 1.2, and picks one address
 * when a NIP and a name are given. A search first classifies the number and checks the key, then
 * runs log-in, search and log-out through one session object, whose Call builds, posts and reads
 * each envelope. The session id gained at log-in goes along as a header with the later calls, so
 * log-in has to come first. Failures are shown to the user where they arise; callers only act on
 * the result.
 */
#include "firms/net/regon.h"

#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"
#include "base/xml/xmldom.h"
#include "base/xml/xmlelemref.h"
#include "firms/address.h"
#include "firms/firmrecord.h"
#include "firms/net/lookupcall.h"
#include "firms/net/lookupsettings.h"
#include "platform/win/collate.h"

namespace {

constexpr const char* kBirNs = "http://CIS/BIR/PUBL/2014/07";
constexpr const char* kBirActions = "http://CIS/BIR/PUBL/2014/07/IUslugaBIRzewnPubl/";

// One session of the register: log-in, searches, log-out.
class RegonSession {
 public:
  RegonSession() : url_("https://" + GetRegonHost() + kRegonServicePath), failures_("GUS") {}
  // Closes the session on every way out of SearchRegonRegister once the object exists; after a
  // failed log-in sid_ is empty and nothing is sent.
  ~RegonSession() { Logout(); }

  bool Login(const std::string& key);
  RegonSearch Search(RegonNumberKind kind, const std::string& digits, std::vector<GusData>& found);

 private:
  // One call; the Body of its answer, null after a failure (shown).
  XmlElemRef Call(const char* operation, XmlElemRef parameters);
  void Logout();

  std::string url_;
  // Empty before log-in and again after log-out. Call adds the sid header only when it is set, and
  // Logout uses it to tell whether there is a session to close.
  std::string sid_;
  LookupFailureBox failures_;
};

// Returns the element named after the operation, such as ZalogujResult for Zaloguj. The checks run
// from the outside in: transport, SOAP fault, then status and result element. The fault comes
// before the status because SOAP faults usually arrive with an error status; the other way round
// the user would see an unreadable answer in place of the service's own reason.
XmlElemRef RegonSession::Call(const char* operation, XmlElemRef parameters) {
  const std::string action = std::string(kBirActions) + operation;
  XmlElemRef envelope = XmlElemRef::New("soap:Envelope");
  envelope.SetAttribute("xmlns:soap", "http://www.w3.org/2003/05/soap-envelope");
  envelope.SetAttribute("xmlns:ns", kBirNs);
  envelope.SetAttribute("xmlns:dat", "http://CIS/BIR/PUBL/2014/07/DataContract");
  XmlElemRef header = XmlElemRef::New("soap:Header");
  header.SetAttribute("xmlns:wsa", "http://www.w3.org/2005/08/addressing");
  header.AppendChild(XmlElemRef::New("wsa:To", url_));
  header.AppendChild(XmlElemRef::New("wsa:Action", action));
  envelope.AppendChild(header);
  XmlElemRef body = XmlElemRef::New("soap:Body");
  body.AppendChild(parameters);
  envelope.AppendChild(body);

  LookupPost post;
  post.url = url_;
  post.contentType = "application/soap+xml; charset=utf-8";
  if (!sid_.empty()) post.headers.push_back("sid: " + sid_);
  post.body = envelope.ToXmlText(true);
  const platform::net::HttpResponse answer = PostLookup(post);
  if (!answer.Ok()) {
    failures_.Transport(answer);
    return {};
  }
  XmlElemRef reply = ReadSoapBody(answer);
  if (const std::string fault = SoapFaultText(reply); !fault.empty()) {
    failures_.Fault(fault);
    return {};
  }
  const XmlElemRef result = reply.FindDescendant(std::string(operation) + "Result");
  if (answer.status != 200 || !result) {
    failures_.Unreadable(answer.status);
    return {};
  }
  return result;
}

bool RegonSession::Login(const std::string& key) {
  XmlElemRef login = XmlElemRef::New("ns:Zaloguj");
  login.AppendChild(XmlElemRef::New("ns:pKluczUzytkownika", key));
  const XmlElemRef result = Call("Zaloguj", login);
  if (!result) return false;
  sid_ = NormalizeSpaces(result.GetText());
  if (sid_.empty()) {
    // The register answers a key it does not know with an empty session.
    failures_.Message("Rejestr REGON nie przyjął klucza użytkownika (ustawienie RegonKey).",
                      MB_ICONWARNING);
    return false;
  }
  return true;
}

void RegonSession::Logout() {
  if (sid_.empty()) return;
  XmlElemRef logout = XmlElemRef::New("ns:Wyloguj");
  logout.AppendChild(XmlElemRef::New("ns:pIdentyfikatorSesji", sid_));
  // The answer does not matter: a session not closed ends by itself.
  failures_.Mute();
  Call("Wyloguj", logout);
  // Cleared only after the call, which still needs the id for its header.
  sid_.clear();
}

// Takes over the texts as they come except the postal code, which is reshaped: 00950 becomes
// 00-950. The fields number and date are left for SearchRegonRegister to fill from the request.
GusData ReadEntity(const XmlElemRef& dane) {
  GusData d;
  d.regon = SoapValue(dane, "Regon");
  d.nip = SoapValue(dane, "Nip");
  d.name = SoapValue(dane, "Nazwa");
  d.voivodeship = SoapValue(dane, "Wojewodztwo");
  d.county = SoapValue(dane, "Powiat");
  d.commune = SoapValue(dane, "Gmina");
  d.town = SoapValue(dane, "Miejscowosc");
  d.postalCode = FormatPostalCode(SoapValue(dane, "KodPocztowy"));
  d.postOffice = SoapValue(dane, "MiejscowoscPoczty");
  d.street = SoapValue(dane, "Ulica");
  d.houseNumber = SoapValue(dane, "NrNieruchomosci");
  d.flatNumber = SoapValue(dane, "NrLokalu");
  d.kind = SoapValue(dane, "Typ");
  return d;
}

RegonSearch RegonSession::Search(RegonNumberKind kind, const std::string& digits,
                                 std::vector<GusData>& found) {
  XmlElemRef search = XmlElemRef::New("ns:DaneSzukajPodmioty");
  XmlElemRef parameters = XmlElemRef::New("ns:pParametryWyszukiwania");
  // The dat prefix is declared on the envelope in Call, so the two must be changed together.
  parameters.AppendChild(XmlElemRef::New(kind == RegonNumberKind::Nip ? "dat:Nip" : "dat:Regon", digits));
  search.AppendChild(parameters);
  const XmlElemRef result = Call("DaneSzukajPodmioty", search);
  if (!result) return RegonSearch::Failed;

  // The result is a document of its own, escaped into the answer.
  const XmlElemRef root = ParseXml(result.GetText(), "root", true);
  // An answer without a dane element counts as unreadable and not as NotFound, since the register
  // reports an unknown number by a dane with an ErrorCode. The status passed is 200 because Call
  // lets no other through.
  if (!root || !root.GetChild("dane")) {
    failures_.Unreadable(200);
    return RegonSearch::Failed;
  }
  for (XmlElemRef dane = root.FirstChild(); dane; dane = dane.NextSibling()) {
    if (dane.GetName() != "dane") continue;
    if (const std::string error = SoapValue(dane, "ErrorCode"); !error.empty()) {
      if (error == "4") continue;  // no entity has the number
      std::string reason = SoapValue(dane, "ErrorMessagePl");
      // Entities read before the error stay in found, so a caller must go by the result and not by
      // the vector.
      failures_.Fault(reason.empty() ? "błąd " + error : reason);
      return RegonSearch::Failed;
    }
    found.push_back(ReadEntity(dane));
  }
  return found.empty() ? RegonSearch::NotFound : RegonSearch::Found;
}

// Turns away letters and other signs before DigitsOnly would drop them; without this a number with
// a stray letter would pass as valid. An empty text passes, so the caller tests for that itself.
bool OnlyDigitsBlanksDashes(std::string_view text) {
  for (char c : text)
    if (!(c >= '0' && c <= '9') && c != ' ' && c != '-') return false;
  return true;
}

}  // namespace

std::string GusData::FormatAddress() const {
  return JoinCommaSeparated(JoinPrefixedValue(postalCode, town),
                            FormatStreetLine(street, houseNumber, flatNumber));
}

void GusData::ApplyTo(FirmRecord& firm) const {
  firm.fullName = name;
  firm.SetShortName(name);
  firm.SetNip(nip);
  // The first nine digits are kept of a 14-digit number; a 9-digit or empty one goes through
  // unchanged.
  firm.SetRegon(regon.substr(0, 9));
  firm.postalCode = postalCode;
  firm.SetVoivodeship(voivodeship);
  firm.SetDistrict(county);
  firm.SetCommune(commune);
  firm.SetTown(town);
  firm.SetStreet(street);
  firm.SetHouseNumber(houseNumber);
  firm.SetFlatNumber(flatNumber);
  firm.SetPostOffice(postOffice);
}

// Writes digits only for a valid number; the pointer may be null. For example "PL774-000-14-54"
// loses its prefix and dashes, and 7740001454 is then tested as a NIP by its ten digits. A prefix
// rules out a REGON, so PL followed by nine digits is Invalid.
RegonNumberKind ClassifyRegonNumber(std::string_view text, std::string* digits) {
  const std::string trimmed = NormalizeSpaces(text);
  std::string_view t = trimmed;
  const bool prefixed = t.substr(0, 2) == "PL";
  if (prefixed) t.remove_prefix(2);
  if (t.empty() || !OnlyDigitsBlanksDashes(t)) return RegonNumberKind::Invalid;
  std::string d = DigitsOnly(t);
  RegonNumberKind kind = RegonNumberKind::Invalid;
  if (d.size() == 10 && IsValidNip(d, true))
    kind = RegonNumberKind::Nip;
  else if (!prefixed && (IsValidRegon9(d) || IsValidRegon14(d)))
    kind = RegonNumberKind::Regon;
  if (kind != RegonNumberKind::Invalid && digits) *digits = std::move(d);
  return kind;
}

RegonSearch SearchRegonRegister(const GusData& request, std::vector<GusData>& found) {
  // Emptied before the checks, so that a refused number or a missing key leaves no entities of an
  // earlier search behind.
  found.clear();
  std::string digits;
  const RegonNumberKind kind = ClassifyRegonNumber(request.number, &digits);
  if (kind == RegonNumberKind::Invalid) {
    MsgBox("Niepoprawny NIP lub REGON", MB_ICONWARNING);
    return RegonSearch::Failed;
  }
  const std::string key = GetRegonKey();
  if (key.empty()) {
    MsgBox("Nie podano klucza użytkownika rejestru REGON.\nKlucz wydaje Główny Urząd "
           "Statystyczny; wpisuje się go w pliku Kalder.ini, w sekcji [lookups], jako RegonKey.",
           MB_ICONWARNING);
    return RegonSearch::Failed;
  }
  RegonSession session;
  if (!session.Login(key)) return RegonSearch::Failed;
  const RegonSearch outcome = session.Search(kind, digits, found);
  // The number is given back as it was typed, not as the stripped digits that were sent.
  for (GusData& entity : found) {
    entity.number = request.number;
    entity.date = request.date;
  }
  return outcome;
}

bool RegonAddressByNip(std::string_view nipDigits, std::string_view name, std::string& address) {
  address.clear();
  // Returning here keeps an import quiet: SearchRegonRegister would show a message box for each
  // invalid number.
  if (!IsValidNip(nipDigits, true)) return true;
  GusData request;
  request.number = std::string(nipDigits);
  std::vector<GusData> found;
  switch (SearchRegonRegister(request, found)) {
    case RegonSearch::Failed:
      return false;
    case RegonSearch::NotFound:
      return true;
    case RegonSearch::Found:
      break;
  }
  const std::string wanted = NormalizeSpaces(name);
  const GusData* chosen = nullptr;
  // The choice has three steps: the first entity with the wanted name, case ignored; else the
  // first of kind P or F; else the first of all. With kinds LP and P and no name that fits, the
  // second entity is taken. An empty name skips the first step.
  for (const GusData& entity : found)
    if (!chosen && !wanted.empty() && platform::win::EqualsNoCasePl(entity.name, wanted))
      chosen = &entity;
  for (const GusData& entity : found)
    if (!chosen && (entity.kind == "P" || entity.kind == "F")) chosen = &entity;
  // The vector cannot be empty here, as Search answers Found only with at least one entity.
  if (!chosen) chosen = &found.front();
  address = chosen->FormatAddress();
  return true;
}
