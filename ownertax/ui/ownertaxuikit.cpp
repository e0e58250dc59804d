#include "ownertax/ui/ownertaxuikit.h"

#include <QGridLayout>
#include <QLabel>
#include <memory>

#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/transfers/taxtransferdlg.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace ownertaxui {

CNumStatic* AmountStatic(QWidget* parent, int id, bool showZero, int decimals) {
  auto* s = new CNumStatic(true, decimals, showZero, parent);
  s->setMinimumWidth(90);
  if (id) SetCtrlId(s, id);
  return s;
}

QLabel* AddLabel(QGridLayout* grid, int row, int column, const QString& text) {
  auto* label = new QLabel(text, grid->parentWidget());
  grid->addWidget(label, row, column);
  return label;
}

int AskToSaveOnCancel(bool changed) {
  return changed ? MsgBoxId(61218, MB_YESNOCANCEL | MB_ICONQUESTION) : IDNO;
}

bool RunAdvanceTransfer(const AdvanceTransfer& t, std::int32_t ownerId, QWidget* parent) {
  TransferData data;
  data.kind = kTaxTransfer;
  data.payeeName = t.officeName;
  data.amount = t.amount;
  data.payerName = t.payerName;
  data.payerAddress = t.payerAddress;
  data.payerAccount = t.payerAccount;
  data.date = CDate(t.date);
  data.period = t.period;
  data.formSymbol = t.formSymbol;
  data.taxText = t.text;
  CTransferPodatkiDlg dlg(&data, parent);
  dlg.officeName = t.officeName;
  dlg.accountIndex = t.accountIndex;
  dlg.period = t.period;
  dlg.formSymbol = t.formSymbol;
  dlg.taxText = t.text;
  dlg.SetPayerIds(t.nip, t.pesel);
  if (dlg.DoModal() != IDOK) return false;
  auto transfer = std::make_unique<TransferData>();
  dlg.FillFormData(*transfer);
  transfer->owner = 1;
  transfer->ownerId = ownerId;
  AddPendingTransfer(std::move(transfer));
  return true;
}

}  // namespace ownertaxui
