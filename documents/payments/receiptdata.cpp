#include "documents/payments/receiptdata.h"

#include <utility>

#include "base/msgbox/msgbox.h"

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
