#include "payroll/ui/lists/payrefdlg.h"

#include <QGridLayout>

#include "base/dates/date.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "firms/ui/uikit.h"
#include "payroll/lists/payrolllist.h"
#include "payroll/records/payref.h"

namespace {

QString RefMonthText(int month) { return Q(CMonth::FromMonthIndex(static_cast<std::uint16_t>(month)).Format(true)); }

PackedDate TypedPayoutDate(const CDateCombo* combo) {
  return combo->IsValid() && !combo->IsEmpty() ? combo->GetDate().ToPacked() : 0;
}

}  // namespace

PayrollRefDlg::PayrollRefDlg(const PayrollRefForm& form, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), form_(form) {
  setWindowTitle(QStringLiteral("Ustawienia listy płac"));
}

void PayrollRefDlg::CreateControls() {
  FormRows rows(Body());
  date_ = rows.Date(QStringLiteral("Data &wypłaty:"));
  SetCtrlId(date_, 6180);
  zus_ = new DropList(Body());
  SetCtrlId(zus_, 6181);
  rows.Add(QStringLiteral("Miesiąc &ZUS:"), zus_);
  ppk_ = new DropList(Body());
  SetCtrlId(ppk_, 6182);
  rows.Add(QStringLiteral("Miesiąc &PPK:"), ppk_);
  connect(date_, &CDateCombo::editChange, this, [this] {
    const PackedDate d = TypedPayoutDate(date_);
    if (d == form_.payoutDate) return;
    form_.SetDate(d);
    FillLists();
  });
}

bool PayrollRefDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  date_->SetDate(CDate(form_.payoutDate));
  FillLists();
  return true;
}

void PayrollRefDlg::FillLists() {
  zus_->clear();
  for (int m : form_.ZusChoices()) zus_->addItem(RefMonthText(m));
  zus_->setCurrentIndex(form_.ZusChoices().empty() ? -1 : form_.ZusChoice());
  zus_->setEnabled(form_.ZusChoosable());
  ppk_->clear();
  for (int m : form_.PpkChoices()) ppk_->addItem(RefMonthText(m));
  ppk_->setCurrentIndex(form_.PpkChoices().empty() ? -1 : form_.PpkChoice());
  ppk_->setEnabled(!form_.PpkChoices().empty());
}

void PayrollRefDlg::OnOK() {
  const PackedDate d = TypedPayoutDate(date_);
  // The lists follow the date typed last; a date typed but not yet taken
  // counts with the lists it gives.
  if (d != form_.payoutDate) {
    form_.SetDate(d);
    FillLists();
  }
  const std::string refusal = form_.Accept(d, zus_->currentIndex(), ppk_->currentIndex());
  if (!refusal.empty()) {
    date_->setFocus();
    MsgBox(refusal);
    return;
  }
  EndDialog(IDOK);
}

bool EditPayrollRef(std::int32_t firmId, int listMonth, PackedDate& payoutDate, int& zusMonth, int& ppkMonth,
                    bool deferralAfter10January, QWidget* parent) {
  PayrollRefDlg dlg({listMonth, payoutDate, zusMonth, ppkMonth}, parent);
  if (dlg.DoModal() != IDOK) return false;
  const PayrollRefForm& f = dlg.Form();
  if (f.payoutDate == payoutDate && f.zusMonth == zusMonth && f.ppkMonth == ppkMonth) return false;
  const bool changed = f.payoutDate != payoutDate || f.zusMonth != zusMonth;
  // A moved payout settles the months it leaves and comes to.
  if (changed ? !StoreChangedPayrollRef(firmId, {listMonth, zusMonth, ppkMonth, payoutDate}, f.payoutDate,
                                        f.zusMonth, f.ppkMonth, deferralAfter10January)
              : !StorePayrollRef(firmId, listMonth, f.payoutDate, f.zusMonth, f.ppkMonth))
    return false;
  payoutDate = f.payoutDate;
  zusMonth = f.zusMonth;
  ppkMonth = f.ppkMonth;
  return changed;
}
