#pragma once

#include <cstdint>
#include <string>

#include "base/dates/packeddate.h"

// The commands of the tax book, the lump-sum record and the register
// analyses as the documents window and the firm list start them (after
// their right check): each asks what it needs (a month range, a month, a
// date range), refuses years it cannot do, and runs its printout or report.

// 32831 "Podsumowanie księgi..."
void PrintBookSummary(std::int32_t firmId, const std::string& fullName, const std::string& address,
                      const std::string& nip, const std::string& regon, PackedDate businessStart, int year);
// 32832 "&Podsumowanie ewidencji przychodów..."
void PrintRyczaltSummaryDispatch(std::int32_t firmId, const std::string& fullName, const std::string& address,
                                 const std::string& nip, const std::string& regon, int year);
// 42008, 42009, 32841
void ReportTradeMargin(const std::string& firmName, std::int32_t firmId, int year);
void ReportProfitability(const std::string& firmName, std::int32_t firmId, int year);
void ReportIncomeWithStock(std::int32_t firmId, const std::string& fullName, const std::string& address,
                           const std::string& nip, const std::string& regon, int year);
// 42179, 42180: a month of 0 is the analyses' default month.
void ReportRepeatedNumbers(std::int32_t firmId, const std::string& firmName, int year, int month);
void ReportNumberingGaps(std::int32_t firmId, const std::string& firmName, int year, int month);
// 42182, 32845: the month asked, starting at the one given.
void CheckContractorsVatStatus(std::int32_t firmId, int bookingA, int bookingB, int bookingC,
                               const std::string& firmName, int year, int month);
void ReportExchangeDifferences(std::int32_t firmId, int registerKind, int lumpSumFlag, int ratePosition,
                               const std::string& firmName, int year, int month);

// The commands above and the printouts, corrections and stocktakings, as
// the firm list's operations and the documents window's commands
// (ledgerwiring.cpp).
void RegisterLedgerCommands();

// The tax book's layouts and the commands of this subsystem.
void InstallLedgerUi();
