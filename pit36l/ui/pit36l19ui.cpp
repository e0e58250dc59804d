#include <memory>

#include "edeclarations/kit/edekopen.h"
#include "pit36l/edition19/pit36lreturn.h"
#include "pit36l/edition19/pit36luptodate.h"
#include "pit36l/edition19/variants.h"
#include "pit36l/ui/flatsheet.h"
#include "pit36l/ui/pit36leditions.h"

namespace PIT36L19 {

FlatLayout MakeLayout(PIT36LReturn& r) {
  PIT36LPg& pg = r.Page;
  const int v = pg.VariantIndex;
  FlatLayout layout;
  layout.templateId = static_cast<unsigned>(kVariants[v].templateId);
  FlatLayoutBuilder b(layout, [v](int p) { return NumberIn(v, p); });
  auto at = [&pg](int p) { return [&pg, p] { return pg.P(p); }; };
  const FlatLayoutBuilder::Values value = [&pg](int p) { return pg.P(p); };
  auto typed = [&pg](int p) { return [&pg, p] { return pg.Typed(p); }; };
  auto deduction = [&pg](int step) { return [&pg, step](CAmount a) { pg.EnterDeduction(step, a); }; };
  auto mark = [&pg](int p) { return &pg.Mark[static_cast<std::size_t>(p)]; };
  // Ticking one of a pair clears the other.
  auto exclusive = [&pg](int p, int other) {
    return [&pg, p, other] {
      if (pg.Mark[static_cast<std::size_t>(p)]) pg.Mark[static_cast<std::size_t>(other)] = false;
    };
  };

  b.Heading("C. INFORMACJE DODATKOWE");
  b.Check(6901, 11, "Doliczenie wg art.44 ust.7f", mark(11), {}, false);
  b.Check(6904, 12, "Wniosek o zwrot odliczenia wg art.26ea", mark(12));
  b.Check(6905, 13, "Ustalanie daty przychodów wg art.14 ust.1j", mark(13));
  b.Check(6906, 14, "Ustalanie różnic kursowych wg art.14b ust.2", mark(14), exclusive(14, 15));
  b.Check(6907, 15, "Rezygnacja z powyższego - tj. art.14b ust.2", mark(15), exclusive(15, 14));
  b.Check(6908, 16, "Prowadzenie ksiąg rachunkowych wg art.24a ust.5", mark(16));
  b.Check(6909, 17, "Kwartalne wpłacanie zaliczek wg art.44 ust.3h", mark(17), exclusive(17, 18));
  b.Check(6910, 18, "Zaliczki w uproszczonej formie wg art.44 ust.6b", mark(18), exclusive(18, 17));
  b.Check(6912, 19, "Złożono sprawozdanie APA-P", mark(19));
  b.Check(8481, 20, "Zwolnienie wg art.21 ust.1 pkt 63b", mark(20), {}, false);
  b.Check(2547, 0, "Podatnik posiada ważną Kartę Dużej Rodziny", &pg.LargeFamilyCard);

  b.Heading("D. PRZYCHODY ZWOLNIONE");
  const char* exempt[] = {"Ulga na powrót   - art.21 ust.1 pkt 152", "Ulga dla rodziny  - art.21 ust.1 pkt 153",
                          "Ulga dla emeryta - art.21 ust.1 pkt 154"};
  for (int i = 0; i < 3; ++i) {
    const int p = 23 + 2 * i;
    b.Entry(2904 + i, p, exempt[i], 6, 2, at(p), [&pg, p](CAmount a) { pg.EnterExempt(p, a); }, pg.ExemptEditable);
  }
  if (v > 0)
    b.Entry(8531, 0, "Doliczenia wg art.45 ust.3a", 6, 2, [&pg] { return pg.RefundAddition; },
            [&pg](CAmount a) { pg.EnterExempt(8531, a); });

  b.Heading("E. DOCHODY");
  b.IncomeRows(28, value);

  b.Heading("F. ODLICZENIA OD DOCHODU");
  b.Text(6812, 38, "Straty z lat ubiegłych (wymienić źródła):", &pg.LossSources, 50);
  b.Entry(6813, 39, "Straty z lat ubiegłych", 8, 2, typed(39), deduction(1));
  b.Entry(6815, 40, "Składki na ubezpieczenia społeczne", 6, 2, typed(40), deduction(2));
  b.Entry(6832, 41, "Składki na ubezpieczenie zdrowotne", 6, 2, typed(41), deduction(3));
  b.Static(6914, 42, "Odliczenia z PIT/O", at(42));
  const std::pair<int, const char*> reliefs[] = {{8483, "Koszty działalności badawczo-rozwojowej"},
                                                 {8485, "Koszty wprowadzenia nowego produktu"},
                                                 {8487, "Koszty zwiększenia sprzedaży produktów"},
                                                 {8489, "Koszty działalności sportowej, kulturalnej..."},
                                                 {2556, "Wydatki na terminal płatniczy"},
                                                 {8491, "Koszty robotyzacji"}};
  for (int i = 0; i < 6; ++i) b.Entry(reliefs[i].first, 43 + i, reliefs[i].second, 8, 2, typed(43 + i), deduction(5 + i));
  b.Static(6819, 49, "Dochód po odliczeniach", at(49));

  b.Heading("G. USTALENIE PODSTAWY OPODATKOWANIA / STRATY");
  b.LossRows(50, value);
  b.Static(6918, 66, "Podstawa obliczenia podatku", at(66));
  b.Static(8371, 67, "Zwiększenie podstawy opodatkowania", at(67));
  b.Static(8372, 68, "Zmniejszenie podstawy opodatkowania", at(68));
  b.Static(8373, 69, "Podstawa po zwiększeniu i zmniejszeniu", at(69));
  b.Entry(8375, 70, "Zmniejszenie z poprzednich lat", 8, 2, at(70), [&pg](CAmount a) {
    pg.P(70) = a;
    pg.RecalcTax(true);
  });
  b.Static(6931, 71, v == 0 ? "Podstawa opodatkowania po odliczeniu" : "Podstawa obliczenia podatku po odliczeniu",
           at(71));
  if (v == 0) b.Static(6826, 72, "Dochód do opodatkowania", at(72));

  b.Heading("H. OBLICZENIE PODATKU");
  b.Static(6827, 73, v == 0 ? "Podstawa obliczenia podatku" : "Podstawa obliczenia podatku po zaokrągleniu", at(73),
           0);
  b.Static(6828, 74, "Obliczony podatek", at(74));
  b.Text(6917, 75, "Doliczenia do podatku (wymienić tytuły):", &pg.AdditionTitles, 50);
  b.Entry(6829, 76, "Doliczenia do podatku", 8, 2, at(76), [&pg](CAmount a) {
    pg.P(76) = a;
    pg.RecalcTaxDue(true);
  });
  b.Static(6830, 77, "Podatek zapłacony za granicą", at(77));
  b.Static(6831, 78, "Podatek", at(78));

  b.Heading("I. ODLICZENIA OD PODATKU");
  b.Static(6915, 79, "Odliczenia z PIT/O", at(79));

  b.Heading("J. OBLICZENIE ZOBOWIĄZANIA PODATKOWEGO");
  b.SettlementRows(80, value);

  b.Heading("L. KWOTA DO ZAPŁATY");
  b.Static(6841, 137, "Wpłacone zaliczki", at(137), 0);
  b.Static(6913, 138, "Podatek wg art.30g minus należny", [] { return CAmount(); });
  auto r1r2 = [&pg](int p) {
    return [&pg, p](CAmount a) {
      pg.P(p) = a;
      pg.RecalcR1R2(true);
    };
  };
  b.Entry(6843, 139, "Podatek wg art.29, 30 i 30a", 8, 0, at(139), r1r2(139));
  b.Entry(6844, 140, "(R1) Podatek wg art.30a ust.1", 8, 2, at(140), r1r2(140));
  b.Entry(6845, 141, "(R2) Podatek wg art.30a ust.9", 8, 2, at(141), r1r2(141));
  b.Static(6847, 142, "R1 - R2", at(142));
  auto toPay = [&pg](int p) {
    return [&pg, p](CAmount a) {
      pg.P(p) = a;
      pg.RecalcToPay(true);
    };
  };
  b.Entry(6916, 143, "Podatek wykazany w PIT/IP", 8, 0, at(143), toPay(143));
  b.Entry(8493, 144, "Podatek wg art.21 ust.5c", 8, 0, at(144), toPay(144));
  b.Static(6849, 145, "DO ZAPŁATY", at(145));
  b.Static(6850, 146, "NADPŁATA", at(146));

  AddFlatTail(b, layout, pg,
              {172, "Cel szczegółowy 1,5%:", [&pg]() -> CAmount& { return pg.P(173); }, [&pg] { pg.RecalcOpp(true); },
               at(32), at(137), at(146), [v](int m) { return NumberIn(v, 159 + m); },
               [v](int m) { return NumberIn(v, m < 6 ? 85 + m : m < 12 ? 109 + m - 6 : 115); },
               [v](int m) { return NumberIn(v, m < 6 ? 103 + m : m < 12 ? 130 + m - 6 : 136); }});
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
  r.StoredDeclId = row.rowId;
  r.StoredDeclRef = row.ref;
  XmlElemRef wz;
  if (row.rowId) ReadEdekAttachmentBlob(row.id, row.rowId, wz);
  if (!r.ReadXml(row.document, row.filler, true, wz)) return;
  const bool updated = CheckUpToDate(r);
  RunFlatSheet(r, MakeLayout(r), row.edekFlag != 0, updated, parent);
}

}  // namespace PIT36L19
