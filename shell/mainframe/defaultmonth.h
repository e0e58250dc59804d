#pragma once

// The user's default working month: settings.ini section "Default Month",
// key "2010+", value "<month>/<year>".

// Takes the stored month and year as the working month when they parse as two
// numbers with a month of 1 to 12 and a year of at least 2010; otherwise the
// working month stays as it was.
void LoadDefaultMonth();
// Stores the working month.
void SaveDefaultMonth();

// The toolbar lists: twelve month abbreviations and the years 2010 to 2028.
inline constexpr int kFirstListYear = 2010;
inline constexpr int kYearListSize = 19;
