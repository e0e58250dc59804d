#pragma once

#include <cstdint>

#include "baseui/ui/controls/basecombo.h"

// The two drop-downs with which dialogs offer a VAT rate code or a VAT scale.

// The rate codes the rate combo lists, in its order: "podstawowa",
// "obniżona", "superobniżona", "0%", "TAXI", "RR", "zwolnienie", "nie
// podlega".
class VatCombo : public DropList {
  Q_OBJECT
 public:
  explicit VatCombo(QWidget* parent = nullptr);
  ~VatCombo() override;

  void AddItems();
  // Selects the code's item; a code the combo does not list selects
  // "podstawowa".
  void SelectCode(std::uint8_t code);
  // The selected item's code; 0 when none is selected.
  std::uint8_t GetSelectedCode() const;
};

// The VAT scales, each listed as the month it came into force.
class VatSetCombo : public DropList {
  Q_OBJECT
 public:
  explicit VatSetCombo(QWidget* parent = nullptr);
  ~VatSetCombo() override;

  // Lists the scales a document of the month may use: countBack scales
  // before the month's own, and the default scale (what a document stores).
  void AddItems(int year, int month, std::uint8_t countBack, std::uint8_t defaultScale);
  // Lists all three scales (without emptying the list first).
  void AddAll();
  void SelectScale(std::uint8_t scale);
  // The selected scale; the default scale when none is selected.
  std::uint8_t GetSelectedScale() const;
  std::uint8_t FirstListed() const { return first_; }

 private:
  std::uint8_t first_ = 0;
  std::uint8_t default_ = 2;
};
