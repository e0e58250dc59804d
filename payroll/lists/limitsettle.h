#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "payroll/contracts/contract.h"
#include "payroll/records/limityear.h"
#include "payroll/records/monthreduction.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"

// What a write changed in the later items of the persons' years for the
// yearly limit of the pension and disability base, and what it could not
// change (items of closed months).
struct LimitSettleReport {
  std::vector<std::string> recomputed;
  std::vector<std::string> closed;
  // The same for the month's one reduction of the advance (monthreduction.h).
  std::vector<std::string> reductionRecomputed;
  std::vector<std::string> reductionClosed;
  // The tax months (MonthIndex) of the items recomputed: their advances may
  // have changed.
  std::vector<int> taxMonths;
  bool Empty() const {
    return recomputed.empty() && closed.empty() && reductionRecomputed.empty() &&
           reductionClosed.empty();
  }
  std::string Message() const;
  // Shows Message (after the write is committed) when there is something.
  void Tell() const;
};

// What a recomputed row or bill takes besides the database.
struct LimitSettleContext {
  std::int32_t firmId = 0;
  // The 2022 deferral only for payouts after 10 January 2022.
  bool deferralAfter10January = false;
};

// Keeps what is stored within the yearly limit whatever the order of entry.
// Inside a write's transaction, after its write lock: Begin reads the items of
// the years and persons the write may touch; after the write, Finish walks
// them again in place order and recomputes each later item of an open month
// whose room the write changed (a row by the entry dialog's chain from the
// contributions on, a bill from its pension base on), so the items after it
// see its new base; an item of a closed month is left and named. The items the
// write computed itself (fresh) keep their figures unless they pass the
// limit. A base typed below what the limit gave stays, lowered only where the
// room no longer holds it.
class LimitSettlement {
 public:
  explicit LimitSettlement(const LimitSettleContext& context) : c_(context), refs_(context.firmId) {}

  // The year and the employees (null: everyone) the write may touch.
  void Watch(int year, const std::set<std::int32_t>* employees);
  // A tax month (MonthIndex) whose one reduction of the advance the write may
  // change for the employees (null: everyone): its later rows and bills of an
  // open month whose share of it the write changed are recomputed from the
  // tax on (their costs and bases as stored), in place order, after the
  // yearly limit's items.
  void WatchTaxMonth(int month, const std::set<std::int32_t>* employees);
  // The write stores only rows of one list computed by the chain, which keep
  // within the limit: with no item of the year after the list's rows there
  // is nothing to settle, and nothing is read.
  void OnlyAfter(const LimitPlace& listPlace) { after_ = listPlace; }
  // False after a failure (shown).
  bool Begin();
  // What Begin read that a write's own reading under the lock may take: the
  // references (loaded by then or by their first use), and everyone's items
  // of a watched tax month (null: not read for everyone).
  PayRefTable& Refs() { return refs_; }
  // The write changed a list's payout reference: Finish reads the references
  // again (an item that moved between the months or years watched is
  // compared with what it had before it where it stood). False after a
  // failure (shown).
  bool ReferencesChanged() { return refs_.Load(); }
  const ReductionMonth* EveryonesMonth(int month) const {
    const auto scope = taxMonths_.find(month);
    const auto read = monthsBefore_.find(month);
    return scope == taxMonths_.end() || !scope->second.everyone || read == monthsBefore_.end()
               ? nullptr
               : &read->second;
  }
  // The years Begin found no bill dated in (first and last day), if any:
  // true until the write stores one.
  std::optional<std::pair<PackedDate, PackedDate>> BilllessDays() const {
    if (bills_) return std::nullopt;
    return billYears_;
  }
  bool Finish(const std::function<bool(const LimitItem&)>& fresh, LimitSettleReport& report);

 private:
  struct Scope {
    bool everyone = false;
    std::set<std::int32_t> employees;
  };
  bool Load(int year, const Scope& scope, LimitYear& out);
  // bills false: the caller knows no bill is dated in the month.
  bool LoadMonth(int month, const Scope& scope, ReductionMonth& out, bool bills);
  bool SettleLimit(const std::function<bool(const LimitItem&)>& fresh, LimitSettleReport& report);
  bool SettleReductions(const std::function<bool(const LimitItem&)>& fresh,
                        LimitSettleReport& report);
  // The limit of the month's parameters: 1, 0 the month has none, -1 a
  // database failure (shown).
  int LimitOf(int month, CAmount& limit);
  bool Closed(const LimitItem& item);
  // An item computed again with the sums as the file holds them now: with
  // base, that pension base (typed), without it the one the chain gives; the
  // stored figures it then has.
  bool RecomputeRow(const LimitItem& item, const std::optional<CAmount>& base, PayrollEntry& got);
  // The month the item's advance is withheld in: a bill's, its list's payout.
  int TaxMonthOf(const LimitItem& item);
  // A bill's pension base (the limit's when follows) and what follows it;
  // without base only its tax.
  bool RecomputeBill(const LimitItem& item, const std::optional<CAmount>& base, bool follows,
                     ContractRec& got);

  LimitSettleContext c_;
  // The lists' references, read once under the write's lock (no write that
  // is settled changes them).
  PayRefTable refs_;
  std::optional<LimitPlace> after_;
  bool nothing_ = false;
  std::map<int, Scope> years_;
  std::map<int, LimitYear> before_;
  std::map<int, std::optional<CAmount>> limits_;
  std::map<int, bool> closed_;
  std::map<int, Scope> taxMonths_;
  std::map<int, ReductionMonth> monthsBefore_;
  // The days of the watched years and whether a bill is dated in them.
  std::optional<std::pair<PackedDate, PackedDate>> billYears_;
  bool bills_ = true;
};
