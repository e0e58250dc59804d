/*
 * Builds and refreshes a grid of twelve months, February to the next January, with the year's
 * settlement beneath it. An edit goes into the model through a Set call, then ShowAll or
 * ShowAnnual redraws from model_.sets[0]. ShowAll ends in ShowAnnual, which calls MarkDifferences
 * to compare with sets[1], so either refresh also updates the marks and the update command.
 * LoadModel has to come before OnInitDialog, which shows what the model holds.
 */
#include "zus/ui/health/zdrowpitdlg.h"

#include <QGridLayout>
#include <QLabel>

#include "base/dates/monthnames.h"
#include "base/text/compose.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "ownertax/sourcelists.h"
#include "zus/health/healthcolumns.h"

using healthcol::Abs;

namespace {

// Bit k belongs to grid row k: bit 0 is February, bit 11 January of the following year.
bool Active(const ZdrowPitSet& s, int k) { return (s.active >> k) & 1u; }

QLabel* Head(QWidget* parent, const char* text) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

// The second part appears only when the following January is active and taxed differently. For
// 2022 with linear set and linear13 not, the text ends in "od 2023 r." and "- wg skali"; with bit
// 11 clear, linear13 has no effect.
QString FormText(const ZdrowPitSet& s, int year) {
  QString text = s.linear ? QStringLiteral("podatek liniowy") : QStringLiteral("podatek\nwg skali");
  if (Active(s, 11) && s.linear13 != s.linear)
    text += QStringLiteral("\n\nod %1 r.\n- %2").arg(year + 1).arg(s.linear13 ? QStringLiteral("liniowy")
                                                                                : QStringLiteral("wg skali"));
  return text;
}

}  // namespace

ZdrowPITDlg::ZdrowPITDlg(std::int32_t ownerId, int year, QWidget* parent)
    : HealthModelDlg(kTemplateId, ownerId, year, parent) {
  setWindowTitle(QStringLiteral("Składki zdrowotne - zasady ogólne"));
}

void ZdrowPITDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  grid->setHorizontalSpacing(4);
  title_ = new QLabel(Body());
  SetCtrlId(title_, kTitle);
  formLabel_ = new QLabel(Body());
  SetCtrlId(formLabel_, kFormLabel);
  grid->addWidget(formLabel_, 0, 0, Qt::AlignCenter);
  const char* heads[8] = {"Dochód/strata\nnarastająco\ndo miesiąca\npoprzedniego",
                          "Korekta\ndochodu\nza miesiąc\npoprzedni",
                          "Składki\nspołeczne ZUS\nopłacone\nw miesiącu\npoprzednim",
                          "Dochód\nza miesiąc\npoprzedni\npomniejszony\no składki\nspołeczne ZUS",
                          "Podstawa\nwymiaru\nskładki",
                          "Składka\nzdrowotna\nza miesiąc",
                          "Składka\nzdrowotna\nnarastająco"};
  for (int c = 0; c < 7; ++c) grid->addWidget(Head(Body(), heads[c]), 0, c + 1);
  const int ids[7] = {kIncome, kAdj, kSoc, kNet, kBasis, kContrib, kCumul};
  for (int k = 0; k < 12; ++k) {
    // Months count from 1: row 0 asks for 2, row 10 for 12, and row 11 wraps round to 1.
    auto* label = new QLabel(Q(GetMonthAbbrev(k == 11 ? 1 : k + 2)), Body());
    SetCtrlId(label, k == 0 ? 4653 : k == 11 ? 4664 : 4653 + k);
    grid->addWidget(label, k + 1, 0);
    for (int c = 0; c < 7; ++c) {
      // Column 1 is the editable correction, kept in adj_. cells_[k][1] therefore stays null, and
      // loops over cells_ must skip it.
      if (c == 1) {
        auto* e = new CNumEdit(7, 2, false, true, Body());
        SetCtrlId(e, ids[c] + k);
        adj_[static_cast<std::size_t>(k)] = e;
        grid->addWidget(e, k + 1, c + 1);
        connect(e, &CNumEdit::textEdited, this, [this, k, e] {
          model_.SetMonthCorrection(k, e->GetAmount());
          ShowAll();
        });
        continue;
      }
      auto* s = new CNumStatic(true, 2, false, Body());
      SetCtrlId(s, ids[c] + k);
      cells_[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] = s;
      grid->addWidget(s, k + 1, c + 1);
    }
  }
  grid->addWidget(title_, 13, 0, 1, 8, Qt::AlignCenter);
  annualForm_ = new QLabel(Body());
  SetCtrlId(annualForm_, kAnnualForm);
  grid->addWidget(annualForm_, 15, 0, Qt::AlignCenter);
  const char* yearHeads[7] = {"Dochód roczny\n/\nstrata roczna", "Korekta\nrocznego\ndochodu",
                              "Składki\nspołeczne ZUS\nopłacone\nw roku",
                              "Dochód\nroczny\npomniejszony\no składki\nspołeczne ZUS",
                              "Roczna\npodstawa\nwymiaru\nskładki", "Roczna\nskładka\nzdrowotna", ""};
  for (int c = 0; c < 6; ++c) grid->addWidget(Head(Body(), yearHeads[c]), 14, c + 1);
  diffLabel_ = new QLabel(Body());
  diffLabel_->setAlignment(Qt::AlignCenter);
  SetCtrlId(diffLabel_, kDiffLabel);
  grid->addWidget(diffLabel_, 14, 7);
  const int annualIds[6] = {kAnnualIncome, kAnnualSoc, kAnnualNet, kAnnualBasis, kAnnualContrib, kDiff};
  // Column 2 is left free for annualAdj_. The order here must match the values in ShowAnnual and
  // the index MarkDifferences passes to Differs.
  const int annualCols[6] = {1, 3, 4, 5, 6, 7};
  for (int i = 0; i < 6; ++i) {
    annual_[static_cast<std::size_t>(i)] = new CNumStatic(true, 2, false, Body());
    SetCtrlId(annual_[static_cast<std::size_t>(i)], annualIds[i]);
    grid->addWidget(annual_[static_cast<std::size_t>(i)], 15, annualCols[i]);
  }
  annualAdj_ = new CNumEdit(7, 2, false, true, Body());
  SetCtrlId(annualAdj_, kAnnualAdj);
  grid->addWidget(annualAdj_, 15, 2);
  connect(annualAdj_, &CNumEdit::textEdited, this, [this] {
    // ShowAnnual clears editing_ while it fills this field, so a signal raised by that is not
    // stored as the user's correction.
    if (!editing_) return;
    model_.SetAnnualCorrection(annualAdj_->GetAmount());
    ShowAnnual();
  });
}

bool ZdrowPITDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  const int year = model_.Year();
  setWindowTitle(Q(FormatLetteredItem(owner.firstName, owner.surname) + ": składki zdrowotne - zasady ogólne"));
  title_->setText(QStringLiteral("ROZLICZENIE ZA ROK %1").arg(year));
  // The first and last rows lie in different calendar years, so their captions carry the year:
  // LUT.2022 and STY.2023 for 2022. The casts rely on CreateControls giving these two ids to
  // labels.
  if (auto* first = FindCtrl(this, 4653)) static_cast<QLabel*>(first)->setText(QStringLiteral("LUT.%1").arg(year));
  if (auto* last = FindCtrl(this, 4664)) static_cast<QLabel*>(last)->setText(QStringLiteral("STY.%1").arg(year + 1));
  ShowAll();
  return true;
}

void ZdrowPITDlg::ShowAll() {
  const ZdrowPitSet& s = model_.sets[0];
  for (int k = 0; k < 12; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const bool active = Active(s, k);
    // Slot 1 is a filler that keeps the indexes equal to the grid columns.
    const CAmount values[7] = {s.income[i], CAmount(), s.soc[i], s.net[i], s.basis[i], s.contrib[i], s.cumul[i]};
    for (int c = 0; c < 7; ++c) {
      if (c == 1) continue;
      cells_[i][static_cast<std::size_t>(c)]->SetAmount(active ? values[c] : CAmount());
    }
    CNumEdit* e = adj_[i];
    e->setVisible(active);
    // The field being typed in keeps its text; rewriting it at each keystroke would disturb the
    // input.
    if (!e->hasFocus()) e->SetAmount(model_.adj[i]);
  }
  formLabel_->setText(FormText(s, model_.Year()));
  ShowAnnual();
}

void ZdrowPITDlg::ShowAnnual() {
  const ZdrowPitSet& s = model_.sets[0];
  // The difference is shown without its sign, which the label below expresses: -120 appears as 120
  // under "Kwota do zwrotu", while zero counts as "do dopłaty".
  const CAmount values[6] = {s.aIncome, s.aSoc, s.aNet, s.aBasis, s.aContrib, Abs(s.diff)};
  for (int i = 0; i < 6; ++i) annual_[static_cast<std::size_t>(i)]->SetAmount(values[i]);
  if (!annualAdj_->hasFocus()) {
    editing_ = false;
    annualAdj_->SetAmount(model_.annualAdj);
    editing_ = true;
  }
  diffLabel_->setText(s.diff.IsNegative() ? QStringLiteral("Kwota\ndo\nzwrotu") : QStringLiteral("Kwota\ndo\ndopłaty"));
  // The label also shows when only sets[1] has the change. It then reads "podatek liniowy", from
  // sets[0], and MarkDifferences marks it.
  const bool either = s.sw2022 || model_.sets[1].sw2022;
  annualForm_->setVisible(s.linear && either);
  annualForm_->setText(s.sw2022 ? QStringLiteral("podatek\nwg skali") : QStringLiteral("podatek\nliniowy"));
  MarkDifferences();
  EnableCommand(kCmdUpdate, !model_.equal);
}

void ZdrowPITDlg::MarkDifferences() {
  // When the sets are equal, the calls below still run with false, which clears marks left from an
  // earlier refresh.
  const bool mark = !model_.equal;
  for (int k = 0; k < 12; ++k)
    for (int c = 0; c < 7; ++c) {
      if (c == 1) continue;
      // Differs numbers the monthly fields without the correction column: column 0 is field 0,
      // column 2 is field 1, column 6 is field 5.
      const std::size_t field = static_cast<std::size_t>(c == 0 ? 0 : c - 1);
      SetMarked(cells_[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)], mark && model_.Differs(field, k));
    }
  for (int i = 0; i < 6; ++i)
    SetMarked(annual_[static_cast<std::size_t>(i)], mark && model_.Differs(ZdrowPitModel::kAnnual, i));
  const ZdrowPitSet &a = model_.sets[0], &b = model_.sets[1];
  SetMarked(formLabel_, mark && FormText(a, model_.Year()) != FormText(b, model_.Year()));
  SetMarked(annualForm_, mark && a.sw2022 != b.sw2022);
}

void ZdrowPITDlg::Print() { PrintZdrowPit(model_, owner); }

// The caller must fill dlg.owner first, because LoadModel copies the names from it into the model
// before loading.
bool ShowZdrowPITDlg(ZdrowPITDlg& dlg, const CIncomeSrcList0& sources, bool linear, bool continues, bool sw2022) {
  return dlg.LoadModel(sources, linear, continues, sw2022);
}
