#pragma once

#include <cstdint>

// The right of class 2 (firms) and the option for the firm, asked only while
// logins are in force; a refusal is told by the rights check.
bool CheckFirmRight(int option, std::int32_t firmId);

// The options of class 2 the registers ask for.
inline constexpr int kRightEntries = 1;  // entering documents
inline constexpr int kRightReports = 3;  // printouts and reports
inline constexpr int kRightDeclarations = 3;  // declarations (the firm list's right of them)
