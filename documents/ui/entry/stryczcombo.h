#pragma once

#include <cstdint>

#include "baseui/ui/controls/basecombo.h"

// The lump-sum rate combo of a tax year: the year's rate codes in display
// order ("3%", "5,5%", "8,5%", ...).
class StRyczCombo : public DropList {
  Q_OBJECT
 public:
  explicit StRyczCombo(int year, QWidget* parent = nullptr);

  // Sizes the combo (34 dialog units wide up to 2020, 64 from 2021), lists
  // the year's rates and selects the first entry of the code (nothing when
  // the year does not offer it).
  void FitWidth(QWidget* dialog, std::uint8_t code);
  // Selects the first entry of the code; unchanged for a code the year does
  // not offer.
  void SelectRate(std::uint8_t code);
  // The selected entry's code, 0 when nothing is selected.
  std::uint8_t SelectedRate() const;
  int Year() const { return year_; }

 private:
  int year_;
};
