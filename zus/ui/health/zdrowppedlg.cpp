/*
 * Shows monthly contributions computed two ways side by side, by the year's own revenue and by the
 * previous year's, with the annual settlement below. Choosing a basis or editing an amount changes
 * the model, after which ShowAll redraws everything from model_.sets[0] and MarkDifferences
 * compares it with sets[1]. The editing_ flag separates the user's typing from amounts ShowAll
 * writes itself. The model has to be loaded before OnInitDialog, which takes the chosen basis and
 * all figures from it.
 */
#include "zus/ui/health/zdrowppedlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include "base/dates/monthnames.h"
#include "base/text/compose.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "ownertax/sourcelists.h"
#include "zus/health/healthcolumns.h"

using healthcol::Abs;

namespace {

// Rows here follow the calendar year: bit 0 is January, bit 11 December.
bool Active(const ZdrowPpeSet& s, int k) { return (s.active >> k) & 1u; }

QLabel* Head(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

ZdrowPPEDlg::ZdrowPPEDlg(std::int32_t ownerId, int year, QWidget* parent)
    : HealthModelDlg(kTemplateId, ownerId, year, parent) {
  setWindowTitle(QStringLiteral("Składki zdrowotne od przychodów opodatkowanych ryczałtem"));
}

void ZdrowPPEDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  grid->setHorizontalSpacing(4);
  byYear_ = new QRadioButton(Body());
  byPrevious_ = new QRadioButton(Body());
  SetCtrlId(byYear_, kByYear);
  SetCtrlId(byPrevious_, kByPrevious);
  income0_ = new CNumEdit(8, 2, false, true, Body());
  SetCtrlId(income0_, kIncome0);
  grid->addWidget(byYear_, 0, 2, 1, 3);
  grid->addWidget(byPrevious_, 0, 5, 1, 2);
  grid->addWidget(income0_, 0, 7);
  grid->addWidget(Head(Body(), QStringLiteral("Przychód\nnarastająco\npomniejszony\no składki\nspołeczne ZUS")), 1, 1);
  const char* heads[3] = {"procent", "podstawa", "składka"};
  // The same three headings serve both methods: columns 2 to 4 for the year's revenue, 5 to 7 for
  // the previous year's.
  for (int c = 0; c < 3; ++c) {
    grid->addWidget(Head(Body(), QString::fromUtf8(heads[c])), 1, 2 + c);
    grid->addWidget(Head(Body(), QString::fromUtf8(heads[c])), 1, 5 + c);
  }
  // This order fixes the meaning of the second index of cells_; ShowAll and MarkDifferences
  // address the cells by these numbers, for instance 5 for basis0.
  const int ids[7] = {kIncome, kPercent, kBasis, kContrib, kPercent0, kBasis0, kContrib0};
  for (int k = 0; k < 12; ++k) {
    grid->addWidget(new QLabel(Q(GetMonthAbbrev(k + 1)), Body()), k + 2, 0);
    for (int c = 0; c < 7; ++c) {
      auto* s = new CNumStatic(true, 2, false, Body());
      SetCtrlId(s, ids[c] + k);
      cells_[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] = s;
      grid->addWidget(s, k + 2, c + 1);
    }
  }
  netLabel_ = new QLabel(Body());
  netLabel_->setAlignment(Qt::AlignCenter);
  SetCtrlId(netLabel_, kNetLabel);
  grid->addWidget(netLabel_, 15, 1);
  const char* yearHeads[3] = {"Roczna\npodstawa\nwymiaru\nskładki", "Roczna\nskładka\nzdrowotna",
                              "Suma\nmiesięcznych\nnależnych\nskładek"};
  for (int c = 0; c < 3; ++c) grid->addWidget(Head(Body(), QString::fromUtf8(yearHeads[c])), 15, 2 + c);
  diffLabel_ = new QLabel(Body());
  diffLabel_->setAlignment(Qt::AlignCenter);
  SetCtrlId(diffLabel_, kDiffLabel);
  grid->addWidget(diffLabel_, 15, 5);
  netField_ = new CNumEdit(7, 2, false, true, Body());
  SetCtrlId(netField_, kNetField);
  netShown_ = new CNumStatic(true, 2, false, Body());
  SetCtrlId(netShown_, kNetShown);
  // Both controls share one grid cell. ShowAll makes exactly one of them visible, the editable one
  // when sw2022 is set.
  grid->addWidget(netField_, 16, 1);
  grid->addWidget(netShown_, 16, 1);
  const int annualIds[4] = {kAnnualBasis, kAnnualContrib, kDue, kDiff};
  for (int i = 0; i < 4; ++i) {
    annual_[static_cast<std::size_t>(i)] = new CNumStatic(true, 2, false, Body());
    SetCtrlId(annual_[static_cast<std::size_t>(i)], annualIds[i]);
    grid->addWidget(annual_[static_cast<std::size_t>(i)], 16, 2 + i);
  }
  switched_ = new CheckBox(QStringLiteral("Zmiana formy opodatkowania na zasady ogólne, wg skali"), false, Body());
  // The box only reports sw2022 from the model; the user cannot change it here.
  switched_->setEnabled(false);
  SetCtrlId(switched_, kSwitched);
  grid->addWidget(switched_, 17, 1, 1, 6);
  // The slots below copy this lambda, which holds only the dialog pointer, so they keep working
  // after CreateControls returns.
  auto choose = [this](int choice) {
    model_.SetBasisChoice(choice);
    ShowAll();
  };
  // The clicked signal comes from the user's action and not from setChecked, so preselecting a
  // button in OnInitDialog does not change the model.
  connect(byYear_, &QRadioButton::clicked, this, [choose] { choose(0); });
  connect(byPrevious_, &QRadioButton::clicked, this, [choose] { choose(1); });
  connect(income0_, &CNumEdit::textEdited, this, [this] {
    if (!editing_) return;
    model_.SetPreviousIncome(income0_->GetAmount());
    ShowAll();
  });
  connect(netField_, &CNumEdit::textEdited, this, [this] {
    if (!editing_) return;
    model_.SetAnnualNet(netField_->GetAmount());
    ShowAll();
  });
}

bool ZdrowPPEDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  const int year = model_.Year();
  setWindowTitle(Q(FormatLetteredItem(owner.firstName, owner.surname) + " - składki zdrowotne od przychodów w roku " +
                   std::to_string(year) + " opodatkowanych ryczałtem"));
  byYear_->setText(QStringLiteral("wg przychodu za rok %1").arg(year));
  // For 2023 the two choices read "za rok 2023" and "za rok 2022:", the colon leading to the
  // income field beside it.
  byPrevious_->setText(QStringLiteral("wg przychodu za rok %1:").arg(year - 1));
  (model_.basisChoice == 1 ? byPrevious_ : byYear_)->setChecked(true);
  switched_->setVisible(year == 2022);
  ShowAll();
  return true;
}

void ZdrowPPEDlg::ShowAll() {
  const ZdrowPpeSet& s = model_.sets[0];
  // Stays false while both edit fields are filled, so their handlers ignore signals raised by
  // SetAmount. An exit added before it is set back would leave the user's typing ignored.
  editing_ = false;
  for (int k = 0; k < 12; ++k) {
    auto& row = cells_[static_cast<std::size_t>(k)];
    const bool active = Active(s, k);
    row[0]->SetAmount(s.income[k]);
    // SetRatio is used for active months only; the others get a default amount in the same cell.
    if (active)
      row[1]->SetRatio(s.percent[k]);
    else
      row[1]->SetAmount(CAmount());
    row[2]->SetAmount(s.basis[k]);
    row[3]->SetAmount(s.contrib[k]);
    if (active)
      row[4]->SetRatio(s.percent0);
    else
      row[4]->SetAmount(CAmount());
    // basis0 and contrib0 are single figures for the whole year, repeated in each active month.
    // With only bits 0 to 2 set, January to March show them and April to December a default
    // amount.
    row[5]->SetAmount(active ? s.basis0 : CAmount());
    row[6]->SetAmount(active ? s.contrib0 : CAmount());
  }
  // A field with the focus is left as typed, since this method also runs at each keystroke in it.
  if (!income0_->hasFocus()) income0_->SetAmount(s.income0);
  if (!netField_->hasFocus()) netField_->SetAmount(s.aNet);
  netShown_->SetAmount(s.aNet);
  netField_->setVisible(s.sw2022);
  netShown_->setVisible(!s.sw2022);
  netLabel_->setText(s.sw2022 ? QStringLiteral("Dochód\nroczny\npomniejszony\no składki\nspołeczne ZUS")
                              : QStringLiteral("Przychód\nroczny\npomniejszony\no składki\nspołeczne ZUS"));
  // The amount loses its sign here and the label below tells the direction: -50 is shown as 50 to
  // be refunded, zero falls under "do dopłaty".
  const CAmount values[4] = {s.aBasis, s.aContrib, s.due, Abs(s.diff)};
  for (int i = 0; i < 4; ++i) annual_[static_cast<std::size_t>(i)]->SetAmount(values[i]);
  diffLabel_->setText(s.diff.IsNegative() ? QStringLiteral("Kwota\ndo\nzwrotu") : QStringLiteral("Kwota\ndo\ndopłaty"));
  switched_->setChecked(s.sw2022);
  editing_ = true;
  MarkDifferences();
  EnableCommand(kCmdUpdate, !model_.equal);
}

void ZdrowPPEDlg::MarkDifferences() {
  const bool mark = !model_.equal;
  const ZdrowPpeSet &a = model_.sets[0], &b = model_.sets[1];
  for (int k = 0; k < 12; ++k) {
    auto& row = cells_[static_cast<std::size_t>(k)];
    // The previous-year cells depend on the active bit too, so a month active in just one set is
    // marked even when basis0 and contrib0 agree.
    const bool bitDiffers = Active(a, k) != Active(b, k);
    SetMarked(row[0], mark && a.income[k] != b.income[k]);
    SetMarked(row[2], mark && a.basis[k] != b.basis[k]);
    SetMarked(row[3], mark && a.contrib[k] != b.contrib[k]);
    SetMarked(row[5], mark && (bitDiffers || a.basis0 != b.basis0));
    SetMarked(row[6], mark && (bitDiffers || a.contrib0 != b.contrib0));
  }
  SetMarked(income0_, mark && a.income0 != b.income0);
  // The editable net is marked only if sets[1] lacks the 2022 change. With the change in both
  // sets, a differing net typed by the user stays unmarked.
  const bool netDiffers = mark && !b.sw2022 && a.aNet != b.aNet;
  SetMarked(netField_, netDiffers);
  SetMarked(netShown_, mark && a.aNet != b.aNet);
  SetMarked(annual_[0], mark && a.aBasis != b.aBasis);
  SetMarked(annual_[1], mark && a.aContrib != b.aContrib);
  SetMarked(annual_[2], mark && a.due != b.due);
  // The signed values are compared, so 50 against -50 is marked although both would be displayed
  // as 50.
  SetMarked(annual_[3], mark && a.diff != b.diff);
  SetMarked(switched_, mark && a.sw2022 != b.sw2022);
}

void ZdrowPPEDlg::Print() { PrintZdrowPpe(model_, owner); }

// Loads only. LoadModel takes the names from dlg.owner, so the caller sets the owner beforehand.
bool ShowZdrowPPEDlg(ZdrowPPEDlg& dlg, const CIncomeSrcList0& sources, bool continues, bool sw2022) {
  return dlg.LoadModel(sources, continues, sw2022);
}
