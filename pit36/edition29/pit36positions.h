#pragma once

#include <span>

#include "pit36/common/positions.h"

namespace PIT36_29 {

// The positions of PIT-36 (29): which control shows each number.
const pit36::PositionTable& Positions();

}  // namespace PIT36_29

namespace PIT36_29 {

// The marks of section C: the taxpayer's position, the spouse's next to it.
struct MarkPosition {
  int control, taxpayer;
};
inline constexpr MarkPosition kMarks[] = {{7205, 7},  {7203, 36}, {6903, 38}, {6946, 40}, {6901, 42},
                                          {6904, 44}, {6905, 46}, {6906, 48}, {6907, 50}, {6908, 52},
                                          {6909, 54}, {6910, 56}, {6912, 58}};

// What a form variant prints outside its position table: the field
// numbers of the texts, counts, the PIT/D block and the refund account
// (0: the form has no such field).
struct PrintFields {
  const char* year[2];  // the year of art. 44 ust. 7f of each person
  int lossSources, zeroText;
  const char* additionTitles;  // null: not on the form
  int opp;                     // KRS; then the amount, purpose, consent, information
  int pitB, pitBR, pitIP, pitD, pit2K, pitM, pitO, pitZG, pitWZ;
  int pitDElsewhere;  // the two checks; the spouse's fields "p<n+2>A" to "C"
  int claims, holder, country, currency, account, kdr;
};

// A text of a page control that a form words its own way.
struct Caption {
  int control;  // a row's first control, a box, a mark
  const char* text;
};

// What a variant's pages show besides its numbered boxes; the defaults are
// the forms from 2019.
struct PageFeatures {
  bool correctionMark = false;  // "&Korekta" (4318) in place of the purpose combo
  const char* thirdMethod = "3. dla wdów i wdowców";
  // Both persons' "Odliczenia z PIT/O" (7107) on the main page, as 7107 and
  // 7108, not on the person pages.
  bool pitOOnMain = false;
  bool art29Mark = true;       // 7205 "Opodatkowanie wg art.29 ust.4"
  bool refundAccount = true;   // the account of the refund, its holder and claimants
  bool totalNumbered = true;   // "RAZEM" counted among the rows of the sources
  std::span<const Caption> captions;  // the person page's own texts
};

// A form variant of the return: its names, texts and numbering.
struct FormLayout {
  const char* title;      // "PIT-36(29)"
  const char* printForm;  // "PIT36_29"
  const char* instructions;
  const pit36::PositionTable& (*positions)();
  std::span<const MarkPosition> marks;  // section C from 36 on
  unsigned mainTemplate, subjectTemplate;
  int yearPosition;  // the label of the year edit 6902
  PrintFields print;
  PageFeatures pages{};

  // Whether section C of the variant has the mark.
  bool HasMark(int control) const {
    for (const MarkPosition& m : marks)
      if (m.control == control) return true;
    return false;
  }
};

// A column of a section E row as the document writes it.
struct Column {
  int control, decimals;
  bool forced;
  bool result;  // income or loss: not counted for whether the row is written
};
struct Row {
  Column columns[7];
  int count;
  bool anyColumn;  // row 3: any of its amounts makes it written
};
inline constexpr Row kRows[] = {
    {{{7030, 2, true, false}, {7032, 2, false, false}, {7034, 2, true, true}, {7035, 2, false, true},
      {7036, 0, true, false}, {7031, 2, false, false}, {7033, 2, false, false}}, 7, false},
    {{{7037, 2, true, false}, {7038, 2, true, true}, {7039, 0, true, false}}, 3, false},
    {{{7040, 2, true, false}, {7041, 2, false, false}, {7042, 2, true, true}, {7044, 2, false, true},
      {7045, 0, true, false}, {7043, 2, false, false}}, 6, true},
    {{{7046, 2, true, false}, {7047, 2, false, false}, {7048, 2, true, true}, {7049, 2, false, true},
      {7050, 0, true, false}}, 5, false},
    {{{7051, 2, true, false}, {7053, 2, false, false}, {7055, 2, true, true}, {7056, 2, false, true},
      {7057, 0, true, false}, {7052, 2, false, false}, {7054, 2, false, false}}, 7, false},
    {{{7058, 2, true, false}, {7059, 2, false, false}, {7060, 2, true, true}, {7061, 2, false, true},
      {7062, 0, true, false}}, 5, false},
    {{{7063, 2, true, false}, {7065, 2, false, false}, {7067, 2, true, true}, {7068, 2, false, true},
      {7069, 0, true, false}, {7064, 2, false, false}, {7066, 2, false, false}}, 7, false},
    {{{7070, 2, true, false}, {7071, 2, false, false}, {7072, 2, true, true}, {7073, 2, false, true}}, 4, false},
    {{{7075, 2, true, false}, {7076, 2, false, false}, {7077, 2, true, true}, {7078, 2, false, true}}, 4, false},
    {{{7240, 2, true, false}, {7241, 2, false, false}, {7242, 2, true, true}, {7243, 2, false, true}}, 4, false},
    {{{7079, 2, true, false}, {7080, 2, false, false}, {7081, 2, true, true}, {7082, 2, false, true},
      {7083, 0, true, false}, {7238, 2, false, false}}, 6, false},
    {{{7084, 2, true, false}, {7085, 2, false, false}, {7086, 2, true, true}, {7090, 0, true, false}}, 4, false},
};

// A row is written when one of its amounts other than the income and the
// loss is not zero (any amount for row 3).
template <class Values>
bool RowWritten(const Row& row, const Values& v) {
  for (int c = 0; c < row.count; ++c)
    if ((row.anyColumn || !row.columns[c].result) && !v.Get(row.columns[c].control).IsZero()) return true;
  return false;
}

// The monthly advances of art. 44 ust. 1 of a line (0 to 12, the last the
// total): the controls of "należne" and "zapłacone".
constexpr int DueControl(int line) { return line < 6 ? 6991 + line : 6997 + line - 6; }
constexpr int PaidControl(int line) { return line < 6 ? 7004 + line : 7010 + line - 6; }

}  // namespace PIT36_29
