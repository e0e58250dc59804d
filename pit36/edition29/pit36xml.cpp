#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "annualreturn/frame.h"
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

XmlAddress AddressOf(const PersonAddress& a, const std::string* postOffice) {
  XmlAddress x{a.countryCode, a.voivodeship, a.county, a.commune, a.street, a.house, a.flat, a.town, a.postalCode, {}};
  if (postOffice) x.postOffice = *postOffice;
  return x;
}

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
  XmlElemRef head = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", form.code);
  code.SetAttribute("kodPodatku", "PIT");
  code.SetAttribute("kodSystemowy", form.systemCode);
  code.SetAttribute("rodzajZobowiazania", "Z");
  code.SetAttribute("wersjaSchemy", form.schema);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", form.variant);
  XmlElemRef purpose = XmlElemRef::New("CelZlozenia", mainPage.purpose == 0 ? "1" : "2");
  purpose.SetAttribute("poz", "P_10");
  head.AppendChild(purpose);
  head.AddChildText("Rok", std::to_string(taxYear));
  head.AddChildText("KodUrzedu", mainPage.officeCode);
  doc.AppendChild(head);

  const std::string error = AppendPersons(doc);
  if (!error.empty()) {
    if (error != "C") MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }

  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  if (!WritePositions(positions)) return false;
  doc.AppendChild(positions);
  AppendStatements(doc);
  if (HasAttachments()) {
    XmlElemRef att = XmlElemRef::New("Zalaczniki");
    if (!WriteAttachments(att)) return false;
    doc.AppendChild(att);
  }
  if (!form.instructionsFirst) doc.AddChildText("Pouczenia", "1");
  filler = FillerData();
  root = doc;
  return true;
}

std::string Return::AppendPersons(XmlElemRef& doc) const {
  std::string error = AppendPersonWithAddressXml(doc, "Podmiot1", "Podatnik", nullptr, SubjectOf(persons[0]),
                                                 !persons[0].nip.empty(), AddressOf(S(0).address), true);
  if (error.empty() && joint) error = AppendSpouse(doc);
  return error;
}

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

bool Return::WriteAttachments(XmlElemRef& att) const {
  for (int p = 0; p < 2; ++p)
    if (pitB[p].GetPageCount() > 0 && !pitB[p].WriteXml(att, false, false)) return false;
  if (IsPitDAttached()) {
    if (!pitD.WriteXml(att)) return false;
    if (pitD.NeedsPit2K() && !pit2K.WriteXml(att)) return false;
  }
  for (int p = 0; p < 2; ++p)
    if (!pitM[p].IsEmpty() && !pitM[p].WriteXml(att)) return false;
  if (IsPitOUsed() && !pitO.WriteXml(att)) return false;
  for (int p = 0; p < 2; ++p)
    if (pitZG[p].CountCountries() > 0 && !pitZG[p].WriteXml(att, false)) return false;
  for (int p = 0; p < 2; ++p)
    if (pitWZ[p].GetPageCount() > 0 && !pitWZ[p].WriteXml(att)) return false;
  // A justification the writer refuses (told) leaves the return without it.
  if (mainPage.purpose > 0 && !justification.empty()) WriteOrdZuXml(justification, att, kOrdZuEdition);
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
  pit36::Numbered w(into, 6);
  w.Text(std::to_string(m.method + 1));
  w.Mark(S(0).Mark(7205));
  w.Mark(S(1).Mark(7205));
  w.Skip(2);
  if (m.purpose > 0) w.Text(m.purpose == 2 ? "2" : "1"); else w.Skip();
  w.n = 36;
  // Section C; the year of art. 44 ust. 7f under a temporary name until 60.
  for (const MarkPosition& mk : kMarks) {
    if (mk.taxpayer < 36) continue;
    for (int p = 0; p < 2; ++p) {
      const SubjPg& s = S(p);
      bool on = s.Mark(mk.control);
      // One of each excluding pair, the first winning.
      if (mk.control == 6907) on = on && !s.Mark(6906);
      if (mk.control == 6910) on = on && !s.Mark(6909);
      w.Mark(on);
      if (mk.control == 6901 && on)
        into.AddChildText(p == 0 ? "y1" : "y2", s.year7f ? std::to_string(s.year7f) : std::string());
    }
  }
  into.RenameElements("y1", pit36::PositionName(60, "_1"), false);
  into.RenameElements("y2", pit36::PositionName(60, "_2"), false);
  w.Skip();
  for (int c : {7206, 7207, 2300})
    for (int p = 0; p < 2; ++p) w.Amount(S(p).v.Get(c));
  // Section E.
  for (int p = 0; p < 2; ++p)
    for (const Row& row : kRows) {
      const bool on = RowWritten(row, S(p).v);
      for (int c = 0; c < row.count; ++c)
        w.AmountIf(on, S(p).v.Get(row.columns[c].control), row.columns[c].decimals, row.columns[c].forced);
    }
  // E.3: the person's pair only when either is not zero.
  bool pitMPair[2];
  for (int p = 0; p < 2; ++p) pitMPair[p] = !S(p).v.Get(7091).IsZero() || !S(p).v.Get(7092).IsZero();
  for (int c : {7091, 7092})
    for (int p = 0; p < 2; ++p) w.AmountIf(pitMPair[p], S(p).v.Get(c), 2, true);
  for (int c : {7099, 7100})
    for (int p = 0; p < 2; ++p) w.Amount(S(p).v.Get(c));
  for (int p = 0; p < 2; ++p)
    if (!S(p).v.Get(7102).IsZero()) into.AddChildText(pit36::PositionName(199, p == 0 ? "_1" : "_2"), S(p).lossSources);
  w.Skip();
  for (int p = 0; p < 2; ++p) w.Amount(S(p).v.Get(7102));
  for (int c : {7104, 7106, 7107, 7200, 7201, 7202, 7109, 7110, 7108, 7113, 7115})
    for (int p = 0; p < 2; ++p) w.Amount(S(p).v.Get(c));
  // Section H: the taxpayer's four, then the spouse's.
  for (int p = 0; p < 2; ++p) {
    const bool on = !M(7121 + p).IsZero() || !M(7123 + p).IsZero() || !M(7125 + p).IsZero() || !M(7127 + p).IsZero();
    for (int k = 0; k < 4; ++k)
      if (on) into.AddChildAmount(pit36::PositionName(224 + p + 2 * k), M(7121 + p + 2 * k), 2, k == 0);
  }
  w.Skip(8);
  for (int c = 7129; c <= 7132; ++c) w.Amount(M(c));
  for (int c = 8391; c <= 8434; ++c) w.Amount(M(c));
  w.Amount(M(7137), 2, true);
  w.Amount(M(7138));
  w.Amount(M(7139));
  w.Amount(M(7140), 0, true);
  w.Amount(M(7141), 2, true);
  if (!M(7142).IsZero()) {
    w.Text(NormalizeSpaces(m.additionTitles));
    w.Amount(M(7142));
  } else {
    w.Skip(2);
  }
  w.Amount(M(7143));
  w.Amount(M(7144));
  w.Amount(M(7145), 2, true);
  for (int c : {7151, 7152, 7155, 7156}) w.Amount(M(c));
  w.Amount(M(7157), 2, true);
  w.Amount(M(7159));
  w.Amount(M(7172), 0, true);
  w.Amount(M(7173), 2, true);
  const bool overpaid = CAmount() < M(7175);
  w.AmountIf(!overpaid, M(7174), 2, true);
  w.AmountIf(overpaid, M(7175), 2, true);
  // The monthly advances, line by line, "należne" before "zapłacone".
  for (int p = 0; p < 2; ++p)
    for (int line = 0; line < 13; ++line) {
      const CAmount due = S(p).v.Get(DueControl(line)), paid = S(p).v.Get(PaidControl(line));
      if (due.IsZero() && paid.IsZero()) continue;
      into.AddChildAmount(pit36::PositionName(Positions().PositionOf(false, p, DueControl(line))), due, 0,
                          line == 11);
      into.AddChildAmount(pit36::PositionName(Positions().PositionOf(false, p, PaidControl(line))), paid, 0, false);
    }
  w.Skip(104);
  bool sectionM = false;
  for (int c = 7251; c <= 7255; ++c) sectionM = sectionM || !M(c).IsZero();
  for (int c = 7251; c <= 7254; ++c) w.AmountIf(sectionM, M(c));
  w.AmountIf(sectionM, M(7255), 2, true);
  w.Amount(M(7181), 0);
  w.Text("0");
  for (int c = 7184; c <= 7189; ++c) w.Amount(M(c));
  w.Amount(M(7192));
  w.Amount(M(7193));
  w.Amount(M(7196), 0);
  w.Amount(M(7197), 0);
  const bool overpayment = CAmount() < M(7199);
  if (overpayment) into.AddChildAmount("P_423", M(7199), 2, true);
  else into.AddChildAmount("P_421", M(7198), 2, true);
  w.Skip();
  w.Amount(M(7257));
  w.Skip();
  w.Amount(M(7259));
  WriteTablesAndOrganisation(w, {6951, 6971, 7017});
  int withB = 0, withBr = 0, withIp = 0, withM = 0, countries = 0, withWz = 0;
  for (int p = 0; p < 2; ++p) {
    withB += pitB[p].HasData() ? 1 : 0;
    withBr += S(p).v.Get(7200).IsZero() ? 0 : 1;
    withIp += M(7196 + p).IsZero() ? 0 : 1;
    withM += pitM[p].IsEmpty() ? 0 : 1;
    countries += pitZG[p].CountCountries();
    withWz += pitWZ[p].GetPageCount() > 0 ? 1 : 0;
  }
  w.Count(withB);
  w.Count(withBr);
  w.Skip();
  w.Count(withIp);
  // PIT/D on another return: temporary names here, numbered at 520.
  if (!IsPitDAttached() && PitDElsewhere()) {
    into.AddChildText("h1", std::to_string(m.pitDFiler));
    into.AddChildText("h2", std::to_string(m.pitDReturn + 1));
    if (m.pitDFiler == 2) {
      const TaxpayerIdFields& s = persons[1];
      into.AddChildText("h3", annual::JoinSpouseText({s.nip.empty() ? s.pesel : s.nip, s.lastName, s.firstName,
                                                      m.spouseOffice}));
    }
  }
  w.Skip(2);
  w.Mark(IsPitDAttached());
  w.Mark(IsPitDAttached() && pitD.NeedsPit2K());
  w.Count(withM);
  w.Mark(IsPitOUsed());
  w.Count(countries);
  w.Skip(2);
  w.Count(withWz);
  w.Skip(3);
  for (int h = 1; h <= 3; ++h) into.RenameElements("h" + std::to_string(h), pit36::PositionName(w.n + h - 1), false);
  w.Skip(3);
  if (CAmount() < M(7259) && !m.holder.empty()) {
    const std::string country = m.iban.substr(0, 2);
    if (m.claimTaxpayer) into.AddChildText("P_523_1", "1");
    if (m.claimSpouse) into.AddChildText("P_523_2", "1");
    into.AddChildText("P_524", m.holder);
    if (country != "PL") {
      into.AddChildText("P_525A", country);
      into.AddChildText("P_527_2", m.swift);
    }
    into.AddChildText("P_526", m.currency);
    into.AddChildText("P_527_1", m.iban);
  }
  w.Skip(5);
  if (S(0).Mark(2547)) into.AddChildText("P_528_1", "1");
  if (S(1).Mark(2547)) into.AddChildText("P_528_2", "1");
  if (w.n != kLastPosition) {
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  return true;
}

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
    w.Skip(4);
  }
  w.Text(m.oppInfo);
}

bool Return::ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool interactive) {
  formVariant = 0;
  taxYear = 0;
  stored = StoredValues("PIT-36");
  std::string schema;
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      for (XmlElemRef h = c.FirstChild(); h; h = h.NextSibling()) {
        const std::string hn = h.GetName();
        if (hn == "KodFormularza") {
          schema = h.GetAttribute("wersjaSchemy");
        } else if (hn == "WariantFormularza") {
          if (!AcceptsVariant(h.GetText(), schema)) {
            if (interactive)
              MsgBox("Ta wersja programu nie obsługuje PIT-36(" + h.GetText() + ")" + (schema.empty() ? "" : " v" + schema),
                     MB_OK | MB_ICONEXCLAMATION);
            return false;
          }
          stored = StoredValues(KitEdition().symbol);  // PIT-36S once the edition is known
        } else if (hn == "CelZlozenia") {
          mainPage.purpose = h.GetText() == "2" ? 1 : 0;
        } else if (hn == "Rok") {
          taxYear = static_cast<std::int16_t>(stored.Integer("Rok", h.GetText(), 1, 9999));
          pitBMode = taxYear >= 2017 ? 0 : -1;
        } else if (hn == "KodUrzedu") {
          mainPage.officeCode = h.GetText();
        }
      }
    } else if (name == "Podmiot1") {
      ReadPerson(0, c);
    } else if (name == "Podmiot2") {
      ReadPerson(1, c);
      joint = true;
    } else if (name == "PozycjeSzczegolowe") {
      ReadPositions(root);
    } else if (name == "Zalaczniki") {
      SetAttachmentEditions();
      if (!ReadOwnAttachments(c, interactive)) return false;
      const int d = pitD.ReadXml(c, interactive);
      if (d < 0) return false;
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
    s.incomeAfter63a = pit36::Max0(s.incomeWithPitM - s.v.Get(7099));
    s.incomeAfter63b = pit36::Max0(s.incomeAfter63a - s.v.Get(7100));
    s.incomeAfterLosses = pit36::Max0(s.incomeAfter63b - s.v.Get(7102));
    if (p < PersonCount()) {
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
  sameAddress = !(person && person.NextSibling());
  if (!sameAddress) {
    XmlAddress a;
    ParseAddressXml(person.NextSibling(), a, true);
    TakeAddress(a, S(1).address);
    S(1).postOffice = a.postOffice.value_or(std::string());
  }
}

bool Return::ReadOwnAttachments(const XmlElemRef& c, bool interactive) {
  for (int p = 0; p < PersonCount(); ++p)
    if (pitB[p].ReadXml(c, interactive, persons[p].nip, taxYear, pitBMode, false) < 0) return false;
  for (int p = 0; p < PersonCount(); ++p)
    if (ReadPitWz(p, c, interactive) < 0) return false;
  return true;
}

void Return::ReadPositions(const XmlElemRef& document) {
  const std::vector<std::string> t = attach::ReadPositionTexts(document, kTableSize);
  std::map<std::string, std::string> named = pit36::SuffixedPositions(document);
  auto text = [&](int n) { return t[static_cast<std::size_t>(n)]; };
  for (const auto& [position, slot] : Positions().All())
    AtRef(position) = stored.Amount(attach::FieldName(position), text(position));
  MainPg& m = mainPage;
  m.method = std::max(0, stored.Integer("P_6", text(6), 0, 9) - 1);
  if (text(11) == "2") m.purpose = 2;
  for (const MarkPosition& mk : kMarks)
    for (int p = 0; p < 2; ++p) S(p).marks[mk.control] = text(mk.taxpayer + p) == "1" ? 1 : 0;
  for (int p = 0; p < 2; ++p) {
    const char* year7f = p == 0 ? "60_1" : "60_2";
    S(p).year7f = static_cast<std::int16_t>(
        stored.Integer(std::string("P_") + year7f, named[year7f], 0, 9999));
    S(p).lossSources = named[p == 0 ? "199_1" : "199_2"];
    S(p).marks[2547] = named[p == 0 ? "528_1" : "528_2"] == "1" ? 1 : 0;
  }
  m.additionTitles = text(285);
  m.krs = text(498);
  m.oppPurpose = text(500);
  m.oppConsent = text(501) == "1";
  m.oppInfo = text(502);
  m.pitDFiler = stored.Integer("P_520", text(520), 0, 2);
  m.pitDReturn = std::max(0, stored.Integer("P_521", text(521), 0, 9) - 1);
  if (!text(522).empty() && !joint) {
    const annual::SpouseText s = annual::SplitSpouseText(text(522));
    (s.identifier.size() == 10 ? persons[1].nip : persons[1].pesel) = s.identifier;
    persons[1].lastName = s.surname;
    persons[1].firstName = s.firstName;
    m.spouseOffice = s.office;
  }
  m.claimTaxpayer = named["523_1"] == "1";
  m.claimSpouse = named["523_2"] == "1";
  m.holder = text(524);
  m.currency = text(526);
  m.iban = named["527_1"];
  m.swift = named["527_2"];
}

}  // namespace PIT36_29
