/*
 * Builds, checks and prints what two sales document dialogs have in common, as free functions that
 * keep no state between calls. Widgets, the free number and lookup results go back through
 * references or return values, so the dialog stays the owner of its data. The two Confirm
 * functions talk to the user in a message box and return false when the caller is not to go on.
 * The print helpers store pointers into the window context, so the context must outlive the job
 * they return.
 */
#include "invoicing/ui/dialogs/docdlgparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "bank/banks/bankrecord.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/bankaccount.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "invoicing/model/numbering.h"
#include "invoicing/ui/uikit.h"
#include "invoicing/ui/window/invbro.h"
#include "vatrates/rates/vatrates.h"

namespace invui {

QHBoxLayout* NumberRow(QWidget* parent, CNumEdit*& number, QLineEdit*& suffix, QLabel*& series) {
  number = new CNumEdit(5, 0, false, false, parent);
  number->SetNonNegative(true);
  SetCtrlId(number, 4814);
  suffix = Edit(parent, 4807, 12);
  series = Static(parent, 4808);
  // The row is made without a parent, so the caller has to add it to a layout, which then owns it.
  auto* row = new QHBoxLayout;
  row->addWidget(Static(parent, 0, QStringLiteral("Numer:")));
  row->addWidget(number);
  row->addWidget(suffix);
  row->addWidget(series);
  row->addStretch();
  return row;
}

void ShowRateSummary(CGrid& grid, const RateSummary& rows, bool grossPricing, std::uint8_t rateSet,
                     bool homeCurrency) {
  std::vector<int> shown;
  // The index into rows is the rate code itself. The codes shown are collected first because the
  // grid must be sized before its cells are written: values at codes 2 and 5 give three rows, and
  // no values leave the heading alone.
  for (int c = 0; c < 12; ++c)
    if (!rows[static_cast<std::size_t>(c)].value.IsZero()) shown.push_back(c);
  grid.SetSize(static_cast<int>(shown.size()) + 1, 3, 1);
  grid.SetColumnWidth(0, 26);
  grid.SetColumnWidth(1, 54);
  grid.SetColumnWidth(2, 54);
  grid.SetColumnStyle(1, CGrid::kRight);
  grid.SetColumnStyle(2, CGrid::kRight);
  grid.SetCellText(0, 0, QStringLiteral("Stawka"));
  grid.SetCellText(0, 1, QStringLiteral("Netto"));
  grid.SetCellText(0, 2, homeCurrency ? QStringLiteral("VAT") : QStringLiteral("VAT PLN"));
  int r = 1;
  for (int c : shown) {
    const RateRow& row = rows[static_cast<std::size_t>(c)];
    // With gross pricing the value includes VAT: 123.00 with VAT 23.00 shows a net of 100.00.
    const CAmount net = grossPricing ? row.value - row.vat : row.value;
    grid.SetCellText(r, 0, Q(VatRateText(static_cast<std::uint8_t>(c), rateSet)));
    grid.SetCellText(r, 1, Money(net));
    grid.SetCellText(r, 2, Money(homeCurrency ? row.vat : row.vatPln));
    ++r;
  }
}

BankAccountFacts ReadBankAccount(const BankAcctCombo& bank, const std::string& account,
                                 const std::string& currencyCode) {
  BankAccountFacts out;
  if (account.empty()) return out;
  const int cmp = bank.CompareCurrency(currencyCode);
  out.currency = cmp == 1 ? currencyCode : cmp == -1 ? std::string("?") : std::string();
  std::string country, bic, number;
  // A whole IBAN is tried first. Text that is no valid IBAN may still split into an account and a
  // BIC, and then the number alone is looked up. If both fail, country, name and BIC stay empty
  // but the currency is kept.
  if (ValidateIban(account, &country, nullptr, &number, false)) {
    out.country = country;
    out.bankName = LookupBankName(account, &out.bic);
  } else if (SplitAccountAndBic(account, &country, &bic, &number)) {
    out.country = country;
    out.bankName = LookupBankName(number, &out.bic);
    // The BIC typed with the account is a fallback for when the lookup gives none.
    if (out.bic.empty()) out.bic = bic;
  }
  return out;
}

bool JointNumbering(const InvoiceWindowContext* context, std::int16_t type) {
  const bool joint = context && context->firm.HasFlag(firmflag::kCommonNumbering);
  return JointNumberingApplies(joint, type);
}

bool ConfirmNumberFree(platform::dao::CdbDatabase& db, const InvoiceWindowContext* context,
                       const std::string& series, const CDate& issueDate, std::int32_t& number,
                       const std::string& suffix, std::int16_t type, std::int32_t id, bool monthly,
                       CNumEdit& edit) {
  const std::int32_t free =
      CheckInvoiceNumber(db, series, issueDate, number, id, monthly, JointNumbering(context, type), type);
  if (free == number) return true;
  // The message is built before number is overwritten: with 15 taken and 17 free it names 15, and
  // the document then gets 17.
  MsgBox(FormatStringId(65240, {std::to_string(number) + suffix}), MB_OK | MB_ICONEXCLAMATION);
  number = free;
  edit.SetDouble(free);
  edit.setFocus();
  return false;
}

bool ConfirmInsideRange(const InvoiceWindowContext* context, const CDate& issueDate) {
  // Both ends belong to the range, and without a context there is no range to check.
  if (!context || !(issueDate < context->from || context->to < issueDate)) return true;
  return MsgBox("Dokument z tą datą wystawienia znajdzie się poza przeglądanym zakresem - nie będzie go na bieżącej "
                "liście",
                MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

InvoicePrintJob WindowPrintJob(const InvoiceWindowContext& context, const std::string& seriesText) {
  InvoicePrintJob job;
  job.firmId = context.firmId;
  job.firm = &context.firm;
  job.logo.bytes = &context.logo.bytes;
  job.logo.width = context.logo.cx;
  job.logo.height = context.logo.cy;
  job.seriesText = seriesText;
  return job;
}

InvoicePrintJob DialogPrintJob(const InvoiceWindowContext& context, const std::string& seriesText, bool duplicate,
                               PackedDate duplicateDate, const std::string* bankName, const std::string* bankBic) {
  InvoicePrintJob job = WindowPrintJob(context, seriesText);
  job.duplicate = duplicate;
  job.duplicateDate = duplicateDate;
  job.bankName = bankName;
  job.bankBic = bankBic;
  return job;
}

}  // namespace invui
