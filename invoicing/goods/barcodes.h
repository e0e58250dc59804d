#pragma once

#include <string>
#include <string_view>

// Only digits, 6 to 14 of them; strict: 6 to 8 or 12 to 14.
bool IsBarcodeLike(std::string_view text, bool strict);
// The GS1 check digit: the digits but the last weighted 3, 1, 3, ... from the
// first; the last must be (10 - sum mod 10) mod 10.
bool CheckGtinDigit(std::string_view digits);
// The UPC-A form (12 digits) of an 8-digit UPC-E code.
std::string ExpandUpcE(std::string_view code);
// For a code that looks like a barcode and fails its check digit, the name of
// the barcode it looks like ("EAN-13", "EAN-8 lub UPC-E", ...); else empty.
std::string FailedBarcodeKind(std::string_view code);
