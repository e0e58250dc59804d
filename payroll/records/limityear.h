#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "payroll/compute/yearlimit.h"

namespace platform::dao {
class CdbDatabase;
class CdbRecordset;
}
class PayRefTable;

// The condition of the bills that bear pension or disability insurance (a
// rate of either part), which alone take the yearly limit.
inline constexpr const char* kBillBearsPensionSql =
    "(rt_ee_emeryt <> 0 OR rt_er_emeryt <> 0 OR rt_ee_rent <> 0 OR rt_er_rent <> 0)";

// One item of a person's year at the payer that takes the yearly limit of the
// pension and disability base: a row of a list whose ZUS month is in the year,
// or a bill dated in it that bears pension or disability insurance.
struct LimitItem {
  LimitPlace place;
  bool bill = false;
  std::int32_t employeeId = 0;
  std::string surname, firstName;
  // A row: its list, key and list kind; a bill: its rowid, date and contract.
  int listMonth = 0;
  std::string key;
  bool additional = false;
  std::int64_t rowid = 0;
  PackedDate billDate = 0;
  PackedDate contractDate = 0;
  int number = 0;
  // The month whose settlement carries the item: the list's ZUS month, the
  // bill's month.
  int month = 0;
  CAmount base;         // a row's podst_zus, a bill's amount
  CAmount otherPayers;  // a row's podst_zus_inna
  CAmount pensionBase;  // podst_emeryt as stored
  // What the item takes of the limit: a row its base with the base at other
  // payers it states, a bill its pension base.
  CAmount Claim() const { return bill ? pensionBase : base + otherPayers; }
  // The pension base the limit allows the item after before, whatever base
  // it was given (a typed one included).
  CAmount Allowed(CAmount limit, CAmount before) const;
  bool SameItem(const LimitItem& o) const {
    return bill == o.bill &&
           (bill ? rowid == o.rowid
                 : listMonth == o.listMonth && key == o.key && additional == o.additional);
  }
  // "Kowalski Jan, lista płac za 12/2026" / "..., rachunek z 10.12.2026 (umowa nr 1/12/26)".
  std::string Name() const;
};

// The items of each person of the ZUS year, each in place order. A person is
// his employee ID ("#" and the ID; a row without one by "P" and its key).
using LimitYear = std::map<std::string, std::vector<LimitItem>>;
std::string LimitPersonOf(const LimitItem& item);
// A bill's own fields from a row of contract taken as "rowid AS rid",
// nazwisko, imie, bill_date, doc_mth, doc_day and number.
void ReadLimitBill(platform::dao::CdbRecordset& rs, LimitItem& bill);

// Reads the items of the year of everyone, or of the employees given. The
// references give the lists' ZUS months and moments; false when they cannot
// be read (shown). Database failures pass.
bool LoadLimitYear(platform::dao::CdbDatabase& db, PayRefTable& refs, int year,
                   const std::set<std::int32_t>* employees, LimitYear& out);

// Whether any row of a list of the ZUS year stands after place (a list's
// first place), or any bill bearing pension insurance dated on its day or
// later. False when the references cannot be read (shown). Database failures
// pass. Without bills the caller has found the file holds none in the year.
bool LimitItemsAfter(platform::dao::CdbDatabase& db, PayRefTable& refs, int year,
                     const LimitPlace& place, bool& any, bool bills = true);

// An item of the month whose stored pension base passes the yearly limit
// after the items that came before it as they are stored.
struct LimitFault {
  LimitItem item;
  CAmount allowed;
};
// The faults of the items of month (a MonthIndex) under limit.
std::vector<LimitFault> LimitFaultsOfMonth(const LimitYear& year, int month, CAmount limit);
// What the settlement of the month says of them: the persons, the items, what
// they bear and may bear, and how to recompute them.
std::string LimitFaultMessage(const std::vector<LimitFault>& faults, CAmount limit);

// The employees (0: rows without one) whose rows and bills of the year up
// to the end of the month (a MonthIndex) take more than limit together: only
// their items can pass it. False when the references cannot be read
// (shown). Database failures pass. anyBill, when given, tells whether any
// bill at all is dated in the year up to the month's end.
bool LimitCandidates(platform::dao::CdbDatabase& db, PayRefTable& refs, int month, CAmount limit,
                     std::set<std::int32_t>& out, bool* anyBill = nullptr);
// The items of the month of everyone or of the employees, each person's
// after what the items before the month's first took of the limit (one item
// per person, month -1, before all others), with the items between. Names
// are left empty. False when the references cannot be read (shown).
// Database failures pass.
bool LoadLimitMonth(platform::dao::CdbDatabase& db, PayRefTable& refs, int month,
                    const std::set<std::int32_t>* employees, LimitYear& out);
// The names of the items as the employee records have them. Database
// failures pass.
void NameLimitItems(platform::dao::CdbDatabase& db, std::vector<LimitFault>& faults);
