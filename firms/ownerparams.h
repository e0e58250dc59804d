#pragma once

#include <cstdint>

#include "base/amount/amount.h"

// The owner's yearly parameter files of the owner's folder, PITPARAM and
// RCZPARAM: up to 128 entries of 16 bytes, each from a year (16-bit) on; the
// entry in force for a year is the last one whose year is not after it.

// From PITPARAM: byte 2 (taxation at the flat 19 % rate; 0 the tax scale) and
// byte 3 (advances: 0 monthly, 1 simplified, 2 quarterly) of the entry in
// force. Both 0 when no entry applies or the file is missing; *applied (when
// given) says whether an entry applied. False only after a file error, which
// is shown.
bool GetOwnerPitParams(std::int32_t ownerId, int year, std::uint8_t* flatRate,
                       std::uint8_t* advanceKind, bool* applied = nullptr);

// Writes the owner's PITPARAM entry of the year as the data-exchange import
// writes entries (the year at 0, the flat-rate flag at 2, the advances at 3,
// zeros elsewhere); it is in force from the year until a later year's entry.
// An entry of the same year is replaced, the others are kept in their order.
// A file error is shown and gives false; a damaged file (not whole entries,
// or more than 128) and a full one are told and left alone.
bool SetOwnerPitParams(std::int32_t ownerId, int year, bool flatRate, std::uint8_t advanceKind);

// From RCZPARAM: whether the lump sum is paid quarterly (byte 2) and the
// private-rental threshold: 100 000 zł, or, when the entry holds a non-zero
// reduction V for the month (the field at 3 before June 2023, at 5 from
// then), 100 000 zł * (10000 - V) / 10000 rounded to whole złoty. Without an
// entry: not quarterly, 100 000 zł. False only after a file error (shown).
bool GetOwnerRyczParams(std::int32_t ownerId, int year, int month, std::uint8_t* quarterly,
                        CAmount* threshold);
