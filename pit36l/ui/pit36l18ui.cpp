#include <memory>

#include "edeclarations/kit/edekopen.h"
#include "pit36l/edition18/pit36lreturn.h"
#include "pit36l/edition18/pit36luptodate.h"
#include "pit36l/edition18/variants.h"
#include "pit36l/ui/flatsheet.h"
#include "pit36l/ui/pit36leditions.h"

namespace PIT36L18 {

FlatLayout MakeLayout(PIT36LReturn& r) {
  PIT36LPg& pg = r.Page;
  FlatLayout layout;
  layout.templateId = static_cast<unsigned>(kVariants[0].templateId);
  layout.identityEditable = false;
  FlatLayoutBuilder b(layout, [](int p) { return p; });
  auto at = [&pg](int p) { return [&pg, p] { return pg.P(p); }; };
  const FlatLayoutBuilder::Values value = [&pg](int p) { return pg.P(p); };
  auto typed = [&pg](int p) { return [&pg, p] { return pg.Typed(p); }; };
  auto deduction = [&pg](int p) { return [&pg, p](CAmount a) { pg.EnterDeduction(p, a); }; };
  auto mark = [&pg](int p) { return &pg.Mark[static_cast<std::size_t>(p)]; };
  auto exclusive = [&pg](int p, int other) {
    return [&pg, p, other] {
      if (pg.Mark[static_cast<std::size_t>(p)]) pg.Mark[static_cast<std::size_t>(other)] = false;
    };
  };

  b.Heading("C. INFORMACJE DODATKOWE");
  b.Check(6903, 11, "Korekta cen transferowych wg art.23q", mark(11));
  b.Check(6901, 12, "Doliczenie wg art.44 ust.7f", mark(12), {}, false);
  b.Check(6904, 13, "Wniosek o zwrot odliczenia wg art.26ea", mark(13));
  b.Check(6905, 14, "Ustalanie daty przychodów wg art.14 ust.1j", mark(14));
  b.Check(6906, 15, "Ustalanie różnic kursowych wg art.14b ust.2", mark(15), exclusive(15, 16));
  b.Check(6907, 16, "Rezygnacja z powyższego - tj. art.14b ust.2", mark(16), exclusive(16, 15));
  b.Check(6908, 17, "Prowadzenie ksiąg rachunkowych wg art.24a ust.5", mark(17));
  b.Check(6909, 18, "Kwartalne wpłacanie zaliczek wg art.44 ust.3h", mark(18), exclusive(18, 19));
  b.Check(6910, 19, "Zaliczki w uproszczonej formie wg art.44 ust.6b", mark(19), exclusive(19, 18));
  b.Check(6912, 20, "Złożono sprawozdanie APA-P", mark(20));
  b.Check(2547, 0, "Podatnik posiada ważną Kartę Dużej Rodziny", &pg.LargeFamilyCard);

  b.Heading("D. DOCHODY");
  b.IncomeRows(21, value);

  b.Heading("E. ODLICZENIA OD DOCHODU");
  b.Entry(6811, 31, "Zwolnienie wg art.21 ust.1 pkt 63b", 8, 2, typed(31), deduction(31));
  b.Text(6812, 32, "Straty z lat ubiegłych (wymienić źródła):", &pg.LossSources, 50);
  b.Entry(6813, 33, "Straty z lat ubiegłych", 8, 2, typed(33), deduction(33));
  b.Entry(6815, 34, "Składki na ubezpieczenia społeczne", 6, 2, typed(34), deduction(34));
  b.Static(6914, 35, "Odliczenia z PIT/O", at(35));
  b.Static(6819, 36, "Dochód po odliczeniach", at(36));
  b.Entry(6897, 37, "Koszty kwalifikowane (wg PIT/BR)", 6, 2, at(37), deduction(37));
  b.Static(6898, 38, "- odliczenie w roku podatkowym", at(38));
  b.Static(6899, 39, "- do odliczenia w latach nastepnych", at(39));

  b.Heading("F. USTALENIE PODSTAWY OPODATKOWANIA / STRATY");
  b.LossRows(40, value);
  b.Static(6918, 56, "Dochód do opodatkowania", at(56));
  b.Static(8371, 57, "Zwiększenie podstawy opodatkowania", at(57));
  b.Static(8372, 58, "Zmniejszenie podstawy opodatkowania", at(58));
  b.Static(8373, 59, "Podstawa po zwiększeniu i zmniejszeniu", at(59));
  b.Static(8374, 60, "Zmniejszenie na kolejne lata", at(60));
  b.Entry(8375, 61, "Zmniejszenie z poprzednich lat", 8, 2, at(61), [&pg](CAmount a) {
    pg.P(61) = a;
    pg.RecalcTax(true);
  });
  b.Static(6931, 62, "Podstawa opodatkowania po odliczeniu", at(62));

  b.Heading("G. OBLICZENIE PODATKU");
  b.Static(6826, 63, "Dochód do opodatkowania", at(63));
  b.Static(6827, 64, "Podstawa obliczenia podatku", at(64), 0);
  b.Static(6828, 65, "Obliczony podatek", at(65));
  b.Text(6917, 66, "Doliczenia do podatku (wymienić tytuły):", &pg.AdditionTitles, 50);
  b.Entry(6829, 67, "Doliczenia do podatku", 8, 2, at(67), [&pg](CAmount a) {
    pg.P(67) = a;
    pg.RecalcTaxDue(true);
  });
  b.Static(6830, 68, "Podatek zapłacony za granicą", at(68));
  b.Static(6831, 69, "Podatek", at(69));

  b.Heading("H. ODLICZENIA OD PODATKU");
  b.Static(6832, 70, "Składki na ubezp. zdrowotne", at(70));
  b.Static(6915, 71, "Odliczenia z PIT/O", at(71));

  b.Heading("I. OBLICZENIE ZOBOWIĄZANIA PODATKOWEGO");
  b.SettlementRows(72, value);

  b.Heading("K. KWOTA DO ZAPŁATY");
  b.Static(6841, 129, "Wpłacone zaliczki", at(129), 0);
  b.Static(6913, 130, "Podatek wg art.30g minus należny", [] { return CAmount(); });
  auto toPay = [&pg](int p) {
    return [&pg, p](CAmount a) {
      pg.P(p) = a;
      pg.RecalcR1R2(true);
    };
  };
  b.Entry(6843, 131, "Podatek wg art.29, 30 i 30a", 8, 0, at(131), toPay(131));
  b.Entry(6844, 132, "(R1) Podatek wg art.30a ust.1", 8, 2, at(132), toPay(132));
  b.Entry(6845, 133, "(R2) Podatek wg art.30a ust.9", 8, 2, at(133), toPay(133));
  b.Static(6847, 134, "R1 - R2", at(134));
  b.Entry(6916, 135, "Podatek wykazany w PIT/IP", 8, 0, at(135), toPay(135));
  b.Static(6849, 136, "DO ZAPŁATY", at(136));
  b.Static(6850, 137, "NADPŁATA", at(137));

  AddFlatTail(b, layout, pg,
              {163, "Cel szczegółowy 1%:", [&pg]() -> CAmount& { return pg.P(164); }, [&pg] { pg.RecalcOpp(true); },
               at(25), at(129), at(137), [](int m) { return 150 + m; },
               [](int m) { return m < 6 ? 77 + m : m < 12 ? 101 + m - 6 : 107; },
               [](int m) { return m < 6 ? 95 + m : m < 12 ? 122 + m - 6 : 128; }});
  return layout;
}

void CreateReturn(const pit36lui::NewReturn& n, QWidget* parent) {
  PIT36LReturn r(n.owner, static_cast<std::int16_t>(n.year));
  pit36lui::TakeOwner(r, n);
  if (!r.FillNewReturn(*n.sources, true)) return;
  RunFlatSheet(r, MakeLayout(r), true, true, parent);
}

void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent) {
  PIT36LReturn r(row.id, 0);
  r.StoredDeclRef = row.ref;
  if (!r.ReadXml(row.document, row.filler, true)) return;
  const bool updated = CheckUpToDate(r);
  RunFlatSheet(r, MakeLayout(r), row.edekFlag != 0, updated, parent);
}

}  // namespace PIT36L18
