#include "invoicing/ui/dialogs/invseldlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "invoicing/model/numbering.h"

InvSelDlg::InvSelDlg(QWidget* parent) : BaseDlg(kTemplateId, 3, parent) {
  setWindowTitle(QStringLiteral("Które dokumenty skopiować?"));
  auto* outer = new QVBoxLayout(Body());
  auto* group = new QGroupBox(Body());
  auto* radios = new QVBoxLayout(group);
  const QString texts[3] = {QStringLiteral("&Faktury VAT"), QStringLiteral("Rachunki"),
                            QStringLiteral("&Proformy i zamówienia")};
  for (int i = 0; i < 3; ++i) {
    kinds_[i] = new RadioBtn(texts[i], group);
    SetCtrlId(kinds_[i], 3917 + i);
    radios->addWidget(kinds_[i]);
  }
  outer->addWidget(group);
  auto* grid = new QGridLayout;
  periods_ = new DropList(Body());
  SetCtrlId(periods_, 3920);
  first_ = new UNumEdit8d0(Body());
  SetCtrlId(first_, 3922);
  last_ = new UNumEdit8d0(Body());
  SetCtrlId(last_, 3923);
  grid->addWidget(new QLabel(QStringLiteral("Okres &wystawienia:"), Body()), 0, 0);
  grid->addWidget(periods_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Od numeru:"), Body()), 1, 0);
  grid->addWidget(first_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Do numeru:"), Body()), 2, 0);
  grid->addWidget(last_, 2, 1);
  outer->addLayout(grid);
}

InvSelDlg::~InvSelDlg() = default;

void InvSelDlg::AddPeriods(int y, bool monthlyMode) {
  if (monthlyMode) {
    for (int m = 1; m <= 12; ++m) periods_->addItem(Q(FormatMonthYear(y, m)), y * 13 + m);
  } else {
    periods_->addItem(QString::number(y) + QStringLiteral(" r."), y * 13);
  }
}

bool InvSelDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  std::uint8_t previous = 0;
  if (AskSeriesNumberingMode(firmId, series, year - 1, previous, true)) AddPeriods(year - 1, previous != 0);
  AddPeriods(year, monthly);
  const int at = periods_->findData(int(period));
  periods_->setCurrentIndex(at);
  first_->SetDouble(first);
  last_->SetDouble(last);
  kinds_[kind >= 0 && kind <= 2 ? kind : 0]->setChecked(true);
  return result;
}

void InvSelDlg::OnOK() {
  for (int i = 0; i < 3; ++i)
    if (kinds_[i]->isChecked()) kind = i;
  if (periods_->currentIndex() < 0) {
    MsgBox("Trzeba wybrać okres", MB_OK | MB_ICONEXCLAMATION);
    periods_->setFocus();
    return;
  }
  period = static_cast<std::int16_t>(periods_->currentData().toInt());
  first = static_cast<std::int32_t>(first_->GetDouble());
  last = static_cast<std::int32_t>(last_->GetDouble());
  if (last < first) {
    MsgBox("Błędny zakres numerów", MB_OK | MB_ICONEXCLAMATION);
    first_->setFocus();
    return;
  }
  if (kind == 2) kind = -1;
  EndDialog(IDOK);
}
