/*
 * Converts a return's positions to and from XML elements named P_ and a number. The code addresses
 * positions by their edition (30) numbers, and NumberIn and Position30 translate to and from the
 * variant's own. WritePositions sends the values through a small Writer, which records the highest
 * position reached so that the walk can be checked at its end. ReadPositions first gathers the
 * elements into two maps, one for plain numbers and one for suffixed names, and then fills the
 * fields from them, so the order of elements does not matter when reading.
 */
#include <algorithm>
#include <cstdlib>
#include <map>

#include "annualreturn/frame.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "pit36/edition30/pit36return.h"
#include "pit36/edition30/variants.h"

// PozycjeSzczegolowe both ways. The writer walks the position table of
// edition (30) in its order; each element is named by the number the
// variant's form gives the position, and positions edition (31) lacks are
// left out there.
namespace PIT36_30 {

namespace {

std::string Name(int number, std::string_view suffix = {}) {
  std::string name = "P_";
  name += std::to_string(number);
  name.append(suffix);
  return name;
}

// Part E's rows: the positions in element order and those that make the row
// written (taxpayer's numbers; the spouse's are +62).
struct RowSpec {
  int first, last;
  std::vector<int> trigger;
  std::vector<int> always;  // P, D and Z of a written row
};
// One nonzero trigger writes the row, and its always positions then go out even when zero. If only
// 96 holds an amount, 97 and 98 are written too; if only 94 does, 89, 91 and 93 join it. The
// ranges must stay without gaps from 89 to 150.
const RowSpec kRowSpecs[] = {
    {89, 95, {89, 90, 93, 94, 95}, {89, 91, 93}},
    {96, 98, {96, 98}, {96, 97, 98}},
    {99, 104, {99, 100, 101, 102, 103, 104}, {99, 101, 103}},
    {105, 109, {105, 106, 109}, {105, 107, 109}},
    {110, 116, {110, 111, 114, 115, 116}, {110, 112, 114}},
    {117, 120, {117, 118}, {117, 119}},
    {121, 127, {121, 122, 125, 126, 127}, {121, 123, 125}},
    {128, 131, {128, 129}, {128, 130}},
    {132, 135, {132, 133}, {132, 134}},
    {136, 139, {136, 137}, {136, 138}},
    {140, 146, {140, 141, 144, 145, 146}, {140, 142, 144}},
    {147, 150, {147, 148, 150}, {147, 149, 150}},
};
// WritePositions asks this for 431 to 442, of which 439 to 442 get no decimals.
bool IsWholeZl(int p) {
  return p == 305 || p == 316 || p == 429 || (p >= 439 && p <= 442) || (p >= 447 && p <= 518);
}

class Writer {
 public:
  Writer(XmlElemRef& into, int variant) : into_(into), v_(variant) {}
  // The highest (30) position handled so far, counted even when no element was written for it.
  int covered = 0;

  int Num(int p30) const { return NumberIn(v_, p30); }
  void Amount(int p30, CAmount a, int decimals, bool always = false) {
    covered = std::max(covered, p30);
    // A number of 0 means the variant lacks the position. The element is skipped, but covered has
    // already moved on.
    if (const int n = Num(p30)) into_.AddChildAmount(Name(n), a, decimals, always);
  }
  void Text(int p30, std::string_view text, std::string_view suffix = {}) {
    covered = std::max(covered, p30);
    if (const int n = Num(p30)) into_.AddChildText(Name(n, suffix), text);
  }
  void Mark(int p30, bool on, std::string_view suffix = {}) { Text(p30, on ? "1" : "", suffix); }
  // A mark written at the place of another position, under its own number.
  void MarkPlaced(int placeP30, int nameP30, bool on) {
    // Counts the place in the walk, not the number written: 36 when the mark of 44 stands there.
    covered = std::max(covered, placeP30);
    if (on && Num(nameP30)) into_.AddChildText(Name(Num(nameP30)), "1");
  }

 private:
  XmlElemRef& into_;
  int v_;
};

}  // namespace

bool Return::WritePositions(XmlElemRef& into, int variant) const {
  Writer w(into, variant);
  const bool v30 = variant == 0;
  // Way counts from 0 and its element from 1; ReadPositions takes the 1 off again.
  w.Text(6, std::to_string(Way + 1));
  w.Mark(7, Mark(7));
  w.Mark(8, Mark(8));
  if (Purpose > 0) w.Text(11, Purpose == 2 ? "2" : "1");
  for (int p = 0; p < 2; ++p) {
    // In variant 0 a person gets one of 36 and 44: 36 wins, and 44 is otherwise written in its
    // place. Other variants write 44 as an ordinary pair after 42.
    if (!v30) break;
    if (Mark(Of(p, 36)))
      w.Mark(Of(p, 36), true);
    else
      w.MarkPlaced(Of(p, 36), Of(p, 44), Mark(Of(p, 44)));
  }
  auto pairOf = [&](int first) {
    for (int p = 0; p < 2; ++p) w.Mark(Of(p, first), Mark(Of(p, first)));
  };
  pairOf(38);
  for (int p = 0; p < 2; ++p) {
    w.Mark(Of(p, 40), Mark(Of(p, 40)));
    // Both persons share position 70, so the suffix tells them apart. The year goes out only
    // beside a set mark 40.
    if (Mark(Of(p, 40))) w.Text(70, std::to_string(Person[p].additionYear), p == 0 ? "_1" : "_2");
  }
  pairOf(42);
  if (!v30) pairOf(44);
  pairOf(46);
  for (int p = 0; p < 2; ++p) {
    // With both marks set only 48 is written. The same holds for 54 over 56 below.
    if (Mark(Of(p, 48)))
      w.Mark(Of(p, 48), true);
    else
      w.Mark(Of(p, 50), Mark(Of(p, 50)));
  }
  pairOf(52);
  for (int p = 0; p < 2; ++p) {
    if (Mark(Of(p, 54)))
      w.Mark(Of(p, 54), true);
    else
      w.Mark(Of(p, 56), Mark(Of(p, 56)));
  }
  pairOf(58);
  for (int first = 60; first <= 68; first += 2) pairOf(first);

  // Part D.
  for (int p = 0; p < 2; ++p)
    if (Mark(Of(p, 71))) {
      w.Mark(Of(p, 71), true);
      w.Amount(Of(p, 83), P(Of(p, 83)), 2);
    }
  // A set 71 suppresses 77, so at most one of the two goes out for a person.
  for (int p = 0; p < 2; ++p) w.Mark(Of(p, 77), !Mark(Of(p, 71)) && Mark(Of(p, 77)));
  pairOf(73);
  pairOf(75);
  for (int first : {79, 81, 85, 87})
    for (int p = 0; p < 2; ++p) w.Amount(Of(p, first), P(Of(p, first)), 2);

  // Part E, the taxpayer's rows then the spouse's.
  for (int p = 0; p < 2; ++p)
    for (const RowSpec& row : kRowSpecs) {
      // The shift of 62 turns the taxpayer's 89 to 150 into the spouse's 151 to 212.
      const int shift = p == 0 ? 0 : 62;
      bool written = false;
      for (int t : row.trigger) written = written || !P(t + shift).IsZero();
      if (!written || (!v30 && row.first == 117)) continue;
      for (int q = row.first; q <= row.last; ++q) {
        const bool always = std::find(row.always.begin(), row.always.end(), q) != row.always.end();
        // Advances are written without decimals, the row's other amounts with two.
        const bool advance = q == 93 || q == 98 || q == 103 || q == 109 || q == 114 || q == 125 ||
                             q == 144 || q == 150;
        w.Amount(q + shift, P(q + shift), advance ? 0 : 2, always);
      }
    }
  for (int p = 0; p < 2; ++p)
    if (!P(Of(p, 213)).IsZero() || !P(Of(p, 215)).IsZero()) {
      w.Amount(Of(p, 213), P(Of(p, 213)), 2, true);
      w.Amount(Of(p, 215), P(Of(p, 215)), 2, true);
    }
  for (int p = 0; p < 2; ++p)
    if (!P(Of(p, 218)).IsZero()) {
      // The text shares number 217 between the persons and needs a suffix, while the amounts have
      // separate positions. It is written only beside a nonzero amount.
      w.Text(217, NormalizeSpaces(Person[p].lossSources), p == 0 ? "_1" : "_2");
      w.Amount(Of(p, 218), P(Of(p, 218)), 2);
    }
  for (int first = 220; first <= 246; first += 2)
    for (int p = 0; p < 2; ++p) w.Amount(first + p, P(first + p), 2);

  // Parts H to K.
  for (int p = 0; p < 2; ++p) {
    // One nonzero amount among a person's four positions brings the first along even when it is
    // zero. For the spouse the four are 249, 251, 253 and 255.
    bool any = false;
    for (int q = 248; q <= 254; q += 2) any = any || !P(q + p).IsZero();
    if (any)
      for (int q = 248; q <= 254; q += 2) w.Amount(q + p, P(q + p), 2, q == 248);
  }
  for (int q = 256; q <= 301; ++q) w.Amount(q, P(q), 2);
  w.Amount(302, P(302), 2, true);
  w.Amount(303, P(303), 2);
  w.Amount(304, P(304), 2);
  w.Amount(305, P(305), 0, true);
  w.Amount(306, P(306), 2, true);
  // Titles without an amount are not written.
  if (!P(308).IsZero()) {
    w.Text(307, NormalizeSpaces(AdditionTitles));
    w.Amount(308, P(308), 2);
  }
  w.Amount(309, P(309), 2);
  w.Amount(310, P(310), 2);
  w.Amount(311, P(311), 2, true);
  w.Amount(312, P(312), 2);
  w.Amount(313, P(313), 2);
  w.Amount(314, P(314), 2, true);
  w.Amount(315, P(315), 2);
  w.Amount(316, P(316), 0, true);
  w.Amount(317, P(317), 2, true);
  // Exactly one of the two goes out: 319 when positive, otherwise 318, even as a zero. Positions
  // 445 and 443 below follow the same rule.
  if (CAmount() < P(319))
    w.Amount(319, P(319), 2, true);
  else
    w.Amount(318, P(318), 2, true);

  // The advances by month, named by the pages' labels.
  for (int p = 0; p < 2; ++p)
    for (int row = 0; row < 13; ++row) {
      // Rows 0 to 11 are the months; the thirteenth takes 350 and 371. A row with two zeros is
      // skipped, but in row 11 a zero due amount is still forced when something was paid.
      const int due = row < 12 ? Of(p, DueOf(row)) : Of(p, 350),
                paid = row < 12 ? Of(p, PaidOf(row)) : Of(p, 371);
      if (P(due).IsZero() && P(paid).IsZero()) continue;
      w.Amount(due, P(due), 0, row == 11);
      w.Amount(paid, P(paid), 0);
    }

  // Parts M to V.
  bool m = false;
  for (int q = 424; q <= 428; ++q) m = m || !P(q).IsZero();
  // An amount in any of 424 to 427 forces 428 out, even as a zero.
  if (m)
    for (int q = 424; q <= 428; ++q) w.Amount(q, P(q), 2, q == 428);
  w.Amount(429, P(429), 0);
  // A constant, which ReadPositions skips.
  w.Text(430, "0");
  for (int q = 431; q <= 442; ++q) w.Amount(q, P(q), IsWholeZl(q) ? 0 : 2);
  if (CAmount() < P(445))
    w.Amount(445, P(445), 2, true);
  else
    w.Amount(443, P(443), 2, true);
  w.Amount(444, P(444), 2);
  w.Amount(446, P(446), 2);
  // Three blocks of 24 positions each: 447 to 470, 471 to 494 and 495 to 518.
  for (int table : {447, 471, 495})
    for (int q = table; q < table + 24; ++q) w.Amount(q, P(q), 0);
  // The organisation's number, purpose and consent go out only together with a nonzero 521.
  if (!P(521).IsZero()) {
    w.Text(520, Krs);
    w.Amount(521, P(521), 1, true);
    w.Text(522, NormalizeSpaces(OppPurpose));
    w.Mark(523, OppConsent);
  }
  w.Text(524, NormalizeSpaces(OppInfo));
  // A zero count becomes an empty text rather than "0". The callers add up booleans or counts of
  // both persons, so data in both PitB pages gives "2".
  auto count = [&](int p30, int n) { w.Text(p30, n > 0 ? std::to_string(n) : ""); };
  count(525, PitB[0].HasData() + PitB[1].HasData());
  count(526, !P(226).IsZero() + !P(227).IsZero());
  count(528, !P(439).IsZero() + !P(440).IsZero());
  w.Mark(531, AttachesPitD());
  w.Mark(532, AttachesPitD() && PitD.NeedsPit2K());
  if (PitDElsewhere()) {
    w.Text(542, PitDFiler == 2 ? "2" : "1");
    w.Text(543, std::to_string(PitDReturn + 1));
    if (PitDFiler == 2) {
      const TaxpayerIdFields& s = Persons[1];
      w.Text(544, annual::JoinSpouseText(
                      {s.nip.empty() ? s.pesel : s.nip, s.lastName, s.firstName, SpouseTaxOffice}));
    }
  }
  count(533, !PitM[0].IsEmpty() + !PitM[1].IsEmpty());
  w.Mark(534, NeedsPitO());
  count(535, PitZG[0].CountCountries() + PitZG[1].CountCountries());
  count(538, (Wz[0].GetPageCount() > 0) + (Wz[1].GetPageCount() > 0));
  // The account is written only for a positive 446 and a named holder. An IBAN starting with "DE"
  // also brings the country and the SWIFT code; one starting with "PL" does not.
  if (CAmount() < P(446) && !AccountHolder.empty()) {
    const std::string country = AccountIban.substr(0, 2);
    w.Mark(545, Person[0].refundReporter, "_1");
    w.Mark(545, Person[1].refundReporter, "_2");
    w.Text(546, AccountHolder);
    if (country != "PL") {
      w.Text(547, country, "A");
      w.Text(549, AccountSwift, "_2");
    }
    w.Text(548, AccountCurrency);
    w.Text(549, AccountIban, "_1");
  }
  w.Mark(550, Person[0].largeFamilyCard, "_1");
  w.Mark(550, Person[1].largeFamilyCard, "_2");
  // Guards against the walk and the variant's table drifting apart: the highest position handled
  // must be 550, and its number must be the variant's last. A new last position needs both
  // changed. Elements added before a failure stay in the parent.
  if (w.covered != 550 || w.Num(w.covered) != kVariants[variant].lastPosition) {
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  return true;
}

void Return::ReadPositions(const XmlElemRef& from, int variant, StoredValues& values) {
  std::map<int, std::string> t;  // by the (30) position
  std::map<std::string, std::string> pozMap;
  for (XmlElemRef c = from.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name.rfind("P_", 0) != 0 || name.size() == 2) continue;
    const std::string rest = name.substr(2);
    if (rest.find_first_not_of("0123456789") == std::string::npos) {
      // Longer numbers, and those from kPositions up, are skipped, so Position30 is asked only
      // about numbers below that bound.
      if (rest.size() > 3) continue;
      const int number = std::atoi(rest.c_str());
      if (number >= kPositions) continue;
      // A number without an edition (30) counterpart gives 0 and is dropped. A repeated element
      // overwrites the earlier one.
      if (const int p = Position30(variant, number)) t[p] = c.GetText();
    } else {
      // The key keeps the variant's own number, such as "70_1" for position 70 if the variant
      // numbers it so. The mapped lambda therefore translates with NumberIn before looking it up.
      pozMap[rest] = c.GetText();
    }
  }
  auto text = [&](int p) {
    const auto it = t.find(p);
    return it == t.end() ? std::string() : it->second;
  };
  auto mapped = [&](int p30, const char* suffix) {
    const int n = NumberIn(variant, p30);
    const auto it = pozMap.find(std::to_string(n) + suffix);
    return it == pozMap.end() ? std::string() : it->second;
  };
  auto name = [&](int p30, const char* suffix = "") {
    return attach::FieldName(NumberIn(variant, p30)) + suffix;
  };
  auto amount = [&](int p) { return values.Amount(name(p), text(p)); };
  Way = values.Integer(name(6), text(6), 0, 9) - 1;
  if (text(11) == "2") Purpose = 2;
  for (int p : {7, 8}) SetMark(p, text(p) == "1");
  // Position 70 is left out because it holds a year, read by person below.
  for (int p = 36; p <= 78; ++p)
    if (p <= 69 || p >= 71) {
      if (NumberIn(variant, p)) SetMark(p, text(p) == "1");
    }
  for (int p = 79; p <= 521; ++p) {
    // These positions hold texts or, for 430, the written constant, so they are not read as
    // amounts.
    if (p == 217 || p == 307 || p == 430 || p == 520) continue;
    P(p) = amount(p);
  }
  for (int p = 0; p < 2; ++p) {
    const char* suffix = p == 0 ? "_1" : "_2";
    Person[p].additionYear =
        static_cast<std::int16_t>(values.Integer(name(70, suffix), mapped(70, suffix), 0, 9999));
    Person[p].lossSources = mapped(217, suffix);
    // No position read here supplies the prior losses, so they start at zero;
    // UpToDateCheck::Update brings them from a fresh filling.
    Person[p].businessLossPrior = Person[p].rentalLossPrior = CAmount();
    Person[p].refundReporter = mapped(545, suffix) == "1";
    Person[p].largeFamilyCard = mapped(550, suffix) == "1";
    // The elements carry only the resulting figures, so the typed inputs start out equal to them.
    // This has to follow the loop that fills P.
    Typed(Of(p, 218)) = P(Of(p, 218));
    Typed(Of(p, 220)) = P(Of(p, 220));
    for (int q = 226; q <= 236; q += 2) Typed(Of(p, q)) = P(Of(p, q));
    PitO.donationBaseIncome[p] = P(Of(p, 149)) + P(Of(p, 213));
    PitO.At(PITOPg::IncomeTotal, p) = P(Of(p, 224));
    PitO.At(PITOPg::TaxTotal, p) = P(312 + p);
  }
  AdditionTitles = text(307);
  Krs = text(520);
  OppPurpose = text(522);
  OppConsent = text(523) == "1";
  OppInfo = text(524);
  PitDFiler = values.Integer(name(542), text(542), 0, 2);
  // Written as PitDReturn plus 1. A read 0 would give -1 and is raised to 0.
  PitDReturn = std::max(0, values.Integer(name(543), text(543), 0, 9) - 1);
  const std::string spouse = text(544);
  // Only a separate return takes the spouse from this text; a joint one keeps Persons[1] as it is.
  // An identifier of 10 characters goes to nip, one of 11 or any other length to pesel.
  if (!spouse.empty() && !Joint) {
    const annual::SpouseText s = annual::SplitSpouseText(spouse);
    (s.identifier.size() == 10 ? Persons[1].nip : Persons[1].pesel) = s.identifier;
    Persons[1].lastName = s.surname;
    Persons[1].firstName = s.firstName;
    SpouseTaxOffice = s.office;
  }
  AccountHolder = text(546);
  AccountCurrency = text(548);
  // Both codes share position 549: suffix _1 is the IBAN and _2 the SWIFT code, as WritePositions
  // names them.
  AccountIban = mapped(549, "_1");
  AccountSwift = mapped(549, "_2");
}

}  // namespace PIT36_30
