/*
 * Asks for a range of months within one year and hands the numbers back only when they are valid.
 * The two members fill the fields when the dialog opens and take the fields' numbers on OK, and
 * AskMonthRange wraps this exchange for callers.
 */
#include "baseui/ui/dialogs/zakresm.h"

#include <QApplication>
#include <QCursor>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/mcedit.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"

CZakresM::CZakresM(QWidget* parent) : BaseDlg(kTemplateId, 3, parent) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Okres rozliczeń"));
  // With the first month left at 1, a dialog opened in May offers 1 to 5.
  last_ = GetCurrentMonth().month();
  auto* box = new QVBoxLayout(Body());
  auto* group = new GroupBox(QStringLiteral("Miesiące"), Body());
  auto* form = new QFormLayout(group);
  from_ = new CMcEdit(group);
  SetCtrlId(from_, 1069);
  to_ = new CMcEdit(group);
  SetCtrlId(to_, 1070);
  form->addRow(new QLabel(QStringLiteral("&od:"), group), from_);
  form->addRow(new QLabel(QStringLiteral("&do:"), group), to_);
  box->addWidget(group);
}

bool CZakresM::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  DoDataExchange(false);
  return result;
}

// Saving reads into locals and writes the members only after all the checks, so a refused entry
// leaves the earlier range whole.
bool CZakresM::DoDataExchange(bool save) {
  if (!save) {
    from_->SetNumber(first_);
    to_->SetNumber(last_);
    return true;
  }
  const int first = from_->GetNumber();
  const int last = to_->GetNumber();
  auto refuse = [](CMcEdit* field, const char* text) {
    field->setFocus();
    MessageBeep();
    MsgBox(text);
    return false;
  };
  if (first < 1 || first > 12) return refuse(from_, "Niepoprawna wartość w polu miesiąca");
  if (last < 1 || last > 12) return refuse(to_, "Niepoprawna wartość w polu miesiąca");
  // 5 to 3 is refused, while 4 to 4 passes as a range of one month.
  if (last < first) return refuse(from_, "Niepoprawny zakres");
  first_ = first;
  last_ = last;
  return true;
}

void CZakresM::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
  // Every caller starts a long computation next: the wait cursor shows until
  // the program handles events again.
  QApplication::processEvents();
  // The timer starts after processEvents; started earlier, it could fire there and take the cursor
  // away before the computation begins.
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  QTimer::singleShot(0, [] { QApplication::restoreOverrideCursor(); });
}

bool AskMonthRange(int& first, int& last, QWidget* parent) {
  CZakresM dlg(parent);
  if (dlg.DoModal() != IDOK) return false;
  first = dlg.GetFirst();
  last = dlg.GetLast();
  return true;
}
