/*
 * Asks for the data that authorise a declaration and edits the yearly incomes behind them. AuthDlg
 * completes one request with the birth date, if it is missing, and the income; IncomesDlg edits a
 * whole range of years. Both fill their controls in OnInitDialog, not in DoDataExchange(false),
 * and change the request once the input has been accepted. InstallAuthorizationDialogs registers
 * them as callbacks, so the code that needs the data does not depend on these classes.
 */
#include "edeclarations/ui/authdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "edeclarations/ui/uitext.h"

namespace {

// The amount -1 that stands for an unknown income.
const CAmount kUnknown = CAmount::FromParts(-1, 0);

}  // namespace

AuthDlg::AuthDlg(AuthorizationRequest& request, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask, parent), request_(request) {
  setWindowTitle(QStringLiteral("Dane autoryzacyjne"));
}

void AuthDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  int row = 0;
  // Adds a label and a value that spans columns 1 and 2, then moves on to the next row; the rows
  // below go on with the same counter.
  auto line = [&](const QString& label, QWidget* value) {
    grid->addWidget(new QLabel(label, Body()), row, 0);
    grid->addWidget(value, row++, 1, 1, 2);
  };
  line(request_.hasNip ? QStringLiteral("NIP:") : QStringLiteral("PESEL:"),
       new QLabel(Q(request_.hasNip ? request_.nip : request_.pesel), Body()));
  line(QStringLiteral("Imię:"), new QLabel(Q(request_.firstName), Body()));
  line(QStringLiteral("Nazwisko:"), new QLabel(Q(request_.surname), Body()));
  auto* birthLabel = new QLabel(QStringLiteral("Data &urodzenia:"), Body());
  grid->addWidget(birthLabel, row, 0);
  birthText_ = new QLabel(Body());
  SetCtrlId(birthText_, 2144);
  birthCombo_ = new CDateCombo(Body());
  SetCtrlId(birthCombo_, 2145);
  birthLabel->setBuddy(birthCombo_);
  // The text and the combo share one row, so the counter moves on after the second. OnInitDialog
  // shows just one of them.
  grid->addWidget(birthText_, row, 1, 1, 2);
  grid->addWidget(birthCombo_, row++, 1);
  auto* incomeLabel = new QLabel(QStringLiteral("&przychód za rok %1:").arg(request_.year), Body());
  income_ = new NumEdit8d2(Body());
  SetCtrlId(income_, 2146);
  incomeLabel->setBuddy(income_);
  unknown_ = new QLabel(QStringLiteral("tzn. nieznany"), Body());
  SetCtrlId(unknown_, 2148);
  grid->addWidget(incomeLabel, row, 0);
  grid->addWidget(income_, row, 1);
  grid->addWidget(unknown_, row++, 2);
  connect(income_, &CNumEdit::changed, this, &AuthDlg::ShowUnknownNote);
}

void AuthDlg::ShowUnknownNote() {
  const CAmount a = income_->GetAmount();
  // An empty edit is not a negative amount, so the note appears for -1 but not for a blank field.
  unknown_->setVisible(!a.IsNull() && a < CAmount());
}

bool AuthDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  // A birth date of 0 means that it is not known and has to be picked in the combo; a known one is
  // shown as plain text and cannot be changed.
  const bool known = request_.birth != 0;
  birthText_->setVisible(known);
  birthCombo_->setVisible(!known);
  if (known) birthText_->setText(Q(FormatPackedDate(request_.birth, true)));
  income_->SetAmount(request_.income);
  // Called directly so that the note is right from the start, without relying on SetAmount to emit
  // the change signal.
  ShowUnknownNote();
  if (known) {
    income_->setFocus();
    return false;
  }
  birthCombo_->setFocus();
  return false;
}

bool AuthDlg::DoDataExchange(bool save) {
  if (!save) return true;
  PackedDate birth = request_.birth;
  if (!birth) {
    const CDate date = birthCombo_->GetDate();
    // An empty, invalid or null date is refused. The check is skipped when the request came with a
    // date.
    if (birthCombo_->IsEmpty() || !birthCombo_->IsValid() || date.IsNull()) {
      MsgBoxId(61223);
      birthCombo_->setFocus();
      return false;
    }
    birth = date.ToPacked();
  }
  const CAmount income = income_->GetAmount();
  // Zero is accepted. An income prefilled as -1 for unknown has to be replaced before OK goes
  // through.
  if (income.IsNull() || income < CAmount()) {
    MsgBox("Przychód nie może być ujemny");
    income_->setFocus();
    return false;
  }
  // Both fields are written after the last check, so a refused OK leaves the request untouched.
  request_.birth = birth;
  request_.income = income;
  return true;
}

IncomesDlg::IncomesDlg(IncomesRequest& request, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask, parent), request_(request) {
  setWindowTitle(QStringLiteral("Przychody"));
}

void IncomesDlg::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  auto* ids = new QGridLayout;
  int r = 0;
  if (!request_.nip.empty()) {
    ids->addWidget(new QLabel(QStringLiteral("NIP:"), Body()), r, 0);
    ids->addWidget(new QLabel(Q(request_.nip), Body()), r++, 1);
  }
  if (!request_.pesel.empty()) {
    ids->addWidget(new QLabel(QStringLiteral("PESEL:"), Body()), r, 0);
    ids->addWidget(new QLabel(Q(request_.pesel), Body()), r++, 1);
  }
  // The empty third column takes the spare width and keeps the values next to their labels.
  ids->setColumnStretch(2, 1);
  box->addLayout(ids);
  // Two columns of years, oldest first.
  auto* grid = new QGridLayout;
  const int first = kFirstIncomeYear;
  const int last = LastIncomeYear();
  // Half the number of years, rounded up, so that the first column gets the odd one. For 2010 to
  // 2024 it is (14 + 2) / 2 = 8: 2017 has i = 7 and ends the first column, 2018 has i = 8 and
  // opens the second, in row 0.
  const int perColumn = (last - first + 2) / 2;
  for (int year = first; year <= last; ++year) {
    const int i = year - first;
    auto* edit = new NumEdit8d2(Body());
    SetCtrlId(edit, 1770 + i);
    auto* label = new QLabel(QStringLiteral("%1:").arg(year), Body());
    label->setBuddy(edit);
    const int col = (i / perColumn) * 2;
    grid->addWidget(label, i % perColumn, col);
    grid->addWidget(edit, i % perColumn, col + 1);
    edits_[year] = edit;
  }
  box->addLayout(grid);
  auto* note = new QLabel(QStringLiteral("-1 znaczy przychód nieznany"), Body());
  QFont small = note->font();
  // Four fifths of the real pixel size, but at least 6: 15 gives 12, 7 gives 6. QFontInfo is asked
  // because QFont::pixelSize() is -1 for a font set in points.
  small.setPixelSize(std::max(6, QFontInfo(small).pixelSize() * 4 / 5));
  note->setFont(small);
  box->addWidget(note);
}

bool IncomesDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  for (auto& [year, edit] : edits_) {
    // A year missing from the request is shown as -1, the same as one stored as unknown.
    const auto it = request_.incomes.find(year);
    edit->SetAmount(it == request_.incomes.end() ? kUnknown : it->second);
  }
  return true;
}

bool IncomesDlg::DoDataExchange(bool save) {
  if (!save) return true;
  std::map<int, CAmount> incomes;
  for (auto& [year, edit] : edits_) {
    const CAmount a = edit->GetAmount();
    // A blank field is stored as unknown, so the new map has an entry for every year shown.
    incomes[year] = a.IsNull() ? kUnknown : a;
  }
  // The store callback is optional. If it refuses, the dialog's request keeps its old incomes; if
  // it accepts, the map is replaced whole and holds just the years shown.
  if (request_.store && !request_.store(incomes)) return false;
  request_.incomes = std::move(incomes);
  return true;
}

// Has to run before the first request for authorisation data. The main window is looked up at each
// call, and true is returned just for a dialog closed with OK.
void InstallAuthorizationDialogs() {
  SetAuthorizationAsker([](AuthorizationRequest& request) {
    AuthDlg dlg(request, GetMainWindow());
    return dlg.DoModal() == IDOK;
  });
  SetIncomesEditor([](IncomesRequest& request) {
    IncomesDlg dlg(request, GetMainWindow());
    return dlg.DoModal() == IDOK;
  });
}
