#pragma once

#include <string>
#include <string_view>

#include "base/dates/packeddate.h"

// A number suffix carried from a document of one date to a document of
// another: its month and year written in digits follow the new date. The
// first one- or two-digit group equal to the old month becomes the new month
// (a two-digit group keeps two digits), a two-digit group equal to the old
// year's last two digits becomes the new year's, a group equal to the whole
// old year becomes the new year; everything else is copied. With either date
// 0 the suffix comes back unchanged.
std::string UpdateSuffixDate(std::string_view suffix, PackedDate oldDate, PackedDate newDate);
