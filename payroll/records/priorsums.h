#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/amount/amount.h"

class DbRef;
class PayRefTable;
struct PayrollEntry;

// What a person's earlier payroll lists of the year already gave.
struct PriorSums {
  // Revenue exempted by a relief (the young, return, family, pensioner) in
  // the tax year: the relief's yearly limit counts revenue.
  CAmount exempt;
  CAmount taxed;  // taxed income of the tax year
  CAmount zus;    // social-insurance base at this payer in the ZUS year
  CAmount inna;   // base at other payers in the ZUS year
  CAmount ppk;    // employer PPK contributions that are revenue in this list
  CAmount def;    // advance deferred in January to June 2022

  void Clear() { *this = PriorSums(); }
  void Add(const PriorSums& other);
};

// The sums of every person's earlier lists for one list month, gathered once
// per list window (and after a change of its payout reference).
class PriorListSums {
 public:
  PriorListSums(std::int32_t firmId, int listMonth) : firmId_(firmId), listMonth_(listMonth) {}

  // Gathers the sums for the list paid in payoutMonth with ZUS month
  // zusMonth. False after a database failure (shown): the map is then empty
  // and must not be used, since partial sums would under-tax.
  bool Build(PayRefTable& refs, int payoutMonth, int zusMonth);
  // The sums under both of the person's keys.
  void Lookup(const std::string& pesel, std::int32_t employeeId, PriorSums& out) const;
  void Clear() { map_.clear(); }
  int ListMonth() const { return listMonth_; }

 private:
  void AddBillReliefs(DbRef& db, int taxYear, int payoutMonth);

  std::int32_t firmId_;
  int listMonth_;
  std::unordered_map<std::string, PriorSums> map_;
};

// Adds a row of a list paid in payoutMonth to the tax sums of the year: its
// taxed income, and the revenue a relief exempted (a relief row with a taxed
// part means the yearly limit was used up by it).
void AddPayrollRowTaxSums(PriorSums& sums, const PayrollEntry& row, int payoutMonth);
