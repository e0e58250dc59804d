#pragma once

#include <cstdint>

// The working month of the program: the default period of most commands,
// shown in the main toolbar. Start values 2025 and 1; the shell replaces them
// with the user's default month after the login.
extern std::int16_t WorkYear;
extern std::uint8_t WorkMonth;  // 1 to 12

// Copies the working year and month.
void GetWorkMonth(short& year, unsigned char& month);
