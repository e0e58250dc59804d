#include "fixedassets/ui/assets/ulepszdlg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/pool/dbhelpers.h"
#include "firms/ui/uikit.h"
#include "fixedassets/assets/amortrows.h"

namespace dao = platform::dao;

namespace {

// Calls the function when the combo's edit loses the focus.
class LeaveFilter : public QObject {
 public:
  LeaveFilter(QComboBox* combo, std::function<void()> f) : QObject(combo), f_(std::move(f)) {
    combo->installEventFilter(this);
    if (combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) f_();
    return false;
  }

 private:
  std::function<void()> f_;
};

}  // namespace

CUlepszBro::CUlepszBro(dao::CdbDatabase& db, std::int32_t assetId) : db_(db), assetId_(assetId) {}

bool CUlepszBro::OpenTable(dao::CdbRecordset& rs) {
  try {
    rs = OpenImprovements(db_, assetId_);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void CUlepszBro::AddColumns() {
  AddColumn(1, "Data przyjęcia", 50, [this] { return FormatPackedDate(current.accepted); });
  AddColumn(
      2, "Wartość", 51, [this] { return current.value.FormatEx(true, 2, true, false, true); }, 1);
  AddColumn(3, "Opis", 140, [this] { return current.description; });
  AddColumn(4, "Dokument nabycia", 166, [this] { return current.document; });
  AddColumn(5, "Data nabycia", 50, [this] { return FormatPackedDate(current.acquired); });
}

void CUlepszBro::FetchRow() {
  try {
    current = ReadImprovementRow(rs_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

CUlepszEditDlg::CUlepszEditDlg(PackedDate assetAccepted, PackedDate assetLiquidated,
                               const ImprovementRow& improvement, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent),
      row(improvement),
      assetAccepted_(assetAccepted),
      assetLiquidated_(assetLiquidated) {
  setWindowTitle(QStringLiteral("Ulepszenie"));
  FormRows rows(Body());
  accepted_ = rows.Date(QStringLiteral("&Data przyjęcia:"));
  SetCtrlId(accepted_, 1048);
  value_ = new CNumEdit(9, 2, true, true, Body());
  SetCtrlId(value_, 1049);
  rows.Add(QStringLiteral("&Wartość:"), value_);
  description_ = rows.Edit(QStringLiteral("&Opis:"), 50, 40);
  SetCtrlId(description_, 1050);
  document_ = rows.Edit(QStringLiteral("Dokument &nabycia:"), 36, 30);
  SetCtrlId(document_, 1051);
  acquired_ = rows.Date(QStringLiteral("D&ata nabycia:"));
  SetCtrlId(acquired_, 1052);
  new LeaveFilter(accepted_, [this] { PairDates(true); });
  new LeaveFilter(acquired_, [this] { PairDates(false); });
}

bool CUlepszEditDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  SetComboDate(accepted_, row.accepted);
  value_->SetAmount(row.value);
  description_->setText(Q(row.description));
  document_->setText(Q(row.document));
  SetComboDate(acquired_, row.acquired);
  return true;
}

void CUlepszEditDlg::PairDates(bool fromAcceptance) {
  const CDate accepted = accepted_->GetDate();
  const CDate acquired = acquired_->GetDate();
  if (accepted.IsNull() || acquired.IsNull() || !(accepted < acquired)) return;
  (fromAcceptance ? acquired_ : accepted_)->SetDate(fromAcceptance ? accepted : acquired);
}

void CUlepszEditDlg::OnOK() {
  PackedDate accepted = 0, acquired = 0;
  if (!ReadComboDate(accepted_, accepted) || !ReadComboDate(acquired_, acquired)) return;
  if (accepted == 0) {
    RefuseField(accepted_, LoadStringId(59394));
    return;
  }
  if (accepted < assetAccepted_) {
    RefuseField(accepted_, FormatStringId(59395, {FormatPackedDate(assetAccepted_)}));
    return;
  }
  if (assetLiquidated_ != 0 && accepted > assetLiquidated_) {
    RefuseField(accepted_, FormatStringId(59396, {FormatPackedDate(assetLiquidated_)}));
    return;
  }
  if (acquired != 0 && acquired > accepted) {
    RefuseField(acquired_, LoadStringId(59397));
    return;
  }
  row.accepted = accepted;
  row.acquired = acquired;
  row.value = value_->GetAmount();
  row.description = S(description_->text());
  row.document = S(document_->text());
  if (store && !store(row)) return;
  EndDialog(IDOK);
}

CUlepszDlg::CUlepszDlg(dao::CdbDatabase& db, std::int32_t assetId, PackedDate accepted,
                       PackedDate liquidated, const std::string& label, QWidget* parent)
    : BaseDlg(kTemplateId, 0, parent),
      db_(db),
      assetId_(assetId),
      accepted_(accepted),
      liquidated_(liquidated),
      browser_(new CUlepszBro(db, assetId)) {
  setWindowTitle(Q("Ulepszenia (" + label + ")"));
  browser_->onEditCurrent = [this] { Edit(); };
  browser_->onRowsChanged = [this] { UpdateButtons(); };
}

void CUlepszDlg::CreateControls() {
  auto* column = new QVBoxLayout(Body());
  browser_->setMinimumSize(620, 220);
  column->addWidget(browser_, 1);
  years_ = new QLabel(Body());
  years_->setWordWrap(true);
  SetCtrlId(years_, 1089);
  column->addWidget(years_);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("&Dopisz..."), Body());
  SetCtrlId(add, kAdd);
  edit_ = new QPushButton(QStringLiteral("&Edytuj..."), Body());
  SetCtrlId(edit_, kEdit);
  delete_ = new QPushButton(QStringLiteral("&Usuń"), Body());
  SetCtrlId(delete_, kDelete);
  auto* close = new QPushButton(QStringLiteral("Zamknij"), Body());
  SetCtrlId(close, IDOK);
  for (QPushButton* b : {add, edit_, delete_}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(close);
  column->addLayout(buttons);
  connect(add, &QPushButton::clicked, this, [this] { OnCommand(kAdd); });
  connect(edit_, &QPushButton::clicked, this, [this] { OnCommand(kEdit); });
  connect(delete_, &QPushButton::clicked, this, [this] { OnCommand(kDelete); });
  connect(close, &QPushButton::clicked, this, [this] { EndDialog(IDOK); });
}

bool CUlepszDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  if (!browser_->Create("ulepsz", Body(), 1047, QRect())) {
    EndDialog(IDCANCEL);
    return false;
  }
  if (QLayout* l = Body()->layout()) l->activate();
  QResizeEvent sized(browser_->size(), browser_->size());
  QCoreApplication::sendEvent(browser_, &sized);
  browser_->ShowRow({});
  UpdateButtons();
  browser_->setFocus();
  return false;
}

void CUlepszDlg::UpdateButtons() {
  if (!edit_) return;
  edit_->setEnabled(browser_->HasRows());
  delete_->setEnabled(browser_->HasRows());
  ShowYears();
}

void CUlepszDlg::ShowYears() {
  std::string text;
  try {
    for (const ImprovementYear& y : ImprovementYears(ReadImprovements(db_, assetId_), accepted_)) {
      if (!text.empty()) text += '\n';
      text += ImprovementYearText(y);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  years_->setText(Q(text));
}

void CUlepszDlg::OnCommand(int id) {
  switch (id) {
    case kAdd:
      Add();
      break;
    case kEdit:
      Edit();
      break;
    case kDelete:
      Delete();
      break;
    default:
      BaseDlg::OnCommand(id);
      return;
  }
  UpdateButtons();
}

void CUlepszDlg::Add() {
  ImprovementRow fresh;
  fresh.accepted = fresh.acquired = GetToday().ToPacked();
  CUlepszEditDlg dlg(accepted_, liquidated_, fresh, this);
  dao::CdbRecordset& rs = *browser_->GetRecordset();
  dlg.store = [&](const ImprovementRow& row) { return AddImprovement(db_, rs, assetId_, row); };
  const auto mark = browser_->CurrentBookmark();
  if (dlg.DoModal() == IDOK)
    browser_->ShowRow(rs.GetLastModified());
  else
    browser_->ShowRow(mark);
}

void CUlepszDlg::Edit() {
  if (!browser_->HasRows()) return;
  CUlepszEditDlg dlg(accepted_, liquidated_, browser_->current, this);
  dao::CdbRecordset& rs = *browser_->GetRecordset();
  dlg.store = [&](const ImprovementRow& row) { return EditImprovement(db_, rs, assetId_, row); };
  const auto mark = browser_->CurrentBookmark();
  dlg.DoModal();
  browser_->ShowRow(mark);
}

void CUlepszDlg::Delete() {
  if (!browser_->HasRows()) return;
  if (MsgBox("Czy usunąć to ulepszenie?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  const auto mark = browser_->CurrentBookmark();
  if (DeleteImprovement(db_, *browser_->GetRecordset(), assetId_))
    browser_->ShowAfterDelete();
  else
    browser_->ShowRow(mark);
}
