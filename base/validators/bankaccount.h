#pragma once

#include <string>
#include <string_view>

// Bank accounts (the Polish NRB and the IBAN of any country) and BIC codes.

// The general IBAN test: blanks removed, 14 to 34 characters, two capital
// letters, two digits, then capital letters or digits, and the remainder 1 of
// the rearranged number modulo 97.
bool IsValidIban(std::string_view text);

// The IBAN test with the country table. A text beginning with a digit is a
// Polish account written without its prefix. Separators (blanks, dashes) are
// dropped. On success the outputs (each may be null) receive the country code,
// the bank identifier and the account: the kept characters, preceded by the
// country letters unless the number was a Polish one written without prefix and
// keepPrefix is off. False leaves them empty.
bool ValidateIban(std::string_view text, std::string* country, std::string* bank,
                  std::string* account, bool keepPrefix);

// A valid Polish account of the social insurance institution at the national
// bank (the eleven digits after the check digits are 60000002026).
bool IsZusNbpAccount(std::string_view text);

// A BIC of 8 or 11 characters: four capital letters, a known country code, then
// capital letters or digits. country receives characters 5 and 6.
bool IsValidBic(std::string_view text, std::string* country);
bool IsValidSwiftCode(std::string_view text);

// "account/BIC": when the part after the last '/' is a valid BIC, its country,
// the BIC and the part before that '/'; otherwise false with empty outputs.
bool SplitAccountAndBic(std::string_view text, std::string* country, std::string* bic,
                        std::string* account);
