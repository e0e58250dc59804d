#include "bank/ui/transfers/przelewdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/mainwindow.h"

CPrzelewFrm::CPrzelewFrm(std::int32_t firm, int transferKind, QWidget* parent)
    : CWPDlg(kTemplateId, firm, parent), kind(transferKind) {
  setWindowTitle(kind == kZusTransfer ? QStringLiteral("Przelew do ZUS")
                                      : QStringLiteral("Polecenie przelewu"));
  QGridLayout* grid = Grid();
  int row = NextRow();
  for (int i = 0; i < kTransferTitleLines; ++i) {
    auto* edit = new QLineEdit(Body());
    edit->setMaxLength(kTransferLineLength);
    SetCtrlId(edit, kTitleId + i);
    titleEdits_[static_cast<std::size_t>(i)] = edit;
    if (i == 0) grid->addWidget(new QLabel(QStringLiteral("&Tytułem:"), Body()), row, 0);
    grid->addWidget(edit, row++, 1, 1, 3);
  }
}

CPrzelewFrm::~CPrzelewFrm() = default;

void CPrzelewFrm::SetPayeePicker(std::function<bool(CPrzelewFrm&)> picker) {
  picker_ = std::move(picker);
  if (!picker_ || payeeButton_) return;
  payeeButton_ = new QPushButton(QStringLiteral("Odbio&rca..."), Body());
  SetCtrlId(payeeButton_, kPayeeButtonId);
  Grid()->addWidget(payeeButton_, NextRow(), 1, Qt::AlignLeft);
  connect(payeeButton_, &QPushButton::clicked, this, [this] {
    if (picker_(*this)) ShowPayee();
  });
}

bool CPrzelewFrm::DoDataExchange(bool save) {
  if (!save) {
    for (std::size_t i = 0; i < title.size(); ++i)
      titleEdits_[i]->setText(QString::fromStdString(title[i]));
    return CWPDlg::DoDataExchange(false);
  }
  if (!CWPDlg::DoDataExchange(true)) return false;
  for (std::size_t i = 0; i < title.size(); ++i)
    title[i] = titleEdits_[i]->text().trimmed().toStdString();
  return true;
}

void CPrzelewFrm::FillFormData(TransferData& transfer) const {
  CWPDlg::FillFormData(transfer);
  transfer.kind = static_cast<std::uint8_t>(kind == kZusTransfer ? kZusTransfer : kOrdinaryTransfer);
  transfer.title = title;
}

CPrzelewDlg::CPrzelewDlg(int transferKind, const TransferData* data, QWidget* parent)
    : CPrzelewFrm(0, transferKind, parent) {
  if (!data) return;
  PresetFormData(*data);
  title = data->title;
}

namespace {

bool AddFromForm(CPrzelewFrm& form) {
  if (form.DoModal() != IDOK) return false;
  auto transfer = std::make_unique<TransferData>();
  form.FillFormData(*transfer);
  AddPendingTransfer(std::move(transfer));
  return true;
}

}  // namespace

bool RunSingleTransfer() {
  CPrzelewDlg dlg(kOrdinaryTransfer, nullptr, GetMainWindow());
  return AddFromForm(dlg);
}

bool RunFirmTransfer(std::int32_t firmId, int kind, const std::string& payerName,
                     const std::string& payerAddress, const std::string& zusAccount) {
  CPrzelewFrm form(firmId, kind, GetMainWindow());
  form.payerName = payerName;
  form.payerAddress = payerAddress;
  if (kind == kZusTransfer) form.payeeAccount = zusAccount;
  form.AccountCombo()->LoadForFirm(firmId, "PLN", "", 0);
  return AddFromForm(form);
}
