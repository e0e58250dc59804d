#pragma once

#include <string>

#include "base/dates/date.h"
#include "base/dates/packeddate.h"

// A date as a literal of the program's SQL, for statements that compare date
// columns with a date fixed in their text. The database keeps dates as ISO
// text, so the literal is the quoted ISO date ('2024-03-07'), the same whatever
// the regional settings. The null date, or one that is not a real date, gives
// NULL, which matches no row: never a neighbouring date.
std::string PackedDateToJetLiteral(PackedDate packed);
std::string CDateToJetLiteral(const CDate& date);
