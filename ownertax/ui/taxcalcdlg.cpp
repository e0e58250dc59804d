/*
 * Runs a modal calculator that turns a typed income into a tax. The constructor builds three
 * method buttons, the income edit and the tax display, and leads a button click or a change of the
 * income to Recompute. Recompute takes the year, the chosen method and the income and writes the
 * result to the display. OnInitDialog sets the caption and picks the first method, then computes
 * once, so the display is filled before anything is typed.
 */
#include "ownertax/ui/taxcalcdlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/mainwindow.h"
#include "ownertax/taxscale.h"

CTaxCalcDlg::CTaxCalcDlg(int year, QWidget* parent) : BaseDlg(kTemplateId, kBarHelp, parent), year_(year) {
  auto* box = new QVBoxLayout(Body());
  auto* group = new QGroupBox(QStringLiteral("Jak liczyć"), Body());
  auto* choices = new QVBoxLayout(group);
  const char* texts[3] = {"wg &skali, z kwotą wolną", "wg skali, &bez kwoty wolnej", "wg stawki 1&9%"};
  for (int i = 0; i < 3; ++i) {
    methods_[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromUtf8(texts[i]), group);
    SetCtrlId(methods_[static_cast<std::size_t>(i)], kMethodFirstId + i);
    choices->addWidget(methods_[static_cast<std::size_t>(i)]);
    // The loop index is captured by value and doubles as the method number given to CalculatorTax:
    // the third button stores 2.
    connect(methods_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] {
      method_ = i;
      Recompute();
    });
  }
  box->addWidget(group);
  auto* grid = new QGridLayout;
  auto* incomeLabel = new QLabel(QStringLiteral("&Dochód:"), Body());
  income_ = new CNumEdit7d2(Body());
  SetCtrlId(income_, kIncomeId);
  incomeLabel->setBuddy(income_);
  tax_ = new CNumStatic(true, 2, true, Body());
  SetCtrlId(tax_, kTaxId);
  grid->addWidget(incomeLabel, 0, 0);
  grid->addWidget(income_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Podatek:"), Body()), 1, 0);
  grid->addWidget(tax_, 1, 1);
  box->addLayout(grid);
  connect(income_, &CNumEdit::changed, this, [this] { Recompute(); });
}

bool CTaxCalcDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  QString caption = QStringLiteral("Kalkulator podatkowy na rok %1").arg(year_);
  if (year_ == 2017) caption += QStringLiteral(" (obliczanie roczne)");
  setWindowTitle(caption);
  methods_[0]->setChecked(true);
  // setChecked does not emit clicked, so the method is stored and the tax computed by hand here.
  method_ = 0;
  Recompute();
  income_->setFocus();
  return result;
}

void CTaxCalcDlg::Recompute() { tax_->SetAmount(CalculatorTax(year_, method_, income_->GetAmount())); }

void ShowTaxCalculator(int year) {
  CTaxCalcDlg dlg(year, GetMainWindow());
  dlg.DoModal();
}
