#pragma once

#include <cstdint>
#include <string>

#include "exchange/kdx/filecolumns.h"
#include "platform/dao/dao.h"

// The dictionaries of the main database and the days-off calendars as files
// of the transfer archive. Database and file errors pass to the caller (they
// end the export); the days off log their own file errors and go on.

namespace kdx {

// kont_hdr.tsv and kont_lin.tsv: the set of that ID, or with 0 every set.
// The columns of kont_hdr.tsv, kont_lin.tsv, auth.tsv, b2.tsv, banki.tsv and
// ecb.tsv, for their writers and readers.
const FileColumns& AccountSetColumns();
const FileColumns& AccountColumns();
const FileColumns& AuthIncomeColumns();
const FileColumns& MileageRateColumns();
const FileColumns& BankColumns();
const FileColumns& EcbRateColumns();

void ExportAccountSets(platform::dao::CdbDatabase& db, const std::string& folder,
                       std::int32_t setId);
void ExportAuthIncomes(platform::dao::CdbDatabase& db, const std::string& folder);
void ExportMileageRates(platform::dao::CdbDatabase& db, const std::string& folder);
void ExportBankDictionary(platform::dao::CdbDatabase& db, const std::string& folder);
void ExportEcbRates(platform::dao::CdbDatabase& db, const std::string& folder);
// calendar: the common days-off files (firm 0) or the firm's, every year
// found, in the order of their names.
void ExportDaysOff(const std::string& folder, std::int32_t firmId);

// pal.tsv from the four palettes of the database folder (at most 30
// markings each); a file failure is a counted line and the export goes on.
// Its columns: the palette (1 to 4), a marking's name, its flag and its two
// colours.
const FileColumns& PaletteColumns();
void ExportPalettes(const std::string& databaseFolder, const std::string& folder);
// tpl/ with the *.rtf files of the template folder.
void ExportTemplates(const std::string& templateFolder, const std::string& folder);

}  // namespace kdx
