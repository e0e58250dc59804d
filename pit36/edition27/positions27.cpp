#include <utility>

#include "pit36/edition27/variants27.h"

namespace PIT36_27 {

namespace {

// The numbers of (27); (28) adds 4 before its bad-debt block, 32 after it
// and on the monthly tables.
pit36::PositionTable Build(int variant) {
  const bool v28 = variant == 1;
  const int before = v28 ? 4 : 0, after = v28 ? 32 : 0;
  pit36::PositionTable t;
  t.Person(7206, 59 + before, 60 + before);
  t.Person(7207, 61 + before, 62 + before);
  const std::pair<int, int> rows[] = {
      {7030, 63},  {7032, 64},  {7034, 65},  {7035, 66},  {7036, 67},  {7031, 68},  {7033, 69},  {7037, 70},
      {7038, 71},  {7039, 72},  {7040, 73},  {7041, 74},  {7042, 75},  {7044, 76},  {7045, 77},  {7043, 78},
      {7046, 79},  {7047, 80},  {7048, 81},  {7049, 82},  {7050, 83},  {7051, 84},  {7053, 85},  {7055, 86},
      {7056, 87},  {7057, 88},  {7052, 89},  {7054, 90},  {7058, 91},  {7059, 92},  {7060, 93},  {7061, 94},
      {7062, 95},  {7063, 96},  {7065, 97},  {7067, 98},  {7068, 99},  {7069, 100}, {7064, 101}, {7066, 102},
      {7070, 103}, {7071, 104}, {7072, 105}, {7073, 106}, {7075, 107}, {7076, 108}, {7077, 109}, {7078, 110},
      {7079, 111}, {7080, 112}, {7081, 113}, {7082, 114}, {7083, 115}, {7084, 116}, {7085, 117}, {7086, 118},
      {7090, 119}};
  for (const auto& [control, position] : rows) t.Person(control, position + before, position + 57 + before);
  const std::pair<int, int> pairs[] = {{7091, 177}, {7092, 179}, {7099, 181}, {7100, 183}, {7102, 186},
                                       {7104, 188}, {7105, 190}, {7106, 192}, {7107, 194}, {7200, 196},
                                       {7201, 198}, {7202, 200}};
  for (const auto& [control, position] : pairs) t.Person(control, position + before, position + 1 + before);
  t.PersonRun(6991, 242 + after, 294 + after, 6);
  t.PersonRun(6997, 266 + after, 318 + after, 7);
  t.PersonRun(7004, 260 + after, 312 + after, 6);
  t.PersonRun(7010, 287 + after, 339 + after, 7);
  t.PersonRun(6951, 367 + after, 379 + after, 12);
  t.PersonRun(6971, 391 + after, 403 + after, 12);
  t.PersonRun(7017, 415 + after, 427 + after, 12);
  // The main page.
  t.Main(7109, 202 + before);
  t.MainRun(7110, 203 + before, 2);
  t.Main(7106, 205 + before);
  t.Main(7113, 206 + before);
  t.MainRun(7115, 207 + before, 2);
  t.MainRun(7121, 209 + before, 12);
  if (v28) t.MainRun(7210, 225, 28);
  t.MainRun(7137, 221 + after, 5);
  t.MainRun(7142, 226 + after, 4);
  t.MainRun(7151, 230 + after, 2);
  t.MainRun(7153, 232 + after, 5);
  t.Main(7159, 237 + after);
  t.MainRun(7172, 238 + after, 4);
  t.MainRun(7251, 346 + after, 5);
  t.Main(7181, 351 + after);
  t.MainRun(7184, 353 + after, 6);
  t.MainRun(7192, 359 + after, 2);
  t.MainRun(7196, 361 + after, 2);
  t.Main(7198, 363 + after);
  t.Main(7257, 364 + after);
  t.Main(7199, 365 + after);
  t.Main(7259, 366 + after);
  t.Main(2535, 441 + after);
  return t;
}

}  // namespace

const pit36::PositionTable& Positions(int variant) {
  static const pit36::PositionTable tables[] = {Build(0), Build(1)};
  return tables[variant == 1 ? 1 : 0];
}

namespace {
const pit36::PositionTable& Positions27() { return Positions(0); }
const pit36::PositionTable& Positions28() { return Positions(1); }

PIT36_29::FormLayout LayoutOf(int variant, const PIT36_29::PrintFields& print) {
  const Variant& v = kVariants[variant];
  return {v.title, v.printForm, v.instructions, variant == 1 ? Positions28 : Positions27, MarksOf(variant),
          v.mainTemplate, v.subjectTemplate, v.firstPosition, print};
}
}  // namespace

const PIT36_29::FormLayout& Layout(int variant) {
  static const PIT36_29::FormLayout layouts[] = {
      LayoutOf(0, {{"P58_1", "P58_2"}, 185, 352, nullptr, 440, 445, 446, 448, 451, 452, 453, 454, 455, 0, 461, 464,
                   465, 466, 0, 467, 468}),
      LayoutOf(1, {{"P62_1", "P62_2"}, 189, 384, "P258A", 472, 477, 478, 480, 483, 484, 485, 486, 487, 490, 494,
                   497, 498, 499, 0, 500, 501})};
  return layouts[variant == 1 ? 1 : 0];
}

}  // namespace PIT36_27
