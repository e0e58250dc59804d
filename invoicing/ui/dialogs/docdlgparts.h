#pragma once

#include <cstdint>
#include <string>

#include "base/dates/date.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/print/invoiceprint.h"
#include "platform/dao/dao.h"

class BankAcctCombo;
class CGrid;
class CNumEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
struct InvoiceWindowContext;

// What the invoice and the correction dialog share beyond their controls'
// makers: both number, check, save and print a sales document the same way.
namespace invui {

// The row "Numer:" with the number, its suffix and the series label.
QHBoxLayout* NumberRow(QWidget* parent, CNumEdit*& number, QLineEdit*& suffix, QLabel*& series);

// The summary grid: a heading and a row a rate code that has a value, with its
// net and its VAT (in PLN for a document in another currency).
void ShowRateSummary(CGrid& grid, const RateSummary& rows, bool grossPricing, std::uint8_t rateSet,
                     bool homeCurrency);

// What the chosen bank account gives the checks before saving, and the bank's
// name and BIC the printout shows.
struct BankAccountFacts {
  std::string currency;  // the document's currency code, "?" for another, empty when unknown
  std::string country;
  std::string bankName;
  std::string bic;
};
BankAccountFacts ReadBankAccount(const BankAcctCombo& bank, const std::string& account,
                                 const std::string& currencyCode);

// Whether the firm of the window numbers the document's type jointly.
bool JointNumbering(const InvoiceWindowContext* context, std::int16_t type);

// The number still free in its sequence (id: the stored document's, 0 for a
// new one); else the user is told, the free number goes into the document and
// the focused edit, and false comes back.
bool ConfirmNumberFree(platform::dao::CdbDatabase& db, const InvoiceWindowContext* context,
                       const std::string& series, const CDate& issueDate, std::int32_t& number,
                       const std::string& suffix, std::int16_t type, std::int32_t id, bool monthly,
                       CNumEdit& edit);

// An issue date outside the window's range: the user is asked to go on.
bool ConfirmInsideRange(const InvoiceWindowContext* context, const CDate& issueDate);

// The print job for the window's firm and logo, headed with the series text.
InvoicePrintJob WindowPrintJob(const InvoiceWindowContext& context, const std::string& seriesText);
// The same for a dialog's document: a duplicate of the date, with the bank
// name and BIC the checks looked up.
InvoicePrintJob DialogPrintJob(const InvoiceWindowContext& context, const std::string& seriesText, bool duplicate,
                               PackedDate duplicateDate, const std::string* bankName, const std::string* bankBic);

}  // namespace invui
