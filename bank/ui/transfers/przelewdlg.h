#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "bank/ui/transfers/wpdlg.h"

class QPushButton;

// The transfer form of an ordinary (kind 0) or ZUS (kind 1) transfer: the
// base's fields and four title lines. With a firm the payer is the firm and
// its accounts are listed.
class CPrzelewFrm : public CWPDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 923;
  static constexpr int kTitleId = 9231;  // the first of four lines
  static constexpr int kPayeeButtonId = 9235;

  CPrzelewFrm(std::int32_t firmId, int kind, QWidget* parent = nullptr);
  ~CPrzelewFrm() override;

  int kind;
  std::array<std::string, kTransferTitleLines> title;

  // A button "Odbiorca..." beside the payee that runs the function; it may
  // change the members, which the form then shows.
  void SetPayeePicker(std::function<bool(CPrzelewFrm&)> picker);

  void FillFormData(TransferData& transfer) const override;

 protected:
  bool DoDataExchange(bool save) override;

 private:
  std::array<QLineEdit*, kTransferTitleLines> titleEdits_{};
  QPushButton* payeeButton_ = nullptr;
  std::function<bool(CPrzelewFrm&)> picker_;
};

// The transfer dialog without a firm (main-menu command "Przelew...").
class CPrzelewDlg : public CPrzelewFrm {
  Q_OBJECT
 public:
  explicit CPrzelewDlg(int kind = 0, const TransferData* data = nullptr, QWidget* parent = nullptr);
};

// Command 32836 of the main menu: the transfer dialog without a firm; on OK the
// transfer joins the pending transfers. True when one was added.
bool RunSingleTransfer();

// The firm list's commands 32836 (kind 0) and 42095 (kind 1, ZUS): the form
// with the firm as payer (its name and address line as the caller built them,
// its PLN accounts), for ZUS the payee's account preset to the firm's ZUS
// account. On OK the transfer of the firm joins the pending transfers. True
// when one was added.
bool RunFirmTransfer(std::int32_t firmId, int kind, const std::string& payerName,
                     const std::string& payerAddress, const std::string& zusAccount);

// A pay-out to an employee: the firm as payer, the employee (when the payroll
// can load it) as payee, the amount and the title; on OK the transfer joins
// the pending transfers. The payroll installs how an employee is loaded and
// picked; until then the payee is typed.
struct PayoutPayee {
  std::string name;
  std::string address;
  std::string account;
};
using EmployeeLoader = std::function<bool(std::int32_t firmId, std::int32_t employeeId,
                                          PayoutPayee& payee)>;
using EmployeePicker = std::function<bool(QWidget* parent, std::int32_t firmId,
                                          std::int32_t& employeeId)>;
void SetPayoutEmployeeSource(EmployeeLoader loader, EmployeePicker picker);
bool ShowPayoutTransfer(std::int32_t firmId, std::int32_t employeeId, CAmount amount,
                        const char* title);

// The payer's address line of a firm's transfer is FirmPayerAddress
// (firms/address.h).
