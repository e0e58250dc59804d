#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/fraction.h"
#include "payroll/compute/paidbreaks.h"
#include "payroll/compute/titlemonth.h"

// One month of the yearly information for the insured person: the
// insurance titles and working times of the basic and the additional rows,
// the three bases and the seven contributions, each title's month as the RCA
// of the month states it (TitleMonth), summed over the group's titles.
struct RmuaYearMonth : TitleMonthFigures {
  std::string code, additionalCode;
  CFraction time{0, 1}, additionalTime{0, 1};
};

// The person's year: the payroll lists by ZUS month and the bills by bill
// date, with the months that had any, and the breaks and benefits of each
// calendar month in the order of their start, as the monthly RMUA of that
// month's list states them (ReadRmuaBreaks): of a month in which the list's
// rows or a bill insured the person, with the amounts where the list's rows
// paid benefits, and after them, as the RSA states them, the benefits on
// days only a contract of mandate insured him (StatedContractBenefits) by
// their code and period. A bill of a title the month's list rows carry (the own
// employee's bill, revenue of his employment) is in that title's month of
// the lists, as the RCA states both in one record.
struct RmuaYear {
  std::array<RmuaYearMonth, 12> lists{}, bills{};
  unsigned listMonths = 0, billMonths = 0;  // bit m - 1 for month m
  std::array<std::vector<StatedBreak>, 12> breaks{};
};

struct RmuaYearlySetup {
  std::int32_t firmId = 0;
  int year = 0;
  std::int32_t employeeId = 0;
  std::string pesel, firstName, surname;  // the employee window's row
};

// Gathers the year. False after a database failure (shown): the form of a
// part of the year would look whole.
bool CollectRmuaYear(const RmuaYearlySetup& setup, RmuaYear& year);

// Command 42248: the yearly information for the insured person ("RMUA"),
// landscape, a page for the lists and a page for the bills (each when it has
// months; the lists' page also when neither has), the breaks on the first
// page. More than 42 lines of breaks print 42 and say "Lista świadczeń i
// przerw jest zbyt długa". False when no file was made.
bool PrintRmuaYearly(const RmuaYearlySetup& setup);
