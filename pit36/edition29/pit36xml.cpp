/*
 * Turns a filled return into the declaration XML and reads such XML back into the return. WriteXml
 * checks first, then builds header, persons, positions and attachments, and hands the tree over at
 * its end. The section writers share one running position number, w.n, so they must run in form
 * order and step over the numbers they leave out. Reading walks the top elements in document
 * order, because later ones use the year, the joint flag and the identifiers set by earlier ones;
 * working amounts that are not stored are then recomputed.
 */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "annualreturn/frame.h"
#include "annualreturn/storedhead.h"
#include "edeclarations/xml/headxml.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/xml/idblocks.h"
#include "pit36/common/numbered.h"
#include "pit36/edition29/pit36positions.h"
#include "pit36/edition29/pit36return.h"

namespace PIT36_29 {

namespace {

constexpr std::string_view kFormPath = "/wzor/2022/01/03/11192/";
constexpr std::string_view kEtdPath = "/xml/schematy/dziedzinowe/mf/2021/06/09/eD/DefinicjeTypy/";
constexpr int kOrdZuEdition = 5;  // ORD-ZU (3) 7-0E
// ReadPositions indexes the table of texts straight by position number and without a bounds check,
// so a number used there has to lie below this size.
constexpr int kTableSize = 550;

}  // namespace

XmlSubject SubjectOf(const TaxpayerIdFields& p) {
  XmlSubject s;
  s.nip = p.nip;
  s.pesel = p.pesel;
  s.firstName = p.firstName;
  s.surname = p.lastName;
  s.birth = p.birthDate;
  return s;
}

// A null postOffice leaves the optional field unset, which differs from setting it to an empty
// text.
XmlAddress AddressOf(const PersonAddress& a, const std::string* postOffice) {
  XmlAddress x{a.countryCode, a.voivodeship, a.county, a.commune, a.street, a.house, a.flat, a.town, a.postalCode, {}};
  if (postOffice) x.postOffice = *postOffice;
  return x;
}

// Leaves the country name and the post office as they are: the first comes back from the filler
// data, the second is set by ReadSpouse.
void TakeAddress(const XmlAddress& x, PersonAddress& a) {
  a.countryCode = x.country;
  a.voivodeship = x.voivodeship;
  a.county = x.county;
  a.commune = x.commune;
  a.street = x.street;
  a.house = x.house;
  a.flat = x.flat;
  a.town = x.locality;
  a.postalCode = x.postalCode;
}

void TakePerson(const XmlSubject& s, TaxpayerIdFields& p) {
  p.nip = s.nip;
  p.pesel = s.pesel;
  p.firstName = s.firstName;
  p.lastName = s.surname;
  p.birthDate = s.birth;
}

void ShowNewerEditionNeeded() {
  MsgBox("Za dany okres wymagana jest nowsza wersja zeznania.\nAutomatyczne przekształcenie do tej nowej wersji "
         "nie jest możliwe.\nProszę utworzyć zeznanie od nowa.",
         MB_OK | MB_ICONEXCLAMATION);
}

std::string DeclarationNamespace() { return std::string(attach::kNamespaceHost) + std::string(kFormPath); }

// Names that travel beside the XML, not in it; ReadXml takes them back from the same structure at
// its end.
EdekFillerData Return::FillerData() const {
  EdekFillerData filler;
  filler.US = mainPage.officeName;
  filler.kraj1 = S(0).address.countryName;
  filler.kraj2 = S(1).address.countryName;
  return filler;
}

Return::DocumentForm Return::Form() const {
  return {std::string(kFormPath), std::string(kEtdPath), "PIT-36 (29)", "1-0E", "29", false};
}

// formName is filled only on success. A tax year that needs a newer edition is refused with a
// message, before anything is validated or built.
bool Return::CheckEdition(std::string& formName, bool, Focus&) {
  if (NeedsNewerEdition(taxYear) != 0) {
    ShowNewerEditionNeeded();
    return false;
  }
  formName = kFormName;
  return true;  // one variant: the question about another form never comes
}

bool Return::WriteXml(XmlElemRef& root, std::string& formName, EdekFillerData& filler, std::string& symbol,
                      bool sending, Focus& focus) {
  if (!CheckEdition(formName, sending, focus)) return false;
  // Purpose 2 cannot go out without a justification; focus points to the page where it is to be
  // entered.
  if (mainPage.purpose == 2 && justification.empty()) {
    focus = {Page::OrdZu, 0, 0};
    MsgBoxId(59404, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!Validate(true, focus)) return false;
  const DocumentForm form = Form();
  symbol = form.code;

  XmlElemRef doc = XmlElemRef::New("Deklaracja");
  doc.SetAttribute("xmlns", std::string(attach::kNamespaceHost) + form.formPath);
  doc.SetAttribute("xmlns:etd", std::string(attach::kNamespaceHost) + form.etdPath);
  doc.AppendChild(YearHeadXml({form.code, "PIT", form.systemCode, form.schema, form.variant,
                               mainPage.purpose != 0, "P_10", taxYear, mainPage.officeCode}));

  // An empty text means success. The text "C" stops the writing without a message here, while
  // other texts are shown.
  const std::string error = AppendPersons(doc);
  if (!error.empty()) {
    if (error != "C") MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }

  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  // The positions are built in an element of their own and join the document only once their
  // numbering has proved right.
  if (!WritePositions(positions)) return false;
  doc.AppendChild(positions);
  AppendStatements(doc);
  if (HasAttachments()) {
    XmlElemRef att = XmlElemRef::New("Zalaczniki");
    if (!WriteAttachments(att)) return false;
    doc.AppendChild(att);
  }
  // The instructions element is written exactly once: here, or by AppendStatements when the form
  // wants it before the attachments.
  if (!form.instructionsFirst) doc.AddChildText("Pouczenia", "1");
  filler = FillerData();
  // root is assigned last, so a failure in an earlier step leaves the caller's element untouched,
  // though symbol and formName may already be set.
  root = doc;
  return true;
}

// The spouse follows only on a joint return and only if the taxpayer went in without an error; the
// first error text is the one returned.
std::string Return::AppendPersons(XmlElemRef& doc) const {
  std::string error = AppendPersonWithAddressXml(doc, "Podmiot1", "Podatnik", nullptr, SubjectOf(persons[0]),
                                                 !persons[0].nip.empty(), AddressOf(S(0).address), true);
  if (error.empty() && joint) error = AppendSpouse(doc);
  return error;
}

// The address is left out when the spouse shares the taxpayer's. ReadSpouse relies on this: a
// missing second child is what it reads as the same address.
std::string Return::AppendSpouse(XmlElemRef& doc, bool withPostOffice) const {
  XmlElemRef spouse = XmlElemRef::New("Podmiot2");
  spouse.SetAttribute("rola", "Małżonek");
  doc.AppendChild(spouse);
  std::string error = AppendPersonIdXml(spouse, "Małżonek", SubjectOf(persons[1]), !persons[1].nip.empty(),
                                        "OsobaFizyczna", true, false);
  if (error.empty() && !sameAddress)
    error = AppendAddressXml(spouse, "Małżonek", "AdresZamieszkania", AddressOf(S(1).address, withPostOffice ? &S(1).postOffice : nullptr), true);
  return error;
}

void Return::AppendStatements(XmlElemRef& doc) const {
  doc.AddChildText("Oswiadczenie", "1");
  if (Form().instructionsFirst) doc.AddChildText("Pouczenia", "1");
}

// The order here is the order of the elements in the document: PIT/B, the personal attachments,
// PIT/WZ, then the justification. An attachment without content is passed over, and one that fails
// to write stops the whole return.
bool Return::WriteAttachments(XmlElemRef& att) const {
  for (int p = 0; p < 2; ++p)
    if (pitB[p].GetPageCount() > 0 && !pitB[p].WriteXml(att, false, false)) return false;
  if (!WritePersonalAttachments(att, false)) return false;
  for (int p = 0; p < 2; ++p)
    if (pitWZ[p].GetPageCount() > 0 && !pitWZ[p].WriteXml(att)) return false;
  // A justification the writer refuses (told) leaves the return without it.
  if (mainPage.purpose > 0 && !justification.empty()) WriteOrdZuXml(justification, att, kOrdZuEdition);
  return true;
}

// PIT/2K is considered only under an attached PIT/D, in step with ReadXml, which looks for it only
// after a PIT/D was found.
bool Return::WritePersonalAttachments(XmlElemRef& att, bool estate) const {
  if (IsPitDAttached()) {
    if (!pitD.WriteXml(att)) return false;
    if (pitD.NeedsPit2K() && !pit2K.WriteXml(att)) return false;
  }
  for (int p = 0; p < 2; ++p)
    if (!pitM[p].IsEmpty() && !pitM[p].WriteXml(att)) return false;
  if (IsPitOUsed() && !pitO.WriteXml(att)) return false;
  for (int p = 0; p < 2; ++p)
    if (pitZG[p].CountCountries() > 0 && !pitZG[p].WriteXml(att, estate)) return false;
  return true;
}

bool Return::AcceptsVariant(const std::string& variant, const std::string& schema) {
  return variant == "29" && schema == "1-0E";
}

int Return::ReadPitWz(int p, const XmlElemRef& attachments, bool interactive) {
  return pitWZ[p].ReadXml(attachments, interactive, taxYear, 2);
}

bool Return::WritePositions(XmlElemRef& into) const {
  const MainPg& m = mainPage;
  // Numbering starts at position 6, the way of taxation. From here the counter has to move for
  // unwritten positions too, or the amounts after them would land under wrong numbers.
  pit36::Numbered w(into, 6);
  WriteOpening(w);
  WriteMarks(w);
  WritePairs(w, {7206, 7207, 2300});
  WriteIncomeRows(w, kRows);
  // E.3: the person's pair only when either is not zero, in number order.
  bool pitMPair[2];
  // Decided for both persons beforehand, because the loop below goes by control first. If the
  // taxpayer has 7091 = 100 and 7092 = 0, both of his amounts count as used, the zero included.
  for (int p = 0; p < 2; ++p) pitMPair[p] = !S(p).v.Get(7091).IsZero() || !S(p).v.Get(7092).IsZero();
  for (int c : {7091, 7092})
    for (int p = 0; p < 2; ++p) w.AmountIf(pitMPair[p], S(p).v.Get(c), 2, true);
  WritePairs(w, {7099, 7100});
  // The sources of the losses, both persons' before the amounts.
  for (int p = 0; p < 2; ++p)
    if (!S(p).v.Get(7102).IsZero())
      into.AddChildText(pit36::PositionName(w.n, p == 0 ? "_1" : "_2"), S(p).lossSources);
  // The two texts share one number and differ by the suffixes _1 and _2. They went past the
  // counter, so it moves by one here, whether or not a text was written.
  w.Skip();
  WritePairs(w, {7102, 7104, 7106, 7107, 7200, 7201, 7202, 7109, 7110, 7108, 7113, 7115});
  WriteLossSection(w);
  for (int c = 8391; c <= 8434; ++c) w.Amount(M(c));
  WriteIncomeForTax(w);
  // The titles and their amount are two positions that go out together or not at all; both
  // branches move the counter by two.
  if (!M(7142).IsZero()) {
    w.Text(NormalizeSpaces(m.additionTitles));
    w.Amount(M(7142));
  } else {
    w.Skip(2);
  }
  WriteTaxAfterForeign(w);
  for (int c : {7151, 7152, 7155, 7156}) w.Amount(M(c));
  WriteTaxDueToOrganisation(w);
  const AttachmentCounts count = WriteAttachmentCounts(w, false, false);
  w.Skip(2);
  w.Count(count.pitWZ);
  w.Skip(6);
  // Writes under fixed numbers from the print table and leaves w where it is; the skips around it
  // carry the counter over those numbers.
  WriteAccountAndCards(into);
  w.Skip(5);
  // Checks the whole sequence: one section that moved the counter too far or too little makes the
  // end differ from kLastPosition, and the return is then refused instead of going out with
  // shifted numbers.
  if (w.n != kLastPosition) {
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  return true;
}

// The calls follow the form's numbers. Each section begins where the one before left the counter,
// so none can be moved or dropped alone.
void Return::WriteTaxDueToOrganisation(pit36::Numbered& w) const {
  w.Amount(M(7157), 2, true);
  w.Amount(M(7159));
  WriteSettlement(w);
  WriteMonthlyAdvances(w);
  WriteReliefRefund(w);
  WriteFinalSettlement(w);
  WriteTablesAndOrganisation(w, {6951, 6971, 7017});
}

// Position 6 holds the method counted from 1, 7 and 8 the two marks, 9 and 10 are skipped, and 11
// holds the purpose. ReadPositions reads the same numbers back.
void Return::WriteOpening(pit36::Numbered& w) const {
  const MainPg& m = mainPage;
  w.Text(std::to_string(m.method + 1));
  w.Mark(S(0).Mark(7205));
  w.Mark(S(1).Mark(7205));
  w.Skip(2);
  if (m.purpose > 0) w.Text(m.purpose == 2 ? "2" : "1"); else w.Skip();
  // Jumps straight to the first mark that WriteMarks writes; the entries below 36 are passed over
  // there.
  w.n = 36;
}

// The marks go taxpayer first, then spouse, in the order of the layout's table, which must
// therefore be in number order. When both marks of an excluding pair are set, say 6906 and 6907,
// the second goes out as not set.
void Return::WriteMarks(pit36::Numbered& w) const {
  const FormLayout& form = Layout();
  for (const MarkPosition& mk : form.marks) {
    if (mk.taxpayer < 36) continue;  // 7205 is the opening's
    for (int p = 0; p < 2; ++p) {
      const SubjPg& s = S(p);
      bool on = s.Mark(mk.control);
      // One of each excluding pair, the first winning.
      if (mk.control == 6907) on = on && !s.Mark(6906);
      if (mk.control == 6910) on = on && !s.Mark(6909);
      w.Mark(on);
      // The year of art. 44 ust. 7f right after its mark, numbered as the year.
      if (mk.control == 6901 && on)
        w.into_.AddChildText(pit36::PositionName(form.yearPosition, p == 0 ? "_1" : "_2"),
                             s.year7f ? std::to_string(s.year7f) : std::string());
    }
  }
  // The years were written under the suffixed year position without moving the counter, so it is
  // set behind that position whether or not a year went out.
  w.n = form.yearPosition + 1;
}

// Both persons' amounts stand next to each other: for {7206, 7207} the order is taxpayer 7206,
// spouse 7206, taxpayer 7207, spouse 7207.
void Return::WritePairs(pit36::Numbered& w, std::initializer_list<int> controls) const {
  for (int c : controls)
    for (int p = 0; p < 2; ++p) w.Amount(S(p).v.Get(c));
}

// Here the taxpayer's rows all come before the spouse's, unlike in WritePairs. Whether a row is
// written is decided once from its amounts, so its columns appear or stay away together.
void Return::WriteIncomeRows(pit36::Numbered& w, std::span<const Row> rows) const {
  const pit36::PositionTable& table = Layout().positions();
  // Position 0 means that the edition has no number for the control. Such a column must not move
  // the counter, and a row whose first column has none is passed over whole.
  auto numbered = [&](int control) { return table.PositionOf(false, 0, control) != 0; };
  for (int p = 0; p < 2; ++p)
    for (const Row& row : rows) {
      if (!numbered(row.columns[0].control)) continue;
      const bool on = RowWritten(row, S(p).v);
      for (int c = 0; c < row.count; ++c) {
        const Column& col = row.columns[c];
        if (numbered(col.control)) w.AmountIf(on, S(p).v.Get(col.control), col.decimals, col.forced);
      }
    }
}

void Return::WritePersonCrosswise(pit36::Numbered& w, int control, std::size_t forced) const {
  const CAmount taxpayer[] = {S(0).v.Get(control), S(0).v.Get(control + 1)};
  const CAmount spouse[] = {S(1).v.Get(control), S(1).v.Get(control + 1)};
  w.Crosswise(taxpayer, spouse, forced);
}

// The main page holds the persons' amounts alternately, so the step is two. For first 7121 and
// count 4 the taxpayer gets 7121, 7123, 7125 and 7127, and the spouse 7122, 7124, 7126 and 7128.
void Return::WriteMainCrosswise(pit36::Numbered& w, int first, int count, std::size_t forced) const {
  std::vector<CAmount> persons[2];
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < count; ++k) persons[p].push_back(M(first + p + 2 * k));
  w.Crosswise(persons[0], persons[1], forced);
}

void Return::WriteLossSection(pit36::Numbered& w) const {
  // The taxpayer's four, then the spouse's.
  WriteMainCrosswise(w, 7121, 4, 1);
  for (int c = 7129; c <= 7132; ++c) w.Amount(M(c));
}

void Return::WriteIncomeForTax(pit36::Numbered& w) const {
  w.Amount(M(7137), 2, true);
  w.Amount(M(7138));
  w.Amount(M(7139));
  w.Amount(M(7140), 0, true);
  w.Amount(M(7141), 2, true);
}

void Return::WriteTaxAfterForeign(pit36::Numbered& w) const {
  w.Amount(M(7143));
  w.Amount(M(7144));
  w.Amount(M(7145), 2, true);
}

void Return::WriteSettlement(pit36::Numbered& w) const {
  w.Amount(M(7172), 0, true);
  w.Amount(M(7173), 2, true);
  // Only one of the two results is written. When 7175 is zero, 7174 goes out even if it is zero
  // too, and the other call still accounts for its number.
  const bool overpaid = CAmount() < M(7175);
  w.AmountIf(!overpaid, M(7174), 2, true);
  w.AmountIf(overpaid, M(7175), 2, true);
}

// A month goes out when its due or its paid amount is not zero, and then with both. The numbers
// come from the position table, not from the counter, so gaps between months do no harm.
void Return::WriteMonthlyAdvances(pit36::Numbered& w) const {
  const pit36::PositionTable& table = Layout().positions();
  for (int p = 0; p < 2; ++p)
    for (int line = 0; line < 13; ++line) {
      const CAmount due = S(p).v.Get(DueControl(line)), paid = S(p).v.Get(PaidControl(line));
      if (due.IsZero() && paid.IsZero()) continue;
      w.into_.AddChildAmount(pit36::PositionName(table.PositionOf(false, p, DueControl(line))), due, 0, line == 11);
      w.into_.AddChildAmount(pit36::PositionName(table.PositionOf(false, p, PaidControl(line))), paid, 0, false);
    }
  // Steps over the whole block of both persons' months at once, since the lines above left the
  // counter alone.
  w.Skip(104);
}

// One non-zero amount among 7251 to 7255 brings out the five together; with none, their numbers
// are just passed.
void Return::WriteReliefRefund(pit36::Numbered& w) const {
  bool any = false;
  for (int c = 7251; c <= 7255; ++c) any = any || !M(c).IsZero();
  for (int c = 7251; c <= 7254; ++c) w.AmountIf(any, M(c));
  w.AmountIf(any, M(7255), 2, true);
}

void Return::WriteFinalSettlement(pit36::Numbered& w) const {
  w.Amount(M(7181), 0);
  w.Text("0");
  for (int c = 7184; c <= 7189; ++c) w.Amount(M(c));
  w.Amount(M(7192));
  w.Amount(M(7193));
  w.Amount(M(7196), 0);
  w.Amount(M(7197), 0);
  // The amount to pay, or the overpayment two numbers further.
  if (CAmount() < M(7199)) w.into_.AddChildAmount(pit36::PositionName(w.n + 2), M(7199), 2, true);
  else w.into_.AddChildAmount(pit36::PositionName(w.n), M(7198), 2, true);
  // The results interleave. If the counter stood at 100, 7198 belongs to 100, 7257 to 101, 7199 to
  // 102 and 7259 to 103, hence a skip on either side of 7257.
  w.Skip();
  w.Amount(M(7257));
  w.Skip();
  w.Amount(M(7259));
}

// Returns the counts because WritePositions needs the PIT/WZ count again at a later position. The
// two flags move elements within the document, not their numbers: what they control is written
// under fixed numbers from the print table.
Return::AttachmentCounts Return::WriteAttachmentCounts(pit36::Numbered& w, bool trioAfterPit2K,
                                                       bool pitWZAfterPitBR) const {
  AttachmentCounts n;
  for (int p = 0; p < 2; ++p) {
    n.pitB += pitB[p].HasData() ? 1 : 0;
    n.pitBR += S(p).v.Get(7200).IsZero() ? 0 : 1;
    // 7196 is the taxpayer's amount and 7197 the spouse's.
    n.pitIP += M(7196 + p).IsZero() ? 0 : 1;
    n.pitM += pitM[p].IsEmpty() ? 0 : 1;
    n.countries += pitZG[p].CountCountries();
    // Counts the persons who have PIT/WZ pages, not the pages, so the result is at most 2; the
    // countries above are a true total over both persons.
    n.pitWZ += PitWzPageCount(p) > 0 ? 1 : 0;
  }
  w.Count(n.pitB);
  w.Count(n.pitBR);
  if (pitWZAfterPitBR && n.pitWZ > 0)
    w.into_.AddChildText(pit36::PositionName(Layout().print.pitWZ), std::to_string(n.pitWZ));
  w.Skip();
  w.Count(n.pitIP);
  if (!trioAfterPit2K) WritePitDElsewhere(w.into_);
  w.Skip(2);
  w.Mark(IsPitDAttached());
  w.Mark(IsPitDAttached() && pitD.NeedsPit2K());
  if (trioAfterPit2K) WritePitDElsewhere(w.into_);
  w.Count(n.pitM);
  w.Mark(IsPitOUsed());
  w.Count(n.countries);
  return n;
}

// Applies when the PIT/D goes with another return. Three consecutive numbers tell who files it,
// with which return (stored from 1) and, for filer 2, the spouse's data in one joined text.
void Return::WritePitDElsewhere(XmlElemRef& into) const {
  if (IsPitDAttached() || !PitDElsewhere()) return;
  const MainPg& m = mainPage;
  const int first = Layout().print.pitDElsewhere;
  into.AddChildText(pit36::PositionName(first), std::to_string(m.pitDFiler));
  into.AddChildText(pit36::PositionName(first + 1), std::to_string(m.pitDReturn + 1));
  if (m.pitDFiler == 2) {
    const TaxpayerIdFields& s = persons[1];
    // The NIP is preferred and the PESEL stands in for an empty one. ReadPitDElsewhere tells them
    // apart by length when it splits the text again.
    into.AddChildText(pit36::PositionName(first + 2),
                      annual::JoinSpouseText({s.nip.empty() ? s.pesel : s.nip, s.lastName, s.firstName, m.spouseOffice}));
  }
}

void Return::WriteAccountAndCards(XmlElemRef& into) const {
  const MainPg& m = mainPage;
  const PrintFields& f = Layout().print;
  // Account data goes out only when there is something to refund and a holder is named. The family
  // card marks below do not depend on it.
  if (CAmount() < M(7259) && !m.holder.empty()) {
    const std::string country = m.iban.substr(0, 2);
    if (m.claimTaxpayer) into.AddChildText(pit36::PositionName(f.claims, "_1"), "1");
    if (m.claimSpouse) into.AddChildText(pit36::PositionName(f.claims, "_2"), "1");
    into.AddChildText(pit36::PositionName(f.holder), m.holder);
    // The first two characters of the account number decide: for a country other than PL the
    // country and the SWIFT code are added. The account number itself is written in both cases.
    if (country != "PL") {
      into.AddChildText(pit36::PositionName(f.country, "A"), country);
      into.AddChildText(pit36::PositionName(f.account, "_2"), m.swift);
    }
    if (f.currency) into.AddChildText(pit36::PositionName(f.currency), m.currency);
    into.AddChildText(pit36::PositionName(f.account, "_1"), m.iban);
  }
  if (S(0).Mark(2547)) into.AddChildText(pit36::PositionName(f.kdr, "_1"), "1");
  if (S(1).Mark(2547)) into.AddChildText(pit36::PositionName(f.kdr, "_2"), "1");
}

// Every table takes 24 numbers, twelve months of the taxpayer and then twelve of the spouse; three
// tables make 72.
void Return::WriteTablesAndOrganisation(pit36::Numbered& w, std::initializer_list<int> tables) const {
  const MainPg& m = mainPage;
  for (int c : tables)
    for (int p = 0; p < 2; ++p)
      for (int month = 0; month < 12; ++month) w.Amount(S(p).v.Get(c + month), 0);
  w.Skip();
  if (!M(2535).IsZero()) {
    w.Text(m.krs);
    w.Amount(M(2535), 1, true);
    w.Text(m.oppPurpose);
    w.Mark(m.oppConsent);
  } else {
    // Must equal the four positions of the other branch: KRS number, amount, purpose and consent.
    // The information text after them is written in either case.
    w.Skip(4);
  }
  w.Text(m.oppInfo);
}

// Fills the return in place, so after a false result it may be half read and should not be used.
// The year is cleared first; still being zero at the end shows that no header gave one.
bool Return::ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool interactive) {
  formVariant = 0;
  taxYear = 0;
  stored = StoredValues("PIT-36");
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      const auto accept = [this](const std::string& variant, const std::string& schema) {
        if (!AcceptsVariant(variant, schema)) return false;
        stored = StoredValues(KitEdition().symbol);  // PIT-36S once the edition is known
        return true;
      };
      annual::StoredHead head;
      if (!annual::ReadStoredHead(c, "PIT-36", interactive, stored, accept, head)) return false;
      if (head.purpose) mainPage.purpose = *head.purpose;
      if (head.taxYear) {
        taxYear = *head.taxYear;
        pitBMode = taxYear >= 2017 ? 0 : -1;
      }
      if (head.officeCode) mainPage.officeCode = *head.officeCode;
    } else if (name == "Podmiot1") {
      ReadPerson(0, c);
    } else if (name == "Podmiot2") {
      ReadPerson(1, c);
      joint = true;
    } else if (name == "PozycjeSzczegolowe") {
      // Takes the whole document, not this element. It runs after the persons have been read,
      // because ReadPitDElsewhere asks whether the return is joint.
      ReadPositions(root);
    } else if (name == "Zalaczniki") {
      // The attachments' editions have to be set before their readers run. The same call after the
      // loop serves a document that has no attachments.
      SetAttachmentEditions();
      if (!ReadOwnAttachments(c, interactive)) return false;
      const int d = pitD.ReadXml(c, interactive);
      if (d < 0) return false;
      // A negative result is an error and 1 means that the attachment was found. A PIT/D found
      // here overrides what the positions said about one filed elsewhere.
      if (d == 1) {
        mainPage.pitDFiler = 1;
        mainPage.pitDReturn = 1;
        const int k = pit2K.ReadXml(c, interactive);
        if (k < 0) return false;
        if (k == 1) pitD.pit2kFlag = 1;
      }
      for (int p = 0; p < PersonCount(); ++p)
        if (pitM[p].ReadXml(c, interactive) < 0) return false;
      if (pitO.ReadXml(c, interactive) < 0) return false;
      for (int p = 0; p < PersonCount(); ++p)
        if (pitZG[p].ReadXml(c, interactive) < 0) return false;
      ReadOrdZuXml(c, justification);
    }
  }
  // One stored value that could not be read is enough to refuse the document; without interactive
  // this happens without a message.
  if (taxYear == 0 || !stored.AllRead()) {
    if (interactive) MsgBox(stored.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  SetAttachmentEditions();
  for (int p = 0; p < 2; ++p) {
    SubjPg& s = S(p);
    s.incomeWithPitM = s.v.Get(7086) + s.v.Get(7091);
    pitO.donationBaseIncome[p] = s.incomeWithPitM;
    pitO.incomeCap[p] = s.incomeWithPitM;
    s.businessLossBasis = s.rentalLossBasis = CAmount();
    // Each deduction works on what the one before left and stops at zero. With 1000 of income,
    // 7099 = 300 and 7100 = 800, the steps give 700 and then 0.
    s.incomeAfter63a = pit36::Max0(s.incomeWithPitM - s.v.Get(7099));
    s.incomeAfter63b = pit36::Max0(s.incomeAfter63a - s.v.Get(7100));
    s.incomeAfterLosses = pit36::Max0(s.incomeAfter63b - s.v.Get(7102));
    if (p < PersonCount()) {
      // The XML does not say whether the health amount was typed. A 7084 that differs from 7040 +
      // 7058 is taken as the sign that it was.
      s.healthEditable = !AmountEquals(s.v.Get(7040) + s.v.Get(7058), s.v.Get(7084));
      if (s.healthEditable) mainPage.healthEntered[p] = M(7151 + p);
    }
  }
  MarkFollowedContributions();
  mainPage.officeName = filler.US;
  S(0).address.countryName = filler.kraj1;
  S(1).address.countryName = filler.kraj2;
  return true;
}

// Works out from the amounts whether the contributions were computed or typed. With a refund, a
// stored 1500 against a computed 1500 stays automatic, while 1400 counts as typed; without a
// refund only zero is automatic. It needs the positions and attachments to be read already.
void Return::MarkFollowedContributions() {
  const bool refund = CAmount() < M(7253) + M(7254);
  for (int p = 0; p < 2; ++p)
    mainPage.childReliefContribAuto[p] =
        refund ? AmountEquals(M(7251 + p), GetChildReliefContributions(p)) : M(7251 + p).IsZero();
}

void Return::ReadPerson(int p, const XmlElemRef& c) {
  XmlSubject s;
  if (p == 0) {
    XmlAddress a;
    ReadPersonWithAddressXml(c, s, a, true);
    NoteUnreadSubject(s, stored);
    TakeAddress(a, S(0).address);
  } else {
    ReadSpouse(c, s);
  }
  TakePerson(s, persons[p]);
}

void Return::ReadSpouse(const XmlElemRef& c, XmlSubject& s) {
  const XmlElemRef person = c.FirstChild();
  ReadPersonIdXml(person, s, true);
  NoteUnreadSubject(s, stored);
  // The first child holds the person and a second one the address. An empty element also ends up
  // as the same address, and the test keeps the null person from being used.
  sameAddress = !(person && person.NextSibling());
  if (!sameAddress) {
    XmlAddress a;
    ParseAddressXml(person.NextSibling(), a, true);
    TakeAddress(a, S(1).address);
    S(1).postOffice = a.postOffice.value_or(std::string());
  }
}

// The PIT/B reader is given the owner's NIP, the year and the mode, so the header and the persons
// must have been read before.
bool Return::ReadOwnAttachments(const XmlElemRef& c, bool interactive) {
  for (int p = 0; p < PersonCount(); ++p)
    if (pitB[p].ReadXml(c, interactive, persons[p].nip, taxYear, pitBMode, false) < 0) return false;
  for (int p = 0; p < PersonCount(); ++p)
    if (ReadPitWz(p, c, interactive) < 0) return false;
  return true;
}

void Return::ReadPositions(const XmlElemRef& document) {
  const std::vector<std::string> t = attach::ReadPositionTexts(document, kTableSize);
  // Holds the positions with a suffix under keys without the "P_", such as "12_1". Asking it for a
  // missing key gives an empty text, which reads as not filled in.
  std::map<std::string, std::string> named = pit36::SuffixedPositions(document);
  auto text = [&](int n) { return t[static_cast<std::size_t>(n)]; };
  auto key = [](int n, const char* suffix) { return std::to_string(n) + suffix; };
  const FormLayout& form = Layout();
  const PrintFields& f = form.print;
  // Goes over the whole position table, so an amount added to the layout is read without a change
  // here. Failures gather in stored and are judged at the end of ReadXml.
  for (const auto& [position, slot] : form.positions().All())
    AtRef(position) = stored.Amount(attach::FieldName(position), text(position));
  MainPg& m = mainPage;
  // The document counts from 1 and the field from 0: 2 becomes 1, and a stored 0 stays 0 instead
  // of turning negative.
  m.method = std::max(0, stored.Integer("P_6", text(6), 0, 9) - 1);
  // Only "2" changes the purpose; otherwise the value taken from the header stands.
  if (text(11) == "2") m.purpose = 2;
  for (int p = 0; p < 2; ++p) {
    SubjPg& s = S(p);
    const char* suffix = p == 0 ? "_1" : "_2";
    s.marks[7205] = text(7 + p) == "1" ? 1 : 0;
    // The spouse's mark has the number after the taxpayer's.
    for (const MarkPosition& mk : form.marks) s.marks[mk.control] = text(mk.taxpayer + p) == "1" ? 1 : 0;
    const std::string year7f = key(form.yearPosition, suffix);
    s.year7f = static_cast<std::int16_t>(stored.Integer("P_" + year7f, named[year7f], 0, 9999));
    s.lossSources = named[key(f.lossSources, suffix)];
    s.marks[2547] = named[key(f.kdr, suffix)] == "1" ? 1 : 0;
  }
  // The titles' field: a number of its own, or "P<n>A" beside the amount.
  if (!f.additionTitles) m.additionTitles.clear();
  else if (f.additionTitles[0] == 'P') m.additionTitles = named[f.additionTitles + 1];
  else m.additionTitles = text(std::atoi(f.additionTitles));
  ReadOrganisation(text, f.opp);
  ReadPitDElsewhere(text, f.pitDElsewhere);
  m.claimTaxpayer = named[key(f.claims, "_1")] == "1";
  m.claimSpouse = named[key(f.claims, "_2")] == "1";
  m.holder = text(f.holder);
  if (f.currency) m.currency = text(f.currency);
  m.iban = named[key(f.account, "_1")];
  m.swift = named[key(f.account, "_2")];
}

// The same spacing as in WriteTablesAndOrganisation; krs + 1 is the amount, which is not a text
// and is not taken here.
void Return::ReadOrganisation(const std::function<std::string(int)>& text, int krs) {
  MainPg& m = mainPage;
  m.krs = text(krs);
  m.oppPurpose = text(krs + 2);
  m.oppConsent = text(krs + 3) == "1";
  m.oppInfo = text(krs + 4);
}

void Return::ReadPitDElsewhere(const std::function<std::string(int)>& text, int first) {
  MainPg& m = mainPage;
  m.pitDFiler = stored.Integer(attach::FieldName(first), text(first), 0, 2);
  m.pitDReturn = std::max(0, stored.Integer(attach::FieldName(first + 1), text(first + 1), 0, 9) - 1);
  // On a joint return the spouse already came from an element of its own, so this text must not
  // overwrite that data.
  if (!text(first + 2).empty() && !joint) {
    const annual::SpouseText s = annual::SplitSpouseText(text(first + 2));
    (s.identifier.size() == 10 ? persons[1].nip : persons[1].pesel) = s.identifier;
    persons[1].lastName = s.surname;
    persons[1].firstName = s.firstName;
    m.spouseOffice = s.office;
  }
}

}  // namespace PIT36_29
