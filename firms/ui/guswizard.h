#pragma once

#include <string_view>

#include "firms/net/regon.h"

class QWidget;

// The GUS wizard: the NIP or REGON (data.number, editable), then the list of
// the entities the REGON register holds under it. Finishing with an entity
// chosen fills data with it (the date asked stays) and gives true; Cancel
// gives false and leaves data as it was.
bool GusLookupByNumber(GusData& data, QWidget* parent = nullptr);
// The same for a NIP or REGON and a date.
bool GusLookupByNumber(std::string_view number, const CDate& date, GusData& data,
                       QWidget* parent = nullptr);
