#pragma once

#include <cstdint>
#include <string>

#include "base/dates/date.h"

// The export wizard's rules of the period and of the package's file name,
// without the windows.

struct ExportRange {
  CDate first;
  CDate last;
};

// The issue dates of a booking month's invoices. Up to 2013 the month
// itself. From 2014: up to the 15th of the next month (today when earlier);
// from the day after the remembered last issue date when the month is the
// remembered one, else from the first day of January 2014 for January 2014,
// of the month two months before when that lies in 2022 or later, else of
// the month before.
ExportRange InvoiceExportRange(const CMonth& booking, std::uint16_t rememberedMonth,
                               PackedDate rememberedLast, const CDate& today);

// The part of a path before its last separator ('/' or '\'); empty when it
// has none or only at its first character.
std::string PathFolderPart(const std::string& path);

// The package's proposed file: folder/base.xml, the folder taken from the
// last package or import file (settings.ini [Import] Dir), else the common
// documents folder.
std::string ProposedPackagePath(const std::string& lastFile, const std::string& commonDocuments,
                                const std::string& baseName);
