#pragma once

#include <string_view>

// Country codes the program knows, with their flags.
inline constexpr unsigned char kCountryThird = 1;   // outside the European Union
inline constexpr unsigned char kCountryHome = 2;    // Poland
inline constexpr unsigned char kCountryEu = 4;      // member state of the Union
inline constexpr unsigned char kCountryEurope = 8;  // European country or territory

// The flags of the text's first two characters; 0 unless both are 'A' to 'Z'
// and the pair is a known ISO country code (EL, the VAT prefix of Greece, is not).
unsigned char GetCountryFlags(std::string_view text);

// The VAT prefix of a member state of the Union as its VAT numbers and
// returns write it (EL for Greece, not GR; PL among them), or XI, Northern
// Ireland, in the Union's VAT for goods only.
bool IsEuVatPrefix(std::string_view code);

// A row of the IBAN country table: the whole IBAN length and where the bank
// identifier lies in the part after the four leading characters.
struct IbanCountryInfo {
  int length = 0;
  int bankStart = 0;
  int bankLength = 0;
};

// True and the row for a country of the IBAN table.
bool LookupIbanCountry(std::string_view code, IbanCountryInfo* info);
