#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/dates/month.h"
#include "payroll/compute/paidbreaks.h"
#include "payroll/compute/titlemonth.h"
#include "payroll/records/parms.h"
#include "payroll/records/payref.h"
#include "zus/dra/zusdra.h"

// The working state of one ZusDra::Compute: the payer and the firm's people
// (dracompute.cpp), then the owners and their cooperating persons
// (draowners.cpp). Every step answers false after its message.
struct DraGatherer {
  DraGatherer(ZusDra& dra) : d(dra), refs(dra.payerId) {}

  bool Run();

  bool PayerData();
  bool AccidentRate();
  // The parameters of the month, once; a month without them stops with the
  // payroll's message.
  bool LoadParms();
  // The payroll lists' references, read once (shown when they cannot be).
  bool LoadRefs();
  bool ListRanges();
  // The stored pension and disability bases of the month's rows and bills
  // within the yearly limit, taken over the person's year as stored in the
  // order paid (the payroll's LimitYear); a base past it stops the settlement
  // with the persons and the items to recompute named.
  bool YearLimit();
  bool Employees();
  // The payroll rows of the month's lists, once: summed by person and
  // title (lists of the ZUS month), their employer PPK (lists paid in it).
  bool PayrollPass();
  // The Labour Fund of the bills, by each person's whole month; the payroll
  // rows' stored fund checked against the same decision: rows stored before
  // a bill (or a list) changed it stop the settlement, named to recompute.
  bool BillsLabourFund();
  // The maternity benefits the payer paid with the rows of the month's
  // lists, each person's one record of title 12 40 (drabudget.cpp).
  void AddMaternityBenefit(const PayrollEntry& row, const std::string& id);
  bool MaternityTitles();
  // The breaks gathered with the employees, of the persons insured in the
  // month (rows of its lists, or a record of its bills), with the amounts of
  // what their rows paid (below).
  bool TakeBreaks();
  void MovePersonLists();
  bool Owners();

  ZusDra& d;
  PackedDate firstDay = 0, lastDay = 0;
  int monthIndex = 0;
  ParmsRec parms;
  bool parmsLoaded = false;
  PayRefTable refs;
  // Individual accident rate of the firm, from its record.
  PackedDate firmAccidentFrom = 0;
  CRatio firmAccidentRate;
  bool legalPerson = false;
  // The yearly limit's look found no bill dated from 1 January to the
  // month's end.
  bool noBillsToMonthEnd = false;
  struct Range {
    PackedDate from, to;
  };
  std::vector<Range> ranges;
  std::map<std::string, std::vector<std::unique_ptr<ZusInsuredRec>>> personMap;
  // Per employee: his Labour Fund bases of the month (bills at their amount,
  // payroll rows converted to a full month) and the fund of his bills at
  // their rates, due only where the bases reach the minimum wage; the lists
  // whose rows' stored fund would disagree were it due or not (bit 2 w of
  // the w-th list walked, 2 w + 1 its additional list) and his name.
  struct LabourFundMonth {
    CAmount base, bills;
    std::uint64_t staleIfDue = 0, staleIfNotDue = 0;
    std::string surname, firstName;
  };
  std::map<std::int32_t, LabourFundMonth> fund;
  // The list months walked by the payroll pass, in walk order.
  std::vector<int> fundLists;
  // Each firm record's month (its bases and social and health
  // contributions), taken into the record once every item is in.
  std::map<ZusInsuredRec*, TitleMonth> titleMonths;
  // By the person's key: his record of title 12 40 and its base.
  struct MaternityMonth {
    std::string id, surname, firstName, title;
    CAmount base;
  };
  std::map<std::string, MaternityMonth> maternity;
  void TakeTitleMonths();
  // The breaks of the lists' months, each person's latest first, and the
  // employments they are held to (read when a break falls there); the
  // persons with a break there, kept until the payroll pass tells who the
  // lists insured and whose rows paid benefits: the report states what was
  // paid.
  LeaveRows leave;
  std::optional<std::map<std::int32_t, std::vector<EmploymentPeriod>>> employments;
  struct BreakPerson {
    std::string key;
    std::int32_t id = 0;
    const ZusPersonRef* ref = nullptr;
    // His contracts insuring him for sickness: a benefit on their days
    // outside the employment is stated by its code and period, under the
    // contract's title.
    std::vector<InsuredContract> contracts;
  };
  std::vector<BreakPerson> breakPersons;
  // Of the rows of the month's lists: their persons (by key and by id) and
  // those whose rows paid benefits (zasilki_zus).
  std::set<std::string> listedKeys, benefitKeys;
  std::set<std::int32_t> listedIds, benefitIds;
  // Each person's benefits of the rows (by key) beside those of his
  // absences as the lists pay them: any difference is told, the DRA taking
  // the rows' and the RSA the absences' (a person whose rows paid none, of
  // a payer who pays benefits, their code and period only: codeOnly).
  struct PersonBenefits {
    std::int32_t id = 0;
    std::string surname, firstName;
    CAmount rows, stated;
    bool codeOnly = false;
  };
  std::map<std::string, PersonBenefits> personBenefits;
  bool TellUnstatedBenefits() const;
  // The firm's record says it pays the benefits (more than 20 insured).
  bool firmPaysBenefits = false;
  // The person's record the RSA names with a benefit under a contract's
  // title: his record of that title from the month's bills, the RCA's, or
  // else one carrying it (kept in the settlement's persons).
  const ZusPersonRef* PersonUnderTitle(const BreakPerson& p, const std::string& title);
  std::map<std::pair<std::string, std::string>, const ZusPersonRef*> titledPersons;
  ZusDra::Gathering g;
};
