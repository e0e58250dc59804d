#include "bank/ui/transfers/transfersdlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "bank/transfers/elixir.h"
#include "bank/transfers/pendingtransfers.h"
#include "bank/transfers/transferprint.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "bank/ui/transfers/przelewdlg.h"
#include "bank/ui/transfers/taxtransferdlg.h"
#include "bank/ui/uitable.h"
#include "bank/ui/uitext.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/folderchooser.h"
#include "baseui/ui/dialogs/modalrun.h"
#include "baseui/ui/helpers/mainwindow.h"

namespace {

QString KindText(int kind) {
  switch (kind) {
    case kZusTransfer:
      return QStringLiteral("ZUS");
    case kTaxTransfer:
      return QStringLiteral("podatek");
    default:
      return QStringLiteral("zwykły");
  }
}

bool ChooseElixirFile(QWidget* parent, std::string& path) {
  QFileDialog dialog(parent, QStringLiteral("Zapisz plik przelewów"), FileDialogStartFolder(),
                     QStringLiteral("Pliki Elixir (*.pli)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("pli"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  path = dialog.selectedFiles().front().toStdString();
  RememberFileDialogChoice(dialog.selectedFiles().front());
  return true;
}

}  // namespace

bool EditPendingTransfer(TransferData& transfer, QWidget* parent) {
  if (transfer.kind == kTaxTransfer) {
    CTransferPodatkiDlg dlg(&transfer, parent);
    if (dlg.DoModal() != IDOK) return false;
    dlg.FillFormData(transfer);
  } else {
    CPrzelewDlg dlg(transfer.kind, &transfer, parent);
    dlg.firmId = transfer.firmId;
    if (transfer.firmId) dlg.AccountCombo()->LoadForFirm(transfer.firmId, "PLN", transfer.payerAccount);
    if (dlg.DoModal() != IDOK) return false;
    dlg.FillFormData(transfer);
  }
  return true;
}

CTransfersDlg::CTransfersDlg(bool closing, QWidget* parent)
    : BaseDlg(kTemplateId, 0, parent), closing_(closing) {
  setWindowTitle(QStringLiteral("Przelewy"));
  auto* box = new QVBoxLayout(Body());
  list_ = MakeReadOnlyTable(Body(), kListId,
                            {QStringLiteral("Rodzaj"), QStringLiteral("Zleceniodawca"),
                             QStringLiteral("Odbiorca"), QStringLiteral("Kwota"),
                             QStringLiteral("Data"), QStringLiteral("Załatwiony")});
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setMinimumSize(700, 260);
  for (const auto& [column, width] : {std::pair{0, 70}, std::pair{1, 170}, std::pair{2, 200},
                                      std::pair{3, 90}, std::pair{4, 80}})
    list_->setColumnWidth(column, width);
  box->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  for (const auto& [text, id] : {std::pair{QStringLiteral("&Popraw"), kEditId},
                                 std::pair{QStringLiteral("&Usuń"), kDeleteId},
                                 std::pair{QStringLiteral("&Drukuj"), kPrintId},
                                 std::pair{QStringLiteral("&Zapisz plik..."), kSaveId}}) {
    auto* button = new QPushButton(text, Body());
    SetCtrlId(button, id);
    connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  box->addLayout(buttons);
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { EditCurrent(); });
}

bool CTransfersDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  std::vector<std::size_t> unhandled;
  const PendingTransfers& pending = ThePendingTransfers();
  for (std::size_t i = 0; i < pending.size(); ++i)
    if (pending.at(i).handled == 0) unhandled.push_back(i);
  ShowList(unhandled);
  return result;
}

void CTransfersDlg::ShowList(const std::vector<std::size_t>& select) {
  const PendingTransfers& pending = ThePendingTransfers();
  list_->clearSelection();
  list_->setRowCount(static_cast<int>(pending.size()));
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const TransferData& t = pending.at(i);
    const int r = static_cast<int>(i);
    list_->setItem(r, 0, TableCell(KindText(t.kind), false));
    list_->setItem(r, 1, TableCell(Q(t.payerName), false));
    list_->setItem(r, 2, TableCell(Q(t.payeeName), false));
    list_->setItem(r, 3, TableCell(Q(t.amount.FormatEx(true, 2, true, false, true)), true));
    list_->setItem(r, 4, TableCell(Q(t.date.Format(true)), false));
    list_->setItem(r, 5, TableCell(t.handled ? QStringLiteral("tak") : QString(), false));
  }
  QItemSelectionModel* model = list_->selectionModel();
  for (std::size_t i : select) {
    if (i >= pending.size()) continue;
    model->select(list_->model()->index(static_cast<int>(i), 0),
                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  if (!select.empty() && select.front() < pending.size())
    model->setCurrentIndex(list_->model()->index(static_cast<int>(select.front()), 0),
                           QItemSelectionModel::NoUpdate);
}

std::vector<std::size_t> CTransfersDlg::Chosen() const {
  std::vector<std::size_t> chosen;
  for (const QModelIndex& index : list_->selectionModel()->selectedRows())
    chosen.push_back(static_cast<std::size_t>(index.row()));
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

std::vector<const TransferData*> CTransfersDlg::ChosenTransfers() const {
  std::vector<const TransferData*> out;
  for (std::size_t i : Chosen()) out.push_back(&ThePendingTransfers().at(i));
  return out;
}

void CTransfersDlg::MarkHandled(const std::vector<std::size_t>& chosen) {
  for (std::size_t i : chosen) ThePendingTransfers().at(i).handled = 1;
  ShowList(chosen);
}

void CTransfersDlg::EditCurrent() {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(ThePendingTransfers().size())) return;
  TransferData& transfer = ThePendingTransfers().at(static_cast<std::size_t>(row));
  if (!EditPendingTransfer(transfer, this)) return;
  // A changed order has not been given to the bank yet.
  transfer.handled = 0;
  ShowList({static_cast<std::size_t>(row)});
}

void CTransfersDlg::DeleteCurrent() {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(ThePendingTransfers().size())) return;
  if (MsgBox("Czy usunąć przelew?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  ThePendingTransfers().Remove(static_cast<std::size_t>(row));
  ShowList({});
}

bool CTransfersDlg::PrintChosen() {
  const std::vector<std::size_t> chosen = Chosen();
  if (chosen.empty()) {
    MsgBox("Nie wybrano przelewów.", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (!PrintTransfers(ChosenTransfers())) return false;
  MarkHandled(chosen);
  return true;
}

bool CTransfersDlg::SaveChosen(std::string path) {
  const std::vector<std::size_t> chosen = Chosen();
  if (chosen.empty()) {
    MsgBox("Nie wybrano przelewów.", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (path.empty() && !ChooseElixirFile(this, path)) return false;
  if (!WriteElixirFile(path, ChosenTransfers(), ReadElixirSettings())) return false;
  MarkHandled(chosen);
  return true;
}

void CTransfersDlg::OnCommand(int id) {
  switch (id) {
    case kEditId:
      EditCurrent();
      return;
    case kDeleteId:
      DeleteCurrent();
      return;
    case kPrintId:
      PrintChosen();
      return;
    case kSaveId:
      SaveChosen();
      return;
    default:
      BaseDlg::OnCommand(id);
  }
}

void ShowTransfersDialog(bool closing) {
  CTransfersDlg dlg(closing, GetMainWindow());
  dlg.DoModal();
}
