#pragma once

#include <cstdint>
#include <string>

// The realised exchange-rate differences of a month's foreign-currency
// payments of a firm's documents ("Różnice kursowe"), with a booking
// document per payment and summary documents of the gains and losses.
// registerKind is the firm's for the year (1 to 4); lumpSumFlag and
// ratePosition go to the booking.
void ReportExchangeDifferencesMonth(std::int32_t firmId, int registerKind, int lumpSumFlag,
                                    int ratePosition, const std::string& firmName, int year,
                                    int month);
