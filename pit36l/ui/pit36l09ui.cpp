#include <memory>

#include "edeclarations/kit/edekopen.h"
#include "pit36l/edition9/pit36luptodate.h"
#include "pit36l/edition9/variants.h"
#include "pit36l/ui/flatsheet.h"
#include "pit36l/ui/pit36leditions.h"

namespace PIT36L09 {

FlatLayout MakeLayout(PIT36LReturn& r) {
  PIT36LPg& pg = r.Page;
  const int h = r.Variant();
  const bool v15 = h == 6, estate = v15 && r.IsEstate();
  FlatLayout layout;
  layout.title = estate ? QStringLiteral("PIT-36LS") : QStringLiteral("PIT-36L");
  layout.templateId = static_cast<unsigned>(r.Row(h < 7 ? h : 6).templateId);
  layout.identityEditable = false;
  layout.laterAttachments = false;
  layout.earlyPitB = pg.HasBusiness() ? &r.Business : nullptr;
  layout.pitZgPage = r.HasPitZgPage();
  layout.correctionBox = true;
  layout.transferSymbol = estate ? "PT36LS" : "PIT36L";
  FlatLayoutBuilder b(layout, [h](int f) { return Number(f, h); });
  auto at = [&pg](int f) { return [&pg, f] { return pg.P(f); }; };
  auto typed = [&pg](int f) { return [&pg, f] { return pg.Typed(f); }; };
  auto enter = [&pg](int f) { return [&pg, f](CAmount a) { pg.EnterDeduction(f, a); }; };
  auto deduction = [&](int ctrl, int f, const char* caption, int digits, bool enabled = true) {
    b.Entry(ctrl, f, caption, digits, 2, typed(f), enter(f), enabled);
  };

  b.Heading("C. INFORMACJE DODATKOWE");
  b.Check(6900, 10, "Dokumentacja wg art.25a ust.1", &pg.Mark[10]);
  b.Check(6901, 0, "Doliczenie wg art.44 ust.7f", &pg.Mark[12], {}, false);
  b.Entry(6902, 0, "Rok zwolnienia wg art.44 ust.7a", 4, 0, [] { return CAmount(); }, [](CAmount) {}, false);
  // Position 12 in every variant, shown disabled and never stored.
  layout.fields.back().label = QStringLiteral("12.");
  layout.fields.back().grouping = false;
  if (v15) b.Check(2547, 153, "Podatnik posiada ważną KDR", &pg.LargeFamilyCard, {}, !estate);

  b.Heading("D. DOCHODY");
  b.IncomeRows(13, [&pg](int f) { return pg.P(f); });

  b.Heading("E. ODLICZENIA OD DOCHODU");
  if (v15) deduction(6811, 23, "Zwolnienie wg art.21 ust.1 pkt 63b", 8);
  b.Text(6812, v15 ? 24 : 0, "Straty z lat ubiegłych (wymienić źródła):", &pg.LossSources, 50);
  deduction(6813, 25, "Straty z lat ubiegłych", 8);
  if (v15) deduction(6814, 26, "Strata nieodliczona przez zmarłego", 8, estate);
  deduction(6815, 27, "Składki na ubezpieczenia społeczne", 6, !estate);
  b.Entry(6816, 28, "- w tym zapłacone za granicą", 6, 2, at(28), enter(28), !estate);
  deduction(6817, 29, "Wpłaty na IKZE", 6, !estate);
  if (v15) deduction(6818, 30, "Inne odliczenia", 8);
  b.Static(6819, 31, "Dochód po odliczeniach", at(31));
  if (h >= 3) {
    b.Entry(6897, 32, "Koszty kwalifikowane (wg PIT/BR)", 6, 2, at(32), enter(32));
    b.Static(6898, 33, "- odliczenie w roku podatkowym", at(33));
    b.Static(6899, 34, "- do odliczenia w latach następnych", at(34));
  }

  b.Heading("F. USTALENIE PODSTAWY OPODATKOWANIA");
  b.LostDeductionRows(35, [&pg](int f) { return pg.P(f); });
  b.Static(6826, 41, "Dochód do opodatkowania", at(41));
  b.Static(6827, 42, "Podstawa obliczenia podatku", at(42), 0);

  b.Heading("G. OBLICZENIE PODATKU");
  b.Static(6828, 43, "Obliczony podatek", at(43));
  b.Entry(6829, 44, "Doliczenia do podatku", 8, 2, at(44), enter(44));
  b.Static(6830, 45, "Podatek zapłacony za granicą", at(45));
  b.Static(6831, 46, "Podatek", at(46));
  b.Static(6832, 47, "Składki na ubezp. zdrowotne", at(47));
  b.Static(6833, 48, "- w tym zapłacone za granicą", at(48));
  b.Static(6834, 49, "Ulga wg art.27g", at(49));
  if (v15) deduction(6835, 50, "Inne", 6);
  b.SettlementRows(51, [&pg](int f) { return pg.P(f); });

  b.Heading("K. KWOTA DO ZAPŁATY / NADPŁATA");
  b.Static(6841, 108, "Wpłacone zaliczki", at(108), 0);
  if (h == 0) b.Static(6842, kTax30e, "Podatek wg art.30e", at(kTax30e), 0);
  b.Entry(6843, 110, "Podatek wg art.29, 30 i 30a", 8, 0, at(110), enter(110));
  b.Entry(6844, 111, "(R1) Podatek wg art.30a ust.1", 8, 2, at(111), enter(111));
  b.Entry(6845, 112, "(R2) Podatek wg art.30a ust.9", 8, 2, at(112), enter(112));
  if (h <= 4) {
    b.Entry(6846, kR3, "(R3) Podatek wg art.30a ust.10", 8, 2, at(kR3), enter(kR3));
    b.Static(6847, 113, "R1 - (R2 + R3)", at(113));
    b.Static(6848, kRMinusR1, "(R2 + R3) - R1", at(kRMinusR1));
  } else {
    b.Static(6847, 113, "R1 - R2", at(113));
  }
  b.Static(6849, 114, "DO ZAPŁATY", at(114));
  b.Static(6850, 115, "NADPŁATA", at(115));

  AddFlatTail(b, layout, pg,
              {141, "Cel szczegółowy 1%:", [&pg]() -> CAmount& { return pg.P(142); },
               [&pg] { pg.RecalcOppAmount(true); }, at(17), at(108), at(115),
               [h](int m) { return Number(128 + m, h); },
               [v15, h](int m) { return v15 ? DueNumber15(m) : MonthDueNumber(m, h); },
               [v15](int m) { return v15 ? PaidNumber15(m) : 0; }});
  // No refund account on these forms.
  layout.holder = layout.iban = layout.swift = layout.currency = nullptr;
  return layout;
}

void CreateReturn(const pit36lui::NewReturn& n, QWidget* parent) {
  PIT36LReturn r(n.owner, static_cast<std::int16_t>(n.year), n.estate);
  pit36lui::TakeOwner(r, n);
  if (!r.FillNewReturn(*n.sources, true)) return;
  RunFlatSheet(r, MakeLayout(r), true, true, parent);
}

void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent) {
  PIT36LReturn r(row.id, 0, row.symbol == "PIT-36LS");
  r.StoredDeclRef = row.ref;
  if (!r.ReadXml(row.document, row.filler, true)) return;
  const bool updated = CheckUpToDate(r);
  RunFlatSheet(r, MakeLayout(r), row.edekFlag != 0, updated, parent);
}

}  // namespace PIT36L09
