#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "annualreturn/frame.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "edeclarations/attachments/attachments.h"
#include "pit36/common/numbered.h"
#include "pit36/edition27/pit36return27.h"
#include "pit36/edition29/pit36positions.h"

namespace PIT36_27 {

namespace {

using PIT36_29::Column;
using PIT36_29::DueControl;
using PIT36_29::PaidControl;
using FormRow = PIT36_29::Row;
using pit36::PositionName;

constexpr int kOrdZuEdition[2] = {2, 4};
constexpr int kTableSize = 550;

struct Paths {
  const char *form, *etd, *systemCode, *schema, *variant;
};
constexpr Paths kPaths[] = {
    {"/wzor/2020/01/21/9033/", "/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/", "PIT-36 (27)", "1-1E", "27"},
    {"/wzor/2021/02/24/10448/", "/xml/schematy/dziedzinowe/mf/2020/07/06/eD/DefinicjeTypy/", "PIT-36 (28)", "2-0E",
     "28"},
};

}  // namespace

Return::DocumentForm Return::Form() const {
  const Paths& p = kPaths[Is28() ? 1 : 0];
  return {p.form, p.etd, p.systemCode, p.schema, p.variant, !Is28()};
}

bool Return::CheckEdition(std::string& formName, bool sending, PIT36_29::Focus&) {
  const int yearVariant = VariantOfYear(taxYear);
  if (yearVariant >= 2) {
    PIT36_29::ShowNewerEditionNeeded();
    return false;
  }
  formName = kVariants[yearVariant].title;
  if (formVariant == 0 && yearVariant == 1) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "Ministerstwo Finansów wymaga by zeznanie było postaci %s.\nNie można wykonać automatycznego "
                  "przekształcenia do tej postaci.\nUtwórz zeznanie od nowa.",
                  formName.c_str());
    MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (formName != Row().title) {
    char text[160];
    std::snprintf(text, sizeof text, "Deklaracja zostanie %s w postaci %s", sending ? "wysłana" : "zarejestrowana",
                  formName.c_str());
    if (MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
  }
  return true;
}

bool Return::WritePositions(XmlElemRef& into) const {
  const PIT36_29::MainPg& m = mainPage;
  const bool v28 = Is28();
  const int after = v28 ? 32 : 0, late = v28 ? 33 : 0;
  pit36::Numbered w(into, 6);
  w.Text(std::to_string(m.method + 1));
  w.Mark(S(0).Mark(7205));
  w.Mark(S(1).Mark(7205));
  w.Skip(2);
  if (m.purpose > 0) w.Text(m.purpose == 2 ? "2" : "1"); else w.Skip();
  w.n = 36;
  for (const PIT36_29::MarkPosition& mk : MarksOf(formVariant)) {
    for (int p = 0; p < 2; ++p) {
      const PIT36_29::SubjPg& s = S(p);
      bool on = s.Mark(mk.control);
      // One of each excluding pair, the first winning.
      if (mk.control == 6907) on = on && !s.Mark(6906);
      if (mk.control == 6910) on = on && !s.Mark(6909);
      w.Mark(on);
      // The year of art. 44 ust. 7f under a temporary name until its number.
      if (mk.control == 6901 && on)
        into.AddChildText(p == 0 ? "y1" : "y2", s.year7f ? std::to_string(s.year7f) : std::string());
    }
  }
  const int year = Row().firstPosition;
  into.RenameElements("y1", PositionName(year, "_1"), false);
  into.RenameElements("y2", PositionName(year, "_2"), false);
  w.n = year + 1;
  for (int c : {7206, 7207})
    for (int p = 0; p < 2; ++p) w.Amount(S(p).v.Get(c));
  // Section E: edition (29)'s rows without the processed plant products
  // (7240) and the graduate internships (7238).
  for (int p = 0; p < 2; ++p)
    for (const FormRow& row : PIT36_29::kRows) {
      if (row.columns[0].control == 7240) continue;
      const bool on = PIT36_29::RowWritten(row, S(p).v);
      for (int c = 0; c < row.count; ++c) {
        const Column& col = row.columns[c];
        if (col.control != 7238) w.AmountIf(on, S(p).v.Get(col.control), col.decimals, col.forced);
      }
    }
  // PIT/M, then section F: each person's pair together.
  for (int p = 0; p < 2; ++p)
    if (!S(p).v.Get(7091).IsZero() || !S(p).v.Get(7092).IsZero())
      for (int k : {0, 2}) into.AddChildAmount(PositionName(w.n + p + k), S(p).v.Get(7091 + k / 2), 2, true);
  w.Skip(4);
  for (int c : {7099, 7100})
    for (int p = 0; p < 2; ++p) w.Amount(S(p).v.Get(c));
  for (int p = 0; p < 2; ++p)
    if (!S(p).v.Get(7102).IsZero()) {
      into.AddChildText(PositionName(w.n, p == 0 ? "_1" : "_2"), S(p).lossSources);
      into.AddChildAmount(PositionName(w.n + 1 + p), S(p).v.Get(7102), 2, false);
    }
  w.Skip(3);
  for (int p = 0; p < 2; ++p)
    for (int k : {0, 2}) into.AddChildAmount(PositionName(w.n + p + k), S(p).v.Get(7104 + k / 2), 2, false);
  w.Skip(4);
  for (int c : {7106, 7107, 7200, 7201, 7202})
    for (int p = 0; p < 2; ++p) w.Amount(S(p).v.Get(c));
  // Section G of the main page.
  for (int c : {7109, 7110, 7111, 7106, 7113, 7115, 7116}) w.Amount(M(c));
  // Section H: the taxpayer's four, then the spouse's.
  for (int p = 0; p < 2; ++p) {
    const bool on = !M(7121 + p).IsZero() || !M(7123 + p).IsZero() || !M(7125 + p).IsZero() || !M(7127 + p).IsZero();
    for (int k = 0; k < 4; ++k)
      if (on) into.AddChildAmount(PositionName(w.n + p + 2 * k), M(7121 + p + 2 * k), 2, k == 0);
  }
  w.Skip(8);
  for (int c = 7129; c <= 7132; ++c) w.Amount(M(c));
  if (v28)
    for (int c = 7210; c <= 7237; ++c) w.Amount(M(c), 2, c == 7210 || c == 7235);
  w.Amount(M(7137), 2, true);
  w.Amount(M(7138));
  w.Amount(M(7139));
  w.Amount(M(7140), 0, true);
  w.Amount(M(7141), 2, true);
  w.Amount(M(7142));
  if (v28 && !M(7142).IsZero()) into.AddChildText(PositionName(w.n - 1, "A"), NormalizeSpaces(m.additionTitles));
  w.Amount(M(7143));
  w.Amount(M(7144));
  w.Amount(M(7145), 2, true);
  for (int p = 0; p < 2; ++p)
    for (int k : {0, 2}) into.AddChildAmount(PositionName(w.n + p + k), M(7151 + p + k), 2, false);
  w.Skip(4);
  w.Amount(M(7155));
  w.Amount(M(7156));
  w.Amount(M(7157), 2, true);
  w.Amount(M(7159));
  w.Amount(M(7172), 0, true);
  w.Amount(M(7173), 2, true);
  const bool overpaid = CAmount() < M(7175);
  w.AmountIf(!overpaid, M(7174), 2, true);
  w.AmountIf(overpaid, M(7175), 2, true);
  // The monthly advances, line by line, "należne" before "zapłacone".
  const pit36::PositionTable& table = Positions(formVariant);
  for (int p = 0; p < 2; ++p)
    for (int line = 0; line < 13; ++line) {
      const CAmount due = S(p).v.Get(DueControl(line)), paid = S(p).v.Get(PaidControl(line));
      if (due.IsZero() && paid.IsZero()) continue;
      into.AddChildAmount(PositionName(table.PositionOf(false, p, DueControl(line))), due, 0, line == 11);
      into.AddChildAmount(PositionName(table.PositionOf(false, p, PaidControl(line))), paid, 0, false);
    }
  w.n = 346 + after;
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
  if (CAmount() < M(7199)) into.AddChildAmount(PositionName(w.n + 2), M(7199), 2, true);
  else into.AddChildAmount(PositionName(w.n), M(7198), 2, true);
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
    withWz += v28 && wz1[p].GetPageCount() > 0 ? 1 : 0;
  }
  w.Count(withB);
  w.Count(withBr);
  // The PIT/WZ count of (28) is placed here under a temporary name.
  if (withWz > 0) into.AddChildText("zwz", std::to_string(withWz));
  w.Skip();
  w.Count(withIp);
  w.Skip(2);
  w.Mark(IsPitDAttached());
  w.Mark(IsPitDAttached() && pitD.NeedsPit2K());
  // PIT/D on another return: temporary names here, numbered below.
  if (!IsPitDAttached() && PitDElsewhere()) {
    into.AddChildText("h1", std::to_string(m.pitDFiler));
    into.AddChildText("h2", std::to_string(m.pitDReturn + 1));
    if (m.pitDFiler == 2) {
      const TaxpayerIdFields& s = persons[1];
      into.AddChildText("h3", annual::JoinSpouseText({s.nip.empty() ? s.pesel : s.nip, s.lastName, s.firstName,
                                                      m.spouseOffice}));
    }
  }
  w.Count(withM);
  w.Mark(IsPitOUsed());
  w.Count(countries);
  into.RenameElements("zwz", PositionName(490), false);
  w.n = 461 + late;
  for (int h = 1; h <= 3; ++h) into.RenameElements("h" + std::to_string(h), PositionName(w.n + h - 1), false);
  w.Skip(3);
  if (CAmount() < M(7259) && !m.holder.empty()) {
    const std::string country = m.iban.substr(0, 2);
    if (m.claimTaxpayer) into.AddChildText(PositionName(w.n, "_1"), "1");
    if (m.claimSpouse) into.AddChildText(PositionName(w.n, "_2"), "1");
    into.AddChildText(PositionName(w.n + 1), m.holder);
    if (country != "PL") {
      into.AddChildText(PositionName(w.n + 2, "A"), country);
      into.AddChildText(PositionName(w.n + 3, "_2"), m.swift);
    }
    into.AddChildText(PositionName(w.n + 3, "_1"), m.iban);
  }
  w.Skip(4);
  if (w.n != 468 + late) {
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  if (S(0).Mark(2547)) into.AddChildText(PositionName(w.n, "_1"), "1");
  if (S(1).Mark(2547)) into.AddChildText(PositionName(w.n, "_2"), "1");
  return true;
}

bool Return::WriteAttachments(XmlElemRef& att) const {
  for (int p = 0; p < 2; ++p)
    if (pitB[p].GetPageCount() > 0 && !pitB[p].WriteXml(att, false, false)) return false;
  if (Is28())
    for (int p = 0; p < 2; ++p)
      if (wz1[p].GetPageCount() > 0 && !wz1[p].WriteXml(att)) return false;
  if (IsPitDAttached()) {
    if (!pitD.WriteXml(att)) return false;
    if (pitD.NeedsPit2K() && !pit2K.WriteXml(att)) return false;
  }
  for (int p = 0; p < 2; ++p)
    if (!pitM[p].IsEmpty() && !pitM[p].WriteXml(att)) return false;
  if (IsPitOUsed() && !pitO.WriteXml(att)) return false;
  for (int p = 0; p < 2; ++p)
    if (pitZG[p].CountCountries() > 0 && !pitZG[p].WriteXml(att, false)) return false;
  // A justification the writer refuses (told) leaves the return without it.
  if (mainPage.purpose > 0 && !justification.empty())
    WriteOrdZuXml(justification, att, kOrdZuEdition[Is28() ? 1 : 0]);
  return true;
}

bool Return::AcceptsVariant(const std::string& variant, const std::string& schema) {
  for (std::uint8_t v = 0; v < 2; ++v)
    if (variant == kPaths[v].variant && schema == kPaths[v].schema) {
      formVariant = v;
      return true;
    }
  return false;
}

int Return::ReadPitWz(int p, const XmlElemRef& attachments, bool interactive) {
  return Is28() ? wz1[p].ReadXml(attachments, interactive, taxYear, 2) : 0;
}

void Return::ReadPositions(const XmlElemRef& document) {
  const std::vector<std::string> t = attach::ReadPositionTexts(document, kTableSize);
  std::map<std::string, std::string> named = pit36::SuffixedPositions(document);
  const bool v28 = Is28();
  const int before = v28 ? 4 : 0, after = v28 ? 32 : 0, late = v28 ? 33 : 0;
  auto text = [&](int n) { return t[static_cast<std::size_t>(n)]; };
  auto key = [](int n, const char* suffix) { return std::to_string(n) + suffix; };
  const pit36::PositionTable& table = Positions(formVariant);
  for (const auto& [position, slot] : table.All())
    (slot.main ? mainPage.v[slot.control] : S(slot.person).v[slot.control]) =
        stored.Amount(attach::FieldName(position), text(position));
  PIT36_29::MainPg& m = mainPage;
  m.method = std::max(0, stored.Integer("P_6", text(6), 0, 9) - 1);
  if (text(11) == "2") m.purpose = 2;
  for (int p = 0; p < 2; ++p) {
    PIT36_29::SubjPg& s = S(p);
    s.marks[7205] = text(7 + p) == "1" ? 1 : 0;
    for (const PIT36_29::MarkPosition& mk : MarksOf(1))
      s.marks[mk.control] = (v28 || mk.control < 6911) && text(mk.taxpayer + p) == "1" ? 1 : 0;
    const std::string year7f = key(Row().firstPosition, p == 0 ? "_1" : "_2");
    s.year7f = static_cast<std::int16_t>(stored.Integer("P_" + year7f, named[year7f], 0, 9999));
    s.lossSources = named[key(185 + before, p == 0 ? "_1" : "_2")];
    s.marks[2547] = named[key(468 + late, p == 0 ? "_1" : "_2")] == "1" ? 1 : 0;
  }
  m.additionTitles = v28 ? named[key(258, "A")] : std::string();
  m.krs = text(440 + after);
  m.oppPurpose = text(442 + after);
  m.oppConsent = text(443 + after) == "1";
  m.oppInfo = text(444 + after);
  m.pitDFiler = stored.Integer(attach::FieldName(461 + late), text(461 + late), 0, 2);
  m.pitDReturn =
      std::max(0, stored.Integer(attach::FieldName(462 + late), text(462 + late), 0, 9) - 1);
  if (!text(463 + late).empty() && !joint) {
    const annual::SpouseText s = annual::SplitSpouseText(text(463 + late));
    (s.identifier.size() == 10 ? persons[1].nip : persons[1].pesel) = s.identifier;
    persons[1].lastName = s.surname;
    persons[1].firstName = s.firstName;
    m.spouseOffice = s.office;
  }
  m.claimTaxpayer = named[key(464 + late, "_1")] == "1";
  m.claimSpouse = named[key(464 + late, "_2")] == "1";
  m.holder = text(465 + late);
  m.iban = named[key(467 + late, "_1")];
  m.swift = named[key(467 + late, "_2")];
}

}  // namespace PIT36_27
