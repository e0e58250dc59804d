#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

class FirmMonthSums;

// The report of VAT declarations of many firms ("VATS4"): for a month and
// every firm of the user's firm list, which VAT declarations and JPK files
// are filed and which are due.

inline constexpr int kVatReportKinds = 9;
// The kinds in column order; the register symbols they match.
extern const char* const kVatReportSymbols[kVatReportKinds];

// 32 "przekazana", 48 "złożona", 2000 to 2999 "UPO", 3000 to 3999
// "sprawdź", else empty.
std::string EdekStatusShortText(int status);

// What decides a firm's expected declarations.
struct VatReportFirm {
  int kind = 1;               // VAT settlement kind of the month (0 exempt)
  bool vatUePayer = false;    // registered for VAT-UE in the month
  bool monthlyVatUe = false;  // from 2017, or a monthly VAT-UE filed in the quarter
  bool jpkBefore2018 = false;
};

// The months (MonthIndex) whose sums the judgement reads.
std::set<int> VatReportMonths(int year, int month);
// The expected declarations of the month, by kind.
std::array<bool, kVatReportKinds> ExpectedVatDeclarations(int year, int month,
                                                          const VatReportFirm& firm,
                                                          const FirmMonthSums& sums);
// The filed statuses (0 none) of the firm's register for the month, and
// whether a monthly VAT-UE was filed in the quarter (up to 2016). A database
// failure is shown and the firm judged with what was read.
void ReadFiledVatDeclarations(std::int32_t firmId, int year, int month,
                              std::array<int, kVatReportKinds>& statuses, bool& monthlyVatUe);
// The cell of a kind: the status text and "*" when not expected, "**" when
// expected and not filed.
std::string VatReportCell(int status, bool expected);

// "Nie uwzględniono %d firm%s z powodu braku uprawnień do sporządzania
// deklaracji VAT".
std::string SkippedForRightsText(int count);

// The whole report for the month (already asked): the firms of the user's
// list, each judged, the report shown; or the messages of an empty run.
void RunVatDeclarationsReport(int year, int month);
