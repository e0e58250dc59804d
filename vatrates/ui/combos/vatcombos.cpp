#include "vatrates/ui/combos/vatcombos.h"

#include <QString>

#include "base/dates/month.h"
#include "vatrates/rates/vatrates.h"

namespace {

QString ScaleText(std::uint8_t scale) {
  const std::string text = CMonth::FromMonthIndex(VatScaleStartMonth(scale)).Format();
  return QString::fromStdString(text);
}

}  // namespace

VatCombo::VatCombo(QWidget* parent) : DropList(parent) {}
VatCombo::~VatCombo() = default;

void VatCombo::AddItems() {
  const VatComboRow* rows = VatComboRows();
  for (int i = 0; i < kVatComboRowCount; ++i) addItem(QString::fromUtf8(rows[i].name));
}

void VatCombo::SelectCode(std::uint8_t code) {
  const int row = VatComboRowOfCode(code);
  setCurrentIndex(row < 0 ? 0 : row);
}

std::uint8_t VatCombo::GetSelectedCode() const {
  const int row = currentIndex();
  if (row < 0 || row >= kVatComboRowCount) return 0;
  return VatComboRows()[row].code;
}

VatSetCombo::VatSetCombo(QWidget* parent) : DropList(parent) {}
VatSetCombo::~VatSetCombo() = default;

void VatSetCombo::AddItems(int year, int month, std::uint8_t countBack, std::uint8_t defaultScale) {
  const VatScaleRange range = VatScaleComboRange(year, month, countBack, defaultScale);
  first_ = range.first;
  default_ = defaultScale;
  clear();
  for (int s = range.first; s <= range.last; ++s) addItem(ScaleText(static_cast<std::uint8_t>(s)));
}

void VatSetCombo::AddAll() {
  first_ = 0;
  default_ = 2;
  for (std::uint8_t s = 0; s < kVatScaleCount; ++s) addItem(ScaleText(s));
}

void VatSetCombo::SelectScale(std::uint8_t scale) {
  setCurrentIndex(scale > first_ ? scale - first_ : 0);
}

std::uint8_t VatSetCombo::GetSelectedScale() const {
  const int index = currentIndex();
  if (index < 0) return default_;
  return static_cast<std::uint8_t>(first_ + index);
}
