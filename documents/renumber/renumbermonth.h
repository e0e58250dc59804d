#pragma once

#include <cstdint>

// Renumbers the book, the purchase registers and the sales register of one
// month from 1, after removing the month's sales lines and book rows whose
// document no longer exists; one transaction. Tells the user the outcome.
// False after a database failure (shown; nothing changed).
bool RenumberRegisters(std::int32_t firmId, int year, int month);
