/*
 * Turns a PIT-11 form into its XML document and fills the form back from a stored one. Both
 * directions walk the same field table and translate a field's control number into a position
 * through the edition, while the field's role decides how it is written or read. Building checks
 * the form, picks the edition by period, then writes the header, payer, taxpayer and positions in
 * that order. Reading gathers the position texts first and decodes them once the edition is known.
 * Problems and questions go through the prompter; a refused build gives a null element, a failed
 * read gives false.
 */
#include "employertax/pit11/pit11xml.h"

#include <limits>
#include <map>

#include "base/validators/polishnumbers.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/xml/headxml.h"
#include "edeclarations/xml/idblocks.h"
#include "edeclarations/xml/storedvalues.h"
#include "employertax/pit11/storedxml.h"

namespace {

constexpr const char* kSymbol = "PIT-11";
constexpr int kMaxPosition = 129;

// The same control can stand at different positions in different editions, so the edition passed
// must be the one being written or read, not simply the form's own.
std::string P(int edition, int ctrl) { return FieldNameP(Pit11Position(edition, ctrl)); }

// Advances are written in whole zlotys, other amounts with two decimals. The caller chooses force
// by the field's role.
void AddAmount(XmlElemRef& parent, int edition, const Pit11Field& f, CAmount a, bool force) {
  parent.AddChildAmount(P(edition, f.ctrl), a, f.role == Pit11Role::kAdvance ? 0 : 2, force);
}

// Section E: each row the edition has, left out when all of it is zero.
void AddRows(XmlElemRef& pos, const Pit11Data& d, int edition) {
  const auto fields = Pit11Fields();
  for (int row = 1; row <= 15; ++row) {
    // Kind texts, kind revenues and art. 21 marks are skipped here because their row number serves
    // another purpose: it indexes kindTexts (from 1) or art21 (from 0). Counting them would make
    // an empty row of section E look used.
    bool any = false;
    for (const Pit11Field& f : fields)
      if (f.row == row && f.role != Pit11Role::kKindText && f.role != Pit11Role::kKindRevenue &&
          f.role != Pit11Role::kArt21 && Pit11EditionHas(edition, f) && !d.Shown(f).IsZero())
        any = true;
    if (!any) continue;
    // The kind of costs goes in ahead of the first row's amounts, and only if amount 5815 is not
    // zero. It packs two flags into one digit, which ReadPit11Xml unpacks.
    if (row == 1 && !d.Amount(5815).IsZero())
      pos.AddChildText(FieldNameP(Pit11Position(edition, 0)), std::to_string(d.CostKind()));
    // The two sub-amounts are held back until the whole row has been walked, because whether one
    // is written depends on the other.
    CAmount subRevenue, subCosts;
    const Pit11Field* subRevenueField = nullptr;
    const Pit11Field* subCostsField = nullptr;
    for (const Pit11Field& f : fields) {
      if (f.row != row || !Pit11EditionHas(edition, f)) continue;
      switch (f.role) {
        case Pit11Role::kRevenue:
        case Pit11Role::kIncome:
        case Pit11Role::kAdvance:
          AddAmount(pos, edition, f, d.Shown(f), true);
          break;
        case Pit11Role::kCosts:
        case Pit11Role::kExempt:
          AddAmount(pos, edition, f, d.Shown(f), false);
          break;
        case Pit11Role::kSubRevenue:
          subRevenueField = &f;
          subRevenue = d.Amount(f.ctrl);
          break;
        case Pit11Role::kSubCosts:
          subCostsField = &f;
          subCosts = d.Amount(f.ctrl);
          break;
        default:
          break;
      }
    }
    // The pair is written whole or not at all: a sub-revenue of 100 with sub-costs of 0 writes
    // both, two zeros write neither. An edition lacking one of the two fields gets neither.
    if (subRevenueField && subCostsField && (!subRevenue.IsZero() || !subCosts.IsZero())) {
      AddAmount(pos, edition, *subRevenueField, subRevenue, true);
      AddAmount(pos, edition, *subCostsField, subCosts, true);
    }
  }
}

// Writes the fields outside the rows of section E. Roles already handled by AddRows fall to the
// default branch, so a new role has to be added to one of the two functions or it is silently left
// out.
void AddRest(XmlElemRef& pos, const Pit11Data& d, int edition) {
  for (const Pit11Field& f : Pit11Fields()) {
    if (!Pit11EditionHas(edition, f)) continue;
    switch (f.role) {
      case Pit11Role::kSocial:
      case Pit11Role::kHealth:
      case Pit11Role::kHarvest:
      case Pit11Role::kSectionG:
      case Pit11Role::kHealth29:
      case Pit11Role::kUnions:
      case Pit11Role::kFTotal:
        AddAmount(pos, edition, f, d.Shown(f), false);
        break;
      case Pit11Role::kKindText: {
        // A kind's description is written only beside a revenue: the amount four controls further
        // on decides, so a text with a zero amount is dropped.
        if (d.Amount(f.ctrl + 4).IsZero()) break;
        pos.AddChildText(P(edition, f.ctrl), d.kindTexts[static_cast<std::size_t>(f.row - 1)]);
        break;
      }
      case Pit11Role::kKindRevenue:
        AddAmount(pos, edition, f, d.Amount(f.ctrl), false);
        break;
      case Pit11Role::kArt21:
        // An unset mark is left out rather than written as "0"; the reader takes a missing
        // position as false.
        if (d.art21[static_cast<std::size_t>(f.row)]) pos.AddChildText(P(edition, f.ctrl), "1");
        break;
      case Pit11Role::kPitR:
        pos.AddChildChoice(P(edition, f.ctrl), d.pitR, true);
        break;
      default:
        break;
    }
  }
}

}  // namespace

EdekEdition Pit11KitEdition(int edition) {
  const Pit11Edition& e = Pit11EditionAt(edition);
  return {kSymbol, e.formName, e.systemCode, e.schemaVersion, e.variant, e.nameSpace, e.printFile};
}

// Carries what ReadPit11Xml takes from the filler and not from the XML. The estate flag has no
// field of its own and travels as the word "spadek" in phone; the reader compares with the same
// word, so both must change together.
EdekFillerData Pit11FillerData(const Pit11Data& d) {
  EdekFillerData filler;
  filler.US = d.officeName;
  filler.kraj2 = d.taxpayer.countryName;
  filler.first_name = d.fillerFirstName;
  filler.last_name = d.fillerSurname;
  if (d.payer.estate) filler.phone = "spadek";
  return filler;
}

// Checks and questions that need no XML come first, so most refusals happen before anything is
// built. formName is set before the identity and address checks and filler only at the end, so use
// them only when the returned element is not null.
XmlElemRef BuildPit11Xml(const Pit11Data& d, bool sending, Pit11Prompter& ui, std::string& formName,
                         EdekFillerData& filler) {
  if (!ValidatePit11(d, true, ui)) return {};
  if (!CheckTaxOfficeCode(d.officeCode, true)) {
    ui.Tell("Niepoprawny kod urzędu skarbowego", 4323);
    return {};
  }
  // The first day of the period picks the edition to write, which may differ from d.edition, the
  // one the form was filled in.
  const int target = Pit11EditionForYear(PackedYear(d.from));
  const Pit11Edition& te = Pit11EditionAt(target);
  if (te.residenceOfficeOnly && IsSpecialisedTaxOffice(d.officeCode)) {
    ui.Tell("Urząd skarbowy o kodzie " + d.officeCode + " jest urzędem wyspecjalizowanym, a " +
                te.formName +
                " składa się w urzędzie skarbowym właściwym według miejsca zamieszkania podatnika.",
            4323);
    return {};
  }
  // Nothing may be carried upwards across edition 3 or 4: a form of edition 2 is refused for
  // target 3, and one of edition 3 for target 4. A form of edition 3 with target 3 goes on.
  if ((d.edition < 3 && target >= 3) || (d.edition < 4 && target >= 4)) {
    ui.Tell(std::string("Ministerstwo Finansów wymaga by informacja była postaci ") + te.formName +
                ".\nNie można wykonać automatycznego przekształcenia do tej postaci.\nUtwórz korektę.",
            0);
    return {};
  }
  const char* verb = sending ? "wysłana" : "zarejestrowana";
  // The user is asked only if the form's name changes; a change between editions of the same name
  // passes without a question.
  if (std::string(te.formName) != Pit11EditionAt(d.edition).formName &&
      !ui.AskOkCancel(std::string("Deklaracja zostanie ") + verb + " w postaci " + te.formName))
    return {};
  formName = te.formName;
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  root.SetAttribute("xmlns", te.nameSpace);
  root.SetAttribute("xmlns:etd", te.typesNameSpace);
  root.AppendChild(YearHeadXml({kSymbol, "PIT", te.systemCode, te.schemaVersion, te.variant,
                                d.correction, "P_7", PackedYear(d.to), d.officeCode}));

  const XmlSubject payer = Pit11PayerSubject(d.payer);
  std::string message = AppendSubjectIdXmlNipOrPesel(root, "Podmiot1", "Płatnik/Składający", payer);
  if (!message.empty()) {
    ui.Tell(message, 0);
    return {};
  }

  const Pit11Taxpayer& t = d.taxpayer;
  XmlSubject person;
  bool byNip = false;
  if (!Pit11TaxpayerSubject(t, verb, ui, person, byNip)) return {};
  XmlElemRef subject = XmlElemRef::New("Podmiot2");
  subject.SetAttribute("rola", "Podatnik");
  root.AppendChild(subject);
  // The flag for editions up to 3 must agree with the one ReadPit11Xml gives ReadPersonIdXml, or
  // the person block would be read differently from how it was written.
  message = AppendPersonIdXml(subject, "Podatnik", person, byNip, "OsobaFizyczna", target <= 3, false);
  if (!message.empty()) {
    ui.Tell(message, 0);
    return {};
  }
  // This has to follow AppendPersonIdXml, which puts in the OsobaFizyczna element that the
  // identification is added to. The positions are 13, 14 and 15A.
  if (!t.foreignId.empty()) {
    XmlElemRef osoba = subject.GetChild("OsobaFizyczna");
    AppendPit11ForeignId(osoba, t, 13);
  }
  // Country and town are checked here because AppendPit11Address leaves out empty parts without a
  // word.
  if (t.countryCode.empty()) {
    ui.Tell("Brak kodu kraju podatnika", 0);
    return {};
  }
  if (t.town.empty()) {
    ui.Tell("Brak miejscowości podatnika", 0);
    return {};
  }
  // With 19 as the base, the country stands at 19A and the street to postal code at 23 to 27. The
  // empty post office leaves Poczta out.
  AppendPit11Address(subject, t, 19, "");

  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  root.AppendChild(pos);
  pos.AddChildText("P_5", std::to_string(d.number));
  pos.AddChildChoice("P_11", t.IsResident(), true);
  AddRows(pos, d, target);
  AddRest(pos, d, target);
  // Guards the field table: the next free position of the edition must directly follow its last
  // one, so a last position of 100 needs 101 here. A field missing from the table or counted twice
  // would shift the numbers, and the document is then withheld.
  if (Pit11NextPosition(target) != te.lastPosition + 1) {
    ui.Tell(
        "Nie utworzono deklaracji w postaci XML, bo wystąpił błąd numeracji pozycji.\nProszę powiadomić hotline.",
        0);
    return {};
  }
  root.AddChildText("Pouczenie", "1");
  AppendJustificationXml(root, d.correction, d.justification, te.ordZuEdition);
  filler = Pit11FillerData(d);
  return root;
}

// Writes into d as it goes, so after false the form may be partly filled and should not be used.
bool ReadPit11Xml(const XmlElemRef& root, const EdekFillerData& filler, Pit11Data& d, Pit11Prompter& ui) {
  std::map<int, std::string> positions;
  int edition = -1;
  // Gathers the values that cannot be read, so that the user gets one message at the end instead
  // of stopping at the first.
  StoredValues values(kSymbol);
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      const std::string schema = c.GetChild("KodFormularza").GetAttribute("wersjaSchemy");
      const std::string variant = c.GetChild("WariantFormularza").GetText();
      // Variant and schema version must both match, since one variant may exist in several schema
      // versions.
      for (int i = 0; i < kPit11EditionCount; ++i)
        if (variant == Pit11EditionAt(i).variant && schema == Pit11EditionAt(i).schemaVersion) {
          edition = i;
          break;
        }
      if (edition < 0) {
        ui.Tell(UnsupportedEditionText("PIT-11", variant, schema), 0);
        return false;
      }
      d.correction = c.GetChild("CelZlozenia").GetText() == "2";
      d.officeCode = c.GetChild("KodUrzedu").GetText();
    } else if (name == "Podmiot1") {
      XmlSubject s;
      ReadSubjectIdXmlNipOrPesel(c, s);
      NoteUnreadSubject(s, values);
      TakePit11PayerSubject(s, d.payer);
    } else if (name == "Podmiot2") {
      const XmlElemRef osoba = c.GetChild("OsobaFizyczna");
      XmlSubject s;
      // Relies on Naglowek standing before Podmiot2: until the header is read, edition is -1 and
      // the flag is false.
      d.taxpayer.byNip = ReadPersonIdXml(osoba, s, edition >= 0 && edition <= 3);
      NoteUnreadSubject(s, values);
      TakePit11PersonSubject(s, d.taxpayer);
      d.taxpayer.foreignId = osoba.GetChild("NrId").GetText();
      d.taxpayer.foreignIdKind = ReadForeignIdKind(osoba.GetChild("RodzajNrId").GetText(), values);
      d.taxpayer.foreignIdCountry = osoba.GetChild("KodKrajuWydania").GetText();
      const XmlElemRef a = c.GetChild("AdresZamieszkania");
      d.taxpayer.countryCode = a.GetChild("KodKraju").GetText();
      d.taxpayer.voivodeship = a.GetChild("Wojewodztwo").GetText();
      d.taxpayer.county = a.GetChild("Powiat").GetText();
      d.taxpayer.commune = a.GetChild("Gmina").GetText();
      d.taxpayer.street = a.GetChild("Ulica").GetText();
      d.taxpayer.house = a.GetChild("NrDomu").GetText();
      d.taxpayer.flat = a.GetChild("NrLokalu").GetText();
      d.taxpayer.town = a.GetChild("Miejscowosc").GetText();
      d.taxpayer.postalCode = a.GetChild("KodPocztowy").GetText();
    } else if (name == "PozycjeSzczegolowe") {
      // Kept as texts for now; which field a number belongs to depends on the edition. Numbers
      // above kMaxPosition are dropped.
      positions = ReadPositionTexts(c, 3, kMaxPosition);
    }
  }
  // Reached when the document has no Naglowek at all; an unknown edition has already returned
  // above.
  if (edition < 0) {
    ui.Tell(UnsupportedEditionText("PIT-11", "", ""), 0);
    return false;
  }
  d.edition = edition;
  // A position absent from the document reads as empty text, the same as one present without
  // content.
  const auto text = [&positions](int n) {
    const auto it = positions.find(n);
    return it == positions.end() ? std::string() : it->second;
  };
  d.number = values.Integer("P_5", text(5), 0, std::numeric_limits<int>::max());
  // One digit holds two flags: "2" sets severalEmployments, "3" increasedCosts, "4" both. "1" or a
  // missing position leaves both false.
  const std::string kind = text(28);
  d.severalEmployments = kind == "2" || kind == "4";
  d.increasedCosts = kind == "3" || kind == "4";
  // Amounts from an earlier content of the form must go, because the loop sets only the fields
  // this edition has.
  d.amounts.clear();
  for (const Pit11Field& f : Pit11Fields()) {
    if (!Pit11EditionHas(edition, f) || f.role == Pit11Role::kCostKind) continue;
    const std::string v = text(Pit11Position(edition, f.ctrl));
    switch (f.role) {
      case Pit11Role::kKindText:
        d.kindTexts[static_cast<std::size_t>(f.row - 1)] = v;
        break;
      case Pit11Role::kArt21:
        d.art21[static_cast<std::size_t>(f.row)] = v == "1";
        break;
      case Pit11Role::kPitR:
        d.pitR = v == "1";
        break;
      case Pit11Role::kIncome:
      case Pit11Role::kFTotal:
        break;  // computed from the row
      default:
        // The position's name goes along so that an unreadable amount can be named in the message.
        d.SetAmount(f.ctrl, values.Amount(P(edition, f.ctrl), v));
    }
  }
  // Asked after the loop so that it covers the identities, the foreign identification kind, the
  // number and the amounts together.
  if (!values.AllRead()) {
    ui.Tell(values.Message(), 0);
    return false;
  }
  // The attachment stands inside Zalaczniki.
  d.justification = d.correction ? ReadOrdZuJustification(root.GetChild("Zalaczniki")) : std::string();
  // The reverse of Pit11FillerData; the two must stay in step field by field.
  d.officeName = filler.US;
  d.taxpayer.countryName = filler.kraj2;
  d.fillerFirstName = filler.first_name;
  d.fillerSurname = filler.last_name;
  d.payer.estate = filler.phone == "spadek";
  d.newForm = false;
  return true;
}

// Copies the same seven fields that TakePit11PayerSubject copies back. A field added to one and
// not the other is lost between writing and reading.
XmlSubject Pit11PayerSubject(const Pit11Payer& p) {
  XmlSubject s;
  s.natural = p.natural;
  s.nip = p.nip;
  s.pesel = p.pesel;
  s.firstName = p.firstName;
  s.surname = p.surname;
  s.fullName = p.fullName;
  s.birth = p.birth;
  return s;
}

void TakePit11PayerSubject(const XmlSubject& s, Pit11Payer& p) {
  p.natural = s.natural;
  p.nip = s.nip;
  p.pesel = s.pesel;
  p.firstName = s.firstName;
  p.surname = s.surname;
  p.birth = s.birth;
  p.fullName = s.fullName;
}

// Takes no natural flag or full name, unlike the payer's version, and leaves byNip alone: the
// caller sets it from what the person reader returned.
void TakePit11PersonSubject(const XmlSubject& s, Pit11Taxpayer& t) {
  t.nip = s.nip;
  t.pesel = s.pesel;
  t.firstName = s.firstName;
  t.surname = s.surname;
  t.birth = s.birth;
}

XmlAddress Pit11TaxpayerAddress(const Pit11Taxpayer& t, const std::string& postOffice) {
  XmlAddress a;
  a.country = t.countryCode;
  a.voivodeship = t.voivodeship;
  a.county = t.county;
  a.commune = t.commune;
  a.street = t.street;
  a.house = t.house;
  a.flat = t.flat;
  a.locality = t.town;
  a.postalCode = t.postalCode;
  a.postOffice = postOffice;
  return a;
}

// An address without a post office gives an empty text, so an old value in postOffice does not
// survive.
void TakePit11TaxpayerAddress(const XmlAddress& a, Pit11Taxpayer& t, std::string& postOffice) {
  t.countryCode = a.country;
  t.voivodeship = a.voivodeship;
  t.county = a.county;
  t.commune = a.commune;
  t.street = a.street;
  t.house = a.house;
  t.flat = a.flat;
  t.town = a.locality;
  t.postalCode = a.postalCode;
  postOffice = a.postOffice.value_or("");
}

// Up to edition 1 the identity and address are read from one element, and a filled NIP means he is
// named by it. Later the first child holds the person and its next sibling the address. Only the
// address goes into t; the identity stays in person, and the result still has to be stored by the
// caller.
bool ReadOlderPit11Taxpayer(const XmlElemRef& taxpayer, int edition, XmlSubject& person,
                            Pit11Taxpayer& t, std::string& postOffice) {
  XmlAddress address;
  bool byNip = false;
  if (edition <= 1) {
    ReadPersonAddressXmlNoPrefix(taxpayer, person, address);
    byNip = !person.nip.empty();
  } else {
    const XmlElemRef first = taxpayer.FirstChild();
    byNip = ReadPersonIdXml(first, person, false);
    ParseAddressXml(first.NextSibling(), address, false);
  }
  TakePit11TaxpayerAddress(address, t, postOffice);
  return byNip;
}

// With mustRegister no question is asked: the user is told to register again and the result is
// false whatever he does.
bool AgreeToNewForm(const std::string& formName, bool mustRegister, const char* verb, Pit11Prompter& ui) {
  if (mustRegister) {
    ui.Tell("Przed wysłaniem deklaracja musi być ponownie zarejestrowana i w ten sposób "
            "przekształcona do postaci " +
                formName +
                ".\nW przekształconej deklaracji należy sprawdzić pozycje związane z prawami autorskimi, i "
                "dopiero potem wysłać.",
            0);
    return false;
  }
  return ui.AskOkCancel(std::string("Deklaracja zostanie ") + verb + " w postaci " + formName);
}

// When a NIP is present, t.byNip is kept as the form has it, even if there is a PESEL too. After a
// refusal person is already filled but has no NIP.
bool Pit11TaxpayerSubject(const Pit11Taxpayer& t, const char* verb, Pit11Prompter& ui, XmlSubject& person,
                          bool& byNip) {
  person = XmlSubject();
  person.nip = t.nip;
  person.pesel = t.pesel;
  person.firstName = t.firstName;
  person.surname = t.surname;
  person.birth = t.birth;
  byNip = t.byNip;
  // A lone PESEL overrides t.byNip, which would otherwise point to an empty NIP.
  if (person.nip.empty() && !person.pesel.empty()) {
    byNip = false;
  } else if (person.nip.empty()) {
    if (!ui.AskOkCancel(std::string("Deklaracja zostanie ") + verb +
                        " z NIP podatnika równym 9999999999, co oznacza że nie ma NIP"))
      return false;
    person.nip = "9999999999";
    byNip = true;
  }
  return true;
}

int ReadForeignIdKind(const std::string& kind, StoredValues& values) {
  return values.Integer("RodzajNrId", kind, 0, 99999);
}

// Writes all three elements even if the kind is 0 or the country is empty, so the caller decides
// beforehand whether there is an identification. A first of 13 gives 13, 14 and 15A.
void AppendPit11ForeignId(XmlElemRef& person, const Pit11Taxpayer& t, int first) {
  const std::string kinds[3] = {t.foreignId, std::to_string(t.foreignIdKind), t.foreignIdCountry};
  const char* names[3] = {"NrId", "RodzajNrId", "KodKrajuWydania"};
  for (int i = 0; i < 3; ++i) {
    XmlElemRef e = XmlElemRef::New(names[i], kinds[i]);
    e.SetAttribute("poz", FieldNameP(first + i) + (i == 2 ? "A" : ""));
    person.AppendChild(e);
  }
}

void AppendPit11Address(XmlElemRef& subject, const Pit11Taxpayer& t, int country, const std::string& postOffice) {
  XmlElemRef address = XmlElemRef::New("AdresZamieszkania");
  address.SetAttribute("rodzajAdresu", "RAD");
  subject.AppendChild(address);
  // Skips empty parts, and leaves out the poz attribute for parts that are given no position.
  const auto add = [&address](const char* name, const std::string& text, const std::string& poz) {
    if (text.empty()) return;
    XmlElemRef e = XmlElemRef::New(name, text);
    if (!poz.empty()) e.SetAttribute("poz", poz);
    address.AppendChild(e);
  };
  add("KodKraju", t.countryCode, FieldNameP(country) + "A");
  add("Wojewodztwo", t.voivodeship, "");
  add("Powiat", t.county, "");
  add("Gmina", t.commune, "");
  const std::string* parts[5] = {&t.street, &t.house, &t.flat, &t.town, &t.postalCode};
  const char* names[5] = {"Ulica", "NrDomu", "NrLokalu", "Miejscowosc", "KodPocztowy"};
  // The number comes from the part's place in the list, not from how many were written: with
  // country 19 and no flat, the town is still at 26.
  for (int i = 0; i < 5; ++i) add(names[i], *parts[i], FieldNameP(country + 4 + i));
  add("Poczta", postOffice, "");
}
