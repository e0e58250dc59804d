/*
 * Builds, recognises, reads and prints the parts that the attachment pages have in common, driven
 * by an EditionTable and a row index. For writing, NewAttachment makes the element with its head
 * and the person helpers add the taxpayers. For reading, MatchEdition finds the row of a stored
 * element, after which its positions and persons are read and doubtful values are collected in
 * StoredValues, which RefuseUnread checks at the end. The functions index the rows unchecked, so a
 * -1 from MatchEdition must stop the caller first.
 */
#include "ownertax/attachments/attachcore.h"

#include <charconv>
#include <cstdio>

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/xml/idblocks.h"
#include "firms/firmservices.h"

namespace attach {

std::string Namespace(const EditionTable& t, int index) {
  return std::string(kNamespaceHost) + "/xml/schematy/dziedzinowe/mf/" + t.rows[index].nsDate +
         "/eD/" + t.nsFolder + "/";
}

XmlElemRef NewAttachment(const EditionTable& t, int index, bool taxCode, const std::string* nameSpace) {
  const Edition& e = t.rows[index];
  XmlElemRef element = XmlElemRef::New(t.element);
  // A given namespace replaces only this attribute; the form code, system code, schema version and
  // variant still come from the table and its row.
  element.SetAttribute("xmlns", nameSpace ? *nameSpace : Namespace(t, index));
  XmlElemRef head = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", t.formCode);
  if (taxCode) code.SetAttribute("kodPodatku", "PIT");
  code.SetAttribute("kodSystemowy", e.systemCode);
  code.SetAttribute("wersjaSchemy", e.schemaVersion);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", e.variant);
  element.AppendChild(head);
  return element;
}

int MatchEdition(const EditionTable& t, const XmlElemRef& element, bool showMessages) {
  const XmlElemRef head = element.GetChild("Naglowek");
  std::string variant, version;
  if (head) {
    variant = head.GetDescendantText("WariantFormularza");
    if (const XmlElemRef code = head.GetChild("KodFormularza"))
      version = code.GetAttribute("wersjaSchemy");
    // Both texts must match exactly, and the first such row wins. A head without KodFormularza
    // leaves version empty, which also drops the version from the message.
    for (int i = 0; i < t.count; ++i)
      if (variant == t.rows[i].variant && version == t.rows[i].schemaVersion) return i;
  }
  if (showMessages) {
    std::string text = std::string("Ta wersja programu nie obsługuje ") + t.title + "(" + variant + ")";
    if (!version.empty()) text += " v" + version;
    Tell(text);
  }
  return -1;
}

std::vector<std::string> ReadPositionTexts(const XmlElemRef& element, int size) {
  // The result has size entries even when the element has no positions, so callers can index it by
  // field number without a check; size must not be negative.
  std::vector<std::string> texts(static_cast<std::size_t>(size));
  const XmlElemRef positions = element.GetChild("PozycjeSzczegolowe");
  if (!positions) return texts;
  for (XmlElemRef c = positions.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name.size() < 3 || name.compare(0, 2, "P_") != 0) continue;
    int n = -1;
    const char* first = name.data() + 2;
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    // The whole rest of the name must be a number in range: "P_12" fills entry 12, while "P_12A"
    // is skipped. If a number occurs twice, the later element wins.
    if (ec != std::errc() || end != last || n < 0 || n >= size) continue;
    texts[static_cast<std::size_t>(n)] = c.GetText();
  }
  return texts;
}

int NumberInName(std::string_view text) {
  int n = -1;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, n);
  // from_chars accepts a leading minus, so the sign is refused separately; otherwise "-0" would
  // pass as 0. Trailing characters and numbers too large for an int give -1 too.
  return !text.empty() && text.front() != '-' && ec == std::errc() && end == last ? n : -1;
}

bool RefuseUnread(const StoredValues& values, bool showMessages) {
  // The answer does not depend on showMessages: a silent caller is refused as well.
  if (values.AllRead()) return false;
  if (showMessages) Tell(values.Message());
  return true;
}

ShareRatio ReadShare(StoredValues& values, std::string_view element, const std::string& text) {
  ShareRatio share = ShareRatio::Whole();
  if (!text.empty() && !share.ParsePercent(text)) {
    (void)values.Note(element, text, ReadAnswer::NotRead("to nie jest udział w procentach"));
    // Returns a new whole share rather than whatever the failed parse left behind. It only lets
    // reading go on: the note just made is what later causes RefuseUnread to refuse the
    // attachment.
    return ShareRatio::Whole();
  }
  return share;
}

std::string FieldName(int n) { return "P_" + std::to_string(n); }

std::string DateDMY(PackedDate d) {
  char text[16] = {};
  if (d) std::snprintf(text, sizeof text, "%02d-%02d-%04d", PackedDay(d), PackedMonth(d), PackedYear(d));
  return text;
}

std::string DateYMD(PackedDate d) {
  char text[16] = {};
  if (d) std::snprintf(text, sizeof text, "%04d-%02d-%02d", PackedYear(d), PackedMonth(d), PackedDay(d));
  return text;
}

XmlSubject SubjectOf(const TaxpayerIdFields& p) {
  XmlSubject s;
  s.nip = p.nip;
  s.pesel = p.pesel;
  s.firstName = p.firstName;
  s.surname = p.lastName;
  s.birth = p.birthDate;
  return s;
}

std::string AppendPerson(XmlElemRef& parent, const char* element, const char* role,
                         const TaxpayerIdFields& person, bool prefix) {
  return AppendPersonIdXml(parent, role, SubjectOf(person), !person.nip.empty(), element, prefix,
                           true);
}

std::string AppendPersonChildren(XmlElemRef& element, const TaxpayerIdFields& person) {
  return AppendPersonNipFieldsXml(element, SubjectOf(person), "");
}

bool AppendTaxpayers(XmlElemRef& element, const TaxpayerIdFields* persons, bool withSpouse, bool prefix) {
  static const TaxpayerIdFields kNobody;
  // Null persons still writes a Podmiot1, from an empty person. With withSpouse a non-null persons
  // must point to two entries, the taxpayer first.
  std::string error = AppendPerson(element, "Podmiot1", "Podatnik", persons ? persons[0] : kNobody, prefix);
  if (error.empty() && withSpouse && persons)
    error = AppendPerson(element, "Podmiot2", "Małżonek", persons[1], prefix);
  if (error.empty()) return true;
  Tell(error);
  return false;
}

void ReadPerson(const XmlElemRef& element, TaxpayerIdFields& person, bool prefix,
                StoredValues& values) {
  XmlSubject s;
  const bool nip = ReadPersonIdXml(element, s, prefix);
  NoteUnreadSubject(s, values);
  // Exactly one identifier is taken over and the other is cleared, so an old number in person
  // cannot survive beside the one read. The remaining fields are overwritten too.
  person.nip = nip ? s.nip : std::string();
  person.pesel = nip ? std::string() : s.pesel;
  person.firstName = s.firstName;
  person.lastName = s.surname;
  person.birthDate = s.birth;
}

bool NamesOtherPerson(const XmlElemRef& element, const TaxpayerIdFields* person) {
  const XmlElemRef subject = element.GetChild("Podmiot1");
  if (!subject || !person) return false;
  TaxpayerIdFields stored;
  StoredValues identity;  // only the numbers are compared
  ReadPerson(subject, stored, true, identity);
  // A stored NIP decides alone, without a look at the PESEL. Only digits count, so "12-34" equals
  // "1234"; the PESEL below is compared as plain text.
  if (!stored.nip.empty()) return DigitsOnly(stored.nip) != DigitsOnly(person->nip);
  return stored.pesel != person->pesel;
}

void PrintPersonId(CMakeSth& out, bool listMode, int k, const TaxpayerIdFields& p,
                   const char* nipBoxes, const char* peselBoxes) {
  const bool nip = !p.nip.empty();
  const std::string id = nip ? DigitsOnly(p.nip) : p.pesel;
  // For k = 5 form mode sets "5" and then "5N" or "5P"; list mode sets "5" alone, with the kind of
  // number in front.
  out.SetField(std::to_string(k), listMode ? (nip ? "NIP " : "PESEL ") + id : id);
  if (!listMode) {
    if (nip)
      out.SetField(std::to_string(k) + "N", nipBoxes);
    else
      out.SetField(std::to_string(k) + "P", peselBoxes);
  }
}

void PrintPersonNames(CMakeSth& out, int first, const TaxpayerIdFields& p) {
  out.SetField(std::to_string(first), p.lastName);
  out.SetField(std::to_string(first + 1), p.firstName);
  char date[16] = {};
  if (p.birthDate)
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", PackedDay(p.birthDate),
                  PackedMonth(p.birthDate), PackedYear(p.birthDate));
  // Set even without a birth date, as an empty text. The three fields take consecutive numbers:
  // first = 6 fills 6, 7 and 8.
  out.SetField(std::to_string(first + 2), date);
}

std::string PrintAmount(CAmount a) { return a.FormatEx(true, 2, false, false, true); }

EdekEdition PrintEdition(const EditionTable& t, int index) {
  EdekEdition e;
  e.symbol = t.title;
  e.name = t.title;
  e.systemCode = t.rows[index].systemCode;
  e.schemaVersion = t.rows[index].schemaVersion;
  e.variant = t.rows[index].variant;
  e.nameSpace = Namespace(t, index);
  e.formFile = t.rows[index].form;
  return e;
}

bool Print(int command, const EditionTable& t, int index, std::int32_t ownerId, int year,
           const std::function<bool(CMakeSth&, bool listMode)>& write, const FormsProgramForm* formsProgram) {
  // Other commands are turned away before anything is prepared, so a page can pass its commands
  // here and treat false as not printed.
  if (command != edekcmd::kPrintPositions && command != edekcmd::kPrintOnBlankForm &&
      command != edekcmd::kPrintFormsProgram && command != edekcmd::kPrintFilledPdf)
    return false;
  EdekTarget target;
  target.displayName = t.title;
  target.owner = 1;
  target.id = ownerId;
  target.pdfPassword = GetOwnerNameById(ownerId);
  // Without a positive year the target's period is left at its defaults.
  if (year > 0) {
    target.firstDay = MakePackedDate(year, 1, 1);
    target.lastDay = MakePackedDate(year, 12, 31);
  }
  EdekEdition edition = PrintEdition(t, index);
  if (formsProgram && command == edekcmd::kPrintFormsProgram) {
    // The kit reads the program's settings under the edition's name.
    edition.name = std::string(t.title) + "(" + t.rows[index].variant + ")";
    target.formsProgramName = formsProgram->symbol;
    target.formsProgramTitle = formsProgram->title;
  }
  const bool list = command == edekcmd::kPrintPositions;
  // The lambda refers to write and list on this call's stack, so it must not be kept beyond the
  // call.
  return PrintEdekForm(command, edition, target, [&](CMakeSth& out) { return write(out, list); });
}

void Tell(std::string_view text) { MsgBox(text, MB_OK | MB_ICONWARNING); }

int Refuse(std::string_view text, int control) {
  Tell(text);
  return control;
}

void TellWzPartSumMismatches(const std::array<CAmount, 4>& readSums, const std::array<CAmount, 4>& rowSums,
                             const char* suffix) {
  // Parts 0 to 3 stand for the letters B to E, in the same order in both arrays. Each mismatch
  // gets its own message; the sums themselves are left as they are.
  for (std::size_t part = 0; part < 4; ++part)
    if (readSums[part] != rowSums[part]) {
      char text[256];
      std::snprintf(text, sizeof text,
                    "Suma odczytanych pozycji części %c. załącznika PIT/WZ%s nie zgadza się z odczytaną sumą tej części załącznika",
                    "BCDE"[part], suffix);
      Tell(text);
    }
}

}  // namespace attach
