#pragma once

#include <string>

#include "base/dates/packeddate.h"

// Small program-wide services of the application.

// Opens a web address or file for the user; tells the user "Brak przeglądarki
// internetowej" when no program is registered for it.
void OpenUrl(const std::string& address);

// The text of a period given by its first and last day: a year, a month, a
// quarter ("2 kw. 2024"), a half-year ("I poł. 2024") or two months or dates
// joined by "..".
std::string FormatPeriod(PackedDate from, PackedDate to);

// "STY.-MAR.2024" for months 1 to 3 of 2024; one month gives "STY.2024".
std::string FormatMonthRangeYear(int year, int firstMonth, int lastMonth);

// Printing options of section "PDF" of the user's settings.ini.
void SetPdfAccrual(unsigned char value);         // "PKPR_Accr"
void SetPdfAlternateItems(unsigned char value);  // "AlternateItems"
void SetPdfDuplex(unsigned char value);          // "Duplex"
void SetPdfTwoPartBook(unsigned char value);     // "PKPR": value + 1

// Shows what the system is: the operating system, its version and the
// machine (the system-information command of the Help menu).
void ShowSystemInformation();

// Runs the classification browser of a library of the program folder, taken
// only by its absolute path there (never through the loader's search path),
// loaded and unloaded at once: parent is the parent window handed to it, code
// holds the starting code and receives the chosen one. When the library, its
// export Browse or its list file is missing, tells the user missingText and
// answers false.
bool BrowseClassification(const char* library, const char* missingText, void* parent,
                          std::string& code);
// Whether the library of the program folder loads, has its export Browse and
// finds its list file beside it.
bool IsClassificationBrowserInstalled(const char* library);
inline constexpr const char* kCn2020Library = "libnomexa.so";
inline constexpr const char* kPkwiu2008Library = "libklasora.so";
inline constexpr const char* kPkwiu2015Library = "libbrevana.so";
// The list file a browser library reads beside it; empty for one that keeps
// its data itself.
std::string ClassificationListFile(const std::string& library);
bool BrowseCnClassification(void* parent, std::string& code);
bool BrowsePkwiu2008(void* parent, std::string& code);
bool BrowsePkwiu2015(void* parent, std::string& code);
