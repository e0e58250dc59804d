#include "bank/ui/rates/ratedlgs.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include "bank/currency/ratetext.h"
#include "bank/ui/uitext.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/mainwindow.h"

std::int32_t StoredRateOfEdit(const CNumEdit* edit) {
  return ParseExchangeRate(edit->GetRawText().toStdString());
}

void ShowStoredRate(CNumEdit* edit, std::int32_t storedRate) {
  edit->SetText(storedRate > 9 ? Q(FormatExchangeRate(storedRate, RateTextForm::Point))
                               : QStringLiteral("0"));
}

CNbpRateDlg::CNbpRateDlg(const CDate& date, std::string_view code, const NbpRateOffer& offer,
                         std::string_view cancelText, std::int32_t storedRate, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent),
      rate(storedRate),
      offer_(offer),
      code_(code),
      cancelText_(cancelText),
      given_(storedRate) {
  setWindowTitle(QStringLiteral("Kurs wymiany ") + Q(code_));
  auto* grid = new QGridLayout(Body());
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("Waluta: ") + Q(code_) +
                                 QStringLiteral(", data dokumentu: ") + Q(date.Format(true)),
                             Body()),
                  row++, 0, 1, 2);
  offered_ = new QRadioButton(Body());
  SetCtrlId(offered_, kOfferedId);
  if (offer_.found) {
    offered_->setText(QStringLiteral("Kurs średni &NBP z tabeli z dnia ") +
                      Q(offer_.tableDate.Format(true)) + QStringLiteral(":  ") +
                      Q(FormatExchangeRate(offer_.rate.Encode())));
  } else {
    offered_->setText(QStringLiteral("Brak kursu NBP z sześciu dni przed datą dokumentu"));
    offered_->setEnabled(false);
  }
  grid->addWidget(offered_, row++, 0, 1, 2);
  typed_ = new QRadioButton(QStringLiteral("&Inny kurs:"), Body());
  SetCtrlId(typed_, kTypedId);
  rateEdit_ = new XRateEdit(Body());
  SetCtrlId(rateEdit_, kRateEditId);
  grid->addWidget(typed_, row, 0);
  grid->addWidget(rateEdit_, row++, 1);
  if (!cancelText_.empty()) {
    keep_ = new QRadioButton(QStringLiteral("&Pozostaw dotychczasowy kurs:  ") +
                                 Q(FormatExchangeRate(given_)),
                             Body());
    SetCtrlId(keep_, kKeepId);
    grid->addWidget(keep_, row++, 0, 1, 2);
  }
  connect(rateEdit_, &CNumEdit::gotFocus, this, [this] { typed_->setChecked(true); });
}

bool CNbpRateDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  ShowStoredRate(rateEdit_, offer_.found ? offer_.rate.Encode() : given_);
  if (offer_.found)
    offered_->setChecked(true);
  else
    typed_->setChecked(true);
  return result;
}

bool CNbpRateDlg::DoDataExchange(bool save) {
  if (!save) return true;
  if (offered_->isChecked() && offer_.found) {
    rate = offer_.rate.Encode();
  } else if (keep_ && keep_->isChecked()) {
    rate = given_;
  } else {
    const std::int32_t typed = StoredRateOfEdit(rateEdit_);
    if (typed <= 9) {
      MsgBox("Trzeba podać kurs wymiany.", MB_OK | MB_ICONEXCLAMATION);
      rateEdit_->setFocus();
      return false;
    }
    rate = typed;
  }
  return true;
}

void CNbpRateDlg::OnCancel() {
  if (!cancelText_.empty() &&
      MsgBox("Niewybranie kursu wymiany oznacza " + cancelText_, MB_OKCANCEL | MB_ICONQUESTION) !=
          IDOK)
    return;
  BaseDlg::OnCancel();
}

CRateInputDlg::CRateInputDlg(unsigned templateId, const QString& title, const QString& prompt,
                             const QString& label, std::int32_t storedRate, QWidget* parent)
    : BaseDlg(templateId, 3, parent), rate(storedRate) {
  setWindowTitle(title);
  auto* grid = new QGridLayout(Body());
  grid->addWidget(new QLabel(prompt, Body()), 0, 0, 1, 2);
  grid->addWidget(new QLabel(label, Body()), 1, 0);
  rateEdit_ = new XRateEdit(Body());
  SetCtrlId(rateEdit_, kRateEditId);
  grid->addWidget(rateEdit_, 1, 1);
}

bool CRateInputDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  ShowStoredRate(rateEdit_, rate);
  return result;
}

bool CRateInputDlg::DoDataExchange(bool save) {
  if (!save) return true;
  const std::int32_t typed = StoredRateOfEdit(rateEdit_);
  if (typed <= 9) {
    MsgBox("Trzeba podać kurs wymiany.", MB_OK | MB_ICONEXCLAMATION);
    rateEdit_->setFocus();
    return false;
  }
  rate = typed;
  return true;
}

CEuroRateDlg::CEuroRateDlg(const CDate& date, QWidget* parent)
    : CRateInputDlg(kTemplateId, QStringLiteral("Wybierz kurs wymiany EUR"),
                    QStringLiteral("Brak kursu średniego NBP euro na dzień ") +
                        Q(date.Format(true)) + QStringLiteral("."),
                    QStringLiteral("&Kurs EUR:"), 0, parent) {}

void InstallRateDialogs() {
  SetNbpRateDialog([](const CDate& date, std::string_view code, const NbpRateOffer& offer,
                      std::string_view cancelText, std::int32_t& storedRate) {
    CNbpRateDlg dlg(date, code, offer, cancelText, storedRate, GetMainWindow());
    if (dlg.DoModal() != IDOK) return false;
    storedRate = dlg.rate;
    return true;
  });
  SetEuroRateDialog([](const CDate& date, CurrencyRate& rate) {
    CEuroRateDlg dlg(date, GetMainWindow());
    if (dlg.DoModal() != IDOK) return false;
    rate.Set("EUR", dlg.rate);
    return true;
  });
}
