#pragma once

#include <string>
#include <vector>

#include "base/amount/amount.h"

// A stored period of the owner's tax (a month's advance, a month's or a
// quarter's lump sum) computed again from today's figures, because what it
// counted (its sources' figures, the earlier periods it carries from) is not
// what it was stored from.
struct RecomputedPeriod {
  int lastMonth = 0;             // the period's last month
  std::string name;              // "STY.2025", "1 kw. 2025"
  CAmount storedDue, due;        // the amount due as stored and as computed now
  bool sumsChanged = false;      // its own figures changed
  bool earlierChanged = false;   // what it carries from earlier periods changed
};

// The question that names such periods before a later one is computed
// (subject: "PIT-5 za MAR.2025"; storedName: "zaliczka należna zapisana",
// "ryczałt zapisany"; later, the period computed: "MAR.2025"):
// each period's amount as stored and as due now with its own shortfall or
// overpayment, that a shortfall is paid as its own period's with interest
// for the delay and not in the later period, and whether to compute and
// store them again in order (No: the later period carries from them as
// stored).
std::string RecomputePeriodsQuestion(const std::string& subject, const std::string& storedName,
                                     const std::string& later,
                                     const std::vector<RecomputedPeriod>& periods);
