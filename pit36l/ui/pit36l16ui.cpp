#include "pit36l/edition16/pit36lreturn.h"
#include "pit36l/edition16/pit36luptodate.h"
#include "pit36l/edition16/variants.h"
#include "pit36l/ui/numberedlayout.h"

namespace PIT36L16 {

FlatLayout MakeLayout(PIT36LReturn& r) {
  using Part = NumberedLayout::Part;
  PIT36LPg& pg = r.Page;
  const int v = pg.VariantIndex;
  const bool v17 = v == 1;
  NumberedLayout n(pg, kVariants[v].templateId);
  n.layout.identityEditable = false;
  n.layout.asksCurrency = false;
  auto enter = [&pg](int p) { return [&pg, p](CAmount a) { pg.Enter(p, a); }; };

  n.Heading(Part::Information);
  n.Mark(6903, 11);
  n.Mark(6901, 12);
  if (!v17) n.b.Year(6902, "12a", "Rok zwolnienia wg art.44 ust.7a", &pg.ExemptionYear);
  n.AdvanceMarks();
  n.Mark(6911, 20);
  n.Mark(6912, 21);
  n.LargeFamilyCard();

  n.Income();

  n.Heading(Part::Deductions);
  n.InTurnDeductions(pg);
  n.b.Entry(6816, 36, "- w tym zagraniczne", 6, 2, n.At(36), enter(36));
  n.PitOAndResearch(enter(39));

  n.Heading(Part::Base);
  n.LostDeductions();
  if (v17) {
    const char* debts[] = {"Dochód do opodatkowania",
                           "Wierzytelności zmniejszające podstawę",
                           "- w kolejnych 3 latach",
                           "Wierzytelności zwiększające stratę",
                           "Zobowiązania zwiększające podstawę",
                           "Zobowiązania zmniejszające stratę",
                           "Wierzytelności zwiększające podstawę",
                           "Wierzytelności zmniejszające stratę",
                           "Zobowiązania zmniejszające podstawę",
                           "- w kolejnych 3 latach",
                           "Zobowiązania zwiększające stratę",
                           "Razem zmniejszenie podstawy",
                           "Razem zwiększenie podstawy",
                           "Podstawa opodatkowania",
                           "Strata"};
    for (int i = 0; i < 15; ++i) n.b.Static(6918 + i, 48 + i, debts[i], n.At(48 + i));
  }

  n.Heading(Part::Tax);
  n.IncomeToTax(63);
  n.TaxRows("Podstawa obliczenia podatku", v17 ? NumberedLayout::kUnnumbered : NumberedLayout::kNone);

  n.Heading(Part::TaxDeductions);
  n.HealthFromTax();
  n.b.Static(6833, 70, "- w tym zagraniczne", n.At(70));
  n.PitOFromTax();

  n.Settlement();
  n.ToPay({.art30g = v17, .r1r2Decimals = 0, .pitIpRecomputesR1R2 = true});
  return n.Finish();
}

void CreateReturn(const pit36lui::NewReturn& n, QWidget* parent) {
  pit36lui::CreateNumbered<PIT36LReturn>(n, parent);
}

void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent) {
  pit36lui::OpenNumbered<PIT36LReturn>(row, parent);
}

}  // namespace PIT36L16
