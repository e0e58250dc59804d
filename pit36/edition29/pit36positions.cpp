/*
 * Builds, once, the table that ties the numbered boxes of the form to the controls whose amounts
 * they show. Person slots carry two positions, the taxpayer's and the spouse's, while main page
 * slots carry one. Positions that hold texts or fixed values are left out here and numbered by the
 * layout instead. Positions() hands the same table to its callers.
 */
#include "pit36/edition29/pit36positions.h"

namespace PIT36_29 {

namespace {
pit36::PositionTable Build() {
  pit36::PositionTable t;
  // Section D: the exempt revenue under art. 21 ust. 1 pkt 148.
  t.Person(7206, 61, 62);
  t.Person(7207, 63, 64);
  t.Person(2300, 65, 66);
  // Section E: the spouse's rows 62 further.
  const std::pair<int, int> rows[] = {
      {7030, 67},  {7032, 68},  {7034, 69},  {7035, 70},  {7036, 71},  {7031, 72},  {7033, 73},  {7037, 74},
      {7038, 75},  {7039, 76},  {7040, 77},  {7041, 78},  {7042, 79},  {7044, 80},  {7045, 81},  {7043, 82},
      {7046, 83},  {7047, 84},  {7048, 85},  {7049, 86},  {7050, 87},  {7051, 88},  {7053, 89},  {7055, 90},
      {7056, 91},  {7057, 92},  {7052, 93},  {7054, 94},  {7058, 95},  {7059, 96},  {7060, 97},  {7061, 98},
      {7062, 99},  {7063, 100}, {7065, 101}, {7067, 102}, {7068, 103}, {7069, 104}, {7064, 105}, {7066, 106},
      {7070, 107}, {7071, 108}, {7072, 109}, {7073, 110}, {7075, 111}, {7076, 112}, {7077, 113}, {7078, 114},
      {7240, 115}, {7241, 116}, {7242, 117}, {7243, 118}, {7079, 119}, {7080, 120}, {7081, 121}, {7082, 122},
      {7083, 123}, {7238, 124}, {7084, 125}, {7085, 126}, {7086, 127}, {7090, 128}};
  // The 62 rows fill 67 to 128 and the spouse's 129 to 190, just below the pairs at 191. For
  // example 7036 stands at 71 and 133.
  for (const auto& [control, position] : rows) t.Person(control, position, position + 62);
  // Sections E.3, F and G: pairs.
  const std::pair<int, int> pairs[] = {{7091, 191}, {7092, 193}, {7099, 195}, {7100, 197}, {7102, 200},
                                       {7104, 202}, {7106, 204}, {7107, 206}, {7200, 208}, {7201, 210},
                                       {7202, 212}, {7109, 214}, {7110, 216}, {7108, 218}, {7113, 220},
                                       {7115, 222}};
  // Here the spouse's box directly follows the taxpayer's, so 7091 takes 191 and 192. Position 199
  // is skipped because it holds the text of the loss sources.
  for (const auto& [control, position] : pairs) t.Person(control, position, position + 1);
  // The monthly tables.
  t.PersonRun(6991, 300, 352, 6);  // due, months 1-6
  t.PersonRun(7004, 318, 370, 6);  // paid, months 1-6
  // The controls run on from 6996 to 6997, but the positions jump from 305 to 324, so one run
  // cannot cover the year.
  t.PersonRun(6997, 324, 376, 7);  // due, months 7-12 and the total
  t.PersonRun(7010, 345, 397, 7);  // paid, months 7-12 and the total
  t.PersonRun(6951, 425, 437, 12);
  t.PersonRun(6971, 449, 461, 12);
  t.PersonRun(7017, 473, 485, 12);
  // The main page.
  t.MainRun(7121, 224, 12);
  t.MainRun(8391, 236, 44);
  t.MainRun(7137, 280, 5);
  // Starts at 286 because 285 holds the titles of the additions to the tax.
  t.MainRun(7142, 286, 4);
  t.MainRun(7151, 290, 2);
  t.MainRun(7155, 292, 3);
  t.Main(7159, 295);
  t.MainRun(7172, 296, 4);
  t.MainRun(7251, 404, 5);
  t.Main(7181, 409);
  t.MainRun(7184, 411, 6);
  t.MainRun(7192, 417, 2);
  t.MainRun(7196, 419, 2);
  t.Main(7198, 421);
  t.Main(7257, 422);
  t.Main(7199, 423);
  t.Main(7259, 424);
  t.Main(2535, 499);
  return t;
}
}  // namespace

// The table is built on the first call and lives until the program ends, so the reference may be
// kept.
const pit36::PositionTable& Positions() {
  static const pit36::PositionTable table = Build();
  return table;
}

}  // namespace PIT36_29
