#include "baseui/ui/dialogs/monthsel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"

CMonthSel::CMonthSel(int year, int month, bool yearFixed, bool quarter, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent),
      year_(year),
      month_(month),
      yearFixed_(yearFixed),
      quarter_(quarter) {
  fitToScreen_ = true;
  setWindowTitle(quarter ? QStringLiteral("Wybierz kwartał i rok")
                         : QStringLiteral("Wybierz miesiąc i rok"));
  auto* grid = new QGridLayout(Body());
  label_ = new QLabel(quarter ? QStringLiteral("&Kwartał:") : QStringLiteral("&Miesiąc:"), Body());
  SetCtrlId(label_, 4540);
  monthList_ = new DropList(Body());
  SetCtrlId(monthList_, 4541);
  yearList_ = new DropList(Body());
  SetCtrlId(yearList_, 4542);
  grid->addWidget(label_, 0, 0);
  grid->addWidget(monthList_, 0, 1);
  grid->addWidget(yearList_, 0, 2);
  doNotAsk_ = new CheckBox(QStringLiteral("&Nie pytaj"), true, Body());
  SetCtrlId(doNotAsk_, 4543);
  grid->addWidget(doNotAsk_, 1, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  auto* last = new PushBtn(QStringLiteral("&Zeszły"), Body());
  SetCtrlId(last, 4544);
  auto* current = new PushBtn(QStringLiteral("&Bieżący"), Body());
  SetCtrlId(current, 4545);
  buttons->addWidget(last);
  buttons->addWidget(current);
  grid->addLayout(buttons, 2, 0, 1, 3);
  connect(last, &QPushButton::clicked, this, [this] { SelectMonth(true); });
  connect(current, &QPushButton::clicked, this, [this] { SelectMonth(false); });
}

CMonthSel::~CMonthSel() = default;

bool CMonthSel::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  // The list covers 2010 to 2028 and, beyond them, the given year.
  firstYear_ = std::min(kFirstListYear, year_);
  const int lastYear = std::max(kLastListYear, year_);
  for (int y = firstYear_; y <= lastYear; ++y) yearList_->addItem(QString::number(y));
  yearList_->setCurrentIndex(year_ - firstYear_);
  yearList_->setEnabled(!yearFixed_);
  if (quarter_) {
    for (int q = 1; q <= 4; ++q) monthList_->addItem(QString::number(q));
    monthList_->setCurrentIndex((month_ - 1) / 3);
  } else {
    for (int m = 1; m <= 12; ++m) monthList_->addItem(QString::fromStdString(GetMonthAbbrDot(m)));
    monthList_->setCurrentIndex(month_ - 1);
  }
  doNotAsk_->SetCheck(GetMonthDoNotAsk() ? BST_CHECKED : BST_UNCHECKED);
  return result;
}

void CMonthSel::SelectMonth(bool previous) {
  CMonth m = GetCurrentMonth();
  if (previous) m.AddMonths(quarter_ ? -3 : -1);
  if (yearFixed_ && m.year() != year_) {
    const std::string text = std::string(previous ? "Zeszły" : "Bieżący") + " " +
                             (quarter_ ? "kwartał" : "miesiąc") +
                             " nie jest z ustalonego (domyślnego) roku";
    MsgBox(text);
    return;
  }
  yearList_->setCurrentIndex(m.year() - firstYear_);
  monthList_->setCurrentIndex(quarter_ ? (m.month() - 1) / 3 : m.month() - 1);
}

void CMonthSel::OnOK() {
  SetMonthDoNotAsk(doNotAsk_->IsChecked());
  year_ = yearList_->currentIndex() + firstYear_;
  month_ = monthList_->currentIndex() + 1;
  if (quarter_) month_ *= 3;
  SetWorkMonth(year_, month_);
  SyncMonthCombos(true);
  EndDialog(IDOK);
}

bool AskMonth(short* year, std::uint8_t* month, bool yearFixed, bool quarter) {
  if (!GetMonthDoNotAsk() || (quarter && *month % 3 != 0)) {
    CMonthSel dlg(*year, *month, yearFixed, quarter);
    if (dlg.DoModal() != IDOK) return false;
    *year = static_cast<short>(dlg.Year());
    *month = static_cast<std::uint8_t>(dlg.Month());
  }
  return true;
}

bool AskMonth(int& year, int& month, bool quarter) {
  short y = static_cast<short>(year);
  std::uint8_t m = static_cast<std::uint8_t>(month);
  if (!AskMonth(&y, &m, false, quarter)) return false;
  year = y;
  month = m;
  return true;
}

void ShowMonthSelection() {
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  CMonthSel dlg(year, month, false, false);
  dlg.DoModal();
}
