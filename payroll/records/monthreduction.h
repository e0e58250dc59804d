#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "payroll/records/limityear.h"

namespace platform::dao {
class CdbDatabase;
}
class PayRefTable;

// From 2023 the payer reduces the advances of a person's month by the part of
// the reducing amount his statement names once, whatever the number of his
// payments and titles at the payer (PIT act art. 31b ust. 1 and 3, art. 32 ust.
// 3, art. 41 ust. 1 as in force from 1 January 2023: "nie więcej niż 1/12"
// a month; the Minister of Finance's explanations of 30 December 2022 on the
// statements, § 2): his payroll rows paid in the month and his bills dated in
// it share it, each taking what the items paid before it left, in the order of
// the yearly limit (LimitPlace) with a row at its payout date. Each row and
// bill keeps what it took (pomn_zal).

// Whether the tax month (a MonthIndex) shares one reduction among the items.
bool MonthSharesReduction(int taxMonth);

// The month's reduction of a statement: the reducing amount (the parameters'
// kwota_wolna, 300,00 from 2023: 1/12 of 3 600 zł, art. 27 ust. 1), twice for
// count 2, divided by divisor + 1 (1/24, 1/36, art. 31b ust. 3) and rounded
// to the grosz; 0 without a statement.
CAmount MonthlyReduction(CAmount reducingAmount, int count, int divisor);

// One item of a person's tax month that may take the reduction: a row of a
// list paid in the month (not tax-free) or a bill dated in it (not at the
// flat rate). item.place stands at the row's payout date.
struct ReductionItem {
  LimitItem item;
  CAmount taken;  // pomn_zal as stored
};
// The items of each person (LimitPersonOf) of the month, each in place order.
using ReductionMonth = std::map<std::string, std::vector<ReductionItem>>;

// Reads the items of the tax month of everyone or of the employees given
// (without bills: the caller knows the month has none). False when the
// references cannot be read (shown). Database failures pass.
bool LoadReductionMonth(platform::dao::CdbDatabase& db, PayRefTable& refs, int taxMonth,
                        const std::set<std::int32_t>* employees, ReductionMonth& out,
                        bool bills = true);

// The item's names as the employee record has them now (a bill keeps the
// ones it was saved with, if any). Database failures pass.
void NameReductionItem(platform::dao::CdbDatabase& db, LimitItem& item);

// What the person's items standing before place took.
CAmount ReductionTakenBefore(const std::vector<ReductionItem>& items, const LimitPlace& place);

// The reductions the rows and bills of the months from 2023 stored before
// they kept them took, as they were computed then: a row its statement's
// reduction unless the statement was given for the contracts (b17_75) or the
// row is of an additional list, a bill only under such a statement; all of
// it where tax remained, else the tax at the scale's lowest rate. For the
// upgrade of a database and an archive made before. Database failures pass.
void FillStoredReductions(platform::dao::CdbDatabase& db);
// Whether any row or bill holds a reduction it took (a transfer archive made
// before they kept it holds none). Database failures pass.
bool HoldsStoredReductions(platform::dao::CdbDatabase& db);
