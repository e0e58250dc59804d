#pragma once

#include <cstdint>
#include <string>

#include "base/ui/controls/basecombo.h"

// The rate and rate-set drop-downs of the invoicing dialogs, over the VAT
// rate library's rows. They stand in for the VAT declarations' own combos
// until those are in the program; their behaviour is the same.

// The eight rates in the combo's order; a code it does not list selects the
// first ("podstawowa").
class RateCodeCombo : public DropList {
  Q_OBJECT
 public:
  explicit RateCodeCombo(QWidget* parent = nullptr);
  void AddItems();
  void SelectCode(std::uint8_t code);
  std::uint8_t GetSelectedCode() const;
};

// The rate sets, each shown as the month it came into force.
class RateSetCombo : public DropList {
  Q_OBJECT
 public:
  explicit RateSetCombo(QWidget* parent = nullptr);
  // Every rate set the program knows.
  void AddAll();
  void SelectScale(std::uint8_t scale);
  std::uint8_t GetSelectedScale() const;
};

// The combo's name of a rate code ("podstawowa", ..., "nie podlega"); empty
// for a code it does not list.
std::string RateComboName(std::uint8_t code);
