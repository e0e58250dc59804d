#include "documents/payments/receiptdata.h"

#include <utility>

#include "base/msgbox/msgbox.h"
#include "base/validators/euvat.h"

namespace {

PaymentWizardRunner& Runner() {
  static PaymentWizardRunner runner;
  return runner;
}

}  // namespace

PaymentWizardRunner SetPaymentWizardRunner(PaymentWizardRunner runner) {
  return std::exchange(Runner(), std::move(runner));
}

bool HasPaymentWizard() { return static_cast<bool>(Runner()); }

int RunPaymentWizard(CReceiptData& data) { return Runner() ? Runner()(data) : IDCANCEL; }

std::string CReceiptData::OlderContractorId() const {
  const std::string older = MakeVatIdWithPrefix(contractorNip);
  return contractorId.empty() || older == contractorId ? std::string() : older;
}

std::string CReceiptData::OlderIdWithoutCountry() const {
  return IsPartyUnderOlderKey({}, contractorNip, contractorId) ? OlderContractorId()
                                                               : std::string();
}
