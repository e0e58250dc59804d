#pragma once

#include <string>

namespace platform::dao {

// Literals for SQL text the program writes itself (values from outside are
// always bound parameters). A date column holds ISO text, so a date literal
// is 'YYYY-MM-DD' (with ' HH:MM:SS' for a time other than midnight), where
// the designed statements wrote #m/d/y#.
std::string SqlDateLiteral(int year, int month, int day);
std::string SqlDateTimeLiteral(int year, int month, int day, int hour, int minute, int second);
// Yes/No is stored as -1 and 0; SQL's TRUE and FALSE are 1 and 0, so
// conditions on Yes/No columns use these.
inline const char* SqlBool(bool value) { return value ? "-1" : "0"; }

}  // namespace platform::dao
