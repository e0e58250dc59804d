/*
 * Turns the return into the positions, persons, statements and attachments of its XML document and
 * reads the same parts back. Nearly every branch depends on formVariant, so CheckEdition has to
 * settle it before the writing and AcceptsVariant before the reading. Writing moves a running
 * counter over the boxes in the form's order, while reading looks the boxes up in the table from
 * Positions. The two sequences are kept in separate places and have to be changed together.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "annualreturn/frame.h"
#include "base/msgbox/msgbox.h"
#include "edeclarations/attachments/attachments.h"
#include "pit36/common/numbered.h"
#include "pit36/edition19/pit36return19.h"
#include "pit36/edition29/pit36positions.h"

namespace PIT36_19 {

namespace {

using PIT36_29::Column;
using FormRow = PIT36_29::Row;
using pit36::PositionName;

// The highest last position of the variants is 436, and that index must fit. ReadPositions answers
// an empty text for a number outside this size.
constexpr int kTableSize = 440;
// The numbers the form keeps between the last mark and the PIT/D trio.
constexpr int kGapBeforeTrio[kVariantCount] = {6, 6, 5, 5, 5, 6, 3};

// Section D as the documents write it: "wg art.44 ust.7a" of row 3 does not
// make the row written (it counts as a result here).
constexpr FormRow kRows[] = {
    {{{7030, 2, true, false}, {7032, 2, false, false}, {7034, 2, true, true}, {7035, 2, false, true},
      {7036, 0, true, false}, {7031, 2, false, false}, {7033, 2, false, false}}, 7, false},
    {{{7037, 2, true, false}, {7038, 2, true, true}, {7039, 0, true, false}}, 3, false},
    {{{7040, 2, true, false}, {7041, 2, false, false}, {7042, 2, true, true}, {7044, 2, false, true},
      {7045, 0, true, false}, {7043, 2, false, true}}, 6, false},
    {{{7046, 2, true, false}, {7047, 2, false, false}, {7048, 2, true, true}, {7049, 2, false, true},
      {7050, 0, true, false}}, 5, false},
    {{{7051, 2, true, false}, {7053, 2, false, false}, {7055, 2, true, true}, {7056, 2, false, true},
      {7057, 0, true, false}}, 5, false},
    {{{7058, 2, true, false}, {7059, 2, false, false}, {7060, 2, true, true}, {7061, 2, false, true},
      {7062, 0, true, false}}, 5, false},
    {{{7063, 2, true, false}, {7065, 2, false, false}, {7067, 2, true, true}, {7068, 2, false, true},
      {7069, 0, true, false}, {7064, 2, false, false}, {7066, 2, false, false}}, 7, false},
    {{{7070, 2, true, false}, {7071, 2, false, false}, {7072, 2, true, true}, {7073, 2, false, true}}, 4, false},
    {{{7075, 2, true, false}, {7076, 2, false, false}, {7077, 2, true, true}, {7078, 2, false, true}}, 4, false},
    {{{7079, 2, true, false}, {7080, 2, false, false}, {7081, 2, true, true}, {7082, 2, false, true},
      {7083, 0, true, false}}, 5, false},
    {{{7084, 2, true, false}, {7085, 2, false, false}, {7086, 2, true, true}, {7090, 0, true, false}}, 4, false},
};

// Serves formats with one insert and with two, since snprintf ignores a surplus argument. A text
// longer than 511 bytes is cut there.
std::string Message(const char* format, const char* a, const char* b = "") {
  char text[512];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

PIT36_29::Return::DocumentForm Return::Form() const {
  const Variant& row = Row();
  // Every statement stands before the attachments.
  return {row.formPath, row.etdPath, row.systemCode, row.schema, row.number, true,
          IsEstate() ? "PIT-36S" : "PIT-36"};
}

// True means the return now stands in the variant of its year. formName is set in every case but
// that of a year after 2018. Example: a stored (24), variant 4, of tax year 2017 gives target 5;
// with 7190 and 7191 at zero and the user's consent it becomes (25).
bool Return::CheckEdition(std::string& formName, bool sending, PIT36_29::Focus& focus) {
  const int target = VariantOfYear(taxYear);
  if (target > kLastVariant) {
    PIT36_29::ShowNewerEditionNeeded();
    return false;
  }
  formName = VariantRow(target, estate).title;
  if (formVariant < kLastVariant && target == kLastVariant) {
    MsgBox(Message("Ministerstwo Finansów wymaga by zeznanie było postaci %s.\nNie można wykonać automatycznego "
                   "przekształcenia do tej postaci.\nUtwórz zeznanie od nowa.",
                   formName.c_str()),
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (formName == Row().title) return true;
  // A return read in another variant is written in the variant of its year.
  if (sending && formVariant == 0 && IsPitOUsed() && pitO.childCount > 0) {
    // Registering passes this test and goes on to the conversion. Sending straight from (19)
    // stops, because part E of PIT/O has to be completed after the change.
    MsgBox(Message("Przed wysłaniem zeznanie musi być zarejestrowane i w ten sposób przekształcone do postaci "
                   "%s.\nW przekształconej deklaracji należy uzupełnić kwoty odliczeń w części E. załącznika PIT/O, "
                   "i dopiero potem wysłać.",
                   formName.c_str()),
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (target >= 5 && formVariant < 5)
    for (int p = 0; p < PersonCount(); ++p)
      if (!M(7190 + p).IsZero()) {
        // (25) and (26) have no R3, so an amount in 7190 or 7191 would have no position there. The
        // focus goes to the first such box.
        focus = {PIT36_29::Page::Main, 0, 7190 + p};
        MsgBox(Message("Zeznanie należy %s w postaci %s, ale nie można tego zrobić gdy podatek zapłacony za granicą "
                       "wg art.30a ust.10 ustawy jest niezerowy",
                       sending ? "wysłać" : "zarejestrować", formName.c_str()),
               MB_OK | MB_ICONSTOP);
        return false;
      }
  // Nothing on the return has changed up to this question, so Cancel leaves it in its old variant.
  if (MsgBox(Message("Deklaracja zostanie %s w postaci %s", sending ? "wysłana" : "zarejestrowana", formName.c_str()),
             MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return false;
  // The variant is set first because Row, HasR3 and Layout read it; the two calls after it then
  // work for the new form.
  formVariant = static_cast<std::uint8_t>(target);
  SetAttachmentEditions();
  RecalcSpecialTax();
  return true;
}

// Returns an empty string on success, otherwise the first error, after which no further person is
// written. The three shapes (the estate's, from (25), up to (24)) have to match the branches of
// ReadPerson.
std::string Return::AppendPersons(XmlElemRef& doc) const {
  const int v = formVariant;
  if (IsEstate()) {
    XmlElemRef deceased = XmlElemRef::New("Podmiot1");
    deceased.SetAttribute("rola", "Podatnik");
    doc.AppendChild(deceased);
    XmlSubject s = PIT36_29::SubjectOf(persons[0]);
    // s is a copy: the document goes without the PESEL while persons[0] keeps it.
    s.pesel.clear();
    return AppendPersonIdXml(deceased, "Podatnik", s, true, "OsobaFizyczna", true, false);
  }
  if (v >= 5) {
    std::string error =
        AppendPersonWithAddressXml(doc, "Podmiot1", "Podatnik", nullptr, PIT36_29::SubjectOf(persons[0]),
                                   !persons[0].nip.empty(), PIT36_29::AddressOf(S(0).address, &S(0).postOffice), true);
    if (error.empty() && joint) error = AppendSpouse(doc, true);
    return error;
  }
  // Up to (24) both persons with their addresses; (19) numbers them, (22)
  // writes them without the prefix.
  for (int p = 0; p < PersonCount(); ++p) {
    const char* element = p == 0 ? "Podmiot1" : "Podmiot2";
    const char* role = p == 0 ? "Podatnik" : "Małżonek";
    const XmlSubject s = PIT36_29::SubjectOf(persons[p]);
    // A spouse at the taxpayer's address is written with it.
    const PIT36_29::SubjPg& home = p == 1 && sameAddress ? S(0) : S(p);
    const XmlAddress a = PIT36_29::AddressOf(home.address, &home.postOffice);
    // The test v != 2 has its twin in ReadPerson; changing one alone would keep a written (22)
    // from being read back the same way.
    const std::string error = AppendPersonWithAddressXml(doc, element, role, v == 0 ? (p == 0 ? "P_1A" : "P_2A") : nullptr,
                                                         s, !persons[p].nip.empty(), a, v != 2);
    if (!error.empty()) return error;
  }
  return {};
}

// (19) carries the statement and three instructions, (20) and (22) the statement and two. From
// (23) the mark "1" stands in place of the texts.
void Return::AppendStatements(XmlElemRef& doc) const {
  const int v = formVariant;
  if (v <= 2) {
    doc.AddChildText("Oswiadczenie", Statement(v));
    doc.AddChildText("Pouczenie1", Row().instructions);
    doc.AddChildText("Pouczenie2", v == 0 ? kEnforcement19 : kPenalty);
    if (v == 0) doc.AddChildText("Pouczenie3", kPenalty);
    return;
  }
  if (!IsEstate()) doc.AddChildText("Oswiadczenie", "1");
  doc.AddChildText("Pouczenia", "1");
}

bool Return::WriteAttachments(XmlElemRef& att) const {
  // The condition is the one of ShowsPitUz and of the mark in WritePositions. If one were changed
  // alone, the document's mark and its attachments would disagree.
  if (formVariant == 1 && pitO.TaxReliefsExceedTax() && !pitUZ.WriteXml(att)) return false;
  // Both places are walked whether or not the return is joint; the page count decides what is
  // written.
  for (int p = 0; p < 2; ++p)
    if (pitB12[p].GetPageCount() > 0 && !pitB12[p].WriteXml(att, false, IsEstate())) return false;
  if (!WritePersonalAttachments(att, IsEstate())) return false;
  // A justification the writer refuses (told) leaves the return without it.
  if (mainPage.purpose > 0 && !justification.empty()) WriteOrdZuXml(justification, att, Row().ordZu);
  return true;
}

// Each step through w moves w.n on. Elements with a suffix or out of turn are added to "into"
// directly and leave the counter where it is, so a Skip has to account for them.
bool Return::WritePositions(XmlElemRef& into) const {
  const PIT36_29::MainPg& m = mainPage;
  const int v = formVariant;
  const bool v26 = v == kLastVariant;
  pit36::Numbered w(into, 6);
  // The method counts from 0 and the form's squares from 1: method 1 is written as "2", and
  // ReadPositions takes the 1 off again.
  w.Text(std::to_string(m.method + 1));
  into.AddChildText("P_37", S(0).Mark(7203) ? "1" : "");
  into.AddChildText("P_37A", S(1).Mark(7203) ? "1" : "");
  into.AddChildText("P_38", S(0).Mark(7204) ? "1" : "");
  into.AddChildText("P_38A", S(1).Mark(7204) ? "1" : "");
  // Section D, the taxpayer's rows, then the spouse's: the rows the
  // variant numbers (the sale of things from (22), the unregistered
  // activity on (26)).
  w.n = 43;
  WriteIncomeRows(w, kRows);
  // PIT/M: each person's pair together.
  WritePersonCrosswise(w, 7091, 2);
  WritePairs(w, {7099});
  if (v26) WritePairs(w, {7100});
  // The losses of earlier years with their sources.
  for (int p = 0; p < 2; ++p) {
    // On (26) the counter stands at 161: the sources go to 161_1 and 161_2 (the estate's to plain
    // 161), the amounts to 162 and 163. On (19) it stands at 143, which gives 143A with 143 and
    // 144A with 144. Sources without a loss are not written.
    const CAmount loss = S(p).v.Get(7102);
    if (loss.IsZero()) continue;
    if (v26) {
      into.AddChildText(PositionName(w.n, IsEstate() ? "" : p == 0 ? "_1" : "_2"), S(p).lossSources);
      into.AddChildAmount(PositionName(w.n + 1 + p), loss, 2, false);
    } else {
      into.AddChildText(PositionName(w.n + p, "A"), S(p).lossSources);
      into.AddChildAmount(PositionName(w.n + p), loss, 2, false);
    }
  }
  // The loop used w.n without moving it; this takes the counter from 161 to 164 on (26) and from
  // 143 to 145 on (19).
  w.Skip(v26 ? 3 : 2);
  if (v26) w.Amount(S(0).v.Get(7103));
  WritePersonCrosswise(w, 7104, 0);
  WritePairs(w, {7106, 7107});
  if (v >= 3) WritePairs(w, {7200, 7201, 7202});
  // Section F of the main page.
  for (int c : {7109, 7110, 7111}) w.Amount(M(c));
  const auto housing = [&](int first) {
    // (26) keeps just the middle box of the trio: 7113 for 7112 and 7159 for 7158. In the earlier
    // variants the first box decides for all three.
    if (v26) {
      w.Amount(M(first + 1));
      return;
    }
    const bool on = !M(first).IsZero();
    for (int c = first; c < first + 3; ++c) w.AmountIf(on, M(c), 2, true);
  };
  // This is the main page's 7106, not the persons' pair of the same number written above; M and S
  // keep the two apart.
  if (v26) w.Amount(M(7106));
  housing(7112);
  w.Amount(M(7115));
  w.Amount(M(7116));
  // Section G: in number order up to (22), then each person's four.
  if (v <= 2) {
    for (int c = 7121; c <= 7128; ++c) w.Amount(M(c));
    for (int c = 7129; c <= 7132; ++c) w.Amount(M(c));
  } else {
    WriteLossSection(w);
  }
  WriteIncomeForTax(w);
  w.Amount(M(7142));
  WriteTaxAfterForeign(w);
  WriteMainCrosswise(w, 7151, 2, 0);
  w.Amount(M(7155));
  w.Amount(M(7156));
  if (v26) w.Amount(M(7157), 2, true);
  housing(7158);
  if (!v26) w.Amount(M(7171), 2, true);
  WriteSettlement(w);
  // The advances of art. 44 ust. 1, month by month and the year's.
  if (v26) WriteMonthlyAdvances(w);
  if (v >= 2) WriteReliefRefund(w);
  w.Amount(M(7181), 0, !v26);
  // This position has no box behind it: Build counts the number without an entry, so reading
  // passes over it.
  if (v26) w.Text("0");
  if (v == 0) {
    w.Amount(M(7182), 0);
    w.Amount(M(7183), 0);
  }
  for (int c = 7184; c <= 7189; ++c) w.Amount(M(c));
  if (HasR3()) {
    w.Amount(M(7190));
    w.Amount(M(7191));
    // A person gets one amount at most: 7192 or 7193 goes before 7194 or 7195 if both are above
    // zero. On (19) the taxpayer's places are 207 and 209, the spouse's 208 and 210, and the skip
    // of 4 leads to 211.
    for (int p = 0; p < 2; ++p) {
      if (CAmount() < M(7192 + p)) into.AddChildAmount(PositionName(w.n + p), M(7192 + p), 2, true);
      else if (CAmount() < M(7194 + p)) into.AddChildAmount(PositionName(w.n + 2 + p), M(7194 + p), 2, true);
    }
    w.Skip(4);
  } else {
    w.Amount(M(7192));
    w.Amount(M(7193));
  }
  // "DO ZAPŁATY", or the overpayment under its own number.
  const int step = v >= 2 ? 2 : 1;
  // An overpayment above zero displaces the amount due; with both at zero the amount due is the
  // one taken. On (19) they stand at 211 and 212, on (22) at 222 and 224, because 7257 takes 223
  // between them.
  if (CAmount() < M(7199)) into.AddChildAmount(PositionName(w.n + step), M(7199), 2, true);
  else into.AddChildAmount(PositionName(w.n), M(7198), 2, true);
  w.Skip();
  if (v >= 2) {
    w.Amount(M(7257));
    w.Skip();
    w.Amount(M(7259));
  } else {
    w.Skip();
  }
  // (26) shows the advances due of art. 44 ust. 1 with the paid ones above.
  if (v26) WriteTablesAndOrganisation(w, {6951, 6971, 7017});
  else WriteTablesAndOrganisation(w, {6951, 6971, 6991, 7017});
  // The attachments.
  int withBr = 0, withM = 0, countries = 0;
  // withBr and withM count persons, so they reach 2 at most; countries adds up the PIT/ZG of both
  // and can be higher.
  for (int p = 0; p < 2; ++p) {
    withBr += S(p).v.Get(7200).IsZero() ? 0 : 1;
    withM += pitM[p].IsEmpty() ? 0 : 1;
    countries += pitZG[p].CountCountries();
  }
  const int pages = PitBPages();
  if (v == 1) w.Mark(pitO.TaxReliefsExceedTax());
  // From (23) a filled 7200 without a PIT/B page puts an explicit "0" here through Text.
  if (v >= 3 && (pages > 0 || withBr > 0)) w.Text(std::to_string(pages)); else w.Count(pages);
  if (v26) {
    w.Count(withBr);
    w.Skip(3);
  }
  w.Mark(IsPitDAttached());
  w.Mark(IsPitDAttached() && pitD.NeedsPit2K());
  if (v >= 3) {
    w.Count(withM);
    w.Mark(IsPitOUsed());
    w.Count(countries);
    if (!v26) w.Count(withBr);
  } else {
    w.Skip();
    w.Mark(IsPitOUsed());
  }
  // The gap has to bring the counter to the first number of the trio: 326 on (19), 343 on (25) and
  // 433 on (26), where ReadPositions starts ReadPitDElsewhere.
  w.Skip(kGapBeforeTrio[v]);
  // PIT/D on another return (from (22) only when not attached here).
  if (PitDElsewhere() && (v < 2 || !IsPitDAttached())) {
    w.Text(std::to_string(m.pitDFiler));
    w.Text(std::to_string(m.pitDReturn + 1));
    if (m.pitDFiler == 2) {
      const TaxpayerIdFields& s = persons[1];
      // The spouse is identified by the NIP, or by the PESEL when the NIP is empty.
      w.Text(annual::JoinSpouseText({s.nip.empty() ? s.pesel : s.nip, s.lastName, s.firstName, m.spouseOffice}));
    } else {
      w.Skip();
    }
  } else {
    w.Skip(3);
  }
  if (v26) {
    // Both marks share position 436 under different suffixes, so a single Skip follows for the
    // two.
    if (S(0).Mark(2547)) into.AddChildText(PositionName(w.n, "_1"), "1");
    if (S(1).Mark(2547)) into.AddChildText(PositionName(w.n, "_2"), "1");
    w.Skip();
  }
  // On (19) the counter must end at 329. The test catches a box too many or too few, but not two
  // boxes in swapped order.
  if (w.n != Row().lastPosition + 1) {
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  return true;
}

// Number and schema must both match: "23" with "1-1E" gives variant 3, while "23" with "1-0E" is
// refused and leaves formVariant as it was. The estate's form has the same pair as (26), so its
// mark is not decided here.
bool Return::AcceptsVariant(const std::string& variant, const std::string& schema) {
  for (int v = 0; v < kVariantCount; ++v)
    if (variant == kVariants[v].number && schema == kVariants[v].schema) {
      formVariant = static_cast<std::uint8_t>(v);
      return true;
    }
  return false;
}

// The deceased, and the spouse from (25), are read as an identity alone, and S(p) keeps the
// address it had. Other persons come with an address.
void Return::ReadPerson(int p, const XmlElemRef& c) {
  const int v = formVariant;
  if ((p == 0 && IsEstate()) || (v >= 5 && p == 1)) {
    XmlSubject s;
    // AppendPersons nests the deceased's identity inside the person element, hence FirstChild.
    if (p == 0) ReadPersonIdXml(c.FirstChild(), s, true); else ReadSpouse(c, s);
    NoteUnreadSubject(s, stored);
    PIT36_29::TakePerson(s, persons[p]);
    return;
  }
  XmlSubject s;
  XmlAddress a;
  ReadPersonWithAddressXml(c, s, a, v != 2);
  NoteUnreadSubject(s, stored);
  PIT36_29::TakePerson(s, persons[p]);
  PIT36_29::TakeAddress(a, S(p).address);
  // A document without a post office clears the one held before.
  S(p).postOffice = a.postOffice.value_or(std::string());
}

// A negative result of a reader ends the reading; zero or more lets it go on.
bool Return::ReadOwnAttachments(const XmlElemRef& c, bool interactive) {
  if (formVariant == 1 && pitUZ.ReadXml(c, interactive) < 0) return false;
  for (int p = 0; p < PersonCount(); ++p)
    if (pitB12[p].ReadXml(c, interactive, persons[p].nip, taxYear, pitBAnswer) < 0) return false;
  return true;
}

void Return::ReadPositions(const XmlElemRef& document) {
  const std::vector<std::string> t = attach::ReadPositionTexts(document, kTableSize);
  // Holds the positions with a suffix, such as "37A" or "161_1". Looking up a missing one gives an
  // empty text, so its mark reads as off.
  std::map<std::string, std::string> named = pit36::SuffixedPositions(document);
  auto text = [&](int n) { return n >= 0 && n < kTableSize ? t[static_cast<std::size_t>(n)] : std::string(); };
  const int v = formVariant;
  const pit36::PositionTable& table = Positions(v);
  // Each box of the table is assigned, also from an empty text, so a value held before the reading
  // is overwritten.
  for (const auto& [position, slot] : table.All())
    (slot.main ? mainPage.v[slot.control] : S(slot.person).v[slot.control]) =
        stored.Amount(attach::FieldName(position), text(position));
  PIT36_29::MainPg& m = mainPage;
  // "2" gives method 1; a 0 stays at 0 instead of becoming -1.
  m.method = std::max(0, stored.Integer("P_6", text(6), 0, 9) - 1);
  for (int p = 0; p < 2; ++p) {
    PIT36_29::SubjPg& s = S(p);
    s.marks[7203] = (p == 0 ? text(37) : named["37A"]) == "1" ? 1 : 0;
    s.marks[7204] = (p == 0 ? text(38) : named["38A"]) == "1" ? 1 : 0;
    const int loss = table.PositionOf(false, p, 7102);
    // Three places for the three ways WritePositions names the sources; on (19) the loss at 143
    // leads to "143A".
    s.lossSources = IsEstate()              ? (p == 0 ? text(161) : std::string())
                    : v == kLastVariant ? named[p == 0 ? "161_1" : "161_2"]
                                        : named[std::to_string(loss) + "A"];
    s.marks[2547] = v == kLastVariant && named[p == 0 ? "436_1" : "436_2"] == "1" ? 1 : 0;
  }
  ReadOrganisation(text, table.PositionOf(true, 0, 2535) - 1);
  // The trio closes the form, except on (26), where the card's 436 follows it: 436 - 3 = 433, but
  // 345 - 2 = 343 on (25).
  ReadPitDElsewhere(text, Row().lastPosition - (v == kLastVariant ? 3 : 2));
}

}  // namespace PIT36_19
