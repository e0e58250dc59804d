/*
 * Writes the identification and address blocks of declarations and reads them back, and adds the
 * ORD-ZU attachment with the justification of a correction. Writers check the data first and
 * return an empty string on success; any other result is a message for the user, or "C" when the
 * user declines to go on without a REGON. Several writers append the outer element before the last
 * check, so after a non-empty result the parent may hold an unfinished block. Readers do not
 * validate, and must be called with the same prefix flags or mode as the writer of the block,
 * since element names are matched literally.
 */
#include "edeclarations/xml/idblocks.h"

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/validators/polishnumbers.h"
#include "base/xml/xmldate.h"
#include "edeclarations/xml/storedvalues.h"

namespace {

// Messages need a subject, so an empty role is spoken of as "Podatnik".
std::string Who(std::string_view role) { return role.empty() ? "Podatnik" : std::string(role); }

// Gives the element name with or without the namespace prefix: "NIP" becomes "etd:NIP" when the
// flag is set.
std::string P(bool prefix, std::string_view name) {
  return prefix ? "etd:" + std::string(name) : std::string(name);
}

// The NIP check of the writers: ten digits, not starting with 0, not 00 in the
// second and third place, and the check digit.
bool NipDigitsValid(const std::string& digits) {
  // The length test must stay first, as it guards the three index reads. A number such as
  // 1005555555 is refused for its 00 before the check digit is looked at.
  return digits.size() == 10 && digits[0] != '0' && !(digits[1] == '0' && digits[2] == '0') &&
         IsValidNip(digits, true);
}

// Separators are dropped before the test, so 123-456-32-18 is judged as 1234563218. An empty NIP
// fails like a wrong one.
std::string CheckNip(std::string_view role, const std::string& nip) {
  return NipDigitsValid(DigitsOnly(nip)) ? std::string() : Who(role) + " ma niepoprawny NIP";
}

// Reports the first gap only, in the order first name, surname, birth date. A birth of 0 means
// that no date is known.
std::string CheckNames(std::string_view role, const XmlSubject& s, bool birth) {
  if (s.firstName.empty()) return MissingDataText(Who(role), "imienia");
  if (s.surname.empty()) return MissingDataText(Who(role), "nazwiska");
  if (birth && s.birth == 0) return MissingDataText(Who(role), "daty urodzenia");
  return {};
}

// Country and locality are required everywhere, the remaining parts only for "PL". Street and flat
// are never demanded. The post office is an optional value: when unset it is not checked, but when
// set to an empty text it counts as missing.
std::string CheckAddress(std::string_view role, const XmlAddress& a) {
  const char* missing = nullptr;
  if (a.country.empty())
    missing = "kodu kraju";
  else if (a.locality.empty())
    missing = "miejscowości";
  else if (a.country == "PL") {
    if (a.voivodeship.empty())
      missing = "województwa";
    else if (a.county.empty())
      missing = "powiatu";
    else if (a.commune.empty())
      missing = "gminy";
    else if (a.house.empty())
      missing = "numeru domu";
    else if (a.postalCode.empty())
      missing = "kodu pocztowego";
    else if (a.postOffice && a.postOffice->empty())
      missing = "poczty";
  }
  return missing ? IncompleteAddressText(Who(role), missing) : std::string();
}

// The element joins the tree while still empty, and the returned handle refers to that same
// element, so what callers append later reaches the document. An empty role leaves the attribute
// out.
XmlElemRef Outer(XmlElemRef& parent, std::string_view element, std::string_view role) {
  XmlElemRef e = XmlElemRef::New(element);
  if (!role.empty()) e.SetAttribute("rola", role);
  parent.AppendChild(e);
  return e;
}

// The REGON question; "C" when the user declines.
std::string AskRegon(std::string_view role, const XmlSubject& s) {
  // An empty result means go on, here because the number is known and there is nothing to ask.
  if (!s.regon.empty()) return {};
  const int answer = MsgBox(Who(role) + " nie ma numeru REGON.\nKontynuować bez tej danej?",
                            MB_YESNO | MB_ICONSTOP);
  // Callers pass "C" up like an error text, which stops the writing; whoever shows the messages
  // has to tell it apart from a real one.
  return answer == IDYES ? std::string() : std::string("C");
}

// Leaves the NIP check to the caller and tests the full name before asking about the REGON, so the
// user is not questioned about a block that fails anyway. The element is appended last, once
// nothing can fail.
std::string Company(XmlElemRef& outer, std::string_view role, const XmlSubject& s,
                    bool elementPrefix, bool childPrefix, bool withRegon, bool nipAsGiven) {
  if (s.fullName.empty()) return MissingDataText(Who(role), "nazwy pełnej");
  if (withRegon) {
    std::string r = AskRegon(role, s);
    if (!r.empty()) return r;
  }
  XmlElemRef c = XmlElemRef::New(P(elementPrefix, "OsobaNiefizyczna"));
  // The NIP is reduced to its digits unless the caller has already insisted on exactly ten digits,
  // as AppendSubjectIdXmlNipOrPesel does.
  c.AddChildText(P(childPrefix, "NIP"), nipAsGiven ? s.nip : DigitsOnly(s.nip));
  c.AddChildText(P(childPrefix, "PelnaNazwa"), s.fullName);
  // When the user agreed to go on without the number, the element is still written, with an empty
  // text.
  if (withRegon) c.AddChildText(P(childPrefix, "REGON"), s.regon);
  outer.AppendChild(c);
  return {};
}

std::string Text(const XmlElemRef& e, bool prefix, std::string_view name) {
  return e.GetChild(P(prefix, name)).GetText();
}

}  // namespace

// The second argument is a Polish noun in the genitive: "Podatnik" and "imienia" give "Podatnik
// nie ma imienia". An empty role is not replaced here, so callers in this file pass it through
// Who.
std::string MissingDataText(std::string_view role, std::string_view what) {
  return std::string(role) + " nie ma " + std::string(what);
}

std::string IncompleteAddressText(std::string_view role, std::string_view what) {
  return std::string(role) + " ma niekompletny adres - brak " + std::string(what);
}

// The prefix flag governs the inner elements only; the caller spells the outer name in full, with
// its own prefix if it needs one. The check runs before anything is appended, so a refused address
// leaves the parent unchanged.
std::string AppendAddressXml(XmlElemRef& parent, std::string_view role, std::string_view element,
                             const XmlAddress& a, bool prefix) {
  std::string message = CheckAddress(role, a);
  if (!message.empty()) return message;
  XmlElemRef outer = XmlElemRef::New(element);
  outer.SetAttribute("rodzajAdresu", "RAD");
  parent.AppendChild(outer);
  // Any country text other than exactly "PL" takes the foreign form, which has no voivodeship,
  // county, commune or post office.
  const bool pl = a.country == "PL";
  XmlElemRef inner = XmlElemRef::New(P(prefix, pl ? "AdresPol" : "AdresZagr"));
  inner.AddChildText(P(prefix, "KodKraju"), a.country);
  if (pl) {
    inner.AddChildText(P(prefix, "Wojewodztwo"), a.voivodeship);
    inner.AddChildText(P(prefix, "Powiat"), a.county);
    inner.AddChildText(P(prefix, "Gmina"), a.commune);
    inner.AddChildText(P(prefix, "Ulica"), a.street);
    inner.AddChildText(P(prefix, "NrDomu"), a.house);
    inner.AddChildText(P(prefix, "NrLokalu"), a.flat);
    inner.AddChildText(P(prefix, "Miejscowosc"), a.locality);
    inner.AddChildText(P(prefix, "KodPocztowy"), a.postalCode);
    // An unset post office passes the check and is written as an empty element.
    inner.AddChildText(P(prefix, "Poczta"), a.postOffice.value_or(""));
  } else {
    // The foreign form has its own order, with postal code and locality ahead of the street, so
    // the two branches cannot simply share their common lines.
    inner.AddChildText(P(prefix, "KodPocztowy"), a.postalCode);
    inner.AddChildText(P(prefix, "Miejscowosc"), a.locality);
    inner.AddChildText(P(prefix, "Ulica"), a.street);
    inner.AddChildText(P(prefix, "NrDomu"), a.house);
    inner.AddChildText(P(prefix, "NrLokalu"), a.flat);
  }
  outer.AppendChild(inner);
  return {};
}

// The flag chooses which identifier is both checked and written: the NIP as bare digits, or the
// PESEL as given. The other one is ignored even if wrong. Every check precedes the append, so a
// failure adds nothing to the parent.
std::string AppendPersonIdXml(XmlElemRef& parent, std::string_view role, const XmlSubject& s,
                              bool nipFlag, std::string_view element, bool prefix, bool roleAttr) {
  std::string message = nipFlag ? CheckNip(role, s.nip)
                                : (IsValidPesel(s.pesel) ? std::string()
                                                         : Who(role) + " ma niepoprawny PESEL");
  if (message.empty()) message = CheckNames(role, s, true);
  if (!message.empty()) return message;
  // An explicit element name is used as it stands; the prefix flag then affects only the children.
  XmlElemRef e = XmlElemRef::New(element.empty() ? P(prefix, "OsobaFizyczna") : std::string(element));
  if (roleAttr && !element.empty() && !role.empty()) e.SetAttribute("rola", role);
  if (nipFlag)
    e.AddChildText(P(prefix, "NIP"), DigitsOnly(s.nip));
  else
    e.AddChildText(P(prefix, "PESEL"), s.pesel);
  e.AddChildText(P(prefix, "ImiePierwsze"), s.firstName);
  e.AddChildText(P(prefix, "Nazwisko"), s.surname);
  e.AddChildText(P(prefix, "DataUrodzenia"), FormatXmlDate(s.birth));
  parent.AppendChild(e);
  return {};
}

// Does not check the NIP or the PESEL and writes both as given. The callers below run CheckNip
// beforehand, and a new caller has to do the same. With the PESEL flag set, the element appears
// even when the number is empty.
std::string AppendPersonFieldsXml(XmlElemRef& parent, std::string_view role, const XmlSubject& s,
                                  bool prefix, bool peselFlag) {
  std::string message = CheckNames(role, s, true);
  if (!message.empty()) return message;
  XmlElemRef e = XmlElemRef::New(P(prefix, "OsobaFizyczna"));
  e.AddChildText(P(prefix, "NIP"), s.nip);
  e.AddChildText(P(prefix, "ImiePierwsze"), s.firstName);
  e.AddChildText(P(prefix, "Nazwisko"), s.surname);
  e.AddChildText(P(prefix, "DataUrodzenia"), FormatXmlDate(s.birth));
  if (peselFlag) e.AddChildText(P(prefix, "PESEL"), s.pesel);
  parent.AppendChild(e);
  return {};
}

// The prefixes are mixed for a person: OsobaFizyczna is bare while its children carry "etd:". A
// company is written without prefixes throughout. ReadSubjectIdXmlNoPrefix expects exactly this
// mixture.
std::string AppendPersonIdXmlNoPrefix(XmlElemRef& parent, std::string_view element,
                                      std::string_view role, const XmlSubject& s) {
  std::string message = CheckNip(role, s.nip);
  if (!message.empty()) return message;
  XmlElemRef outer = Outer(parent, element, role);
  if (!s.natural) return Company(outer, role, s, false, false, false, false);
  message = CheckNames(role, s, true);
  if (!message.empty()) return message;
  XmlElemRef p = XmlElemRef::New("OsobaFizyczna");
  p.AddChildText("etd:NIP", DigitsOnly(s.nip));
  p.AddChildText("etd:ImiePierwsze", s.firstName);
  p.AddChildText("etd:Nazwisko", s.surname);
  p.AddChildText("etd:DataUrodzenia", FormatXmlDate(s.birth));
  outer.AppendChild(p);
  return {};
}

std::string AppendSubjectIdXml(XmlElemRef& parent, std::string_view element, std::string_view role,
                               const XmlSubject& s) {
  std::string message = CheckNip(role, s.nip);
  if (!message.empty()) return message;
  XmlElemRef outer = Outer(parent, element, role);
  if (!s.natural) return Company(outer, role, s, false, false, false, false);
  // The birth date is neither required nor written in this block, unlike in the other person
  // blocks.
  message = CheckNames(role, s, false);
  if (!message.empty()) return message;
  XmlElemRef p = XmlElemRef::New("OsobaFizyczna");
  p.AddChildText("NIP", DigitsOnly(s.nip));
  p.AddChildText("ImiePierwsze", s.firstName);
  p.AddChildText("Nazwisko", s.surname);
  outer.AppendChild(p);
  return {};
}

// A person with an empty NIP is identified by PESEL instead. The role is already on the outer
// element, so the inner call is told not to repeat it. The outer element is appended before any
// check.
std::string AppendSubjectIdXmlNipOrPesel(XmlElemRef& parent, std::string_view element,
                                         std::string_view role, const XmlSubject& s) {
  XmlElemRef outer = Outer(parent, element, role);
  if (s.natural)
    return AppendPersonIdXml(outer, role, s, !s.nip.empty(), "OsobaFizyczna", true, false);
  // A company's NIP must itself be the ten digits.
  if (!NipDigitsValid(s.nip)) return Who(role) + " ma niepoprawny NIP";
  return Company(outer, role, s, false, false, false, true);
}

// Adds the fields straight to the parent, without a wrapping element. Because all checks come
// first, a failure cannot leave half of the fields behind.
std::string AppendPersonNipFieldsXml(XmlElemRef& parent, const XmlSubject& s,
                                     std::string_view role) {
  std::string message = CheckNip(role, s.nip);
  if (message.empty()) message = CheckNames(role, s, true);
  if (!message.empty()) return message;
  parent.AddChildText("NIP", DigitsOnly(s.nip));
  parent.AddChildText("ImiePierwsze", s.firstName);
  parent.AddChildText("Nazwisko", s.surname);
  parent.AddChildText("DataUrodzenia", FormatXmlDate(s.birth));
  return {};
}

// Unlike Outer, this sets the role attribute even when the role is empty; the position attribute
// is left out for a null pointer.
std::string AppendPersonWithAddressXml(XmlElemRef& parent, std::string_view element,
                                       std::string_view role, const char* position,
                                       const XmlSubject& s, bool nipFlag, const XmlAddress& a,
                                       bool prefix) {
  XmlElemRef outer = XmlElemRef::New(element);
  if (position) outer.SetAttribute("poz", position);
  outer.SetAttribute("rola", role);
  parent.AppendChild(outer);
  std::string message = AppendPersonIdXml(outer, role, s, nipFlag, "", prefix, false);
  if (!message.empty()) return message;
  // The address children carry "etd:" whatever the prefix flag says, since the flag reaches only
  // the person and the name of the address element. ReadPersonWithAddressXml matches this by
  // passing a fixed true.
  return AppendAddressXml(outer, role, prefix ? "etd:AdresZamieszkania" : "AdresZamieszkania", a,
                          true);
}

std::string AppendPersonWithAddressXmlNoPrefix(XmlElemRef& parent, std::string_view element,
                                               std::string_view role, const XmlSubject& s,
                                               const XmlAddress& a) {
  std::string message = CheckNip(role, s.nip);
  if (!message.empty()) return message;
  XmlElemRef outer = Outer(parent, element, role);
  // The PESEL is included here, after the birth date.
  message = AppendPersonFieldsXml(outer, role, s, false, true);
  if (!message.empty()) return message;
  return AppendAddressXml(outer, role, "AdresZamieszkania", a, false);
}

// The child prefix matters for companies alone; a person follows the element prefix throughout.
// With the element prefix off and the child prefix on, a bare OsobaNiefizyczna contains "etd:NIP".
std::string AppendCompanyIdXml(XmlElemRef& parent, std::string_view element, std::string_view role,
                               const XmlSubject& s, bool elementPrefix, bool childPrefix) {
  std::string message = CheckNip(role, s.nip);
  if (!message.empty()) return message;
  XmlElemRef outer = Outer(parent, element, role);
  if (s.natural) return AppendPersonFieldsXml(outer, role, s, elementPrefix, false);
  return Company(outer, role, s, elementPrefix, elementPrefix || childPrefix, true, false);
}

std::string AppendCompanyIdXmlEtd(XmlElemRef& parent, std::string_view element,
                                  std::string_view role, const XmlSubject& s) {
  std::string message = CheckNip(role, s.nip);
  if (!message.empty()) return message;
  XmlElemRef outer = Outer(parent, element, role);
  if (s.natural) return AppendPersonFieldsXml(outer, role, s, true, false);
  // Without a REGON in the block, the user is not asked about it.
  return Company(outer, role, s, true, true, false, false);
}

std::string AppendSubjectIdXmlWithRegon(XmlElemRef& parent, std::string_view element,
                                        std::string_view role, const XmlSubject& s) {
  XmlElemRef outer = Outer(parent, element, role);
  // This branch comes before the NIP check because a person without a NIP may be identified by
  // PESEL; a company has no such alternative.
  if (s.natural) return AppendPersonIdXml(outer, role, s, !s.nip.empty(), "", true, false);
  std::string message = CheckNip(role, s.nip);
  if (!message.empty()) return message;
  return Company(outer, role, s, true, true, true, false);
}

// Mode 0 writes no prefixes. Mode 1 prefixes the subject, the address element and its children.
// Mode 2 prefixes the subject and the address children but leaves the address element bare, and
// omits a person's PESEL.
std::string AppendSubjectWithAddressXml(XmlElemRef& parent, std::string_view element,
                                        std::string_view role, const XmlSubject& s,
                                        const XmlAddress& a, int mode) {
  std::string message = CheckNip(role, s.nip);
  if (!message.empty()) return message;
  XmlElemRef outer = Outer(parent, element, role);
  message = s.natural ? AppendPersonFieldsXml(outer, role, s, mode != 0, mode != 2)
                      : Company(outer, role, s, mode != 0, mode != 0, true, false);
  if (!message.empty()) return message;
  return AppendAddressXml(outer, role,
                          mode == 1 ? "etd:AdresZamieszkaniaSiedziby" : "AdresZamieszkaniaSiedziby",
                          a, mode != 0);
}

// Takes the address from the first child of the element without looking at its name, so Polish and
// foreign forms are read alike. With no child, the address keeps its previous values. After a read
// the post office is always set, even if empty, so CheckAddress will then demand it of a "PL"
// address.
void ParseAddressXml(const XmlElemRef& element, XmlAddress& a, bool prefix) {
  const XmlElemRef in = element.FirstChild();
  if (!in) return;
  a.country = Text(in, prefix, "KodKraju");
  a.voivodeship = Text(in, prefix, "Wojewodztwo");
  a.county = Text(in, prefix, "Powiat");
  a.commune = Text(in, prefix, "Gmina");
  a.street = Text(in, prefix, "Ulica");
  a.house = Text(in, prefix, "NrDomu");
  a.flat = Text(in, prefix, "NrLokalu");
  a.locality = Text(in, prefix, "Miejscowosc");
  a.postalCode = Text(in, prefix, "KodPocztowy");
  a.postOffice = Text(in, prefix, "Poczta");
}

// Reads with a collector of its own to learn whether this one date could be understood. A text
// that could not is kept in the subject, because the readers have no collector of the caller's to
// report to.
void ReadBirthXml(std::string_view text, XmlSubject& s) {
  StoredValues values;
  s.birth = values.Date("DataUrodzenia", text);
  s.unreadBirth = values.AllRead() ? std::string() : std::string(text);
}

// Repeats the failed read on the caller's collector so that the failure is noted there too; the
// resulting date is of no use. To be called after one of the readers has filled the subject.
void NoteUnreadSubject(const XmlSubject& s, StoredValues& values) {
  if (!s.unreadBirth.empty()) (void)values.Date("DataUrodzenia", s.unreadBirth);
}

// Walks the children in whatever order they come, after clearing the fields so that nothing of an
// earlier person remains. True means the identifier was a NIP; false means a PESEL, or none at
// all. Should both occur, the later one decides.
bool ReadPersonIdXml(const XmlElemRef& person, XmlSubject& s, bool prefix) {
  s.nip.clear();
  s.pesel.clear();
  s.firstName.clear();
  s.surname.clear();
  s.birth = 0;
  s.unreadBirth.clear();
  bool nipFlag = false;
  for (XmlElemRef c = person.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    // The flag allows the prefix rather than requiring it: with it set, "etd:NIP" and "NIP" both
    // match. Without it, "etd:NIP" stays whole and is passed over.
    const std::string local = prefix && name.compare(0, 4, "etd:") == 0 ? name.substr(4) : name;
    if (local == "NIP") {
      s.nip = c.GetText();
      nipFlag = true;
    } else if (local == "PESEL") {
      s.pesel = c.GetText();
      nipFlag = false;
    } else if (local == "ImiePierwsze") {
      s.firstName = c.GetText();
    } else if (local == "Nazwisko") {
      s.surname = c.GetText();
    } else if (local == "DataUrodzenia") {
      ReadBirthXml(c.GetText(), s);
    }
  }
  return nipFlag;
}

void ReadPersonFieldsXml(const XmlElemRef& person, XmlSubject& s, bool prefix) {
  s.nip = Text(person, prefix, "NIP");
  s.firstName = Text(person, prefix, "ImiePierwsze");
  s.surname = Text(person, prefix, "Nazwisko");
  ReadBirthXml(Text(person, prefix, "DataUrodzenia"), s);
  s.pesel = Text(person, prefix, "PESEL");
}

void ReadPersonNipFieldsXml(const XmlElemRef& element, XmlSubject& s) {
  ReadPersonFieldsXml(element, s, false);
  // AppendPersonNipFieldsXml writes no PESEL, so whatever the shared reader took from the element
  // is dropped.
  s.pesel.clear();
}

// Learns the prefix from the first child and applies it to all fields: "etd:NIP" gives "etd:", a
// plain "NIP" gives an empty prefix. Children with differing prefixes would not be found.
void ReadPersonIdXmlAnyPrefix(const XmlElemRef& person, XmlSubject& s) {
  const std::string first = person.FirstChild().GetName();
  const auto colon = first.find(':');
  const std::string prefix = colon == std::string::npos ? "" : first.substr(0, colon + 1);
  s.nip = person.GetChild(prefix + "NIP").GetText();
  s.firstName = person.GetChild(prefix + "ImiePierwsze").GetText();
  s.surname = person.GetChild(prefix + "Nazwisko").GetText();
  ReadBirthXml(person.GetChild(prefix + "DataUrodzenia").GetText(), s);
  s.pesel = person.GetChild(prefix + "PESEL").GetText();
}

void ReadSubjectIdXmlNoPrefix(const XmlElemRef& element, XmlSubject& s) {
  const XmlElemRef first = element.FirstChild();
  // Any other element name is taken for a company. Fields of the kind not read keep what the
  // subject held before, so a reused subject may carry old values.
  s.natural = first.GetName() == "OsobaFizyczna";
  if (s.natural) {
    // The children are prefixed although their parent is not, just as AppendPersonIdXmlNoPrefix
    // writes them.
    ReadPersonFieldsXml(first, s, true);
  } else {
    s.nip = Text(first, false, "NIP");
    s.fullName = Text(first, false, "PelnaNazwa");
  }
}

// Reads what AppendSubjectIdXml writes. That block has no birth date or PESEL, and both are left
// as they were in the subject.
void ReadSubjectNameXml(const XmlElemRef& element, XmlSubject& s) {
  const XmlElemRef first = element.FirstChild();
  s.natural = first.GetName() == "OsobaFizyczna";
  s.nip = Text(first, false, "NIP");
  if (s.natural) {
    s.firstName = Text(first, false, "ImiePierwsze");
    s.surname = Text(first, false, "Nazwisko");
  } else {
    s.fullName = Text(first, false, "PelnaNazwa");
  }
}

void ReadSubjectIdXmlNipOrPesel(const XmlElemRef& element, XmlSubject& s) {
  const XmlElemRef first = element.FirstChild();
  s.natural = first.GetName() == "OsobaFizyczna";
  if (s.natural) {
    // Afterwards the identifier that is filled shows which one the document used, since the reader
    // clears both first.
    ReadPersonIdXml(first, s, true);
  } else {
    s.nip = Text(first, false, "NIP");
    s.fullName = Text(first, false, "PelnaNazwa");
  }
}

void ReadPersonWithAddressXml(const XmlElemRef& element, XmlSubject& s, XmlAddress& a,
                              bool prefix) {
  const XmlElemRef first = element.FirstChild();
  ReadPersonIdXml(first, s, prefix);
  // The address is found by position, as the element right after the person.
  ParseAddressXml(first.NextSibling(), a, true);
}

void ReadPersonAddressXmlNoPrefix(const XmlElemRef& element, XmlSubject& s, XmlAddress& a) {
  const XmlElemRef first = element.FirstChild();
  ReadPersonFieldsXml(first, s, false);
  ParseAddressXml(first.NextSibling(), a, false);
}

// Modes 1 and 2 read the same way: they differ in the name of the address element, which is not
// examined, and in the PESEL, which is looked up in either case.
void ReadSubjectWithAddressXml(const XmlElemRef& element, XmlSubject& s, XmlAddress& a, int mode) {
  const XmlElemRef first = element.FirstChild();
  const bool prefix = mode != 0;
  s.natural = first.GetName() == P(prefix, "OsobaFizyczna");
  if (s.natural) {
    ReadPersonFieldsXml(first, s, prefix);
  } else {
    s.nip = Text(first, prefix, "NIP");
    s.fullName = Text(first, prefix, "PelnaNazwa");
    s.regon = Text(first, prefix, "REGON");
  }
  ParseAddressXml(first.NextSibling(), a, prefix);
}

// The element prefix must be that of the writer: with the wrong one, a person's element fails the
// name comparison and is read as a company. The child prefix is combined as in AppendCompanyIdXml.
void ReadSubjectIdXml(const XmlElemRef& element, XmlSubject& s, bool elementPrefix,
                      bool childPrefix) {
  const XmlElemRef first = element.FirstChild();
  s.natural = first.GetName() == P(elementPrefix, "OsobaFizyczna");
  if (s.natural) {
    ReadPersonFieldsXml(first, s, elementPrefix);
  } else {
    const bool prefix = elementPrefix || childPrefix;
    s.nip = Text(first, prefix, "NIP");
    s.fullName = Text(first, prefix, "PelnaNazwa");
    s.regon = Text(first, prefix, "REGON");
  }
}

// Counterpart of AppendCompanyIdXmlEtd; the REGON is not part of that block and stays untouched in
// the subject.
void ReadSubjectIdXmlEtd(const XmlElemRef& element, XmlSubject& s) {
  const XmlElemRef first = element.FirstChild();
  s.natural = first.GetName() == "etd:OsobaFizyczna";
  if (s.natural) {
    ReadPersonFieldsXml(first, s, true);
  } else {
    s.nip = Text(first, true, "NIP");
    s.fullName = Text(first, true, "PelnaNazwa");
  }
}

void ReadSubjectIdXmlWithRegon(const XmlElemRef& element, XmlSubject& s) {
  const XmlElemRef first = element.FirstChild();
  s.natural = first.GetName() == "etd:OsobaFizyczna";
  if (s.natural) {
    ReadPersonIdXml(first, s, true);
  } else {
    s.nip = Text(first, true, "NIP");
    s.fullName = Text(first, true, "PelnaNazwa");
    s.regon = Text(first, true, "REGON");
  }
}

namespace {

// One published form of the attachment: the attribute values, the variant and the namespace path
// that have to be written together.
struct OrdZuEdition {
  const char* systemCode;
  const char* schemaVersion;
  const char* variant;
  const char* path;
};

// The row index is the edition number callers pass, so rows may be added at the end but not
// reordered. It is not the schema version: edition 5 is "7-0E". A new row also needs the upper
// limit of 9 raised in both functions that test it.
constexpr OrdZuEdition kOrdZu[] = {
    {"ORD-ZU (2)", "2-0E", "2", "/xml/schematy/dziedzinowe/mf/2011/10/07/eD/ORDZU/"},
    {"ORD-ZU (3)", "1-0E", "3", "/xml/schematy/dziedzinowe/mf/2016/02/05/eD/ORDZU/"},
    {"ORD-ZU (3)", "2-0E", "3", "/xml/schematy/dziedzinowe/mf/2018/08/24/eD/ORDZU/"},
    {"ORD-ZU (3)", "3-0E", "3", "/xml/schematy/dziedzinowe/mf/2020/03/25/eD/ORDZU/"},
    {"ORD-ZU (3)", "4-0E", "3", "/xml/schematy/dziedzinowe/mf/2020/07/06/eD/ORDZU/"},
    {"ORD-ZU (3)", "7-0E", "3", "/xml/schematy/dziedzinowe/mf/2021/12/23/eD/ORDZU/"},
    {"ORD-ZU (3)", "8-0E", "3", "/xml/schematy/dziedzinowe/mf/2022/03/14/eD/ORDZU/"},
    {"ORD-ZU (3)", "9-0E", "3", "/xml/schematy/dziedzinowe/mf/2022/03/15/eD/ORDZU/"},
    {"ORD-ZU (3)", "10-0E", "3", "/xml/schematy/dziedzinowe/mf/2022/09/13/eD/ORDZU/"},
    {"ORD-ZU (3)", "11-0E", "3", "/xml/schematy/dziedzinowe/mf/2024/07/08/eD/ORDZU/"},
};

}  // namespace

std::string OrdZuNamespace(int edition) {
  // An unknown edition falls back to the first row, so 12 yields the same namespace as 0.
  if (edition < 0 || edition > 9) edition = 0;
  return std::string("http://crd.gov.pl") + kOrdZu[edition].path;
}

// Always writes variant 2, whatever editions the table holds. The flag puts "zzu:" before each
// element name and also adds the schema version attribute.
void AppendOrdZuXml(XmlElemRef& parent, std::string_view justification, bool prefix) {
  auto n = [prefix](const char* name) { return prefix ? std::string("zzu:") + name : std::string(name); };
  XmlElemRef att = XmlElemRef::New(n("Zalacznik_ORD-ZU"));
  XmlElemRef head = XmlElemRef::New(n("Naglowek"));
  XmlElemRef code = XmlElemRef::New(n("KodFormularza"), "ORD-ZU");
  code.SetAttribute("kodSystemowy", "ORD-ZU (2)");
  if (prefix) code.SetAttribute("wersjaSchemy", "2-0E");
  head.AppendChild(code);
  head.AppendChild(XmlElemRef::New(n("WariantFormularza"), "2"));
  att.AppendChild(head);
  XmlElemRef pos = XmlElemRef::New(n("PozycjeSzczegolowe"));
  pos.AddChildText(n("P_13"), justification);
  att.AppendChild(pos);
  parent.AppendChild(att);
}

void AppendOrdZuXmlForEdition(XmlElemRef& parent, std::string_view justification, int edition) {
  // The range is settled before the table is indexed, by the same rule as in OrdZuNamespace, so
  // the attributes and the namespace come from one row.
  if (edition < 0 || edition > 9) edition = 0;
  const OrdZuEdition& e = kOrdZu[edition];
  XmlElemRef att = XmlElemRef::New("Zalacznik_ORD-ZU");
  // A default namespace also covers the elements inside, which is why none of them needs a prefix
  // here.
  att.SetAttribute("xmlns", OrdZuNamespace(edition));
  XmlElemRef head = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", "ORD-ZU");
  code.SetAttribute("kodSystemowy", e.systemCode);
  code.SetAttribute("wersjaSchemy", e.schemaVersion);
  head.AppendChild(code);
  head.AppendChild(XmlElemRef::New("WariantFormularza", e.variant));
  att.AppendChild(head);
  XmlElemRef pos = XmlElemRef::New("PozycjeSzczegolowe");
  pos.AddChildText("P_13", justification);
  att.AppendChild(pos);
  parent.AppendChild(att);
}

// Adds nothing for a first submission or an empty justification, so the document never gets an
// empty Zalaczniki element from here.
void AppendJustificationXml(XmlElemRef& root, bool correction, std::string_view justification,
                            int edition) {
  if (!correction || justification.empty()) return;
  XmlElemRef attachments = XmlElemRef::New("Zalaczniki");
  root.AppendChild(attachments);
  AppendOrdZuXmlForEdition(attachments, justification, edition);
}

// The argument has to be the direct parent of the attachment; for a document written by
// AppendJustificationXml that is the Zalaczniki element, not the root.
std::string ReadOrdZuJustification(const XmlElemRef& document) {
  return document.GetChild("Zalacznik_ORD-ZU").GetChild("PozycjeSzczegolowe").GetChild("P_13")
      .GetText();
}

std::string ReadOrdZuJustificationNs(const XmlElemRef& document, bool flag1, bool flag2) {
  // Both flags are needed for the "zzu:" names; with just one of them set, the bare names are
  // looked up.
  if (!(flag1 && flag2)) return ReadOrdZuJustification(document);
  return document.GetChild("zzu:Zalacznik_ORD-ZU").GetChild("zzu:PozycjeSzczegolowe")
      .GetChild("zzu:P_13").GetText();
}
