#include "vatregisters/ui/kluczdlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/app/apphelpers.h"
#include "base/dates/monthnames.h"
#include "baseui/ui/controls/charts.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "documents/closing/monthclosing.h"
#include "baseui/ui/helpers/qtext.h"

namespace {

std::string Amount(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

}  // namespace

CKluczDlg::CKluczDlg(std::int32_t firmId, const std::string& firmName, bool bookKind, bool,
                     std::uint8_t lumpSumRate, int year, int month, QWidget* parent)
    : BaseDlg(kTemplateId, 15, parent),
      firmId_(firmId),
      firmName_(firmName),
      bookKind_(bookKind),
      lumpSumRate_(lumpSumRate),
      year_(year),
      month_(month) {
  ready_ = salessplit::LoadMonth(firmId, year, month, data_);
  QWidget* body = Body();
  auto* layout = new QVBoxLayout(body);
  auto* top = new QHBoxLayout;
  auto* amounts = new QGridLayout;
  const char* choiceTexts[3] = {"Zarejestrowane &utargi:", "&Całość dostaw brutto:",
                                "&Inna kwota:"};
  for (int i = 0; i < 3; ++i) {
    choices_[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromUtf8(choiceTexts[i]), body);
    SetCtrlId(choices_[static_cast<std::size_t>(i)], kTakingsId + i);
    amounts->addWidget(choices_[static_cast<std::size_t>(i)], i, 0);
    connect(choices_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
            [this, i] { OnCommand(kTakingsId + i); });
  }
  pv1_ = new QLabel(body);
  SetCtrlId(pv1_, kPv1Id);
  pv34_ = new QLabel(body);
  SetCtrlId(pv34_, kPv34Id);
  pvAll_ = new QLabel(body);
  SetCtrlId(pvAll_, kPvAllId);
  amount_ = new CNumEdit(8, 2, false, true, body);
  SetCtrlId(amount_, kAmountId);
  amounts->addWidget(pv1_, 0, 1, Qt::AlignRight);
  amounts->addWidget(new QLabel(QStringLiteral("(PV1)"), body), 0, 2);
  amounts->addWidget(pvAll_, 1, 1, Qt::AlignRight);
  amounts->addWidget(new QLabel(QStringLiteral("(PV1 + PV3 + PV4)"), body), 1, 2);
  amounts->addWidget(pv34_, 1, 3, Qt::AlignRight);
  amounts->addWidget(new QLabel(QStringLiteral("(PV3 + PV4)"), body), 1, 4);
  amounts->addWidget(amount_, 2, 1);
  top->addLayout(amounts, 1);
  auto* takes = new QGroupBox(QStringLiteral("Do deklaracji VAT-7"), body);
  auto* takesLayout = new QVBoxLayout(takes);
  fromRegister_ = new QCheckBox(QStringLiteral("z &rejestru VAT"), takes);
  SetCtrlId(fromRegister_, kFromRegisterId);
  bySplit_ = new QCheckBox(QStringLiteral("wg &podziału"), takes);
  SetCtrlId(bySplit_, kBySplitId);
  takesLayout->addWidget(fromRegister_);
  takesLayout->addWidget(bySplit_);
  top->addWidget(takes);
  layout->addLayout(top);
  connect(fromRegister_, &QCheckBox::clicked, this, [this] { OnCommand(kFromRegisterId); });
  connect(bySplit_, &QCheckBox::clicked, this, [this] { OnCommand(kBySplitId); });
  connect(amount_, &CNumEdit::changed, this, [this] {
    if (ChoiceIndex() == 2) Recompute();
  });

  auto* middle = new QHBoxLayout;
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  const char* rowTitles[6] = {"", "Stawka", "Nabycia brutto", "Proporcje", "Netto", "VAT"};
  for (int r = 0; r < 6; ++r) {
    grid->addWidget(new QLabel(QString::fromUtf8(rowTitles[r]), body), r, 0);
    for (int c = 0; c < 8; ++c) {
      auto* cell = new QLabel(body);
      const int column = c < 7 ? c + 1 : 9;
      SetCtrlId(cell, CellId(r, column));
      cell->setAlignment(r == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
      cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = cell;
      grid->addWidget(cell, r, c + 1);
    }
  }
  for (int c = 0; c < 7; ++c) {
    auto* color = new CColorStatic(0, body);
    SetCtrlId(color, kFirstColorId + c);
    color->setFixedHeight(6);
    grid->addWidget(color, 6, c + 1);
  }
  middle->addLayout(grid, 1);
  pie_ = new CPie(body);
  SetCtrlId(pie_, kPieId);
  pie_->setFixedSize(120, 120);
  middle->addWidget(pie_);
  layout->addLayout(middle);
  auto* storno = new QPushButton(QStringLiteral("&Storno podatku"), body);
  SetCtrlId(storno, kStornoId);
  connect(storno, &QPushButton::clicked, this, [this] { OnCommand(kStornoId); });
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(storno);
  layout->addLayout(bottom);
}

CKluczDlg::~CKluczDlg() = default;

QLabel* CKluczDlg::Cell(int row, int column) const {
  const int c = column == 9 ? 7 : column - 1;
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
}

int CKluczDlg::ChoiceIndex() const {
  for (int i = 0; i < 3; ++i)
    if (choices_[static_cast<std::size_t>(i)]->isChecked()) return i;
  return 0;
}

bool CKluczDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  MonthSettings settings(firmId_, year_, month_, month_);
  settings.Load();
  const MonthSettings::Row& row = settings.rows[static_cast<std::size_t>(month_ - 1)];
  fromRegister_->setChecked(!row.not_pv0a);
  bySplit_->setChecked(row.pv0b != 0);
  choices_[std::min<std::size_t>(row.pv2, 2)]->setChecked(true);
  amount_->SetAmount(row.pv1ed);
  pv1_->setText(Q(Amount(data_.pv1)));
  pv34_->setText(Q(Amount(data_.pv3 + data_.pv4)));
  pvAll_->setText(Q(Amount(data_.pv1 + data_.pv3 + data_.pv4)));
  pie_->SetSliceCount(salessplit::kClasses);
  for (int c = 0; c < salessplit::kClasses; ++c) {
    pie_->SetValue(c, data_.purchases.amounts[static_cast<std::size_t>(c + 1)].ToDouble());
    if (auto* color = FindCtrlAs<CColorStatic>(this, kFirstColorId + c))
      color->SetColor(pie_->GetSliceColor(c));
  }
  ApplyChoice();
  setWindowTitle(Q("Podział dostaw firmy " + firmName_ + " za " + FormatMonthYear(year_, month_)));
  return result;
}

void CKluczDlg::ApplyChoice() {
  const int choice = ChoiceIndex();
  amount_->setEnabled(choice == 2);
  if (choice == 1) {
    fromRegister_->setChecked(false);
    bySplit_->setChecked(true);
  }
  fromRegister_->setEnabled(choice != 1);
  bySplit_->setEnabled(choice != 1);
  Recompute();
}

void CKluczDlg::Recompute() {
  const CAmount amount = salessplit::AmountOfChoice(data_, ChoiceIndex(), amount_->GetAmount());
  split_ = salessplit::ComputeSplit(data_, amount);
  const salessplit::Table table = salessplit::TableTexts(data_, split_);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 8; ++c)
      cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]->setText(
          Q(table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
}

void CKluczDlg::OnCommand(int id) {
  switch (id) {
    case kTakingsId:
    case kAllSalesId:
    case kOtherAmountId:
      choices_[static_cast<std::size_t>(id - kTakingsId)]->setChecked(true);
      ApplyChoice();
      return;
    case kFromRegisterId:
    case kBySplitId:
      if (!fromRegister_->isChecked() && !bySplit_->isChecked()) fromRegister_->setChecked(true);
      return;
    case kStornoId:
      Storno();
      return;
    case 21:
      Print();
      return;
    default:
      BaseDlg::OnCommand(id);
  }
}

void CKluczDlg::Storno() {
  salessplit::PostStorno(firmId_, bookKind_, lumpSumRate_, year_, month_,
                         salessplit::StornoVat(ChoiceIndex(), split_.vatTotal, data_.pv4));
}

void CKluczDlg::Print() {
  const int choice = ChoiceIndex();
  std::string line = "Kwota do podziału: ";
  if (choice == 0)
    line += S(pv1_->text()) + " zł, tj. suma zarejestrowanych utargów.";
  else if (choice == 1)
    line += S(pvAll_->text()) + " zł, tj. ogólna wartość dostaw brutto.";
  else
    line += Amount(amount_->GetAmount()) + " zł";
  salessplit::PrintSplit(firmId_, S(windowTitle()), line,
                         salessplit::TableTexts(data_, split_), fromRegister_->isChecked(),
                         bySplit_->isChecked(), year_, month_);
}

bool CKluczDlg::DoDataExchange(bool save) {
  if (!save) return true;
  // A failure is shown and keeps the dialog open.
  return SaveMonthVatSettings(firmId_, year_, month_, fromRegister_->isChecked(),
                              bySplit_->isChecked(), static_cast<std::uint8_t>(ChoiceIndex()),
                              amount_->GetAmount());
}

void RunSalesSplit(std::int32_t firmId, const std::string& firmName, bool bookKind, bool flagBit,
                   std::uint8_t lumpSumRate, int year, int month) {
  if (CheckYearSupported(2005, year)) return;
  CKluczDlg dlg(firmId, firmName, bookKind, flagBit, lumpSumRate, year, month);
  if (dlg.IsReady()) dlg.DoModal();
}
