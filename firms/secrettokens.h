#pragma once

#include <string>
#include <string_view>

// The stored form of the firms' KSeF tokens (bearer credentials): sealed with
// AES-256-GCM under the program's secret key (GetProgramSecretKey), never
// stored readable. Values stored by older versions, scrambled under the
// database's identity, are still read.

// The plain token of a stored value; the empty text for none. A sealed value
// the key cannot open (no key file on this workstation, another key, damage)
// reads empty and sets *unreadable.
std::string OpenStoredToken(std::string_view stored, bool* unreadable);

// The value to store for a plain token: empty for none, else the sealed form
// (the key file is made at first use). An unreadable token left empty keeps
// storedBefore, so that a workstation without the key does not wipe it.
// False, with the failure shown, when the key cannot be had.
bool StoreToken(const std::string& plain, bool unreadable, const std::string& storedBefore,
                std::string& out);

// Where the user sets a firm's KSeF token, for the messages of a firm without
// one: purpose 1 the accounting token (browsing and importing invoices), 2
// the invoicing token (sending). "Token wpisuje się w danych firmy: Firmy ▸
// Edycja... ▸ <page> ▸ <box> ▸ Token."
std::string KsefTokenWhereText(int purpose);
// "Firma nie ma przypisanego tokena do przeglądania faktur" (1) or "... do
// wystawiania faktur" (2), and where it is set.
std::string KsefTokenMissingText(int purpose);
