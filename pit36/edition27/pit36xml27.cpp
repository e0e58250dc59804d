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

using pit36::PositionName;

constexpr int kOrdZuEdition[2] = {2, 4};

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
  const PIT36_29::PrintFields& f = Layout().print;
  const bool v28 = Is28();
  pit36::Numbered w(into, 6);
  WriteOpening(w);
  WriteMarks(w);
  WritePairs(w, {7206, 7207});
  // Section E: edition (29)'s rows without the processed plant products
  // (7240) and the graduate internships (7238), which the table lacks.
  WriteIncomeRows(w, PIT36_29::kRows);
  // PIT/M, then section F: each person's pair together.
  WritePersonCrosswise(w, 7091, 2);
  WritePairs(w, {7099, 7100});
  for (int p = 0; p < 2; ++p)
    if (!S(p).v.Get(7102).IsZero()) {
      into.AddChildText(PositionName(w.n, p == 0 ? "_1" : "_2"), S(p).lossSources);
      into.AddChildAmount(PositionName(w.n + 1 + p), S(p).v.Get(7102), 2, false);
    }
  w.Skip(3);
  WritePersonCrosswise(w, 7104, 0);
  WritePairs(w, {7106, 7107, 7200, 7201, 7202});
  // Section G of the main page.
  for (int c : {7109, 7110, 7111, 7106, 7113, 7115, 7116}) w.Amount(M(c));
  WriteLossSection(w);
  if (v28)
    for (int c = 7210; c <= 7237; ++c) w.Amount(M(c), 2, c == 7210 || c == 7235);
  WriteIncomeForTax(w);
  w.Amount(M(7142));
  if (v28 && !M(7142).IsZero()) into.AddChildText(PositionName(w.n - 1, "A"), NormalizeSpaces(m.additionTitles));
  WriteTaxAfterForeign(w);
  WriteMainCrosswise(w, 7151, 2, 0);
  w.Amount(M(7155));
  w.Amount(M(7156));
  WriteTaxDueToOrganisation(w);
  // The PIT/WZ count of (28) after PIT/BR's, the PIT/D trio after PIT-2K.
  WriteAttachmentCounts(w, true, true);
  w.n = f.pitDElsewhere + 3;
  WriteAccountAndCards(into);
  w.Skip(4);
  if (w.n != f.kdr) {
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  return true;
}

bool Return::WriteAttachments(XmlElemRef& att) const {
  for (int p = 0; p < 2; ++p)
    if (pitB[p].GetPageCount() > 0 && !pitB[p].WriteXml(att, false, false)) return false;
  if (Is28())
    for (int p = 0; p < 2; ++p)
      if (wz1[p].GetPageCount() > 0 && !wz1[p].WriteXml(att)) return false;
  if (!WritePersonalAttachments(att, false)) return false;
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

}  // namespace PIT36_27
