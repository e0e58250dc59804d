#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/packeddate.h"
#include "base/text/outsidevalue.h"

// Reading the values of a stored declaration back. The register keeps what
// the program wrote, but a kept document may be damaged or edited, so each
// value is read whole; one that is not is noted with its element, and the
// reader then refuses to open the form (StoredValues::Message) rather than
// show figures the document does not hold. A value not read answers zero
// (or the null date), which the refusal keeps from being shown.
class StoredValues {
 public:
  // form names the declaration in the message ("PIT-11", "VAT-7(21)").
  explicit StoredValues(std::string form = {});

  // An amount as the declarations write it: '.' before the decimals, no
  // grouping. An empty text, a position left out, is zero.
  CAmount Amount(std::string_view element, std::string_view text);
  // An amount in the form given.
  CAmount Amount(std::string_view element, std::string_view text, const AmountForm& form);
  // A rate written in per cent with at most two decimals ("20", "19.5").
  // An empty text is zero.
  CRatio Percent(std::string_view element, std::string_view text);
  // A whole number within min..max; an empty text gives `empty`.
  int Integer(std::string_view element, std::string_view text, int min, int max, int empty = 0);
  // An xsd:date; an empty text is the null date.
  PackedDate Date(std::string_view element, std::string_view text);
  // The answer of a reading the caller made itself; false when not read.
  [[nodiscard]] bool Note(std::string_view element, std::string_view text,
                          const ReadAnswer& answer);

  bool AllRead() const { return faults_.empty(); }
  // One line a value not read: "<form>, <element>: „<value>” – <reason>".
  const std::vector<std::string>& Faults() const { return faults_; }
  // String 65371 and the values not read (the first few), for the refusal.
  std::string Message() const;
  // The same under another first line.
  std::string Message(std::string_view head) const;

 private:
  std::string form_;
  std::vector<std::string> faults_;
};

// How stored declarations write amounts (see StoredValues::Amount).
AmountForm StoredAmountForm();
// Amounts kept as CAmount::FormatPlain writes them, with the decimal
// separator of the settings at the time: '.' or ','.
AmountForm StoredPlainAmountForm();
