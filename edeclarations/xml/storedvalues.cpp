#include "edeclarations/xml/storedvalues.h"

#include "base/msgbox/msgbox.h"

namespace {

// More would hide the message's buttons; the count says the rest.
constexpr std::size_t kFaultsShown = 8;

}  // namespace

AmountForm StoredAmountForm() {
  AmountForm form;
  form.emptyIsZero = true;
  return form;
}

AmountForm StoredPlainAmountForm() {
  AmountForm form = StoredAmountForm();
  form.eitherPoint = true;
  return form;
}

StoredValues::StoredValues(std::string form) : form_(std::move(form)) {}

bool StoredValues::Note(std::string_view element, std::string_view text, const ReadAnswer& answer) {
  if (answer) return true;
  std::string place = form_;
  if (!place.empty()) place += ", ";
  place += element;
  faults_.push_back(DescribeUnreadValue(place, text, answer));
  return false;
}

CAmount StoredValues::Amount(std::string_view element, std::string_view text) {
  return Amount(element, text, StoredAmountForm());
}

CAmount StoredValues::Amount(std::string_view element, std::string_view text,
                             const AmountForm& form) {
  CAmount a;
  if (!Note(element, text, ReadOutsideAmount(text, form, a))) return CAmount();
  return a;
}

CRatio StoredValues::Percent(std::string_view element, std::string_view text) {
  AmountForm form = StoredAmountForm();
  form.decimals = 2;
  form.min = CAmount();
  form.max = CAmount::FromParts(327, 6700);  // the largest ratio, 327.67 %
  CAmount percent;
  if (!Note(element, text, ReadOutsideAmount(text, form, percent))) return CRatio();
  // Ten-thousandths of a per cent to ten-thousandths of one.
  return CRatio(static_cast<std::int16_t>(percent.GetRaw() / 100));
}

int StoredValues::Integer(std::string_view element, std::string_view text, int min, int max,
                          int empty) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return empty;
  std::int64_t value = 0;
  if (!Note(element, text, ReadOutsideInteger(text, min, max, value))) return empty;
  return static_cast<int>(value);
}

PackedDate StoredValues::Date(std::string_view element, std::string_view text) {
  DateForm form;
  form.emptyIsNull = true;
  PackedDate date = 0;
  if (!Note(element, text, ReadOutsideDate(text, form, date))) return 0;
  return date;
}

std::string StoredValues::Message() const { return Message(LoadStringId(65371)); }

std::string StoredValues::Message(std::string_view head) const {
  std::string text(head);
  if (faults_.empty()) return text;
  text += "\n";
  for (std::size_t i = 0; i < faults_.size() && i < kFaultsShown; ++i) text += "\n" + faults_[i];
  if (faults_.size() > kFaultsShown)
    text += "\n(wartości nieodczytanych razem: " + std::to_string(faults_.size()) + ")";
  return text;
}
