/*
 * Numbers the boxes of each variant and builds from the numbers the page layouts, next to the
 * variants' statement and instruction texts. Build walks the boxes in the form's order with one
 * counter, so a box added, dropped or moved shifts the numbers after it. The result has to agree
 * with the sequence that WritePositions writes. Positions and Layout make their tables once and
 * hand out references to them.
 */
#include <vector>

#include "pit36/edition19/variants19.h"

namespace PIT36_19 {

namespace {

// The boxes of section D of one person, in the form's order.
std::vector<int> IncomeBoxes(int variant) {
  // The order is the form's, not that of the box numbers: 7031 and 7033 come after 7036. The list
  // has 47 boxes on (19) and (20), 51 from (22) and 55 on (26).
  std::vector<int> boxes = {7030, 7032, 7034, 7035, 7036, 7031, 7033, 7037, 7038, 7039, 7040, 7041, 7042,
                            7044, 7045, 7043, 7046, 7047, 7048, 7049, 7050, 7051, 7053, 7055, 7056, 7057,
                            7058, 7059, 7060, 7061, 7062, 7063, 7065, 7067, 7068, 7069, 7064, 7066};
  if (variant >= 2) boxes.insert(boxes.end(), {7070, 7071, 7072, 7073});
  if (variant >= 6) boxes.insert(boxes.end(), {7075, 7076, 7077, 7078});
  boxes.insert(boxes.end(), {7079, 7080, 7081, 7082, 7083, 7084, 7085, 7086, 7090});
  return boxes;
}

// The counter walks the boxes; numbers of parts the pages do not show are
// skipped.
struct Counter {
  // A reference: the counter fills the caller's table, which has to outlive it.
  pit36::PositionTable& t;
  int n = 43;
  void Main(int control) { t.Main(control, n++); }
  void Mains(std::initializer_list<int> controls) {
    for (int c : controls) Main(c);
  }
  void Pair(int control) {
    t.Person(control, n, n + 1);
    n += 2;
  }
  void Months(int person, int control, int count) {
    for (int i = 0; i < count; ++i) t.Of(person, control + i, n++);
  }
};

pit36::PositionTable Build(int v) {
  pit36::PositionTable t;
  Counter k{t};
  const std::vector<int> rows = IncomeBoxes(v);
  // One person's boxes are finished before the other's begin: 43-89 and 90-136 on (19), 43-97 and
  // 98-152 on (26).
  for (int p = 0; p < 2; ++p)
    for (int c : rows) t.Of(p, c, k.n++);
  k.Pair(7091);
  k.Pair(7092);
  k.Pair(7099);
  if (v >= 6) {
    k.Pair(7100);
    k.n++;  // the sources of the losses
  }
  k.Pair(7102);
  // The taxpayer's alone, at 164; no number is set aside for the spouse.
  if (v >= 6) t.Of(0, 7103, k.n++);
  for (int c : {7104, 7105, 7106, 7107}) k.Pair(c);
  if (v >= 3)
    for (int c : {7200, 7201, 7202}) k.Pair(c);
  k.Mains({7109, 7110, 7111});
  if (v >= 6) k.Mains({7106, 7113}); else k.Mains({7112, 7113, 7114});
  k.Mains({7115, 7116});
  for (int c = 7121; c <= 7132; ++c) k.Main(c);
  k.Mains({7137, 7138, 7139, 7140, 7141, 7142, 7143, 7144, 7145, 7151, 7152, 7153, 7154, 7155, 7156});
  if (v >= 6) k.Mains({7157, 7159}); else k.Mains({7158, 7159, 7160, 7171});
  k.Mains({7172, 7173, 7174, 7175});
  if (v >= 6) {
    // The advances due and paid of art. 44 ust. 1, half a year at a time.
    for (int p = 0; p < 2; ++p) {
      k.Months(p, 6991, 6);
      // Numbers counted without a box, for the taxpayer 225-236 here and 250-263 below, so reading
      // passes over them. A person takes 52 numbers in all: 219-270, then 271-322.
      k.n += 12;
      k.Months(p, 7004, 6);
      k.Months(p, 6997, 7);
      k.n += 14;
      k.Months(p, 7010, 7);
    }
    k.Mains({7251, 7252, 7253, 7254, 7255, 7181});
    k.n++;  // "0"
    k.Mains({7184, 7185, 7186, 7187, 7188, 7189, 7192, 7193, 7198, 7257, 7199, 7259});
  } else {
    if (v >= 2) k.Mains({7251, 7252, 7253, 7254, 7255});
    k.Main(7181);
    if (v == 0) k.Mains({7182, 7183});
    k.Mains({7184, 7185, 7186, 7187, 7188, 7189});
    if (v <= 4) k.Mains({7190, 7191});
    k.Mains({7192, 7193});
    if (v <= 4) k.Mains({7194, 7195});
    k.Main(7198);
    if (v >= 2) k.Main(7257);
    k.Main(7199);
    if (v >= 2) k.Main(7259);
  }
  std::vector<int> tables = {6951, 6971};
  // On (26) the boxes from 6991 have their numbers from the half-years above and must not get a
  // second set here.
  if (v < 6) tables.push_back(6991);
  tables.push_back(7017);
  // On (19) 6951 takes 213-224 for the taxpayer and 225-236 for the spouse, and the four tables
  // end at 308. The three of (26) fill 342-413.
  for (int c : tables)
    for (int p = 0; p < 2; ++p) k.Months(p, c, 12);
  k.n += 2;  // the position before the organisation's and its KRS
  k.Main(2535);
  return t;
}

}  // namespace

// The tables are built at the first call and live until the program ends, so the reference stays
// valid. A number outside 0 to 6 gets the table of (26).
const pit36::PositionTable& Positions(int variant) {
  static const pit36::PositionTable tables[] = {Build(0), Build(1), Build(2), Build(3), Build(4), Build(5), Build(6)};
  return tables[variant < 0 || variant > kLastVariant ? kLastVariant : variant];
}

namespace {

// The layout takes a function without arguments, so the variant is bound as a template parameter.
template <int V>
const pit36::PositionTable& PositionsOf() {
  return Positions(V);
}
using TableFn = const pit36::PositionTable& (*)();
constexpr TableFn kTables[] = {PositionsOf<0>, PositionsOf<1>, PositionsOf<2>, PositionsOf<3>,
                               PositionsOf<4>, PositionsOf<5>, PositionsOf<6>};

// Section C of these forms: the foreign pension only and the documentation
// of art. 25a (the spouse's boxes "37a" and "38a").
constexpr PIT36_29::MarkPosition kMarks[] = {{7203, 37}, {7204, 38}};

// The person page's texts of these forms; (26) names the exempt income by
// its article, as the later forms do.
constexpr PIT36_29::Caption kCaptions[] = {{7046, "Działy specjalne prod. rolnej"},
                                           {7051, "Umowy o dzieło i zlecenia"},
                                           {7075, "Działalność nierejestr."},
                                           {7203, "Wyłącznie emerytura-renta zagr."},
                                           {2547, "Osoba posiada ważną KDR"},
                                           {7099, "Dochód zwolniony od podatku"}};

PIT36_29::FormLayout LayoutOf(int variant, bool estate) {
  const Variant& v = VariantRow(variant, estate);
  PIT36_29::PrintFields print{};
  // One below the box 2535: 310 on (19) and 415 on (26), the number ReadPositions also passes to
  // ReadOrganisation.
  print.opp = Positions(variant).PositionOf(true, 0, 2535) - 1;
  // The large-family card is on (26) only.
  if (variant == kLastVariant) print.kdr = v.lastPosition;
  PIT36_29::PageFeatures pages;
  pages.correctionMark = true;
  if (variant < kLastVariant) pages.thirdMethod = "3. z małżonkiem, wg art.6a ust.1";
  pages.pitOOnMain = variant <= 2;
  pages.art29Mark = false;
  pages.refundAccount = false;
  pages.totalNumbered = false;
  // (26) takes the first five captions, so the one for 7099 has to stay last in the array.
  pages.captions = std::span(kCaptions).first(variant == kLastVariant ? 5 : 6);
  return {v.title,        v.printForm, v.instructions, kTables[variant], kMarks, v.mainTemplate,
          v.subjectTemplate, 0,           print,          pages};
}

}  // namespace

const PIT36_29::FormLayout& Layout(int variant, bool estate) {
  static const PIT36_29::FormLayout layouts[] = {LayoutOf(0, false), LayoutOf(1, false), LayoutOf(2, false),
                                                 LayoutOf(3, false), LayoutOf(4, false), LayoutOf(5, false),
                                                 LayoutOf(6, false), LayoutOf(6, true)};
  if (variant < 0 || variant > kLastVariant) variant = kLastVariant;
  // The estate's layout sits behind the seven variants: variant 6 with the estate gives index 7,
  // while variant 3 with it stays 3.
  return layouts[variant == kLastVariant && estate ? kVariantCount : variant];
}

// A line holds the position, the owner and the box: on (19) "43 t 7030" for the taxpayer and "173
// main 7137" for the main page; "s" is the spouse.
std::string PositionDump(int variant) {
  std::string text;
  for (const auto& [position, slot] : Positions(variant).All())
    text += std::to_string(position) + " " + (slot.main ? "main" : slot.person == 0 ? "t" : "s") + " " +
            std::to_string(slot.control) + "\n";
  return text;
}

std::string Statement(int variant) {
  // (19) prints "poz.6", the others "poz. 6"; AppendStatements puts this text into the document as
  // it stands.
  const char* poz = variant == 0 ? "poz." : "poz. ";
  return std::string("W przypadku zaznaczenia w ") + poz + "6 kwadratu nr 2, 3 albo 4, kwadratu w " + poz + "7 lub w " +
         poz +
         "8, oświadczam, iż spełnione są warunki do opodatkowania dochodów w wybrany sposób. W przypadku "
         "zastosowania art. 6 ust. 2a ustawy, oświadczam pod rygorem odpowiedzialności karnej za fałszywe zeznania, "
         "że spełniony jest warunek przewidziany w tym przepisie.";
}

// Just (19) has a second paragraph. The estate needs no row of its own here because it shares the
// text of (26).
std::string Instructions(int variant) {
  const std::string text = VariantRow(variant, false).instructions;
  return variant == 0 ? text + "\n\n" + kEnforcement19 : text;
}

}  // namespace PIT36_19
