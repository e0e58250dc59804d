#pragma once

struct sqlite3;

namespace platform::dao::detail {

// The name of the collation of text columns: Polish alphabetical order
// without regard to case.
inline constexpr const char* kTextCollation = "POLISH";

// Registers the collation and the SQL functions that stand in for the
// designed engine's own (Nz, Year, Month, Day, Now, Date, DateSerial, Left,
// Right, Mid, Len, UCase, LCase, InStr, CLng, CInt, CDbl, CCur, CStr, Val);
// IIf is SQLite's own iif. Left and Right are SQL words, so a call
// quotes them: [Left](text, 2).
void RegisterSqlFunctions(sqlite3* db);

}  // namespace platform::dao::detail
