#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/amount/amount.h"

// Amounts in Polish words ("słownie") for invoices, vouchers and transfers.

// The forms of a counted noun: for 1, for 2-4 (not 12-14), and for the rest.
struct NounForms {
  const char* one;
  const char* few;
  const char* many;
};

// The words of n (0 to 999), each followed by a blank, then, when forms are
// given, the right form of the noun; 0 gives no number words.
std::string TripletInWords(int n, const NounForms* forms);

// The amount rounded to two decimals in words: "minus " first for a negative
// amount; the grosze as "%02d/100" with no currency, in words between "zł " and
// "gr" for "PLN", as "i %d/100 " and the code for another currency. The empty
// text for one billion or more (by magnitude) and for a null amount.
std::string AmountInWords(CAmount amount, std::string_view currency);

// AmountInWords without a currency when it fits maxLength characters, else the
// short form: each digit of the whole part as a three-letter prefix and '*',
// then "zł*" and the grosze as "%02d/100" (jed*dwa*trz*czt*zł*56/100).
std::string AmountInWordsFitted(CAmount amount, std::size_t maxLength);
