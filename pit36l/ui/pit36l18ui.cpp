#include "pit36l/edition18/pit36lreturn.h"
#include "pit36l/edition18/pit36luptodate.h"
#include "pit36l/edition18/variants.h"
#include "pit36l/ui/numberedlayout.h"

namespace PIT36L18 {

FlatLayout MakeLayout(PIT36LReturn& r) {
  using Part = NumberedLayout::Part;
  PIT36LPg& pg = r.Page;
  NumberedLayout n(pg, kVariants[0].templateId);
  n.layout.identityEditable = false;

  n.Heading(Part::Information);
  n.Mark(6903, 11);
  n.Mark(6901, 12, false);
  n.AdvanceMarks();
  n.Mark(6912, 20);
  n.LargeFamilyCard();

  n.Income();

  n.Heading(Part::Deductions);
  n.InTurnDeductions(pg);
  n.PitOAndResearch([&pg](CAmount a) { pg.EnterDeduction(37, a); });

  n.Heading(Part::Base);
  n.BadDebts("Dochód do opodatkowania", true, [&pg] { pg.RecalcTax(true); }, "Podstawa opodatkowania po odliczeniu");

  n.Heading(Part::Tax);
  n.IncomeToTax(63);
  n.TaxRows("Podstawa obliczenia podatku", 66);

  n.Heading(Part::TaxDeductions);
  n.HealthFromTax();
  n.PitOFromTax();

  n.Settlement();
  n.ToPay({.pitIpRecomputesR1R2 = true});
  return n.Finish();
}

void CreateReturn(const pit36lui::NewReturn& n, QWidget* parent) {
  pit36lui::CreateNumbered<PIT36LReturn>(n, parent);
}

void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent) {
  pit36lui::OpenNumbered<PIT36LReturn>(row, parent);
}

}  // namespace PIT36L18
