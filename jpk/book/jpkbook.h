#pragma once

#include <cstdint>

#include "base/dates/packeddate.h"
#include "jpk/common/jpktempfile.h"

class FirmRecord;
class XmlStreamWriter;
namespace platform::dao {
class CdbDatabase;
}

// The JPK_PKPIR file of a firm's tax book for the days from..to (schema
// JPK_PKPIR (2)); a negative variant is chosen (0). With out the finished
// file is handed back (name "JPK_PKPIR") and nothing is asked or saved;
// otherwise it goes to SaveAndSendJpk. Refusals are told and leave no file.
void WriteJpkPkpir(std::int32_t firmId, const FirmRecord& firm, PackedDate from, PackedDate to,
                   int variant, JpkOutFile* out);

// The JPK_EWP file of a firm's lump-sum revenue record; variant 0 JPK_EWP
// (1), 1 JPK_EWP (2), 2 JPK_EWP (3), negative chosen by the year of to. The
// asset list (variant 2 only): mode 0 asks, 1 attaches it, other values
// leave it out.
void WriteJpkEwp(std::int32_t firmId, const FirmRecord& firm, PackedDate from, PackedDate to,
                 int variant, int assetListMode, JpkOutFile* out);

// 2 from 2022, 1 in 2021, 0 before.
int ChooseJpkEwpVariant(int year);

// Appends the Wykaz rows of the assets taken into use by the end of the
// period and WykazCtrl; false after telling why the list cannot be made.
// Database failures pass to the caller.
bool WriteJpkEwpAssetList(PackedDate endOfPeriod, int variant, XmlStreamWriter& out,
                          platform::dao::CdbDatabase& db);
