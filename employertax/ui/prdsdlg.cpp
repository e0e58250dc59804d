/*
 * Lets the user pick the period of a PIT-11 from a list and hands the choice back to the caller.
 * ChoosePit11Period settles which date counts as today, has ListPit11Periods fill the rows and the
 * largest number, and moves the rows into a PrdsDlg. Both dialogs store their result in OnOK just
 * before EndDialog(IDOK), so Choice() and Date() are read only after DoModal has returned IDOK.
 */
#include "employertax/ui/prdsdlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/app/apphelpers.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/cmdbar.h"
#include "baseui/ui/dialogs/ctrlid.h"

namespace {

constexpr int kPeriodList = 5225;
constexpr int kTodayCombo = 4481;

}  // namespace

PrdsDlg::PrdsDlg(std::vector<Pit11Period> rows, int largestNumber, QWidget* parent)
    : BaseDlg(416, 3u | kBarHelp, parent), rows_(std::move(rows)), largest_(largestNumber) {
  setWindowTitle(QStringLiteral("Wybierz okres nowego PIT-11 albo korekty"));
}

PrdsDlg::~PrdsDlg() = default;

void PrdsDlg::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  list_ = new QTreeWidget(Body());
  SetCtrlId(list_, kPeriodList);
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({QStringLiteral("Od"), QStringLiteral("Do"), QStringLiteral("Nr informacji"),
                          QStringLiteral("Utwórz")});
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->setMinimumSize(420, 160);
  // Items are added in the order of rows_ and the list is not sorted, so an item's index is also
  // its index in the vector; OnOK relies on that.
  for (const Pit11Period& p : rows_) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, QString::fromStdString(FormatPackedDate(p.from, true)));
    item->setText(1, QString::fromStdString(FormatPackedDate(p.thru, true)));
    if (p.sent) item->setText(2, QString::number(p.number));
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // The unknown flag is tested first, so a row that is both unknown and sent gets the doubtful
    // wording, while column 2 still shows its number.
    item->setText(3, p.unknown ? QStringLiteral("korektę (nie wiadomo, czy złożono)")
                     : p.sent  ? QStringLiteral("korektę")
                               : QStringLiteral("nowy PIT-11"));
  }
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
  layout->addWidget(list_);
}

bool PrdsDlg::OnInitDialog() {
  if (!BaseDlg::OnInitDialog()) return false;
  if (list_->topLevelItemCount() > 0) {
    // The last row starts as the current one, so OK pressed at once takes it.
    list_->setCurrentItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
    list_->setFocus();
  }
  return true;
}

void PrdsDlg::OnOK() {
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  // Without a current item the index is -1; OK then does nothing and the dialog stays open.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  choice_ = Pit11ChoiceOfRow(rows_[static_cast<std::size_t>(row)], largest_);
  EndDialog(IDOK);
}

DateInput::DateInput(QWidget* parent) : BaseDlg(752, 3u | kBarHelp, parent) {
  setWindowTitle(QStringLiteral("BETA"));
}

DateInput::~DateInput() = default;

void DateInput::CreateControls() {
  auto* layout = new QVBoxLayout(Body());
  layout->addWidget(new Label(QStringLiteral("Data, którą program ma przyjąć za dzisiejszą:"), true, Body()));
  combo_ = new CDateCombo(Body());
  SetCtrlId(combo_, kTodayCombo);
  layout->addWidget(combo_);
}

bool DateInput::OnInitDialog() {
  if (!BaseDlg::OnInitDialog()) return false;
  combo_->SetDate(GetToday());
  combo_->setFocus();
  return true;
}

void DateInput::OnOK() {
  const CDate date = combo_->GetDate();
  // An empty date is refused with a message and the dialog stays open, so date_ never takes a null
  // date from here.
  if (date.IsNull()) {
    MsgBoxId(61223);
    combo_->setFocus();
    return;
  }
  date_ = date.ToPacked();
  EndDialog(IDOK);
}

bool ChoosePit11Period(std::int32_t firmId, std::int32_t employeeId, int year, Pit11PeriodChoice& out,
                       QWidget* parent) {
  PackedDate today = GetToday().ToPacked();
  if (IsBetaMode()) {
    DateInput input(parent);
    // Cancelling this dialog doesn't cancel the chooser: the date from GetToday() stays in force.
    if (input.DoModal() == IDOK) today = input.Date();
  }
  std::vector<Pit11Period> rows;
  int largest = 0;
  if (!ListPit11Periods(firmId, employeeId, year, today, rows, largest)) return false;
  PrdsDlg dlg(std::move(rows), largest, parent);
  if (dlg.DoModal() != IDOK) return false;
  // Set only on success; on both false returns the caller's choice is left as it was.
  out = dlg.Choice();
  return true;
}
