#include "baseui/ui/dialogs/daterangedlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/dialogs/ctrlid.h"

CDateRangeDlg::CDateRangeDlg(unsigned templateId, unsigned barFlags, QWidget* parent)
    : BaseDlg(templateId, barFlags, parent) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Podaj zakres dat"));
  from = to = GetToday().ToPacked();
  form_ = new QFormLayout(Body());
  fromCombo_ = new CDateCombo(Body());
  SetCtrlId(fromCombo_, 4481);
  toCombo_ = new CDateCombo(Body());
  SetCtrlId(toCombo_, 4482);
  form_->addRow(new QLabel(QStringLiteral("Data &początkowa:"), Body()), fromCombo_);
  form_->addRow(new QLabel(QStringLiteral("Data &końcowa:"), Body()), toCombo_);
}

CDateRangeDlg::~CDateRangeDlg() = default;

bool CDateRangeDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  fromCombo_->SetDate(CDate(from));
  toCombo_->SetDate(CDate(to));
  return result;
}

bool CDateRangeDlg::DoDataExchange(bool save) {
  if (!save) {
    fromCombo_->SetDate(CDate(from));
    toCombo_->SetDate(CDate(to));
    return true;
  }
  auto refuse = [](CDateCombo* combo, unsigned message) {
    MsgBoxId(message);
    combo->setFocus();
    combo->lineEdit()->selectAll();
    return false;
  };
  if (fromCombo_->IsEmpty() || !fromCombo_->IsValid()) return refuse(fromCombo_, 61223);
  const PackedDate first = fromCombo_->GetDate().ToPacked();
  if (toCombo_->IsEmpty() || !toCombo_->IsValid()) return refuse(toCombo_, 61223);
  const PackedDate last = toCombo_->GetDate().ToPacked();
  if (last < first) return refuse(toCombo_, 65271);
  from = first;
  to = last;
  return true;
}
