#pragma once

#include <cstdint>
#include <string>

class StatusVAT;
class ViesClient;

// Checks the contractors of a month's VAT transactions: intra-community
// supplies and acquisitions in VIES, the other buyers and suppliers in the
// VAT-taxpayer status service; each number is asked once. Shows the report
// "SprVAT" and how many contractors were not confirmed. The booking values
// are handed to the report window.
void CheckContractorsVatStatusMonth(std::int32_t firmId, int bookingA, int bookingB, int bookingC,
                                    const std::string& firmName, int year, int month);

// The same with the clients given (opened by the caller, closed by it).
void CheckContractorsVatStatusWith(StatusVAT& status, ViesClient& vies, std::int32_t firmId,
                                   int bookingA, int bookingB, int bookingC,
                                   const std::string& firmName, int year, int month);
