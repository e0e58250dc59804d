#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "jpk/send/jpkpackage.h"

// One hand-over of finished JPK files by a writer.
struct JpkHandOver {
  std::int32_t firmId = 0;
  std::string nip;          // for the file names
  std::string displayName;  // for the list of received receipts
  std::string symbol;       // "JPK_V7M", "JPK_V7K", "JPK_VAT", "JPK_FA", ...
  std::string systemCode;   // "JPK_V7M (2)"
  std::string schemaVersion;
  std::vector<JpkFile> files;  // 1 to 16
  PackedDate firstDay = 0;
  PackedDate lastDay = 0;
  // 0: the file carries its own purpose; 1: a correction turns the purpose 1
  // into 2; 2: a correction number replaces the purpose 0 (larger: 2).
  int correctionStyle = 0;
  std::string shortText;  // kept as US: the office code of JPK_VAT, the series of JPK_FA
  std::string formCode;   // FormCode of the package; empty: the symbol
};

struct JpkHandOverResult {
  bool rowWritten = false;
  bool filesSaved = false;  // only saving was chosen and every file was written
  std::string ref;
  std::int32_t rowId = 0;
  // The writers clear their modified mark only when this is true.
  bool Done() const { return rowWritten || filesSaved; }
};

// The one road by which every JPK writer hands its files over: the options
// dialog, saving, packing and encrypting (a fresh key and vector, never
// stored), the package description signed or with authorisation data,
// sending through the e-document gateway, and the register row with the
// packed and the encrypted parts. Everything is told to the user.
JpkHandOverResult SaveAndSendJpk(const JpkHandOver& handOver);

// "%04d%02d%02d".
std::string FormatJpkDate(PackedDate date);
// The name proposed when a file is saved: prefix + "od<first>do<last>nip<nip>"
// and "dn<today>" (styles 0, 1) or "nr<nn>" (style 2).
std::string SuggestedJpkFileName(std::string_view prefix, PackedDate firstDay, PackedDate lastDay,
                                 std::string_view nip, int correctionStyle, int correctionNumber,
                                 PackedDate today);
// The purpose made a correction: "<CelZlozenia>1</CelZlozenia>" (style 0, 1)
// or "...0..." (style 2) replaced by the mark of n, in a text or, streaming,
// in a file (whose replacement goes to the folder; the file then points there).
bool MarkJpkCorrection(JpkFile& file, int correctionStyle, int number,
                       const JpkWorkFolder& folder);
