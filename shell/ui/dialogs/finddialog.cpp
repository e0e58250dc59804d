#include "shell/ui/dialogs/finddialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "baseui/ui/browser/browser.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "shell/app/searchhistory.h"

namespace {

constexpr int kCheckMarkKind = 1;

}  // namespace

CFindDialog::CFindDialog(CBrowser* browser, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask, parent), browser_(browser) {
  fitToScreen_ = true;
  setWindowTitle(QStringLiteral("Szukaj"));
}

void CFindDialog::CreateControls() {
  auto* box = new QVBoxLayout(Body());
  auto* grid = new QGridLayout;
  textLabel_ = new QLabel(QStringLiteral("&Szukaj:"), Body());
  textBox_ = new ComboBox(Body());
  SetCtrlId(textBox_, 1382);
  textBox_->setMinimumWidth(DialogUnits::Of(font()).X(160));
  // The yes/no list takes the text box's place for a check-mark column.
  yesNoBox_ = new DropList(Body());
  SetCtrlId(yesNoBox_, 1383);
  grid->addWidget(textLabel_, 0, 0);
  grid->addWidget(textBox_, 0, 1);
  grid->addWidget(yesNoBox_, 0, 1);
  auto* columnLabel = new QLabel(QStringLiteral("W &polu:"), Body());
  columnBox_ = new DropList(Body());
  SetCtrlId(columnBox_, 1381);
  columnLabel->setBuddy(columnBox_);
  grid->addWidget(columnLabel, 1, 0);
  grid->addWidget(columnBox_, 1, 1);
  box->addLayout(grid);

  caseBox_ = new CheckBox(QStringLiteral("Uwzględniaj &wielkość liter"), true, Body());
  SetCtrlId(caseBox_, 1384);
  wholeBox_ = new CheckBox(QStringLiteral("Szukaj tylko &całych pól"), true, Body());
  SetCtrlId(wholeBox_, 1385);
  box->addWidget(caseBox_);
  box->addWidget(wholeBox_);

  // Each pair in its own box, so the two pairs choose apart.
  auto* groups = new QHBoxLayout;
  auto* way = new GroupBox(QStringLiteral("Kierunek"), Body());
  auto* wayBox = new QVBoxLayout(way);
  up_ = new RadioBtn(QStringLiteral("W &górę"), way);
  SetCtrlId(up_, 1386);
  down_ = new RadioBtn(QStringLiteral("W &dół"), way);
  SetCtrlId(down_, 1387);
  wayBox->addWidget(up_);
  wayBox->addWidget(down_);
  auto* scope = new GroupBox(QStringLiteral("Zakres"), Body());
  auto* scopeBox = new QVBoxLayout(scope);
  wholeTable_ = new RadioBtn(QStringLiteral("W całej &tabeli"), scope);
  SetCtrlId(wholeTable_, 1388);
  fromCurrent_ = new RadioBtn(QStringLiteral("Od &aktualnej pozycji"), scope);
  SetCtrlId(fromCurrent_, 1389);
  scopeBox->addWidget(wholeTable_);
  scopeBox->addWidget(fromCurrent_);
  groups->addWidget(way);
  groups->addWidget(scope);
  box->addLayout(groups);

  connect(columnBox_, &QComboBox::currentIndexChanged, this, [this] { ShowControlsForColumn(); });
}

bool CFindDialog::OnInitDialog() {
  BaseDlg::OnInitDialog();
  for (const std::string& past : TheSearchHistory().Texts())
    textBox_->addItem(QString::fromStdString(past));
  if (textBox_->count() > 0) textBox_->setCurrentIndex(0);
  yesNoBox_->addItems({QStringLiteral("Nie"), QStringLiteral("Tak")});
  yesNoBox_->setCurrentIndex(1);
  const int count = browser_ ? browser_->GetColumnCount() : 0;
  for (int i = 0; i < count; ++i) {
    const CColumn2* c = browser_->GetColumn(i);
    columnBox_->addItem(QString::fromStdString(c->title), c->GetKind());
  }
  if (column >= 0 && column < count)
    columnBox_->setCurrentIndex(column);
  else if (count > 0)
    columnBox_->setCurrentIndex(0);
  ShowControlsForColumn();
  UpdateData(false);
  if (IsCheckColumnSelected()) {
    yesNoBox_->setFocus();
  } else {
    textBox_->setFocus();
    textBox_->lineEdit()->selectAll();
  }
  return false;
}

bool CFindDialog::IsCheckColumnSelected() const {
  return columnBox_->currentIndex() >= 0 && columnBox_->currentData().toInt() == kCheckMarkKind;
}

void CFindDialog::ShowControlsForColumn() {
  const bool check = IsCheckColumnSelected();
  yesNoBox_->setVisible(check);
  textBox_->setVisible(!check);
  caseBox_->setVisible(!check);
  wholeBox_->setVisible(!check);
  textLabel_->setBuddy(check ? static_cast<QWidget*>(yesNoBox_) : textBox_);
}

bool CFindDialog::DoDataExchange(bool save) {
  if (save) {
    matchCase = caseBox_->GetCheck();
    wholeField = wholeBox_->GetCheck();
    direction = up_->isChecked() ? 0 : down_->isChecked() ? 1 : -1;
    range = wholeTable_->isChecked() ? 0 : fromCurrent_->isChecked() ? 1 : -1;
  } else {
    caseBox_->SetCheck(matchCase ? BST_CHECKED : BST_UNCHECKED);
    wholeBox_->SetCheck(wholeField ? BST_CHECKED : BST_UNCHECKED);
    if (direction == 0) up_->setChecked(true);
    if (direction == 1) down_->setChecked(true);
    if (range == 0) wholeTable_->setChecked(true);
    if (range == 1) fromCurrent_->setChecked(true);
  }
  return true;
}

void CFindDialog::OnOK() {
  column = columnBox_->currentIndex();
  if (IsCheckColumnSelected()) {
    text = yesNoBox_->currentIndex() == 1 ? "X" : "";
  } else {
    const QString typed = textBox_->currentText();
    if (typed.isEmpty()) return;  // nothing to look for: the dialog stays open
    text = typed.toStdString();
    TheSearchHistory().Add(text);
  }
  BaseDlg::OnOK();
}

void InstallFindDialog() {
  SetFindDialogRunner([](CBrowser& browser, BrowserSearch& search) {
    // Owned by the list's window, so that it stays over the program.
    CFindDialog dlg(&browser, browser.window());
    dlg.column = search.column;
    dlg.matchCase = search.matchCase ? 1 : 0;
    dlg.wholeField = search.wholeField ? 1 : 0;
    dlg.direction = search.down ? 1 : 0;
    dlg.range = search.fromCurrent ? 1 : 0;
    if (dlg.DoModal() != IDOK) return false;
    search.column = dlg.column;
    search.text = dlg.text;
    search.matchCase = dlg.matchCase != 0;
    search.wholeField = dlg.wholeField != 0;
    search.down = dlg.direction != 0;
    search.fromCurrent = dlg.range == 1;
    return true;
  });
}
