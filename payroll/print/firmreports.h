#pragma once

#include <cstdint>
#include <string>

// The firm list's monthly table reports of contracts and PPK. Each shows its
// report, or why there is none; after a database failure (shown) none is
// made, since part of the month would pass for the whole. True when a
// report was shown.

// Commands 42049 (advances) and 42290 (flat-rate tax): a row per bill dated
// in the month ("ZalUmow"); under the flat rate with the month's threshold,
// whether the person's bills so far passed it.
bool PrintContractTaxReport(std::int32_t firmId, const std::string& firmName, int year, int month, bool flatRate);
// The most bills the contract tax report holds.
inline constexpr std::size_t kContractTaxReportRows = 1024;

// Command 42229: the PPK payments of a month's payroll list, a row per
// person ("PPK").
bool PrintPpkPayrollReport(std::int32_t firmId, const std::string& firmName, int year, int month);
// Command 42230: the PPK payments of the bills dated in the month, a row per
// person ("PPK").
bool PrintPpkContractReport(std::int32_t firmId, const std::string& firmName, int year, int month);
