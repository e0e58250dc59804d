/*
 * Holds the PIT-8AR editions as a table and derives from it the row labels, monthly sums, position
 * numbers and instruction texts. A table index, called variant, drives everything:
 * Pit8arRequiredVariant picks it from the year, ClearRows sizes the rows by it and Pit8arLayoutOf
 * numbers them. ComputeFromBills expects firm, year and variant to be set; it collects the year's
 * flat-rate tax by month, clears the rows, and TakeBillTax then enters the tax and recomputes each
 * month. The rows end with sum, fee and transfer, and the row helpers count back from that end.
 */
#include "employertax/pit8ar/pit8arform.h"

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "employertax/pit4/pit4form.h"
#include "payroll/contracts/contract.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/records/recordfields.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

namespace {

constexpr const char* k8arTypes2011 = "/xml/schematy/dziedzinowe/mf/2011/06/21/eD/DefinicjeTypy/";
constexpr const char* k8arTypes2018 = "/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/";
constexpr const char* k8arTypes2020 = "/xml/schematy/dziedzinowe/mf/2020/03/11/eD/DefinicjeTypy/";
constexpr const char* k8arTypes2022a = "/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/";
constexpr const char* k8arTypes2022b = "/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";

// The place in the table is the index used everywhere, and it is not the number in the name: 0 and
// 1 are both PIT-8AR(1), and 9 is PIT-8AR(10). Inserting an entry would shift the year mapping,
// the warning texts and the tests such as variant >= 12. The last position must agree with the
// layout: entry 11 starts at 10 and has 36 rows and 12 flags, so 10 + 432 + 12 - 1 = 453.
constexpr Pit8arVariant kPit8arTable[kPit8arVariants] = {
    {"PIT-8AR(1)", "PT-8AR (1)", "1", "", 351, "PIT8AR01_", "PIT8AR_1B", 19, 210, 16, 5, 4, 12, 0, "", k8arTypes2011},
    {"PIT-8AR(1)", "PT-8AR (1)", "1", "1-1E", 351, "PIT8AR01_", "PIT8AR_1B", 19, 210, 16, 5, 4, 12, 0,
     "/wzor/2012/01/17/754/", k8arTypes2011},
    {"PIT-8AR(2)", "PT-8AR (2)", "2", "1-0E", 351, "PIT8AR02_", "PIT8AR_2", 19, 210, 16, 5, 4, 12, 0,
     "/wzor/2012/05/14/834/", k8arTypes2011},
    {"PIT-8AR(3)", "PT-8AR (3)", "3", "1-0E", 351, "PIT8AR03", "PIT8AR_3", 9, 200, 16, 5, 4, 12, 0,
     "/wzor/2013/10/10/1320/", k8arTypes2011},
    {"PIT-8AR(4)", "PT-8AR (4)", "4", "1-0E", 351, "PIT8AR04", "PIT8AR_4", 9, 200, 16, 5, 4, 12, 0,
     "/wzor/2014/12/08/1882/", k8arTypes2011},
    {"PIT-8AR(5)", "PT-8AR (5)", "5", "1-0E", 352, "PIT8AR05", "PIT8AR_5", 9, 212, 17, 6, 5, 13, 0,
     "/wzor/2015/01/20/2009/", k8arTypes2011},
    {"PIT-8AR(6)", "PT-8AR (6)", "6", "1-0E", 352, "PIT8AR06", "PIT8AR_6", 9, 212, 17, 6, 5, 13, 0,
     "/wzor/2015/12/21/3014/", k8arTypes2011},
    {"PIT-8AR(7)", "PT-8AR (7)", "7", "1-0E", 353, "PIT8AR07", "PIT8AR_7", 9, 356, 29, 11, 0, 5, 2,
     "/wzor/2018/12/06/6327/", k8arTypes2018},
    {"PIT-8AR(8)", "PT-8AR (8)", "8", "1-0E", 354, "PIT8AR08", "PIT8AR_8", 10, 357, 29, 11, 0, 5, 2,
     "/wzor/2019/12/19/8980/", k8arTypes2018},
    {"PIT-8AR(10)", "PT-8AR (10)", "10", "1-0E", 355, "PIT8AR10", "PIT8AR_10", 10, 435, 35, 11, 0, 5, 3,
     "/wzor/2021/01/07/10282/", k8arTypes2020},
    {"PIT-8AR(11)", "PT-8AR (11)", "11", "1-0E", 356, "PIT8AR11", "PIT8AR_11", 10, 441, 35, 11, 0, 5, 3,
     "/wzor/2021/04/02/10564/", k8arTypes2020},
    {"PIT-8AR(12)", "PT-8AR (12)", "12", "1-0E", 357, "PIT8AR12", "PIT8AR_12", 10, 453, 36, 11, 0, 5, 6,
     "/wzor/2022/04/15/11486/", k8arTypes2022a},
    {"PIT-8AR(13)", "PT-8AR (13)", "13", "1-0E", 358, "PIT8AR13", "PIT8AR_13", 10, 514, 38, 13, 0, 5, 8,
     "/wzor/2023/11/08/12979/", k8arTypes2022b},
    {"PIT-8AR(14)", "PT-8AR (14)", "14", "1-0E", 358, "PIT8AR14", "PIT8AR_14", 10, 514, 38, 13, 0, 5, 8,
     "/wzor/2024/10/10/13525/", k8arTypes2022b},
};

}  // namespace

const Pit8arVariant& Pit8arVariantAt(int index) {
  // An index outside the table gives the nearest end: -1 gives entry 0 and 20 gives entry 13.
  return kPit8arTable[index < 0 ? 0 : index >= kPit8arVariants ? kPit8arVariants - 1 : index];
}

// Returns a table index, not the number of the form, so 2020 gives 9, which is PIT-8AR(10). Years
// before 2011 fall through to 0, and years after 2024 stay with the last entry until a newer one
// is added.
int Pit8arRequiredVariant(int year) {
  if (year >= 2024) return 13;
  if (year == 2023) return 12;
  if (year == 2022) return 11;
  if (year == 2021) return 10;
  if (year == 2020) return 9;
  if (year == 2019) return 8;
  if (year == 2018) return 7;
  // Three years share index 6, so index 5 is never chosen by year.
  if (year >= 2015 && year <= 2017) return 6;
  if (year == 2014) return 4;
  if (year == 2013) return 3;
  if (year == 2012) return 2;
  if (year == 2011) return 1;
  return 0;
}

// The position ranges are literal text and have to follow the layout by hand. In edition 7 the
// transfer row is row 28 of 29, so it starts at 9 + 12 * 28 = 345 and ends at 356, as the text
// says.
std::string Pit8arPaymentWarning(int variant) {
  const std::string lead = "W przypadku niewpłacenia w obowiązującym terminie kwot z poz. od ";
  const std::string rest = " lub wpłacenia ich w niepełnej wysokości niniejsza deklaracja stanowi podstawę do wystawienia "
                           "tytułu wykonawczego, zgodnie z ";
  const std::string act = "przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji ";
  const std::string art3a = "art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji";
  switch (variant) {
    case 0:
      return "W przypadku niewpłacenia w obowiązującym terminie kwoty z poz.od 199 do 210 lub wpłacenia ich w niepełnej "
             "wysokości, niniejsza deklaracja stanowi podstawę do wystawienia tytułu wykonawczego, zgodnie z przepisami "
             "ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji (Dz.U. z 2005 r. Nr 229, "
             "poz.1954, z późn.zm.).";
    case 1:
    case 2:
      return lead + "199 do 210" + rest + act + "(Dz.U. z 2005 r. Nr 229, poz.1954, z późn. zm.).";
    case 3:
      return lead + "189 do 200" + rest + act + "(Dz.  U. z 2012 r. poz. 1015, z późn. zm.).";
    case 4:
      return lead + "189 do 200" + rest + act + "(Dz. U. z 2012 r. poz. 1015, z późn. zm.).";
    case 5:
      return lead + "201 do 212" + rest + act + "(Dz. U. z 2012 r. poz. 1015, z późn. zm.).";
    case 6:
      return lead + "201 do 212" + rest + act + "(Dz. U. z 2014 r. poz. 1619, z późn. zm.).";
    case 7:
      return lead + "345 do 356" + rest + "przepisami o postępowaniu egzekucyjnym w administracji.";
    case 8:
      // Spelled out instead of using lead, because the wording here has no space after "poz.".
      return "W przypadku niewpłacenia w obowiązującym terminie kwot z poz.od 346 do 357" + rest + art3a +
             "(Dz.U.z 2019 r.poz. 1438, z późn.zm.).";
    case 9:
    case 10:
      return lead + "418 do 429" + rest + art3a + " (Dz. U. z 2020 r. poz. 1427, z późn. zm.).";
    case 11:
      return lead + "430 do 441" + rest + art3a + " (Dz. U. z 2020 r. poz. 1427, z późn. zm.).";
    // From here the text names two ranges, which are the amounts to pay (479 to 490) and the
    // housing interest (491 to 502) of Pit8arLayoutOf.
    case 12:
      return "W przypadku niewpłacenia w obowiązujących terminach podatku z poz. 479-490 oraz odsetek z poz. 491-502 "
             "lub wpłacenia ich w niepełnej wysokości niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
             "wykonawczego, zgodnie z " + art3a + " (Dz. U. z 2022 r. poz. 479, z późn. zm.).";
    // Serves edition 13 and also any index outside the table.
    default:
      return "W przypadku niewpłacenia w obowiązujących terminach podatku z poz. 479-490 oraz odsetek z poz. 491-502 "
             "lub wpłacenia ich w niepełnej wysokości niniejsza deklaracja stanowi podstawę do wystawienia tytułu "
             "wykonawczego zgodnie z " + art3a + ".";
  }
}

// Translates the index into one that Pit4rStatement knows: 0 for the first three entries, 2 for
// the rest.
std::string Pit8arStatement(int variant) { return Pit4rStatement(variant <= 2 ? 0 : 2); }

std::string Pit8arSendingInstructions(int variant) {
  if (variant < 7) return {};
  return Pit8arPaymentWarning(variant) + "\n\n" + Pit8arStatement(variant);
}

// The number of labels must equal the edition's rows less the three sum rows, and their order must
// match the table's row indexes. Entry 0 has 13 labels for 16 rows, with "Zagraniczni" at 4 and
// "Inne należności" at 12, the two rows that receive the bills.
std::vector<std::string> Pit8arIncomeRows(int variant) {
  const int dialog = Pit8arVariantAt(variant).dialog;
  if (dialog <= 352) {
    std::vector<std::string> rows = {"Nagrody", "Emeryci - byli pracownicy", "Świadczenia mundurowym",
                                     "Odszkodowa-\nnia żołnierzy", "Zagraniczni", "Odsetki\n od pożyczek",
                                     "Odsetki bankowe", "Dywidendy", "Fundusze kapitałowe", "Pośmiertne\nz OFE",
                                     "Przeniesienie akcji emeryt.", "Zbycie praw poboru akcji", "Inne należności"};
    // Goes in ahead of "Zagraniczni", which moves to row 5 and the last label to 13, as the table
    // has them for this dialog.
    if (dialog == 352) rows.insert(rows.begin() + 4, "Wypłaty\nz IKZE");
    return rows;
  }
  if (dialog <= 357) {
    std::vector<std::string> rows = {
        "Zagraniczni", "Wygrane i nagrody", "Emeryci - byli pracownicy", "Świadczenia mundurowym",
        "Promocje bankowe", "Umowy wg art.13 pkt 2 i 5-9", "Więcej niż jedno IKE", "Odszkodowania żołnierzy",
        "Wypłaty z IKZE", "Zakaz konkurencji", "Skrócone wypowiedzenie", "Odsetki od pożyczek",
        "Odsetki od papierów wart.", "Odsetki bankowe", "Dywidendy", "Fundusze kapitałowe", "Umowy ubezpieczenia",
        "Pośmiertne z OFE", "Przeniesienie akcji emeryt.", "Zbycie praw poboru akcji", "OFE po śmierci małżonka",
        "ZUS po śmierci małżonka", "Wypłata z IKE", "Wypłata z PPE", "Wypłata gwarantowana", "Inne należności"};
    // Index 24 is "Wypłata gwarantowana", so the six new labels land before it and the 26 rows
    // become 32.
    if (dialog >= 355)
      rows.insert(rows.begin() + 24, {"PPK - wypłata z art.98", "PPK - wypłata z art.99 ust.1 pkt 2",
                                      "PPK - zwrot dla małżonka", "PPK - zwrot środków", "PPK - 75% dla małżonka",
                                      "PPK - transfer 75%"});
    // Inserting before the last element keeps "Inne należności" at the end, for 33 labels against
    // 36 rows.
    if (dialog == 357) rows.insert(rows.end() - 1, "Składniki majątku ze spółki");
    return rows;
  }
  return {"Zagraniczni", "Wygrane i nagrody", "Emeryci - byli pracownicy", "Świadczenia mundurowym",
          "Promocje bankowe", "Umowy wg art.13 pkt 2 i 5-9", "Odszkodowania żołnierzy", "Wypłaty z IKZE",
          "Subkonto emerytalne UE", "Zakaz konkurencji", "Skrócone wypowiedzenie", "Fundacja rodzinna I, II grupa",
          "Fundacja rodzinna - inne", "Odsetki od pożyczek", "Odsetki od papierów wartościowych", "Odsetki bankowe",
          "Dywidendy", "Fundusze kapitałowe", "Umowy ubezpieczenia", "Pośmiertne z OFE",
          "Przeniesienie akcji emeryt.", "Zbycie praw poboru akcji", "OFE po śmierci małżonka",
          "ZUS po śmierci małżonka", "Wypłata z IKE", "Wypłata z subkonta UE", "Wypłata z PPE",
          "PPK - wypłata z art.99 ust.1 pkt 2", "PPK - zwrot dla małżonka", "PPK - zwrot środków",
          "PPK - 75% dla małżonka", "PPK - transfer 75%", "Wypłata gwarantowana", "Składniki majątku ze spółki",
          "Inne należności"};
}

void Pit8arData::ClearRows() {
  // Must run before At or the row helpers are used: with no rows SumRow gives -3, and At checks no
  // bounds. The tax taken from the bills is kept.
  rows.assign(static_cast<std::size_t>(Pit8arVariantAt(variant).rows), Months{});
  monthReduction = toPay = housingInterest = Months{};
}

// Has to be called after any change to an income row, the fee or the reduction of the month. With
// a sum of 500 and a fee of 3 the transfer is 497; a reduction of 600 then leaves 0 to pay, not
// -103. The fee itself is an input and is not changed.
void Pit8arData::Recalc(int m) {
  CAmount sum;
  for (int row = 0; row < SumRow(); ++row) sum += At(row, m);
  At(SumRow(), m) = sum;
  At(TransferRow(), m) = NotBelowZero(sum - At(FeeRow(), m));
  // Uses the transfer just computed, so it has to come last.
  if (variant >= 12)
    toPay[static_cast<std::size_t>(m)] = NotBelowZero(At(TransferRow(), m) - monthReduction[static_cast<std::size_t>(m)]);
}

// Rows that receive no bills never count as different, so a caller may ask about any row.
bool Pit8arData::BillCellDiffers(int row, int m) const {
  const Pit8arVariant& v = Pit8arVariantAt(variant);
  if (row == v.nonResidentRow) return At(row, m) != nonResidentBillTax[static_cast<std::size_t>(m)];
  if (row == v.otherBillsRow) return At(row, m) != otherBillTax[static_cast<std::size_t>(m)];
  return false;
}

bool Pit8arData::BillRowsDiffer() const {
  const Pit8arVariant& v = Pit8arVariantAt(variant);
  for (int m = 0; m < 12; ++m)
    if (BillCellDiffers(v.nonResidentRow, m) || BillCellDiffers(v.otherBillsRow, m)) return true;
  return false;
}

// Overwrites whatever was typed into the two bill rows and leaves the other income rows and the
// fee alone. Both rows are set before Recalc so that the month is summed once with the new values.
void Pit8arData::TakeBillTax() {
  const Pit8arVariant& v = Pit8arVariantAt(variant);
  for (int m = 0; m < 12; ++m) {
    At(v.nonResidentRow, m) = nonResidentBillTax[static_cast<std::size_t>(m)];
    At(v.otherBillsRow, m) = otherBillTax[static_cast<std::size_t>(m)];
    Recalc(m);
  }
}

// Counts on from the first position. For edition 12 the 38 rows end at 10 + 456 - 1 = 465, the
// choice is 466, the reductions start at 467, the amounts to pay at 479, the housing interest at
// 491 and the flags at 503.
Pit8arLayout Pit8arLayoutOf(int variant) {
  const Pit8arVariant& v = Pit8arVariantAt(variant);
  Pit8arLayout l;
  l.first = v.firstPosition;
  l.rows = v.rows;
  int n = l.first + 12 * l.rows;
  if (variant >= 12) {
    l.choice = n++;
    l.reduction = n;
    l.toPay = n + 12;
    l.housing = n + 24;
    // Three blocks of twelve months; the choice has already been counted by n++.
    n += 36;
  }
  l.firstPostponement = n;
  // Months count from 0, so this edition has flags for March to May and October to December.
  // Editions before it get an empty list, yet firstPostponement still holds the number after the
  // last row.
  if (variant == 9)
    l.postponedMonths = {2, 3, 4, 9, 10, 11};
  else if (variant >= 10)
    l.postponedMonths = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  return l;
}

bool ComputeFromBills(Pit8arData& d) {
  // The sums gather in local arrays, so a database failure halfway leaves d as it was.
  Pit8arData::Months nonResident{}, other{};
  try {
    // Both ends of the calendar year are passed, and the month below is taken from the bill's own
    // date.
    ForEachComputedBill(d.firmId, 0, MakePackedDate(d.year, 1, 1), MakePackedDate(d.year, 12, 31),
                        [&](const ContractRec& b, const ContractCalc& calc) {
                          if (!b.IsFlatRate()) return;
                          // PackedMonth counts from 1, the arrays from 0: a January bill goes to
                          // index 0.
                          const auto m = static_cast<std::size_t>(PackedMonth(b.bill_date) - 1);
                          (b.IsResident() ? other : nonResident)[m] += calc.advance;
                        });
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // Discards all earlier entries, including fees and reductions, and gives the rows the size of
  // d.variant. It must come before TakeBillTax, which writes into those rows.
  d.ClearRows();
  d.nonResidentBillTax = nonResident;
  d.otherBillTax = other;
  d.TakeBillTax();
  d.isNew = true;
  return true;
}
