#pragma once

class FirmRecord;
class QWidget;

// Before the sheet of a new firm opens: by the user's option "Pobierz z GUS
// dane nowych firm" (0 never, 1 asks, 2 always) runs the GUS wizard. True
// when an entity was chosen: the record then holds its names, NIP, REGON and
// address (GusData::ApplyTo), and the sheet starts from it; false leaves the
// record as it was.
bool FetchNewFirmFromGus(FirmRecord& firm, QWidget* parent = nullptr);
