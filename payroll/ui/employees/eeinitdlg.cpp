#include "payroll/ui/employees/eeinitdlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/basectrls.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/monthinputdlg.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "baseui/ui/helpers/qtext.h"
#include "payroll/records/employment.h"
#include "payroll/ui/employees/pagekit.h"

namespace {

constexpr int kColumns[] = {CEmployeeInitDlg::kJobDays, CEmployeeInitDlg::kReqDays, CEmployeeInitDlg::kSalary,
                            CEmployeeInitDlg::kRate, CEmployeeInitDlg::kContributions};

}  // namespace

CEmployeeInitDlg::CEmployeeInitDlg(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                                   const std::string& surname, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent),
      firmId_(firmId),
      employeeId_(employeeId),
      firstName_(firstName),
      surname_(surname) {
  setWindowTitle(QStringLiteral("Dane początkowe do wyliczenia zasiłku"));
}

CNumEdit* CEmployeeInitDlg::Cell(int column, int row) const {
  return FindCtrlAs<CNumEdit>(Body(), kColumns[column] + row);
}

void CEmployeeInitDlg::CreateControls() {
  auto* outer = new QVBoxLayout(Body());
  auto* top = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("&Miesiąc rozpoczęcia rozliczeń programem:"), Body());
  month_ = new CMonthCombo(Body());
  SetCtrlId(month_, 2801);
  label->setBuddy(month_);
  top->addWidget(label);
  top->addWidget(month_);
  top->addStretch(1);
  outer->addLayout(top);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  const char* headings[] = {"Który miesiąc wstecz",
                            "Ile dni\nprzepracował",
                            "Ile dni\npowinien\nprzepracować",
                            "Wynagro-\ndzenie\nbrutto",
                            "Stopa\nskładek\nspołecznych",
                            "Składki\nspołeczne"};
  // The grid's columns: the row label, five edits, with "%" after the rate.
  const int columnOf[] = {0, 1, 2, 3, 4, 6};
  for (int c = 0; c < 6; ++c) {
    auto* h = new QLabel(QString::fromUtf8(headings[c]), Body());
    h->setAlignment(Qt::AlignCenter);
    grid->addWidget(h, 0, columnOf[c], 1, c == 4 ? 2 : 1, Qt::AlignBottom | Qt::AlignHCenter);
  }
  for (int k = 0; k < 12; ++k) {
    auto* rowLabel = new QLabel(NumberedRowLabel(k + 1, QStringLiteral(".")), Body());
    grid->addWidget(rowLabel, k + 1, 0, Qt::AlignRight);
    CNumEdit* edits[] = {new CNumEdit2d0(Body(), false), new CNumEdit2d0(Body(), false), new CNumEdit6d2(Body()),
                         new CNumEdit2d2(Body(), false), new CNumEdit6d2(Body())};
    for (int c = 0; c < 5; ++c) PlaceNumEdit(grid, edits[c], kColumns[c] + k, k + 1, columnOf[c + 1]);
    rowLabel->setBuddy(edits[0]);
    grid->addWidget(new QLabel(QStringLiteral("%"), Body()), k + 1, 5);
    connect(edits[2], &CNumEdit::changed, this, [this, k] { FollowPay(k); });
    connect(edits[3], &CNumEdit::changed, this, [this, k] { FollowPay(k); });
  }
}

bool CEmployeeInitDlg::LoadData() {
  const int found = OpeningDataMonths::Load(firmId_, employeeId_, data_);
  if (found < 0) return false;
  loaded_ = found > 0;
  return true;
}

bool CEmployeeInitDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  setWindowTitle(Q(firstName_ + " " + surname_ + ": dane początkowe do wyliczenia zasiłku"));
  ShowData();
  return true;
}

void CEmployeeInitDlg::ShowData() {
  if (!loaded_) return;
  month_->SetMonth(CMonth(data_.year, data_.month));
  writing_ = true;
  for (int k = 0; k < 12; ++k) {
    const OpeningDataMonth& m = data_.months[static_cast<std::size_t>(k)];
    Cell(0, k)->SetAmount(CAmount::FromParts(m.jobDays, 0));
    Cell(1, k)->SetAmount(CAmount::FromParts(m.reqDays, 0));
    Cell(2, k)->SetAmount(m.salary);
    Cell(3, k)->SetShort(m.rate.GetValue());
    Cell(4, k)->SetAmount(m.contributions);
  }
  writing_ = false;
}

void CEmployeeInitDlg::FollowPay(int row) {
  if (writing_) return;
  writing_ = true;
  CNumEdit* rate = Cell(3, row);
  CNumEdit* contributions = Cell(4, row);
  if (rate->text().isEmpty()) {
    contributions->SetText({});
  } else {
    contributions->SetAmount(MulAmountByRatio(EditAmount(Cell(2, row)), CRatio(rate->GetShort())).Round(2));
  }
  writing_ = false;
}

void CEmployeeInitDlg::OnOK() {
  CMonth month;
  if (!TakeMonthFromCombo(month_, month)) return;
  std::vector<EmploymentRec> employments;
  if (!EmploymentRec::LoadAll(firmId_, employeeId_, employments)) return;
  if (!EmploymentsCoverMonth(employments, month)) {
    MsgBox("Podany miesiąc jest spoza okresu zatrudnienia");
    month_->setFocus();
    return;
  }
  OpeningDataMonths data;
  data.year = static_cast<std::uint16_t>(month.year());
  data.month = static_cast<std::uint8_t>(month.month());
  for (int k = 0; k < 12; ++k) {
    OpeningDataMonth& m = data.months[static_cast<std::size_t>(k)];
    m.jobDays = static_cast<std::uint8_t>(EditWhole(Cell(0, k)));
    m.reqDays = static_cast<std::uint8_t>(EditWhole(Cell(1, k)));
    m.salary = EditAmount(Cell(2, k));
    m.rate = EditRate(Cell(3, k));
    m.contributions = EditAmount(Cell(4, k));
  }
  if (!data.Save(firmId_, employeeId_)) return;
  data_ = data;
  EndDialog(IDOK);
}

void ShowEmployeeOpeningData(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                             const std::string& surname) {
  CEmployeeInitDlg dlg(firmId, employeeId, firstName, surname, GetMainWindow());
  if (!dlg.LoadData()) return;
  dlg.DoModal();
}
