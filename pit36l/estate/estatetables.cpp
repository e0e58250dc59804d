/*
 * Holds the printed-form data of the estate returns as constant tables and answers lookups on them
 * by family, kind and variant. A tax year becomes a variant through FormVariantByYear; Form then
 * gives the edition's names and attachment variants, while Column turns kind and variant into an
 * index into the pos array of the rows from Positions. PositionOf joins the two and returns a
 * control's number. The instruction texts quote the same numbers as literals, so tables and texts
 * have to change together. The functions keep no state between calls.
 */
#include "pit36l/estate/estatetables.h"

#include "annualreturn/estateyears.h"
#include "pit36/edition19/variants19.h"
#include "pit36l/edition9/variants.h"

namespace estate {
namespace {

using namespace ctl;
// Marks a form that has no such field. It differs from 0, where the field exists without a plain
// number: kExemptYear is 0 in the 2021 column and 21 in the next. PositionOf skips N while it
// searches, which lets one control have two rows. kAfterDeductions does in the 2021 family: its
// first row serves the 2021 forms, at 29 and 28, and the second the later ones, because the field
// stands at another place in the document order.
constexpr int N = -1;

// The year in these names follows the tax year of the forms that use the path, so it can differ
// from the year inside the path: kEtd2019 points to a 2018 one. kEtd2022 serves six forms, three
// of each kind from tax year 2022 on, and an edit to it reaches them all.
constexpr std::string_view kEtd2021 = "/xml/schematy/dziedzinowe/mf/2021/06/09/eD/DefinicjeTypy/";
constexpr std::string_view kEtd2022 = "/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";
constexpr std::string_view kEtd2019 = "/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/";
constexpr std::string_view kEtd2020 = "/xml/schematy/dziedzinowe/mf/2020/07/06/eD/DefinicjeTypy/";

// [kind][variant]
const FormInfo kForms2021[2][4] = {
    {
        {"PIT-36S(29)", "PIT36S (29)", "29", "1-0E", "/wzor/2022/01/04/11202/", kEtd2021, "PIT36S29", 148, 137, 2, 26,
         4, 0, 5, true, true},
        {"PIT-36S(30)", "PIT36S (30)", "30", "1-0E", "/wzor/2022/12/30/12019/", kEtd2022, "PIT36S30", 148, 137, 3, 27,
         5, 1, 8, true, true},
        {"PIT-36S(31)", "PIT36S (31)", "31", "1-0E", "/wzor/2023/11/09/12982/", kEtd2022, "PIT36S31", 145, 135, 4, 28,
         6, 1, 8, true, false},
        {"PIT-36S(31)", "PIT36S (31)", "31", "2-0E", "/wzor/2024/10/30/13564/", kEtd2022, "PIT36S31", 145, 135, 5, 29,
         6, 1, 8, true, false},
    },
    {
        {"PIT-36LS(18)", "PT36LS (18)", "18", "1-0E", "/wzor/2022/01/04/11201/", kEtd2021, "PIT36LS18", 145, 135, 2,
         26, 4, 0, 5, true, true},
        {"PIT-36LS(19)", "PT36LS (19)", "19", "1-0E", "/wzor/2022/12/19/11999/", kEtd2022, "PIT36LS19", 144, 134, 3,
         27, 5, 1, 8, true, true},
        {"PIT-36LS(20)", "PT36LS (20)", "20", "1-0E", "/wzor/2023/11/28/13037/", kEtd2022, "PIT36LS20", 142, 133, 4,
         28, 6, 1, 8, true, false},
        {"PIT-36LS(20)", "PT36LS (20)", "20", "2-0E", "/wzor/2024/10/30/13563/", kEtd2022, "PIT36LS20", 142, 133, 5,
         29, 6, 1, 8, true, false},
    },
};

// Two variants per kind against four in the 2021 family; the limits written into Form depend on
// these sizes. In both form tables attachFirst is one more than the position of kOppInfo in the
// same form's column: PIT-36S (27) has 122 and 123, PIT-36LS (17) has 137 and 138. A renumbered
// form therefore needs both its entry and its column changed.
const FormInfo kForms2019[2][2] = {
    {
        {"PIT-36S(27)", "PIT36S (27)", "27", "1-1E", "/wzor/2020/02/21/9128/", kEtd2019, "PIT36S27", 133, 123, 0, 24,
         2, 0, 2, false, false},
        {"PIT-36S(28)", "PIT36S (28)", "28", "1-0E", "/wzor/2021/02/12/10405/", kEtd2020, "PIT36S28", 151, 140, 1, 25,
         3, 0, 4, true, true},
    },
    {
        {"PIT-36LS(16)", "PT36LS (16)", "16", "1-0E", "/wzor/2020/02/07/9120/", kEtd2019, "PIT36LS16", 130, 121, 0,
         24, 2, 0, 2, false, false},
        {"PIT-36LS(17)", "PT36LS (17)", "17", "1-0E", "/wzor/2021/02/12/10403/", kEtd2020, "PIT36LS17", 148, 138, 1,
         25, 3, 0, 4, true, true},
    },
};

// Columns: PIT-36S 2021, 2022, 2023 on, PIT-36LS 2021, 2022, 2023 on. The
// exemption year (6902) is no numbered position in 2021 ("12A"): 0 there.
const std::vector<PositionRow> kRows2021 = {
    {kArt23q, Fmt::M, {11, N, N, 11, N, N}},
    {kArt44_7f, Fmt::M, {12, 11, 11, 12, 11, 11}},
    {kExemptYear, Fmt::Z, {0, 21, 19, 0, 19, 19}},
    {kArt14_1j, Fmt::M, {13, 12, 12, 13, 12, 12}},
    {kArt14b, Fmt::M, {14, 13, 13, 14, 13, 13}},
    {kArt14bResign, Fmt::M, {15, 14, 14, 15, 14, 14}},
    {kArt24a, Fmt::M, {16, 15, 15, 16, 15, 15}},
    {kQuarterly, Fmt::M, {17, 16, 16, 17, 16, 16}},
    {kApaP, Fmt::M, {18, 17, 17, 18, 17, 17}},
    {kArt21_63, Fmt::M, {N, 18, 18, N, 18, 18}},
    {kScaleForLinear, Fmt::M, {N, 19, N, N, N, N}},
    {kScaleForLump, Fmt::M, {N, 20, N, N, N, N}},
    {kRevenue, Fmt::A2Always, {19, 22, 20, 19, 20, 20}},
    {kCosts, Fmt::A2, {20, 23, 21, 20, 21, 21}},
    {kIncome, Fmt::A2Always, {21, 24, 22, 21, 22, 22}},
    {kLoss, Fmt::A2, {22, 25, 23, 22, 23, 23}},
    {kAdvance, Fmt::ZAlways, {23, 26, 24, 23, 24, 24}},
    {kExempt63a, Fmt::A2, {24, N, N, N, N, N}},
    {kExempt63b, Fmt::A2, {25, N, N, 24, N, N}},
    {kPastLosses, Fmt::A2, {26, 27, 25, 25, 25, 25}},
    {kDeceasedLoss, Fmt::A2, {27, 28, 26, 26, 26, 26}},
    {kPitOIncome, Fmt::A2, {28, 29, 27, 27, 27, 27}},
    {kAfterDeductions, Fmt::A2, {29, N, N, 28, N, N}},
    {kBrCosts, Fmt::A2, {30, N, N, 29, N, N}},
    {kBrDeducted, Fmt::A2, {31, N, N, 30, N, N}},
    {kBrLater, Fmt::A2, {32, N, N, 31, N, N}},
    {kLostDeductions, Fmt::A2, {33, N, N, 32, N, N}},
    {kBaseIncrease, Fmt::A2, {34, N, N, 33, N, N}},
    {kLossDecrease, Fmt::A2, {35, N, N, 34, N, N}},
    {kLossAfter, Fmt::A2, {36, N, N, 35, N, N}},
    {kResearch, Fmt::A2, {N, 30, 28, N, 28, 28}},
    {kNewProduct, Fmt::A2, {N, 31, 29, N, 29, 29}},
    {kSales, Fmt::A2, {N, 32, 30, N, 30, 30}},
    {kSport, Fmt::A2, {N, 33, 31, N, 31, 31}},
    {kTerminals, Fmt::A2, {N, 34, 32, N, 32, 32}},
    {kRobots, Fmt::A2, {N, 35, 33, N, 33, 33}},
    {kAfterDeductions, Fmt::A2, {N, 36, 34, N, 34, 34}},
    {kWzLossIncrease, Fmt::A2, {37, 37, 35, 36, 35, 35}},
    {kWzLossAfter, Fmt::A2, {38, 38, 36, 37, 36, 36}},
    {kWzLossDecrease, Fmt::A2, {39, 39, 37, 38, 37, 37}},
    {kWzLossLater, Fmt::A2, {40, 40, 38, 39, 38, 38}},
    {kWzAddition, Fmt::A2, {41, 41, 39, 40, 39, 39}},
    {kIncomeToTax, Fmt::A2Always, {42, 42, 40, 41, 40, 40}},
    {kWzBaseIncrease, Fmt::A2, {43, 43, 41, 42, 41, 41}},
    {kWzBaseDecrease, Fmt::A2, {44, 44, 42, 43, 42, 42}},
    {kWzBase, Fmt::A2Always, {45, 45, 43, 44, 43, 43}},
    {kWzDecreaseLater, Fmt::A2, {46, N, N, 45, N, N}},
    {kEarlierDecrease, Fmt::A2, {47, 46, 44, 46, 44, 44}},
    {kBase, Fmt::A2Always, {48, 47, 45, 47, 45, 45}},
    {kIncomeG, Fmt::A2Always, {49, 48, 46, 48, 46, N}},
    {kAbroadIncome, Fmt::A2, {50, 49, 47, N, N, N}},
    {kTaxBase, Fmt::ZAlways, {51, 50, 48, 49, 47, 46}},
    {kComputedTax, Fmt::A2Always, {52, 51, 49, 50, 48, 47}},
    {kAdditions, Fmt::A2, {53, 53, 51, 51, 50, 49}},
    {kAdditionsTitles, Fmt::T, {54, 52, 50, 52, 49, 48}},
    {kForeignCredit, Fmt::A2, {55, 54, 52, 53, 51, 50}},
    {kTax, Fmt::A2Always, {56, 55, 53, 54, 52, 51}},
    {kPitOTax, Fmt::A2, {57, 56, 54, 55, 53, 52}},
    {kTaxAfter, Fmt::A2Always, {58, 57, 55, 56, 54, 53}},
    {kTaxDue, Fmt::ZAlways, {59, 58, 56, 57, 55, 54}},
    {kAdvancesDue, Fmt::Z, {60, 59, 57, 58, 56, 55}},
    {kDueMinusAdv, Fmt::ZAlways, {61, 60, 58, 59, 57, 56}},
    {kAdvMinusDue, Fmt::ZAlways, {62, 61, 59, 60, 58, 57}},
    {kMonths, Fmt::Z, {63, 62, 60, 61, 59, 58}},
    {kAdvancesPaid, Fmt::Z, {115, 114, 112, 113, 111, 110}},
    {kZeroText, Fmt::T, {116, 115, 113, 114, 112, 111}},
    {kPitIpTax, Fmt::Z, {117, 116, 114, 115, 113, 112}},
    {kArt21_5c, Fmt::Z, {N, 117, 115, N, 114, 113}},
    {kToPay, Fmt::ZAlways, {118, 118, 116, 116, 115, 114}},
    {kOverpaid, Fmt::ZAlways, {119, 119, 117, 117, 116, 115}},
    {kInterest, Fmt::Z, {120, 120, 118, 118, 117, 116}},
    {kKrs, Fmt::T, {132, 132, 130, 130, 129, 128}},
    {kOppAmount, Fmt::A1Always, {133, 133, 131, 131, 130, 129}},
    {kOppPurpose, Fmt::T, {134, 134, 132, 132, 131, 130}},
    {kOppConsent, Fmt::M, {135, 135, 133, 133, 132, 131}},
    {kOppInfo, Fmt::T, {136, 136, 134, 134, 133, 132}},
};

// Columns: PIT-36S 2019, 2020, PIT-36LS 2019, 2020; the titles of 2020 are
// written under the additions' number with "A" (0 here).
std::vector<PositionRow> Rows2019() {
  // Each row fills four of the six places of pos. The language sets the other two to 0, which
  // would read as an unnumbered field, but Column gives at most 3 for this family. The two rows
  // after kQuarterly exist only in 2020 and push the numbers on by two as far as kLossAfter:
  // kRevenue moves from 18 to 20.
  std::vector<PositionRow> rows = {
      {kArt23q, Fmt::M, {11, 11, 11, 11}},
      {kArt44_7f, Fmt::M, {12, 12, 12, 12}},
      {kExemptYear, Fmt::Z, {0, 0, 0, 0}},
      {kArt14_1j, Fmt::M, {13, 13, 13, 13}},
      {kArt14b, Fmt::M, {14, 14, 14, 14}},
      {kArt14bResign, Fmt::M, {15, 15, 15, 15}},
      {kArt24a, Fmt::M, {16, 16, 16, 16}},
      {kQuarterly, Fmt::M, {17, 17, 17, 17}},
      {kArt52r, Fmt::M, {N, 18, N, 18}},
      {kApaP, Fmt::M, {N, 19, N, 19}},
      {kRevenue, Fmt::A2Always, {18, 20, 18, 20}},
      {kCosts, Fmt::A2, {19, 21, 19, 21}},
      {kIncome, Fmt::A2Always, {20, 22, 20, 22}},
      {kLoss, Fmt::A2, {21, 23, 21, 23}},
      {kAdvance, Fmt::ZAlways, {22, 24, 22, 24}},
      {kExempt63a, Fmt::A2, {23, 25, N, N}},
      {kExempt63b, Fmt::A2, {24, 26, 23, 25}},
      {kPastLosses, Fmt::A2, {25, 27, 24, 26}},
      {kDeceasedLoss, Fmt::A2, {26, 28, 25, 27}},
      {kPitOIncome, Fmt::A2, {27, 29, 26, 28}},
      {kAfterDeductions, Fmt::A2, {28, 30, 27, 29}},
      {kBrCosts, Fmt::A2, {29, 31, 28, 30}},
      {kBrDeducted, Fmt::A2, {30, 32, 29, 31}},
      {kBrLater, Fmt::A2, {31, 33, 30, 32}},
      {kLostDeductions, Fmt::A2, {32, 34, 31, 33}},
      {kBaseIncrease, Fmt::A2, {33, 35, 32, 34}},
      {kLossDecrease, Fmt::A2, {34, 36, 33, 35}},
      {kLossAfter, Fmt::A2, {35, 37, 34, 36}},
      {kIncomeToTax, Fmt::A2Always, {N, 38, N, 37}},
  };
  // Both ends are included, which makes twelve rows. The loop fits only while the control numbers
  // and the positions on the form both rise by one.
  for (int c = kBad2020First; c <= kBad2020Last; ++c) {
    const int k = c - kBad2020First;
    // The 2019 columns get N. For 6919 k is 0 and the positions are 39 and 38; for 6930 k is 11
    // and they are 50 and 49. So the block joins kIncomeToTax before it (38 and 37) and kBase
    // after it (51 and 50) without a gap.
    rows.push_back({c, Fmt::A2, {N, 39 + k, N, 38 + k}});
  }
  // Between kLossAfter and kIncomeG the 2020 forms have fifteen more fields than those of 2019:
  // kIncomeToTax, the bad-debt block, kBase and kLoss2020. With the two extra marks of section C
  // the distance is 17 from kIncomeG to the end, as in 36 to 53 or 122 to 139, which gives a quick
  // test of an edited row.
  const std::vector<PositionRow> tail = {
      {kBase, Fmt::A2Always, {N, 51, N, 50}},
      {kLoss2020, Fmt::A2, {N, 52, N, 51}},
      {kIncomeG, Fmt::A2Always, {36, 53, 35, 52}},
      {kAbroadIncome, Fmt::A2, {37, 54, N, N}},
      {kTaxBase, Fmt::ZAlways, {38, 55, 36, 53}},
      {kComputedTax, Fmt::A2Always, {39, 56, 37, 54}},
      {kAdditions, Fmt::A2, {40, 57, 38, 55}},
      {kAdditionsTitles, Fmt::T, {N, 0, N, 0}},
      {kForeignCredit, Fmt::A2, {41, 58, 39, 56}},
      {kTax, Fmt::A2Always, {42, 59, 40, 57}},
      {kPitOTax, Fmt::A2, {43, 60, 41, 58}},
      {kTaxAfter, Fmt::A2Always, {44, 61, 42, 59}},
      {kTaxDue, Fmt::ZAlways, {45, 62, 43, 60}},
      {kAdvancesDue, Fmt::Z, {46, 63, 44, 61}},
      {kDueMinusAdv, Fmt::ZAlways, {47, 64, 45, 62}},
      {kAdvMinusDue, Fmt::ZAlways, {48, 65, 46, 63}},
      {kMonths, Fmt::Z, {49, 66, 47, 64}},
      {kAdvancesPaid, Fmt::Z, {101, 118, 99, 116}},
      {kZeroText, Fmt::T, {102, 119, 100, 117}},
      {kPitIpTax, Fmt::Z, {103, 120, 101, 118}},
      {kToPay, Fmt::ZAlways, {104, 121, 102, 119}},
      {kOverpaid, Fmt::ZAlways, {105, 122, 103, 120}},
      {kInterest, Fmt::Z, {106, 123, 104, 121}},
      {kKrs, Fmt::T, {118, 135, 116, 133}},
      {kOppAmount, Fmt::A1Always, {119, 136, 117, 134}},
      {kOppPurpose, Fmt::T, {120, 137, 118, 135}},
      {kOppConsent, Fmt::M, {121, 138, 119, 136}},
      {kOppInfo, Fmt::T, {122, 139, 120, 137}},
  };
  // Appending last keeps the table in document order, with the block between kIncomeToTax and
  // kBase. PositionOf would find these controls in any order, but code that walks Positions gets
  // the order built here.
  rows.insert(rows.end(), tail.begin(), tail.end());
  return rows;
}

// Filled by a call during start-up, before main runs. Static initialisers in another source file
// can't count on the row tables being ready, because C++ leaves the order between source files
// open.
const std::vector<PositionRow> kRows2019 = Rows2019();

// The instructions before sending, by family, kind and variant.
constexpr std::string_view kInstructions2021[2][3] = {
    {"W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 118 i 120-131 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 63-92, 94-99, 101-106 i 108-113, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca "
     "1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2020 r. poz. 1427, z późn. zm.).",
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 118 i 120-131 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 62-91, 93-98, 100-105 i 107-112, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca "
     "1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2022 r. poz. 479, z późn. zm.).",
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 116 i 118-129 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 60-89, 91-96, 98-103 i 105-110, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca "
     "1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2022 r. poz. 479, z późn. zm.)."},
    {"W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 116 i 118-129 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 61-90, 92-97, 99-104 i 106-111, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca "
     "1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2020 r. poz. 1427, z późn. zm.).",
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 115 i 117-128 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 59-88, 90-95, 97-102 i 104-109, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca "
     "1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2022 r. poz. 479, z późn. zm.).",
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 114 i 116-127 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 58-87, 89-94, 96-101 i 103-108, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca "
     "1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2022 r. poz. 479, z późn. zm.)."},
};
// The position numbers are typed into the texts, not taken from the row tables, yet they agree
// with them. For PIT-36S (28) kToPay is 121, kInterest starts at 123 and fills twelve positions up
// to 134, and the months begin at 66. Renumbering a column means editing its text by hand.
constexpr std::string_view kInstructions2019[2][2] = {
    {"W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 104, 106-117 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 49-78, 80-85, 87-92, 94-99 zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. "
     "o postępowaniu egzekucyjnym w administracji (Dz. U. z 2019 r. poz. 1438, z późn. zm.).",
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 121 i 123-134 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 66-95, 97-102, 104-109 i 111-116, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca "
     "1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2020 r. poz. 1427, z późn. zm.)."},
    {"W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 102, 104-115 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 47-76, 78-83, 85-90 i 92-97 zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. "
     "o postępowaniu egzekucyjnym w administracji (Dz. U. z 2019 r. poz. 1438, z późn. zm.).",
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 119 i 121-132 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 64-93, 95-100, 102-107 i 109-114, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca "
     "1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2020 r. poz. 1427, z późn. zm.)."},
};

}  // namespace

// Years outside the family are mapped too, not rejected: 2018 gives 0 in either family. In the
// 2019 family 2021 gives 2, which equals VariantCount and so is no stored variant; Form, Column
// and Instruction would treat it as the 2020 one, so a caller has to test for it first.
int FormVariantByYear(Family family, int taxYear) {
  if (family == Family::Y2019) return taxYear <= 2019 ? 0 : taxYear == 2020 ? 1 : 2;
  return taxYear <= 2021 ? 0 : taxYear == 2022 ? 1 : taxYear == 2023 ? 2 : 3;
}

// Equals the second dimension of the family's form table. Form writes its upper limits out
// separately as 1 and 3, so a further variant needs those, the year steps in FormVariantByYear
// and, if its numbering differs, a new column together with the factor in Column.
int VariantCount(Family family) { return family == Family::Y2019 ? 2 : 4; }

int FirstYear(Family family) { return family == Family::Y2019 ? 2019 : 2021; }

std::string YearRefusal(Family family, int kind, int variant, int taxYear) {
  if (taxYear >= FirstYear(family)) return {};
  // From the 2021 family only 2019 and 2020 reach the second branch, and they map to variants 0
  // and 1 of the 2019 family: kFlat with 2020 names PIT-36LS (17). Earlier years have no form in
  // the tables here, so the name comes from the older editions' tables and depends on the kind
  // alone.
  const std::string_view needed =
      taxYear < 2019 ? (kind == kFlat ? PIT36L09::kEstateVariants[6].formName : PIT36_19::kEstate.title)
                     : Form(Family::Y2019, kind, FormVariantByYear(Family::Y2019, taxYear)).formName;
  return annual::EstateYearRefusal(Form(family, kind, variant).formName, taxYear, needed,
                                   kind == kFlat ? "PIT-36L" : "PIT-36");
}

// Limits the variant at both ends, so -1 reads the first form and 9 the last, and an index never
// leaves the table. A kind other than kFlat counts as the scale. The reference points into a
// constant table and stays valid while the program runs.
const FormInfo& Form(Family family, int kind, int variant) {
  const int k = kind == kFlat ? 1 : 0;
  if (family == Family::Y2019) return kForms2019[k][variant < 0 ? 0 : variant > 1 ? 1 : variant];
  return kForms2021[k][variant < 0 ? 0 : variant > 3 ? 3 : variant];
}

// Only the upper end is limited here, so the variant must be 0 or more: with kFlat, -1 would land
// in a PIT-36S column.
int Column(Family family, int kind, int variant) {
  const int k = kind == kFlat ? 1 : 0;
  if (family == Family::Y2019) return k * 2 + (variant > 1 ? 1 : variant);
  // Variants 2 and 3 share a column because the forms of 2023 and 2024 have the same numbering and
  // differ in schema and attachments. For kFlat and variant 3 this is 1 * 3 + 2 = 5, the last
  // column.
  return k * 3 + (variant > 2 ? 2 : variant);
}

// Rows and column must come from the same family: column 2 is PIT-36LS of 2019 in one table and
// PIT-36S from 2023 in the other.
const std::vector<PositionRow>& Positions(Family family) {
  return family == Family::Y2019 ? kRows2019 : kRows2021;
}

// Takes the first row that matches the control and has a position in the column. For PIT-36S of
// 2022 (column 1) the first kAfterDeductions row holds N and is passed over, and the second gives
// 36. A result of 0 means present but unnumbered, so a test for presence must compare with -1.
int PositionOf(Family family, int kind, int variant, int ctrl) {
  const int col = Column(family, kind, variant);
  for (const PositionRow& r : Positions(family))
    if (r.ctrl == ctrl && r.pos[col] != N) return r.pos[col];
  return -1;
}

// The kMonths row stands for a whole block of monthly positions: in every column of both tables
// kAdvancesPaid comes 52 after it, as in 63 and 115.
int MonthBase(Family family, int kind, int variant) { return PositionOf(family, kind, variant, kMonths); }

// Limits the variant as Column does, so the text quotes the numbers of the column in use; variant
// 3 gets the text of variant 2. A negative variant is not caught.
std::string_view Instruction(Family family, int kind, int variant) {
  const int k = kind == kFlat ? 1 : 0;
  if (family == Family::Y2019) return kInstructions2019[k][variant > 1 ? 1 : variant];
  return kInstructions2021[k][variant > 2 ? 2 : variant];
}

// Goes with the Z and ZAlways marks of the row tables. Every control so marked is listed except
// kExemptYear, which is a year and no amount; the kMonths and kInterest rows are no single
// controls and give false. A changed mark needs the same change here.
bool IsWholeZloty(int ctrl) {
  switch (ctrl) {
    case kAdvance: case kTaxBase: case kTaxDue: case kAdvancesDue: case kDueMinusAdv: case kAdvMinusDue:
    case kAdvancesPaid: case kPitIpTax: case kArt21_5c: case kToPay: case kOverpaid:
      return true;
    default:
      return false;
  }
}

bool AllowsAuthData(Family family, int variant) { return family == Family::Y2019 || variant == 0; }

}  // namespace estate
