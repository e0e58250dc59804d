#pragma once

#include <string>
#include <string_view>

#include "base/amount/amount.h"

// What every edition of an owner's annual return shares, whatever its form:
// the sheet's title, when a registering or sending command clears the
// modified flag and stores the year's income, the spouse text of the
// stored documents, and the one guarded share of an amount.
namespace annual {

// Statuses a registering command stores a return with.
inline constexpr int kStatusInPreparation = 0;
inline constexpr int kStatusReady = 16;
inline constexpr int kStatusHandedOver = 32;
inline constexpr int kStatusFiledElsewhere = 48;

// "%s%s za rok %d": "Nowo tworzony " before a return not yet stored.
std::string FormatReturnTitle(bool newlyFilled, std::string_view formName, int taxYear);

// A register row written is the only thing that makes a return saved: a
// refused replacement or a failed send keeps it modified.
constexpr bool ClearsModified(bool rowWritten) { return rowWritten; }
// The year's income goes to next year's records only with a row written of
// a status from "gotowa (do podpisu)" on.
constexpr bool StoresPriorYearIncome(int status, bool rowWritten) {
  return rowWritten && status >= kStatusReady;
}

// The spouse of a stored return as one text: "identifier, Surname First,
// office". The name splits at its last blank, so a two-word surname comes
// back whole; missing parts stay empty.
struct SpouseText {
  std::string identifier, surname, firstName, office;
};
std::string JoinSpouseText(const SpouseText& spouse);
SpouseText SplitSpouseText(std::string_view text);

// amount × part / total rounded to grosze, 0 when total is 0 (or null): a
// division by an amount that can be zero never reaches the double.
CAmount ShareOf(CAmount amount, CAmount part, CAmount total);

}  // namespace annual
