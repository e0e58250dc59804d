#include "invoicing/model/ratechoice.h"

#include <utility>

#include "bank/rates/ratechoice.h"

namespace {
DocumentRateChooser& TheChooser() {
  static DocumentRateChooser chooser;
  return chooser;
}
}  // namespace

DocumentRateChooser SetDocumentRateChooser(DocumentRateChooser chooser) {
  return std::exchange(TheChooser(), std::move(chooser));
}

bool ChooseDocumentRate(const CDate& date, std::string_view code, std::int32_t& storedRate,
                        std::string_view cancelText) {
  if (TheChooser()) return TheChooser()(date, code, storedRate, cancelText);
  return ChooseNbpRateForDocument(date, code, storedRate, cancelText);
}
