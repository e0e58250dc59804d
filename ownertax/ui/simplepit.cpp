#include "ownertax/ui/simplepit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "ownertax/advances/advanceprint.h"
#include "baseui/ui/helpers/qtext.h"
#include "ownertax/ui/ownertaxuikit.h"

using ownertaxui::AmountStatic;

CSimplePIT::CSimplePIT(std::int32_t ownerId, int year, QWidget* parent)
    : BaseDlg(kTemplateId, kBarConfirmMask | kBarHelp | kBarPrint, parent), model_(ownerId, year) {
  auto* box = new QVBoxLayout(Body());
  auto* top = new QGridLayout;
  auto* incomeLabel = new QLabel(QStringLiteral("&Dochód z zeznania:"), Body());
  income_ = new UNumEdit8d2(Body());
  SetCtrlId(income_, kIncomeId);
  incomeLabel->setBuddy(income_);
  twelfth_ = new QLabel(Body());
  SetCtrlId(twelfth_, kTwelfthId);
  top->addWidget(incomeLabel, 0, 0);
  top->addWidget(income_, 0, 1);
  top->addWidget(twelfth_, 0, 2);
  box->addLayout(top);

  auto* grid = new QGridLayout;
  const char* heads[] = {"", "przeniesienie", "w miesiącu", "do wpłaty", "=", "wpłacone", "narastająco", "nadpłata"};
  grid->addWidget(new QLabel(QStringLiteral("Składki na ubezp. zdrowotne"), Body()), 0, 1, 1, 2, Qt::AlignCenter);
  grid->addWidget(new QLabel(QStringLiteral("Zaliczki"), Body()), 0, 3, 1, 5, Qt::AlignCenter);
  for (int c = 0; c < 8; ++c) grid->addWidget(new QLabel(QString::fromUtf8(heads[c]), Body()), 1, c);
  for (int m = 0; m < 12; ++m) {
    const auto i = static_cast<std::size_t>(m);
    labels_[i] = new QLabel(Body());
    SetCtrlId(labels_[i], kMonthId + m);
    carried_[i] = AmountStatic(Body(), kCarriedId + m);
    health_[i] = new UNumEdit7d2(Body());
    SetCtrlId(health_[i], kHealthId + m);
    due_[i] = AmountStatic(Body(), kDueId + m);
    follows_[i] = new CheckBox(QString(), true, Body());
    SetCtrlId(follows_[i], kFollowsId + m);
    paid_[i] = new UNumEdit8d2(Body());
    SetCtrlId(paid_[i], kPaidId + m);
    paid_[i]->setReadOnly(true);
    cumulative_[i] = AmountStatic(Body(), kCumulativeId + m);
    overpaid_[i] = AmountStatic(Body(), kOverpaidId + m);
    QWidget* row[] = {labels_[i], carried_[i], health_[i], due_[i], follows_[i], paid_[i], cumulative_[i], overpaid_[i]};
    for (int c = 0; c < 8; ++c) grid->addWidget(row[c], m + 2, c);

    connect(health_[i], &CNumEdit::changed, this, [this, m] {
      if (!editsLive_) return;
      model_.SetHealth(m, health_[static_cast<std::size_t>(m)]->GetAmount());
      ShowMonths();
    });
    connect(paid_[i], &CNumEdit::changed, this, [this, m] {
      if (!editsLive_) return;
      model_.SetPaid(m, paid_[static_cast<std::size_t>(m)]->GetAmount());
      ShowMonths();
    });
    connect(follows_[i], &QCheckBox::clicked, this, [this, m](bool on) {
      model_.SetPaidFollowsDue(m, on);
      paid_[static_cast<std::size_t>(m)]->setReadOnly(on);
      ShowMonths();
      if (!on) paid_[static_cast<std::size_t>(m)]->setFocus();
    });
  }
  box->addLayout(grid);
  reduced_ = new CheckBox(
      QStringLiteral("Należne zaliczki do zeznania rocznego pomniejszone o składki zdrowotne"), true, Body());
  SetCtrlId(reduced_, kReducedId);
  box->addWidget(reduced_);
  auto* bottom = new QHBoxLayout;
  note_ = new QLabel(QStringLiteral("* miesiąc zawieszenia (lub braku) działalności"), Body());
  SetCtrlId(note_, kSuspendedNoteId);
  bottom->addWidget(note_);
  bottom->addStretch(1);
  auto* transfer = new QPushButton(QStringLiteral("&Przelew..."), Body());
  SetCtrlId(transfer, kTransferId);
  bottom->addWidget(transfer);
  box->addLayout(bottom);

  connect(income_, &CNumEdit::changed, this, [this] {
    if (!editsLive_) return;
    model_.SetIncome(income_->GetAmount());
    twelfth_->setText(Q(model_.TwelfthText()));
    ShowMonths();
  });
  connect(reduced_, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetDueReducedByHealth(on);
    ShowMonths();
  });
  connect(transfer, &QPushButton::clicked, this, [this] { Transfer(); });
}

bool CSimplePIT::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  setWindowTitle(Q(model_.Caption()));
  editsLive_ = false;
  income_->SetAmount(model_.returnIncome);
  reduced_->setChecked(model_.dueReducedByHealth);
  for (int m = 0; m < 12; ++m) {
    const auto i = static_cast<std::size_t>(m);
    health_[i]->SetAmount(model_.healthInMonth[i]);
    follows_[i]->setChecked(model_.paidFollowsDue[i]);
    paid_[i]->setReadOnly(model_.paidFollowsDue[i]);
  }
  model_.Open();
  twelfth_->setText(Q(model_.TwelfthText()));
  ShowLabels();
  ShowMonths();
  editsLive_ = true;
  if (!model_.returnIncome.IsZero()) health_[static_cast<std::size_t>(model_.currentMonth - 1)]->setFocus();
  if (model_.monthsChanged) QTimer::singleShot(0, this, [this] { AskSuspension(); });
  return result;
}

void CSimplePIT::ShowLabels() {
  for (int m = 0; m < 12; ++m)
    labels_[static_cast<std::size_t>(m)]->setText(Q(GetMonthAbbrev(m + 1)) + (model_.IsSuspended(m) ? "*" : ""));
  note_->setVisible(model_.SuspendedMask() != 0);
}

void CSimplePIT::ShowMonths() {
  const bool live = editsLive_;
  editsLive_ = false;
  for (int m = 0; m < 12; ++m) {
    const auto i = static_cast<std::size_t>(m);
    carried_[i]->SetAmount(model_.healthCarried[i]);
    due_[i]->SetAmount(model_.due[i]);
    if (!(paid_[i]->GetAmount() == model_.paid[i])) paid_[i]->SetAmount(model_.paid[i]);
    cumulative_[i]->SetAmount(model_.paidCumulative[i]);
    overpaid_[i]->SetAmount(model_.Overpayment(m));
  }
  editsLive_ = live;
}

void CSimplePIT::AskSuspension() {
  if (!model_.monthsChanged) return;
  model_.monthsChanged = false;
  if (MsgBox("Zmieniły się miesiące zawieszenia (lub braku) działalności.\nCzy przeliczyć zaliczki "
             "uwzględniając tę zmianę?",
             MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return;
  model_.ApplySuspensionChange();
  ShowLabels();
  ShowMonths();
}

void CSimplePIT::Transfer() {
  short year = static_cast<short>(model_.year);
  std::uint8_t month = static_cast<std::uint8_t>(model_.currentMonth);
  if (!AskMonth(&year, &month, true, false)) return;
  model_.currentMonth = month;
  const bool december = model_.year < 2012 && month == 11 &&
                        MsgBox("Czy z zaliczką za listopad przelać też zaliczkę za grudzień?",
                               MB_YESNO | MB_ICONQUESTION) == IDYES;
  ownertaxui::RunAdvanceTransfer(model_.TransferFor(month, december), model_.ownerId, this);
}

void CSimplePIT::OnCommand(int id) {
  if (id == 21) {
    PrintSimplifiedAdvances(model_);
    return;
  }
  BaseDlg::OnCommand(id);
}

void CSimplePIT::OnOK() {
  if (model_.modified && !model_.Save()) return;
  BaseDlg::OnOK();
}

void CSimplePIT::OnCancel() {
  const int answer = ownertaxui::AskToSaveOnCancel(model_.modified);
  if (answer == IDYES)
    OnOK();
  else if (answer == IDNO)
    BaseDlg::OnCancel();
}
