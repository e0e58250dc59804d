/*
 * Fills the VAT rate and rate-set drop-downs and converts between their rows and the stored codes.
 * Each item carries its code as item data, which the getters read back, so the lists must be
 * filled before anything is selected.
 */
#include "invoicing/ui/controls/ratecombos.h"

#include "base/dates/monthnames.h"
#include "vatdeclarations/rates/vatrates.h"

RateCodeCombo::RateCodeCombo(QWidget* parent) : DropList(parent) {}

void RateCodeCombo::AddItems() {
  clear();
  const VatComboRow* rows = VatComboRows();
  for (int i = 0; i < kVatComboRowCount; ++i) addItem(QString::fromUtf8(rows[i].name), int(rows[i].code));
}

void RateCodeCombo::SelectCode(std::uint8_t code) {
  const int row = VatComboRowOfCode(code);
  // The table row doubles as the combo index, which holds only while AddItems keeps the table's
  // order.
  setCurrentIndex(row < 0 ? 0 : row);
}

std::uint8_t RateCodeCombo::GetSelectedCode() const {
  const int i = currentIndex();
  return i < 0 ? 0 : static_cast<std::uint8_t>(itemData(i).toInt());
}

RateSetCombo::RateSetCombo(QWidget* parent) : DropList(parent) {}

void RateSetCombo::AddAll() {
  clear();
  for (std::uint8_t scale = 0; scale <= 2; ++scale) {
    const std::uint16_t start = VatScaleStartMonth(scale);
    const QString text = start == 0 ? QStringLiteral("do 30.04.2008")
                                    : QStringLiteral("od ") + QString::fromStdString(FormatMonthIndex(start));
    addItem(text, int(scale));
  }
}

void RateSetCombo::SelectScale(std::uint8_t scale) {
  const int i = findData(int(scale));
  // An unknown scale leaves the current choice as it was.
  if (i >= 0) setCurrentIndex(i);
}

std::uint8_t RateSetCombo::GetSelectedScale() const {
  const int i = currentIndex();
  // With nothing selected the answer is 2, the last scale AddAll adds.
  return i < 0 ? 2 : static_cast<std::uint8_t>(itemData(i).toInt());
}

std::string RateComboName(std::uint8_t code) {
  const int row = VatComboRowOfCode(code);
  // A negative row must not index the table.
  return row < 0 ? std::string() : std::string(VatComboRows()[row].name);
}
