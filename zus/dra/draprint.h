#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

class PdfPage;
class ZusDra;
struct ZusInsuredRec;
struct ZusPersonRef;

// The printout of a computed settlement: the DRA page (the fixed drawing
// "ZUS_DRA" shipped beside the program and the values), the RCA blocks, the
// RZA and RSA tables. False after a message (a missing drawing, a file
// error); the finished file is entered into the produced files.
bool PrintZusDra(const ZusDra& dra);

// Compute and print a month's settlement; nothing is printed when the
// computation fails or the user stops at an unnamed payer
// (ConfirmPayerNamed).
bool PrintOwnerDra(std::int32_t ownerId, int year, int month);
bool PrintFirmDra(std::int32_t firmId, int year, int month);

// An amount of the printout: locale separators, grouping, two decimals;
// zero prints nothing, null "błąd".
std::string FormatDraAmount(CAmount amount);

// "%c %s": the identifier's kind letter and its number; empty for none.
std::string FormatIdentifier(const ZusPersonRef& person);
// "Dowód osobisty" (1), "Paszport" (2), "NIP" (N), else "PESEL".
std::string FormatIdentifierKind(char kind);
// "dd.mm.yy".
std::string FormatShortDotDate(PackedDate date);

// The height an RCA block of the record takes (also the room of its health
// table, when it has one).
int InsuredBlockHeight(const ZusDra& dra, const ZusInsuredRec& rec);

// The owner's health table at (left, top) into the drawing (lines, shading)
// and text streams; nothing for a record without health data.
int DrawOwnerHealthTable(const ZusDra& dra, const ZusInsuredRec& rec, PdfPage& graphics, PdfPage& text, double left,
                         double top);
