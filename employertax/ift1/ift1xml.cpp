#include "employertax/ift1/ift1xml.h"

#include <cstdlib>
#include <map>

#include "base/msgbox/msgbox.h"
#include "base/text/datetext.h"
#include "base/text/numbers.h"
#include "base/xml/xmldate.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/xml/idblocks.h"
#include "employertax/pit11/pit11xml.h"
#include "employertax/pit4r/yearlyxml.h"

namespace {

constexpr const char* kSystemCode = "IFT-1 (17)";
constexpr const char* kSystemCodeAnnual = "IFT-1R (17)";
constexpr const char* kVariant = "17";
constexpr const char* kSchemaVersion = "1-0E";
// The common types as designed; neither they nor the form's namespaces are
// published for this edition (schemas/NAMESPACES.md).
constexpr const char* kTypesNamespace = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";
constexpr Ift1EditionNames kEdition17{kSystemCode, kSystemCodeAnnual, kSchemaVersion, "", "",
                                      kTypesNamespace};

void AddDate(XmlElemRef& parent, int n, PackedDate date) {
  if (date != 0) parent.AddChildText("P_" + std::to_string(n), FormatXmlDate(date));
}

std::string CheckRecipient(const Ift1Recipient& r) {
  if (r.firstName.empty()) return "Brak imienia pracownika";
  if (r.surname.empty()) return "Brak nazwiska pracownika";
  if (r.birth == 0) return "Brak daty urodzenia pracownika";
  if (r.birthPlace.empty()) return "Brak miejsca urodzenia pracownika";
  if (r.foreignId.empty()) return "Brak zagranicznego numeru identyfikacyjnego";
  if (!ForeignIdKindText(r.foreignIdKind, false)) return "Brak rodzaju zagranicznego numeru identyfikacyjnego";
  if (r.foreignIdCountry.empty()) return "Brak kraju wydania numeru identyfikacyjnego";
  return {};
}

void AppendWithPosition(XmlElemRef& parent, const char* name, const std::string& text, const char* position) {
  XmlElemRef e = XmlElemRef::New(name, text);
  e.SetAttribute("poz", position);
  parent.AppendChild(e);
}

}  // namespace

std::string AppendIft1Recipient(XmlElemRef& root, const Ift1Recipient& r, int idPosition, bool etdAddress) {
  std::string message = CheckRecipient(r);
  if (!message.empty()) return message;
  XmlElemRef subject = XmlElemRef::New("Podmiot2");
  subject.SetAttribute("rola", "Odbiorca Należności");
  root.AppendChild(subject);
  XmlElemRef person = XmlElemRef::New("OsobaFizZagr");
  subject.AppendChild(person);
  person.AddChildText("ImiePierwsze", r.firstName);
  person.AddChildText("Nazwisko", r.surname);
  person.AddChildText("DataUrodzenia", FormatXmlDate(r.birth));
  person.AddChildText("MiejsceUrodzenia", r.birthPlace);
  person.AddChildText("ImieOjca", r.fatherName);
  person.AddChildText("ImieMatki", r.motherName);
  const std::string p = std::to_string(idPosition), p1 = std::to_string(idPosition + 1),
                    p2 = std::to_string(idPosition + 2) + "A";
  AppendWithPosition(person, "NrId", r.foreignId, ("P_" + p).c_str());
  AppendWithPosition(person, "RodzajNrId", std::to_string(r.foreignIdKind), ("P_" + p1).c_str());
  AppendWithPosition(person, "KodKrajuWydania", r.foreignIdCountry, ("P_" + p2).c_str());
  if (r.countryCode.empty()) return "Brak kodu kraju podatnika";
  if (r.town.empty()) return "Brak miejscowości podatnika";
  XmlElemRef address = XmlElemRef::New("AdresZamieszkania");
  address.SetAttribute("rodzajAdresu", "RAD");
  subject.AppendChild(address);
  address.AddChildText("KodKraju", r.countryCode, etdAddress);
  address.AddChildText("KodPocztowy", r.postalCode, etdAddress);
  address.AddChildText("Miejscowosc", r.town, etdAddress);
  address.AddChildText("Ulica", r.street, etdAddress);
  address.AddChildText("NrDomu", r.house, etdAddress);
  address.AddChildText("NrLokalu", r.flat, etdAddress);
  return {};
}

namespace {

// Section D: the kinds' sums and lines; the position after the last kind.
int AppendKinds(XmlElemRef& pos, const Ift1Data& d) {
  int p = kIft1FirstPosition;
  for (int k = 0; k < kIft1Kinds; ++k) {
    const Ift1Kind& kind = Ift1KindTable()[static_cast<std::size_t>(k)];
    const auto& lines = d.lines[static_cast<std::size_t>(k)];
    Ift1Line sum;
    for (const Ift1Line& l : lines) sum.exempt += l.exempt, sum.taxed += l.taxed, sum.tax += l.tax, sum.art41 += l.art41;
    if (sum.HasAmounts()) {
      pos.AddChildAmount("P_" + std::to_string(p), sum.exempt, kind.decimals, true);
      pos.AddChildAmount("P_" + std::to_string(p + 1), sum.taxed, kind.decimals, true);
      pos.AddChildAmount("P_" + std::to_string(p + 2), sum.tax, kind.decimals, true);
      if (kind.art41) pos.AddChildAmount("P_" + std::to_string(p + 3), sum.art41, 2, true);
      const std::string name = std::string("P_") + kind.letter;
      for (const Ift1Line& l : lines) {
        if (!l.HasAmounts()) continue;
        XmlElemRef e = XmlElemRef::New(name);
        e.SetAttribute("typ", "G");
        e.AddChildAmount(name + "1", Ift1RatePercent(l.rate), 2, true);
        e.AddChildAmount(name + "2", l.exempt, kind.decimals, true);
        e.AddChildAmount(name + "3", l.taxed, kind.decimals, true);
        e.AddChildAmount(name + "4", l.tax, kind.decimals, true);
        if (kind.art41) e.AddChildAmount(name + "5", l.art41, 2, true);
        pos.AppendChild(e);
      }
    }
    p += kind.art41 ? 4 : 3;
  }
  return p;
}

// One P_<letter> element into the next free line of its kind; false when
// the kind has both lines already.
bool ReadKindLine(const XmlElemRef& e, int k, std::array<int, kIft1Kinds>& used, Ift1Data& d,
                  StoredValues& values) {
  int& n = used[static_cast<std::size_t>(k)];
  if (n >= 2) return false;
  Ift1Line& line = d.lines[static_cast<std::size_t>(k)][static_cast<std::size_t>(n++)];
  const char letter = Ift1KindTable()[static_cast<std::size_t>(k)].letter;
  for (XmlElemRef c = e.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name.size() != 4 || name[2] != letter) continue;
    const std::string text = c.GetText();
    switch (name[3]) {
      case '1': line.rate = values.Percent(name, text); break;
      case '2': line.exempt = values.Amount(name, text); break;
      case '3': line.taxed = values.Amount(name, text); break;
      case '4': line.tax = values.Amount(name, text); break;
      case '5':
        if (Ift1KindTable()[static_cast<std::size_t>(k)].art41)
          line.art41 = values.Amount(name, text);
        break;
      default: break;
    }
  }
  return true;
}

}  // namespace

std::string LocalText(const XmlElemRef& parent, const char* name) {
  const XmlElemRef plain = parent.GetChild(name);
  return plain ? plain.GetText() : parent.GetChild(std::string("etd:") + name).GetText();
}

void ReadIft1Recipient(const XmlElemRef& subject, Ift1Recipient& r, StoredValues& values) {
  const XmlElemRef o = subject.GetChild("OsobaFizZagr");
  r.firstName = o.GetChild("ImiePierwsze").GetText();
  r.surname = o.GetChild("Nazwisko").GetText();
  r.birth = values.Date("DataUrodzenia", o.GetChild("DataUrodzenia").GetText());
  r.birthPlace = o.GetChild("MiejsceUrodzenia").GetText();
  r.fatherName = o.GetChild("ImieOjca").GetText();
  r.motherName = o.GetChild("ImieMatki").GetText();
  r.foreignId = o.GetChild("NrId").GetText();
  r.foreignIdKind = ReadForeignIdKind(o.GetChild("RodzajNrId").GetText(), values);
  r.foreignIdCountry = o.GetChild("KodKrajuWydania").GetText();
  const XmlElemRef a = subject.GetChild("AdresZamieszkania");
  r.countryCode = LocalText(a, "KodKraju");
  r.postalCode = LocalText(a, "KodPocztowy");
  r.town = LocalText(a, "Miejscowosc");
  r.street = LocalText(a, "Ulica");
  r.house = LocalText(a, "NrDomu");
  r.flat = LocalText(a, "NrLokalu");
}

const Ift1EditionNames& Ift1Edition17Names() { return kEdition17; }

std::string Ift1FormSymbol(bool annual) { return annual ? "IFT-1R(17)" : "IFT-1(17)"; }

XmlElemRef BuildIft1Xml(const Ift1Data& d, Pit11Prompter& ui, std::string& symbol, EdekFillerData& filler) {
  if (!ValidateIft1(d, ui)) return {};
  if (d.officeCode.size() != 4 || d.officeCode.find_first_not_of("0123456789") != std::string::npos) {
    ui.Tell(LoadStringId(65369), 0);
    return {};
  }
  symbol = Ift1FormSymbol(d.annual);
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  if (const char* ns = d.annual ? kEdition17.nameSpaceAnnual : kEdition17.nameSpace; *ns)
    root.SetAttribute("xmlns", ns);
  root.SetAttribute("xmlns:etd", kEdition17.typesNamespace);
  XmlElemRef head = XmlElemRef::New("Naglowek");
  root.AppendChild(head);
  XmlElemRef code = XmlElemRef::New("KodFormularza", "IFT-1/IFT-1R");
  code.SetAttribute("kodPodatku", "PIT");
  code.SetAttribute("kodSystemowy", d.annual ? kSystemCodeAnnual : kSystemCode);
  code.SetAttribute("rodzajZobowiazania", "Z");
  code.SetAttribute("wersjaSchemy", kSchemaVersion);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", kVariant);
  AppendWithPosition(head, "CelZlozenia", d.correction ? "2" : "1", "P_7");
  AppendWithPosition(head, "OkresOd", FormatXmlDate(d.from), "P_4");
  AppendWithPosition(head, "OkresDo", FormatXmlDate(d.to), "P_5");
  head.AddChildText("KodUrzedu", d.officeCode);

  std::string message = AppendPersonIdXmlNoPrefix(root, "Podmiot1", kIft1Role, d.payer);
  if (message.empty()) {
    XmlElemRef payer = root.GetChild("Podmiot1");
    XmlAddress address = d.payerAddress;
    address.postOffice.reset();  // this edition has no post office
    message = payer ? AppendAddressXml(payer, "Płatnik", "AdresZamieszkaniaSiedziby", address, false)
                    : "Błąd przy dopisywaniu adresu płatnika";
  }
  if (message.empty()) message = AppendIft1Recipient(root, d.recipient, 26, false);
  if (!message.empty()) {
    ui.Tell(message, 0);
    return {};
  }
  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  root.AppendChild(pos);
  if (d.related) pos.AddChildText("P_10", "1");
  int p = AppendKinds(pos, d);
  if (!d.annual) AddDate(pos, p, d.requested);
  AddDate(pos, p + 1, d.passed);
  p += 7;  // the signer's names and the date filled are printed only; 78, 79 unused
  pos.AddChildText("P_" + std::to_string(p++), d.phone);
  pos.AddChildText("P_" + std::to_string(p), d.email);
  if (p != kIft1LastPosition) {
    ui.Tell(kNumberingError, 0);
    return {};
  }
  root.AddChildText("Pouczenie", "1");
  AppendJustificationXml(root, d.correction, d.justification, kIft1OrdZu);
  filler = Ift1Filler(d);
  return root;
}

bool ReadIft1Xml(const XmlElemRef& root, const EdekFillerData& filler, Ift1Data& d, Pit11Prompter& ui) {
  d.year = 0;
  d.variant = 0;
  std::map<int, std::string> positions;
  std::array<int, kIft1Kinds> used{};
  StoredValues values("IFT-1");
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      const XmlElemRef code = c.GetChild("KodFormularza");
      const std::string system = code.GetAttribute("kodSystemowy"), schema = code.GetAttribute("wersjaSchemy");
      if (c.GetChild("WariantFormularza").GetText() != kVariant || schema != kSchemaVersion) {
        ui.Tell("Ta wersja programu nie obsługuje " + system + (schema.empty() ? "" : " v" + schema), 0);
        return false;
      }
      d.annual = system == kSystemCodeAnnual;
      d.correction = c.GetChild("CelZlozenia").GetText() == "2";
      d.from = values.Date("OkresOd", c.GetChild("OkresOd").GetText());
      d.to = values.Date("OkresDo", c.GetChild("OkresDo").GetText());
      d.officeCode = c.GetChild("KodUrzedu").GetText();
    } else if (name == "Podmiot1") {
      ReadSubjectIdXmlNoPrefix(c, d.payer);
      NoteUnreadSubject(d.payer, values);
      const XmlElemRef address = c.GetChild("AdresZamieszkaniaSiedziby");
      if (address) {
        ParseAddressXml(address, d.payerAddress, false);
        d.payerAddress.postOffice.reset();
      }
    } else if (name == "Podmiot2") {
      ReadIft1Recipient(c, d.recipient, values);
    } else if (name == "PozycjeSzczegolowe") {
      for (XmlElemRef p = c.FirstChild(); p; p = p.NextSibling()) {
        const std::string n = p.GetName();
        if (n.size() < 3 || n.compare(0, 2, "P_") != 0) continue;
        if (n.size() == 3 && n[2] >= 'E' && n[2] <= 'P') {
          if (!ReadKindLine(p, n[2] - 'E', used, d, values)) {
            ui.Tell(std::string("Deklaracja zawiera za wiele stawek w części ") + n[2] + ".", 0);
            return false;
          }
        } else if (n.find_first_not_of("0123456789", 2) == std::string::npos && n.size() <= 5) {
          const int number = std::stoi(n.substr(2));
          if (number < kIft1StoredPositions) positions[number] = p.GetText();
        }
      }
      d.related = positions[10] == "1";
      d.requested = values.Date("P_73", positions[73]);
      d.passed = values.Date("P_74", positions[74]);
      d.phone = positions[80];
      d.email = positions[81];
    } else if (name == "Zalaczniki") {
      d.justification = ReadOrdZuJustification(c);
    }
  }
  d.year = d.to != 0 ? PackedYear(d.to) : 0;
  if (d.year == 0 || !values.AllRead()) {
    MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  TakeIft1Filler(filler, d);
  return true;
}

EdekTarget Ift1Target(const Ift1Common& d, bool correction) {
  EdekTarget t;
  t.displayName = d.recipient.surname + " " + d.recipient.firstName;
  t.id = d.firmId;
  t.sub = FormatHex(d.employeeId);
  t.firstDay = d.from;
  t.lastDay = d.to;
  t.korekta = correction ? 1 : 0;
  t.birthHint = d.payer.birth;
  t.formsProgramName = "IFT1";
  t.formsProgramTitle = Ift1PrintTitle(d);
  return t;
}

std::string Ift1PrintTitle(const Ift1Common& d) {
  return std::string(d.annual ? "IFT-1R" : "IFT-1") + " - " + d.recipient.firstName + " " + d.recipient.surname;
}

bool WriteIft1Positions(const Ift1Data& d, CMakeSth& out, bool listMode, const std::string& refNo) {
  bool ok = true;
  const auto text = [&](const std::string& name, const std::string& value) { ok &= out.SetField(name, value); };
  const auto field = [&](int n, const std::string& value) { text(std::to_string(n), value); };
  const auto amount = [&](const std::string& name, CAmount a, int decimals) {
    text(name, FormatAmountVariant(a, listMode ? 1 : 0, decimals, false));
  };
  const auto date = [&](int n, PackedDate day) { field(n, day != 0 ? FormatDateDMY(day) : std::string()); };
  ok &= out.SetCheckField("10", d.related ? "010" : "001");
  int n = 0;
  ok &= WriteIft1Parties(d, out, listMode, refNo, 11, false, n);
  for (int k = 0; k < kIft1Kinds; ++k) {
    const Ift1Kind& kind = Ift1KindTable()[static_cast<std::size_t>(k)];
    const auto& lines = d.lines[static_cast<std::size_t>(k)];
    Ift1Line sum;
    for (const Ift1Line& l : lines) sum.exempt += l.exempt, sum.taxed += l.taxed, sum.tax += l.tax, sum.art41 += l.art41;
    amount(std::to_string(n), sum.exempt, kind.decimals);
    amount(std::to_string(n + 1), sum.taxed, kind.decimals);
    amount(std::to_string(n + 2), sum.tax, kind.decimals);
    for (int l = 0; l < 2; ++l) {
      const Ift1Line& line = lines[static_cast<std::size_t>(l)];
      const std::string cell = std::string(1, kind.letter) + std::to_string(l + 1) + "_";
      amount(cell + "1", Ift1RatePercent(line.rate), 2);
      amount(cell + "2", line.exempt, kind.decimals);
      amount(cell + "3", line.taxed, kind.decimals);
      amount(cell + "4", line.tax, kind.decimals);
    }
    if (kind.art41) {
      amount(std::to_string(n + 3), sum.art41, 2);
      for (int l = 0; l < 2; ++l)
        amount(std::string(1, kind.letter) + std::to_string(l + 1) + "_5", lines[static_cast<std::size_t>(l)].art41, 2);
    }
    n += kind.art41 ? 4 : 3;
  }
  date(n, d.requested);
  date(n + 1, d.passed);
  field(n + 2, d.signerFirstName);
  field(n + 3, d.signerSurname);
  date(n + 4, d.filled);
  field(80, d.phone);
  field(81, d.email);
  return ok;
}

EdekFillerData Ift1Filler(const Ift1Common& d) {
  EdekFillerData filler;
  filler.date_filled = d.filled;
  filler.US = d.officeName;
  filler.kraj1 = d.payerCountryName;
  filler.kraj2 = d.recipient.countryName;
  filler.first_name = d.signerFirstName;
  filler.last_name = d.signerSurname;
  return filler;
}

void TakeIft1Filler(const EdekFillerData& filler, Ift1Common& d) {
  d.officeName = filler.US;
  d.payerCountryName = filler.kraj1;
  d.recipient.countryName = filler.kraj2;
  d.signerFirstName = filler.first_name;
  d.signerSurname = filler.last_name;
  d.filled = filler.date_filled;
  d.newForm = false;
}

bool WriteIft1Parties(const Ift1Common& d, CMakeSth& out, bool listMode, const std::string& refNo, int firstAddress,
                      bool postOffice, int& next) {
  bool ok = true;
  const auto text = [&](const std::string& name, const std::string& value) { ok &= out.SetField(name, value); };
  const auto field = [&](int n, const std::string& value) { text(std::to_string(n), value); };
  const auto date = [&](int n, PackedDate day) { field(n, day != 0 ? FormatDateDMY(day) : std::string()); };
  std::string nip = d.payer.nip;
  std::erase_if(nip, [](char c) { return c < '0' || c > '9'; });
  field(1, nip);
  if (!refNo.empty()) field(2, refNo);
  if (!listMode) text(d.annual ? "0" : "0R", d.annual ? "_____" : "_______");
  date(4, d.from);
  date(5, d.to);
  field(6, d.officeName);
  ok &= out.SetCheckField("7", d.correction ? "001" : "010");
  ok &= out.SetCheckField("8", d.payer.natural ? "001" : "010");
  field(9, d.payer.natural ? d.payer.surname + " " + d.payer.firstName + ", " + FormatPackedDate(d.payer.birth, true)
                           : d.payer.fullName);
  const XmlAddress& a = d.payerAddress;
  int n = firstAddress;
  for (const std::string* v : {&d.payerCountryName, &a.voivodeship, &a.county, &a.commune, &a.street, &a.house,
                               &a.flat, &a.locality, &a.postalCode})
    field(n++, *v);
  if (postOffice) field(n++, d.payerPostOffice);
  const Ift1Recipient& r = d.recipient;
  for (const std::string* v : {&r.surname, &r.firstName, &r.fatherName, &r.motherName}) field(n++, *v);
  date(n++, r.birth);
  field(n++, r.birthPlace);
  field(n++, r.foreignId);
  field(n++, ForeignIdKindText(r.foreignIdKind, true).value_or(""));
  field(n++, r.foreignIdCountry);
  for (const std::string* v : {&r.countryName, &r.town, &r.postalCode, &r.street, &r.house, &r.flat}) field(n++, *v);
  next = n;
  return ok;
}
