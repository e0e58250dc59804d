#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "jpk/common/jpktempfile.h"

class FirmRecord;

// The JPK_FA schema variant chosen on a month (MonthIndex of today): 1
// before December 2019, 2 to March 2022, 3 from April 2022. Variant 0 is
// written only when a caller asks for it.
int JpkFaVariantForMonth(int monthIndex);

// The namespace of a JPK_FA schema variant (0..3) and its WariantFormularza.
const char* JpkFaNamespace(int variant);

// Writes the JPK_FA file of a firm's invoices of one series and period: one
// file per currency in variants 0 and 1 (named "JPK_FA_<code>"), one file
// "JPK_FA" in variants 2 and 3. With from or to 0 the period is asked; a
// negative variant is chosen by today's month. With outFiles the files are
// handed back instead of being saved; with outCount only their number is
// given. Otherwise they go to SaveAndSendJpk. Every refusal is told and
// leaves no file.
void WriteJpkFa(std::int32_t firmId, const FirmRecord& firm, std::string_view series,
                PackedDate from, PackedDate to, std::vector<JpkOutFile>* outFiles, int* outCount,
                int variant);
