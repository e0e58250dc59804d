#pragma once

#include "firms/net/regon.h"

class QWidget;

// Before the sheet of a new firm opens: by the user's option "Pobierz z GUS
// dane nowych firm" (0 never, 1 asks, 2 always) runs the GUS wizard. True
// when an entity was chosen: data then holds the names, NIP, REGON and address
// the sheet starts with; false leaves the sheet empty.
bool FetchNewFirmFromGus(GusData& data, QWidget* parent = nullptr);
