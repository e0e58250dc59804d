#pragma once

#include <cstdint>

#include "base/dates/packeddate.h"
#include "jpk/common/jpktempfile.h"

class FirmRecord;

// The JPK_VAT variant of a month: 2 (JPK_VAT (3)) for every month.
int JpkVatVariantFor(int year, int month);

// The JPK_VAT file of a firm's VAT registers for a period (until September
// 2020): with dateFrom and dateTo 0 the month is asked. Variants 0 (JPK_VAT
// (1)) and 1 (JPK_VAT (2)) are written only when a stored file is rebuilt
// (out given); a new file is always variant 2. With out the finished file is
// handed back (name "JPK_VAT") and nothing is asked; otherwise it goes to
// SaveAndSendJpk. Refusals are told and leave no file.
void WriteJpkVat(std::int32_t firmId, const FirmRecord& firm, PackedDate dateFrom, PackedDate dateTo,
                 int variant, JpkOutFile* out);
