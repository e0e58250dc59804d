#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// What the JPK_V7 sheet reads of the declaration register: whether a period
// was filed already, the carry-over of the previous period and the files of
// a stored JPK_V7 completed with the earlier ones of its period.

// Whether a new JPK_V7 of the symbol may be made for the period: not when a
// filed (32 to 3999) non-correction row of it exists ("Nie można utworzyć
// nowego JPK_V7 za ten okres, bo już jest złożony. ..."; one whose answer
// is not known, 3000, is told as such), nor when the
// register cannot be read (the database error told): a second filing must
// not slip through an unread register.
bool MayCreateJpkV7(std::int32_t firmId, std::string_view symbol, PackedDate lastDay);

// The excess carried from the period before a file's declaration period: the
// filed VAT-7 / VAT-7K of September 2020, else the newest filed JPK_V7 of
// that period (the file's own kind first, then the other) whose stored file
// holds a declaration. The reader gives P_62 of a stored file's text (false:
// no declaration part, or unreadable). False when nothing was found (a
// database error told).
using V7StoredCarryReader =
    std::function<bool(const std::string& xml, bool quarterly, CAmount& carry)>;
bool FindPreviousV7Carry(std::int32_t firmId, int year, int month, bool quarterly,
                         const V7StoredCarryReader& reader, CAmount& carry);

// The stored files of a JPK_V7 row and the earlier filings of its period,
// newest first from the chosen row on; merge takes each text and answers
// whether the sheet is complete. found is false when the chosen row is not
// in the register; newerFilings counts the filed rows after it; ok is false
// after a file that could not be read or merged (told), or a database error.
struct V7StoredChain {
  bool ok = false;
  bool found = false;
  int newerFilings = 0;
  int merged = 0;
};
V7StoredChain ReadStoredV7Chain(std::int32_t firmId, std::int32_t rowId, std::string_view symbol,
                                PackedDate periodEnd,
                                const std::function<bool(const std::string& xml, bool& complete)>& merge);

// The texts of a stored row's files (none for a row without files); false,
// told, when one cannot be read.
bool ReadStoredJpkTextsOfRow(std::int32_t firmId, std::int32_t rowId,
                             std::vector<std::string>& texts);
