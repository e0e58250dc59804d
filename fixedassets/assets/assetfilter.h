#pragma once

#include <string>
#include <vector>

#include "base/dates/month.h"
#include "platform/dao/dao.h"

// A condition on Srodek: SQL text for "WHERE" and the values bound to its
// parameters, in order. The empty text selects every row.
struct AssetCondition {
  std::string sql;
  std::vector<platform::dao::Variant> params;
  bool IsEmpty() const { return sql.empty(); }
};

// Which assets the register shows: methods of amortisation, liquidation and
// sale, a range of acceptance months, the month by which they are not yet
// written off, a KŚT prefix and a text in the description. Kept by the
// register window while it is open; a new window starts with the defaults.
struct AssetFilter {
  bool notAmortised = true;
  bool oneOff = true;
  bool linear = true;
  bool degressive = true;
  bool onlyNotLiquidated = false;
  bool onlyLiquidated = false;
  bool sold = false;
  bool notSold = false;
  std::string krstPrefix;  // at most 8 characters
  std::string text;        // at most 12 characters
  CMonth acceptedFrom;
  CMonth acceptedTo;
  CMonth notAmortisedBy;

  void Reset() { *this = AssetFilter(); }
  // What the filter selects, for the printouts' heads; empty at the defaults.
  std::string Describe() const;
  // The condition, empty at the defaults. Dates the program computes are
  // literals; the KŚT prefix and the text are bound values, matched
  // literally and without regard to case.
  AssetCondition BuildCondition() const;
};

// The register's query for a condition, in ascending Lp.
std::string AssetQuerySql(const AssetCondition& condition);
