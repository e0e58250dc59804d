#include "firms/ui/urzadpg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "firms/address.h"
#include "firms/taxoffice.h"
#include "firms/ui/taxoffices.h"
#include "firms/ui/uikit.h"

CUrzadPg::CUrzadPg(QWidget* parent) : BasePage(kTemplateId, 0, parent) {
  SetTitle(QStringLiteral("Urząd skarbowy"));
}

void CUrzadPg::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  auto* frame = new GrayFrame(this);
  auto* grid = new QGridLayout(frame);
  auto* label = new QLabel(QStringLiteral("&Nazwa urzędu:"), frame);
  name_ = new QLineEdit(frame);
  name_->setMaxLength(40);
  SetCtrlId(name_, 2711);
  label->setBuddy(name_);
  pick_ = new PushBtn(QStringLiteral("&Słownik"), frame);
  SetCtrlId(pick_, 2714);
  grid->addWidget(label, 0, 0);
  grid->addWidget(name_, 0, 1);
  grid->addWidget(pick_, 0, 2);
  address_ = new QLabel(frame);
  code_ = new QLabel(frame);
  accounts_ = new QLabel(frame);
  accounts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(new QLabel(QStringLiteral("Adres:"), frame), 1, 0, Qt::AlignRight | Qt::AlignTop);
  grid->addWidget(address_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Kod urzędu:"), frame), 2, 0, Qt::AlignRight);
  grid->addWidget(code_, 2, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Rachunki:"), frame), 3, 0,
                  Qt::AlignRight | Qt::AlignTop);
  grid->addWidget(accounts_, 3, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  name_->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 42);
  outer->addWidget(frame);
  outer->addStretch(1);
  connect(pick_, &QPushButton::clicked, this, &CUrzadPg::OnPick);
  connect(name_, &QLineEdit::textEdited, this, [this] {
    SetModified();
    ShowDetails();
  });
}

bool CUrzadPg::OnInitDialog() {
  DoDataExchange(false);
  return true;
}

bool CUrzadPg::DoDataExchange(bool save) {
  if (save) {
    officeName = EditText(name_);
    return true;
  }
  SetEditText(name_, officeName);
  ShowDetails();
  return true;
}

QString CUrzadPg::DetailsText() const {
  return address_->text() + QLatin1Char('\n') + code_->text() + QLatin1Char('\n') +
         accounts_->text();
}

void CUrzadPg::ShowDetails() {
  TaxOfficeRecord office;
  if (!FindTaxOfficeByCode(office, EditText(name_))) {
    address_->setText(QStringLiteral("(nie ma go w słowniku urzędów)"));
    code_->clear();
    accounts_->clear();
    return;
  }
  address_->setText(
      Q(JoinCommaSeparated(JoinPrefixedValue(office.PostalCode(), office.Town()),
                           FormatStreetLine(office.Street(), office.HouseNumber(), {}))));
  code_->setText(Q(office.Code()));
  QStringList lines;
  const char* const names[] = {"CIT", "VAT", "PIT", "j.b.", "in.d."};
  for (int i = 0; i < 5; ++i) {
    const std::string account = office.AccountNumber(static_cast<TaxOfficeRecord::Account>(i));
    if (!account.empty()) lines << QString::fromUtf8(names[i]) + QStringLiteral(": ") + Q(account);
  }
  accounts_->setText(lines.join(QLatin1Char('\n')));
}

void CUrzadPg::OnPick() {
  CUrzBroDlg dlg(EditText(name_), this);
  if (dlg.DoModal() != IDOK) return;
  SetEditText(name_, dlg.chosen.name);
  SetModified();
  ShowDetails();
  name_->setFocus();
}
