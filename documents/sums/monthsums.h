#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/amountrange.h"

namespace platform::dao {
struct ChangeMark;
}
struct MonthRows;

// The purchase structure of a month: the total, then the gross purchases of
// goods by rate (exempt, 0 %, super-reduced, farmer, reduced, basic, not
// subject), and their shares of the total.
struct VatTotalsBlock8 {
  std::array<CAmount, 8> amounts{};
  std::array<double, 7> shares{};
  // The eight amounts only; the shares stay as they are.
  void Clear() { amounts.fill(CAmount()); }
};

// A gross sales amount divided in the proportions of the purchase structure:
// exempt; 0 %; net and VAT at the super-reduced rate (with the farmer flat
// rate); net and VAT at the reduced rate; net and VAT at the basic rate; not
// subject.
struct VatTotalsBlock9 {
  std::array<CAmount, 9> amounts{};
  void Clear() { amounts.fill(CAmount()); }
};

// The totals of one month of a firm's documents, cached in table sums2.
struct MonthSums {
  // Lump-sum revenue by rate position 0..9 (codes 5, 4, 3, 2, 1, 6, 131, 7, 8, 9).
  CAmount income200, income170, income085, income055, income030, income100, spare3, spare4, spare5, spare6;
  // Book columns.
  CAmount pz2, pz6, pz7, pz8, pz10, pz11;
  CAmount pv1, pv3, pv4;
  CAmount pv10_1, pv10_2, pv11_1, pv11_2, pv12_1, pv12_2, pv13_1, pv13_2;
  CAmount reserved1, reserved2;  // not stored
  CAmount vat_uregul_1, vat_uregul_2;
  CAmount net_zw, net0k, art129, net0e, wdt, net_taxi, vat_taxi, net_super, vat_super, net_obniz,
      vat_obniz, net_podst, vat_podst;
  CAmount np_odl, art100, np_nodl, dostawy_art17ust1pkt7lub8;
  CAmount brut_zw, brut_0k, brut_super, brut_rr, brut_obniz, brut_podst, brut_np;
  CAmount due_net_1, due_vat_1, due_net_2, due_vat_2, due_net_3, due_vat_3, due_net_4, due_vat_4;
  CAmount art28b_net, art28b_vat;
  CAmount paliwa, pojazdy;
  CAmount pv10alt_1, pv10alt_2, pv12alt_1, pv12alt_2;
  CAmount nabycia_art17ust1pkt7lub8_net, nabycia_art17ust1pkt7lub8_vat;
  CAmount koszty_br;
  bool br = false;
  bool split = false;
  CAmount spare1, spare2;  // bad-debt corrections of sales with negative VAT
  CAmount przych_z, koszty_z;

  void Clear() { *this = MonthSums(); }
  // The revenue of a rate position 0..9.
  CAmount& IncomeAt(int position);
  CAmount IncomeAt(int position) const;
  // 0: pv1; 1: pv1 + pv3 + pv4; 2: the external amount; otherwise 0.
  CAmount GetAmount(int selector, CAmount external) const;
  void GetPurchaseStructure(VatTotalsBlock8& out) const;
  // The net of purchases with full (art. 90: partial) deduction, index 0
  // other purchases, 1 fixed assets; with halfNet the alternative nets, which
  // hold only half the net of purchases whose VAT is deducted by half.
  CAmount PurchaseNetFull(int index, bool halfNet) const;
  CAmount PurchaseNetPartial(int index, bool halfNet) const;
  bool operator==(const MonthSums&) const = default;
};

// The months of a year of one firm with their sums.
class MonthSumsArray {
 public:
  MonthSumsArray(std::int32_t firmId, int year, int firstMonth, int lastMonth);

  // Reads every month of the range from sums2, computing and storing the
  // months whose row is missing or stale; a month is stored as current only
  // when nothing was committed to the file since it was read (else it is
  // read again). With showProgress the progress window shows the months.
  // False after a database failure or a total past the amount's range
  // (shown; nothing stored); the months filled so far remain.
  bool Compute(bool showProgress);
  // The same for a reading whose figures go on to a later use of the file
  // (a month-end's VAT-7 for its JPK_V7): given the firm file's mark taken
  // before anything was read, the months computed are stored not now but
  // with the file's next transaction, and only while the file is as at the
  // mark (CdbDatabase::DeferWrite). A reading another connection's commit
  // overtook is done again as by Compute, storing at once.
  bool Compute(bool showProgress, const platform::dao::ChangeMark& deferStoreAt);
  // The same, keeping in rows what the walk of its month (rows->year and
  // rows->month, within the range) read, for a later use of the same
  // reading: complete only when that month was computed here, whole.
  bool Compute(bool showProgress, const platform::dao::ChangeMark& deferStoreAt, MonthRows* rows);

  MonthSums& operator[](int month) { return sums_[static_cast<std::size_t>(month - first_)]; }
  const MonthSums& operator[](int month) const {
    return sums_[static_cast<std::size_t>(month - first_)];
  }
  // The first width (up to 10) revenue amounts of a month by rate position.
  void GetLumpSumIncome(int month, CAmount* out, int width) const;

  std::int32_t firmId() const { return firmId_; }
  int year() const { return year_; }
  int firstMonth() const { return first_; }
  int lastMonth() const { return last_; }

 private:
  bool ComputeAndStore(bool showProgress, const platform::dao::ChangeMark* deferStoreAt,
                       MonthRows* rows);

  std::int32_t firmId_;
  int year_;
  int first_;
  int last_;
  std::vector<MonthSums> sums_;
};

// The sums of a month's documents and book rows dated from its first day to
// lastDay, computed and not stored (the part of a month before a day, as
// the year of an owner's death is split). False after a failure told.
bool ComputeMonthSumsThrough(std::int32_t firmId, int year, int month, int lastDay, MonthSums& out);

// The gross split in the proportions of the purchase structure; all zero
// unless its total is above 0. The rate set is the caller's.
void SplitByPurchaseStructure(CAmount gross, const VatTotalsBlock8& structure, std::uint8_t rateSet,
                              VatTotalsBlock9& out);
// The net and VAT of the share of a gross at a rate code.
void SplitGrossAtRate(CAmount gross, double share, std::uint8_t code, std::uint8_t rateSet,
                      CAmount& net, CAmount& vat);
