#include <memory>

#include "edeclarations/kit/edekopen.h"
#include "pit36l/edition16/pit36lreturn.h"
#include "pit36l/edition16/pit36luptodate.h"
#include "pit36l/edition16/variants.h"
#include "pit36l/ui/flatsheet.h"
#include "pit36l/ui/pit36leditions.h"

namespace PIT36L16 {

FlatLayout MakeLayout(PIT36LReturn& r) {
  PIT36LPg& pg = r.Page;
  const int v = pg.VariantIndex;
  const bool v17 = v == 1;
  FlatLayout layout;
  layout.templateId = static_cast<unsigned>(kVariants[v].templateId);
  layout.identityEditable = false;
  layout.asksCurrency = false;
  FlatLayoutBuilder b(layout, [v](int p) { return NumberIn(v, p); });
  auto at = [&pg](int p) { return [&pg, p] { return pg.P(p); }; };
  const FlatLayoutBuilder::Values value = [&pg](int p) { return pg.P(p); };
  auto typed = [&pg](int p) { return [&pg, p] { return pg.Typed(p); }; };
  auto enter = [&pg](int p) { return [&pg, p](CAmount a) { pg.Enter(p, a); }; };
  auto mark = [&pg](int p) { return &pg.Mark[static_cast<std::size_t>(p)]; };
  // Ticking one of a pair clears the other.
  auto exclusive = [&pg](int p, int other) {
    return [&pg, p, other] {
      if (pg.Mark[static_cast<std::size_t>(p)]) pg.Mark[static_cast<std::size_t>(other)] = false;
    };
  };

  b.Heading("C. INFORMACJE DODATKOWE");
  b.Check(6903, 11, "Korekta cen transferowych wg art.23q", mark(11));
  b.Check(6901, 12, "Doliczenie wg art.44 ust.7f", mark(12));
  if (!v17) b.Year(6902, "12a", "Rok zwolnienia wg art.44 ust.7a", &pg.ExemptionYear);
  b.Check(6904, 13, "Wniosek o zwrot odliczenia wg art.26ea", mark(13));
  b.Check(6905, 14, "Ustalanie daty przychodów wg art.14 ust.1j", mark(14));
  b.Check(6906, 15, "Ustalanie różnic kursowych wg art.14b ust.2", mark(15), exclusive(15, 16));
  b.Check(6907, 16, "Rezygnacja z powyższego - tj. art.14b ust.2", mark(16), exclusive(16, 15));
  b.Check(6908, 17, "Prowadzenie ksiąg rachunkowych wg art.24a ust.5", mark(17));
  b.Check(6909, 18, "Kwartalne wpłacanie zaliczek wg art.44 ust.3h", mark(18), exclusive(18, 19));
  b.Check(6910, 19, "Zaliczki w uproszczonej formie wg art.44 ust.6b", mark(19), exclusive(19, 18));
  if (v17) {
    b.Check(6911, 20, "Rezygnacja z formy uproszczonej wg art.52r", mark(20));
    b.Check(6912, 21, "Złożono sprawozdanie APA-P", mark(21));
  }
  b.Check(2547, 0, "Podatnik posiada ważną Kartę Dużej Rodziny", &pg.LargeFamilyCard);

  b.Heading("D. DOCHODY");
  b.IncomeRows(22, value);

  b.Heading("E. ODLICZENIA OD DOCHODU");
  b.Entry(6811, 32, "Zwolnienie wg art.21 ust.1 pkt 63b", 8, 2, typed(32), enter(32));
  b.Text(6812, 33, "Straty z lat ubiegłych (wymienić źródła):", &pg.LossSources, 50);
  b.Entry(6813, 34, "Straty z lat ubiegłych", 8, 2, typed(34), enter(34));
  b.Entry(6815, 35, "Składki na ubezpieczenia społeczne", 6, 2, typed(35), enter(35));
  b.Entry(6816, 36, "- w tym zagraniczne", 6, 2, at(36), enter(36));
  b.Static(6914, 37, "Odliczenia z PIT/O", at(37));
  b.Static(6819, 38, "Dochód po odliczeniach", at(38));
  b.Entry(6897, 39, "Koszty kwalifikowane (wg PIT/BR)", 6, 2, at(39), enter(39));
  b.Static(6898, 40, "- odliczenie w roku podatkowym", at(40));
  b.Static(6899, 41, "- do odliczenia w latach nastepnych", at(41));

  b.Heading("F. USTALENIE PODSTAWY OPODATKOWANIA / STRATY");
  const char* losses[] = {"Odliczenia, do których utracono prawo", "Zwiększenie podstawy opodatkowania",
                          "Zmniejszenie straty z dział. pozaroln.", "Zmniejszenie straty z produkcji rolnej",
                          "Strata z dział. pozaroln. po zmniejszeniu", "Strata z produkcji rolnej po zmniejszeniu"};
  for (int i = 0; i < 6; ++i) b.Static(6820 + i, 42 + i, losses[i], at(42 + i));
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
    for (int i = 0; i < 15; ++i) b.Static(6918 + i, 48 + i, debts[i], at(48 + i));
  }

  b.Heading("G. OBLICZENIE PODATKU");
  b.Static(6826, 63, "Dochód do opodatkowania", at(63));
  b.Static(6827, 64, "Podstawa obliczenia podatku", at(64), 0);
  b.Static(6828, 65, "Obliczony podatek", at(65));
  if (v17) b.Text(6917, 0, "Doliczenia do podatku (wymienić tytuły):", &pg.AdditionTitles, 50);
  b.Entry(6829, 66, "Doliczenia do podatku", 8, 2, at(66), enter(66));
  b.Static(6830, 67, "Podatek zapłacony za granicą", at(67));
  b.Static(6831, 68, "Podatek", at(68));

  b.Heading("H. ODLICZENIA OD PODATKU");
  b.Static(6832, 69, "Składki na ubezp. zdrowotne", at(69));
  b.Static(6833, 70, "- w tym zagraniczne", at(70));
  b.Static(6915, 71, "Odliczenia z PIT/O", at(71));

  b.Heading("I. OBLICZENIE ZOBOWIĄZANIA PODATKOWEGO");
  b.SettlementRows(72, value);

  b.Heading("K. KWOTA DO ZAPŁATY");
  b.Static(6841, 129, "Wpłacone zaliczki", at(129), 0);
  if (v17) b.Static(6913, 130, "Podatek wg art.30g minus należny", [] { return CAmount(); });
  b.Entry(6843, 131, "Podatek wg art.29, 30 i 30a", 8, 0, at(131), enter(131));
  b.Entry(6844, 132, "(R1) Podatek wg art.30a ust.1", 8, 2, at(132), enter(132));
  b.Entry(6845, 133, "(R2) Podatek wg art.30a ust.9", 8, 2, at(133), enter(133));
  b.Static(6847, 134, "R1 - R2", at(134), 0);
  b.Entry(6916, 135, "Podatek wykazany w PIT/IP", 8, 0, at(135), enter(135));
  b.Static(6849, 136, "DO ZAPŁATY", at(136));
  b.Static(6850, 137, "NADPŁATA", at(137));

  const auto num = [v](int p) { return NumberIn(v, p); };
  AddFlatTail(b, layout, pg,
              {163, "Cel szczegółowy 1%:", [&pg]() -> CAmount& { return pg.P(164); }, [&pg] { pg.RecalcOpp(true); },
               at(26), at(129), at(137), [num](int m) { return num(150 + m); },
               [num](int m) { return num(m < 6 ? 77 + m : m < 12 ? 101 + m - 6 : 107); },
               [num](int m) { return num(m < 6 ? 95 + m : m < 12 ? 122 + m - 6 : 128); }});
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

}  // namespace PIT36L16
