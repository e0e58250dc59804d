/*
 * Edits a year's declaration month by month and keeps its sums current while the user types. An
 * edit of an income cell or a reduction stores the amount in d_, has Recalc work out the month and
 * shows the computed cells again. The amounts are therefore in d_ already when
 * DoDataExchange(true) runs, and it reads only the shared fields. Filling the controls from d_
 * happens with notifications_ off, so these handlers do not answer to it.
 */
#include "employertax/ui/pit8ardlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/dates/monthnames.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/scheme.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit8ar/pit8arxml.h"
#include "shell/app/appstate.h"

namespace {

// The to-pay cells take ids 8458 to 8469, straight after the reductions' 8446 to 8457.
constexpr int kToPayFirst = 8458;

QString Number(int n) { return QString::number(n) + QLatin1Char('.'); }

}  // namespace

PIT8ARDlg::PIT8ARDlg(const Pit8arData& data, bool edekCommands, QWidget* parent)
    : YearlyDeclarationDlg(data, Pit8arVariantAt(data.variant).name,
                           static_cast<unsigned>(Pit8arVariantAt(data.variant).dialog),
                           kBarHelp | kBarPrint | kBarUpdate, edekCommands, parent),
      d_(data) {}

PIT8ARDlg::~PIT8ARDlg() = default;

void PIT8ARDlg::CreateControls() {
  auto* outer = new QVBoxLayout(Body());
  AddHeadControls(outer);
  auto* scroll = new QScrollArea(Body());
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(1040, 480);
  auto* page = new QWidget(scroll);
  auto* grid = new QGridLayout(page);
  for (int m = 0; m < 12; ++m)
    grid->addWidget(new QLabel(QString::fromStdString(GetMonthAbbrev(m + 1)), page), 0, 1 + m);
  const Pit8arLayout l = Pit8arLayoutOf(d_.variant);
  const std::vector<std::string> labels = Pit8arIncomeRows(d_.variant);
  const char* sumLabels[] = {"Suma", "Za terminowe wpłaty", d_.variant >= 12 ? "Podatek do przekazania" : "Do wpłaty"};
  const bool cents = d_.variant >= 2;
  // onEdit is captured by copy because the connection outlives this call. The handlers find their
  // edit again in store, so the key chosen by byMonth must be the one they use.
  const auto editRow = [&](int line, int first, int count, bool twoDecimals, auto idOf, auto onEdit,
                           std::map<int, CNumEdit*>& store, bool byMonth) {
    for (int m = 0; m < count; ++m) {
      CNumEdit* e = twoDecimals ? static_cast<CNumEdit*>(new UNumEdit6d2(page))
                                : static_cast<CNumEdit*>(new NumEditVar(page));
      e->SetLabel(Number(first + m));
      SetCtrlId(e, idOf(m));
      store[byMonth ? m : idOf(m)] = e;
      WatchChanges(e);
      connect(e, &CNumEdit::changed, this, [onEdit, m] { onEdit(m); });
      grid->addWidget(e, line, 1 + m);
    }
  };
  int line = 1;
  for (int r = 0; r < l.rows; ++r, ++line) {
    const bool income = r < d_.SumRow();
    // The closing rows follow the income rows: with SumRow() 10, row 10 takes sumLabels[0] and row
    // 12 sumLabels[2]. A layout may therefore have at most three rows from SumRow() on.
    const std::string label = income ? labels[static_cast<std::size_t>(r)] : sumLabels[r - d_.SumRow()];
    grid->addWidget(new QLabel(QString::fromStdString(label), page), line, 0);
    const int start = Pit8arVariantAt(d_.variant).twoDecimalStart;
    // With twoDecimalStart 4, variant 6 gives two decimals to rows 4 and 5 and variant 7 to rows
    // 4, 5 and 6, besides the sum and transfer rows; variant 1 has none.
    const bool twoDecimals =
        cents && ((r >= start && r < start + (d_.variant > 6 ? 3 : 2)) || r == d_.SumRow() || r == d_.TransferRow());
    // These two rows are computed, so they get statics. The continue still advances line, which
    // the loop header increments.
    if (r == d_.SumRow() || r == d_.TransferRow()) {
      for (int m = 0; m < 12; ++m) {
        auto* s = new CNumStatic(true, twoDecimals ? 2 : 0, r == d_.TransferRow(), page);
        s->SetLabel(Number(l.Row(r, m)));
        SetCtrlId(s, CellCtrl(r, m));
        sums_[CellCtrl(r, m)] = s;
        grid->addWidget(s, line, 1 + m);
      }
      continue;
    }
    // Only January's position is taken from the layout; editRow counts on from it, so the months
    // of a typed row must be numbered in sequence.
    editRow(line, l.Row(r, 0), 12, twoDecimals, [r](int m) { return CellCtrl(r, m); },
            [this, r](int m) { OnCell(r, m); }, cells_, false);
  }
  if (l.choice) {
    grid->addWidget(new QLabel(QStringLiteral("Pomniejszenie podatku"), page), line, 0);
    editRow(line++, l.reduction, 12, true, [](int m) { return ReductionCtrl(m); },
            [this](int m) {
              if (!notifications_) return;
              d_.monthReduction[static_cast<std::size_t>(m)] = reductions_[m]->GetAmount();
              d_.Recalc(m);
              ShowMonth(m);
            },
            reductions_, true);
    grid->addWidget(new QLabel(QStringLiteral("Podatek do wpłaty"), page), line, 0);
    for (int m = 0; m < 12; ++m) {
      auto* s = new CNumStatic(true, 2, false, page);
      s->SetLabel(Number(l.toPay + m));
      SetCtrlId(s, kToPayFirst + m);
      toPay_[m] = s;
      grid->addWidget(s, line, 1 + m);
    }
    ++line;
    grid->addWidget(new QLabel(QStringLiteral("Odsetki - cele mieszkaniowe"), page), line, 0);
    editRow(line++, l.housing, 12, false, [](int m) { return HousingCtrl(m); },
            [this](int m) {
              // No Recalc here: the housing interest is stored but leaves the shown sums as they
              // are.
              if (notifications_) d_.housingInterest[static_cast<std::size_t>(m)] = housing_[m]->GetAmount();
            },
            housing_, true);
  }
  if (!l.postponedMonths.empty()) {
    grid->addWidget(new QLabel(QStringLiteral("Przesunięcie wpłaty"), page), line, 0);
    int n = l.firstPostponement;
    for (int m : l.postponedMonths) grid->addWidget(AddPostponement(page, m, n++), line, 1 + m);
  }
  scroll->setWidget(page);
  outer->addWidget(scroll, 1);
  AddFillerControls(outer);
}

bool PIT8ARDlg::DoDataExchange(bool save) {
  if (save) {
    ExchangeShared(true);
    return true;
  }
  // Otherwise a changed signal from SetAmount would run OnCell, with its Recalc and marks, for
  // each cell filled.
  notifications_ = false;
  // The sum and transfer rows have no edit; the count test skips them, as operator[] would add a
  // null pointer.
  for (int r = 0; r < static_cast<int>(d_.rows.size()); ++r)
    for (int m = 0; m < 12; ++m)
      if (cells_.count(CellCtrl(r, m))) cells_[CellCtrl(r, m)]->SetAmount(d_.At(r, m));
  for (auto& [m, e] : reductions_) e->SetAmount(d_.monthReduction[static_cast<std::size_t>(m)]);
  for (auto& [m, e] : housing_) e->SetAmount(d_.housingInterest[static_cast<std::size_t>(m)]);
  notifications_ = true;
  for (int m = 0; m < 12; ++m) ShowMonth(m);
  ExchangeShared(false);
  ShowMarks();
  return true;
}

// Recalc must follow the store and come before ShowMonth, which only shows what d_ holds.
// ShowMarks comes last, as an edit of a bill row can set or clear its mark.
void PIT8ARDlg::OnCell(int row, int m) {
  if (!notifications_) return;
  d_.At(row, m) = cells_[CellCtrl(row, m)]->GetAmount();
  d_.Recalc(m);
  ShowMonth(m);
  ShowMarks();
}

void PIT8ARDlg::ShowMonth(int m) {
  sums_[CellCtrl(d_.SumRow(), m)]->SetAmount(d_.At(d_.SumRow(), m));
  sums_[CellCtrl(d_.TransferRow(), m)]->SetAmount(d_.At(d_.TransferRow(), m));
  if (toPay_.count(m)) toPay_[m]->SetAmount(d_.toPay[static_cast<std::size_t>(m)]);
}

// Both bill rows must be typed rows with entries in cells_. On a declaration that is not new the
// marks are cleared and the update command is off, whatever the amounts.
void PIT8ARDlg::ShowMarks() {
  const Pit8arVariant& v = Pit8arVariantAt(d_.variant);
  for (int row : {v.nonResidentRow, v.otherBillsRow})
    for (int m = 0; m < 12; ++m) SetMarked(cells_[CellCtrl(row, m)], d_.isNew && d_.BillCellDiffers(row, m));
  EnableCommand(kCmdUpdate, d_.isNew && d_.BillRowsDiffer());
}

void PIT8ARDlg::OnCommand(int id) {
  if (id == ID_CMD_UPDATE) {
    // TakeBillTax works on d_, so the controls are refilled after it; the refill runs neither
    // OnCell nor Recalc. The modified flag is set by hand because nothing was typed.
    d_.TakeBillTax();
    DoDataExchange(false);
    m_modified = true;
    return;
  }
  YearlyDeclarationDlg::OnCommand(id);
}

XmlElemRef PIT8ARDlg::BuildDeclaration(bool sending) {
  DoDataExchange(true);
  Pit4rMsgBoxPrompter ui;
  std::string name;
  EdekFillerData filler;
  XmlElemRef root = BuildPit8arXml(d_, sending, ui, name, filler);
  if (!root && ui.focusCtrl)
    if (QWidget* w = FindCtrl(this, ui.focusCtrl)) w->setFocus();
  return root;
}

bool PIT8ARDlg::WritePositions(CMakeSth& out) {
  DoDataExchange(true);
  return WritePit8arPositions(d_, out, printMode_, GetProgramSettings().printRef ? m_refNo : std::string());
}

std::string PIT8ARDlg::InstructionText() const { return Pit8arPaymentWarning(d_.variant); }

void ShowPit8AR(std::int32_t firmId, int year, QWidget* parent) {
  Pit8arData d;
  d.firmId = firmId;
  d.year = year;
  d.variant = Pit8arRequiredVariant(year);
  if (!LoadYearlyPayer(d)) return;
  // The bills are read only after the payer has loaded, and either failure returns before the
  // dialog exists.
  if (!ComputeFromBills(d)) return;
  PIT8ARDlg dlg(d, true, parent);
  dlg.DoModal();
}
