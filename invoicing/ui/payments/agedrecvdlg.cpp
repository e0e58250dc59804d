/*
 * Takes the scope, date and age brackets of a receivables report from the user and starts the
 * report itself. The stored settings fill the controls when the dialog opens. OK checks the date
 * and then the brackets, stores the settings and calls one of two report functions with the same
 * request. The request carries the bracket lengths as parsed, while the settings keep the text as
 * typed.
 */
#include "invoicing/ui/uikit.h"
#include "invoicing/ui/payments/agedrecvdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/nipinput.h"
#include "baseui/ui/helpers/qtext.h"
#include "invoicing/payments/receivables.h"

CAgedRecvDlg::CAgedRecvDlg(platform::dao::CdbDatabase& db, std::int32_t firmId, QWidget* parent)
    : BaseDlg(kTemplateId, 3 | kBarHelp, parent), db_(db), firmId_(firmId) {
  setWindowTitle(QStringLiteral("Raport należności"));
  auto* grid = new QGridLayout(Body());
  summary_ = new RadioBtn(QStringLiteral("&Zbiorczo"), Body());
  SetCtrlId(summary_, 2050);
  detailed_ = new RadioBtn(QStringLiteral("Wybranego &kontrahenta"), Body());
  SetCtrlId(detailed_, 2051);
  date_ = invui::DateCombo(Body());
  SetCtrlId(date_, 2045);
  later_ = new CheckBox(QStringLiteral("&Uwzględnić późniejsze wpłaty"), true, Body());
  SetCtrlId(later_, 2048);
  brackets_ = new QLineEdit(Body());
  brackets_->setMaxLength(64);
  SetCtrlId(brackets_, 2047);
  grid->addWidget(summary_, 0, 0, 1, 2);
  grid->addWidget(detailed_, 1, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Na &dzień:"), Body()), 2, 0);
  grid->addWidget(date_, 2, 1);
  grid->addWidget(later_, 3, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("&Przedziały (dni):"), Body()), 4, 0);
  grid->addWidget(brackets_, 4, 1);
}

CAgedRecvDlg::~CAgedRecvDlg() = default;

bool CAgedRecvDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  const ReceivablesSettings s = ReadReceivablesSettings();
  (s.detailed ? detailed_ : summary_)->setChecked(true);
  later_->SetCheck(s.laterPayments ? 1 : 0);
  brackets_->setText(Q(s.brackets));
  // The date is not part of the stored settings, so each opening starts from today.
  date_->SetDate(GetToday());
  return result;
}

void CAgedRecvDlg::OnOK() {
  if (date_->IsEmpty() || !date_->IsValid()) {
    MsgBoxId(61223, MB_OK | MB_ICONEXCLAMATION);
    date_->setFocus();
    return;
  }
  std::vector<int> lengths;
  std::string message;
  // On failure the parser's own message is shown and nothing is stored; on success lengths goes
  // into the request below.
  if (!ParseBrackets(S(brackets_->text()), lengths, message)) {
    MsgBox(message, MB_OK | MB_ICONEXCLAMATION);
    brackets_->setFocus();
    return;
  }
  ReceivablesSettings s;
  s.detailed = detailed_->isChecked() ? 1 : 0;
  s.laterPayments = later_->IsChecked() ? 1 : 0;
  s.brackets = S(brackets_->text());
  // Stored before the contractor is asked for, so the new settings stay even if that prompt is
  // cancelled.
  WriteReceivablesSettings(s);
  ReceivablesRequest request;
  request.date = date_->GetDate();
  request.laterPayments = later_->IsChecked();
  request.brackets = lengths;
  if (s.detailed) {
    CNipInput nip(firmId_, this);
    // Cancelling the number prompt returns to this dialog, still open, with no report made.
    if (nip.DoModal() != IDOK) return;
    ReportOneContractor(db_, firmId_, request, S(nip.nip));
  } else {
    ReportAllContractors(db_, firmId_, request);
  }
  EndDialog(IDOK);
}
