/*
 * Fills a combo with the rates of one year so that a row's index is also its index in
 * GetRateList(year_); selecting by code and reading the code back both rely on that match.
 */
#include "documents/ui/entry/stryczcombo.h"

#include "baseui/ui/display/dialogfont.h"
#include "documents/lumpsum/lumpsumrates.h"
#include "documents/ui/docuitext.h"

StRyczCombo::StRyczCombo(int year, QWidget* parent) : DropList(parent), year_(year) {}

void StRyczCombo::FitWidth(QWidget* dialog, std::uint8_t code) {
  const int units = static_cast<std::int16_t>(year_) >= 2021 ? 64 : 34;
  const QFontMetrics fm(dialog ? dialog->font() : font());
  const int avg = std::max(1, fm.averageCharWidth());
  // Four horizontal dialog units make one average character, so 34 units at 6 pixels give 51.
  setMinimumWidth(units * avg / 4);
  clear();
  const RateEntry* list = GetRateList(year_);
  for (int i = 0; i < GetRateListCount(year_); ++i) addItem(ToQ(list[i].text));
  // Qt selects the first item added to an empty combo; without this, a code the year lacks would
  // leave that rate selected.
  setCurrentIndex(-1);
  SelectRate(code);
}

void StRyczCombo::SelectRate(std::uint8_t code) {
  const RateEntry* list = GetRateList(year_);
  for (int i = 0; i < GetRateListCount(year_); ++i)
    if (list[i].code == code) {
      setCurrentIndex(i);
      return;
    }
}

std::uint8_t StRyczCombo::SelectedRate() const {
  const int i = currentIndex();
  if (i < 0 || i >= GetRateListCount(year_)) return 0;
  return GetRateList(year_)[i].code;
}
