#pragma once

#include <string>

#include "platform/dao/dao.h"

// The currency dictionary and the two archives of exchange rates of a
// generation-38 folder (waluty.tsu, kursy.tsu, ecbx.tsu in its root) into the
// main database's tables waluty, NBP and ECB, made empty before (the
// restructuring's declared changes). A missing file leaves its table empty.
// A record-file error (RecordFileError) or a database error passes on; a
// repeated code or code and date is refused by the tables' primary keys.
void ConvertCurrencyFiles(platform::dao::CdbDatabase& main, const std::string& folder);

// A firm's payments on account of generation 38 ("payonact.tsu" in its folder
// BUSINESS/<id>) into payonact: the stored currency form decoded
// (CurrencyRate::FromStored; the zero form is "PLN" at 1), ECB set when its
// first 16-bit word is 0xFFFF. A record-file or database error passes on.
void ConvertPaymentsOnAccountFile(platform::dao::CdbDatabase& firm, const std::string& firmFolder);
