/*
 * Shows a lump-sum computation and lets the user steer it. The figures live in the computation
 * object c_; the controls mirror it, and a click on an option writes into c_ and calls Recompute,
 * which calculates again and refreshes the grid and totals. The amount paid is the exception: it
 * stays in its edit until OK hands it to Save. Prepare has to succeed before the dialog is shown,
 * because OnInitDialog already reads the results. Two flags support this: refreshing_ marks
 * amounts set by the code, and modified_ decides whether Cancel asks first.
 */
#include "ledger/ui/ryczobldlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/transfers/taxtransferdlg.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/controls/grid.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "documents/lumpsum/lumpsumrates.h"
#include "ledger/lumpsum/lumpsumprint.h"

// Builds the controls and connects them, but shows no figures yet; those wait for OnInitDialog.
// The boxes are connected to clicked, which Qt does not emit for setChecked, so filling them from
// c_ later starts no recomputation.
RyczOblDlg::RyczOblDlg(LumpSumOwner owner, QWidget* parent)
    : BaseDlg(kTemplateId, 15, parent), c_(std::move(owner)) {
  setWindowTitle(QStringLiteral("Obliczenie ryczałtu"));
  auto* box = new QVBoxLayout(Body());
  grid_ = new CGrid(Body());
  SetCtrlId(grid_, 1071);
  grid_->setMinimumSize(720, 260);
  box->addWidget(grid_);
  nonCumulative_ = new QCheckBox(
      QStringLiteral("&Odliczać od przychodu i podatku tylko kwoty zapłacone w okresie obliczeniowym "
                     "(nie-narastająco)"),
      Body());
  SetCtrlId(nonCumulative_, 2395);
  box->addWidget(nonCumulative_);
  const char* reliefTexts[3] = {"Ulga na powrót na terytorium Polski", "Ulga dla rodziny (co najmniej 4 dzieci)",
                                "Ulga dla pracującego emeryta"};
  auto* reliefRow = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    // The index i ties three things together: the text, the control id (2904 to 2906) and the
    // entry of c_.reliefs that the handler writes. Reordering the texts alone would attach a label
    // to another relief.
    reliefs_[static_cast<std::size_t>(i)] = new QCheckBox(QString::fromUtf8(reliefTexts[i]), Body());
    SetCtrlId(reliefs_[static_cast<std::size_t>(i)], 2904 + i);
    reliefRow->addWidget(reliefs_[static_cast<std::size_t>(i)]);
  }
  box->addLayout(reliefRow);
  auto* totals = new QGridLayout;
  taxTotal_ = new CNumStatic(true, 2, true, Body());
  SetCtrlId(taxTotal_, 1080);
  taxDeducted_ = new CNumStatic(true, 2, true, Body());
  SetCtrlId(taxDeducted_, 1081);
  due_ = new CNumStatic(true, 2, true, Body());
  SetCtrlId(due_, 2396);
  paid_ = new CNumEdit6d2(Body(), true);
  SetCtrlId(paid_, 1083);
  paidComputed_ = new QCheckBox(QStringLiteral("&Wpłacono obliczony ryczałt"), Body());
  SetCtrlId(paidComputed_, 1027);
  transfer_ = new QPushButton(QStringLiteral("&Przelew..."), Body());
  SetCtrlId(transfer_, 2398);
  totals->addWidget(new QLabel(QStringLiteral("Ryczałt razem"), Body()), 0, 0);
  totals->addWidget(taxTotal_, 0, 1);
  totals->addWidget(new QLabel(QStringLiteral("Odliczenia od ryczałtu"), Body()), 1, 0);
  totals->addWidget(taxDeducted_, 1, 1);
  totals->addWidget(new QLabel(QStringLiteral("Ryczałt do wpłacenia"), Body()), 2, 0);
  totals->addWidget(due_, 2, 1);
  totals->addWidget(new QLabel(QStringLiteral("Ryczałt &faktycznie wpłacony"), Body()), 3, 0);
  totals->addWidget(paid_, 3, 1);
  totals->addWidget(paidComputed_, 3, 2);
  totals->addWidget(transfer_, 3, 3);
  box->addLayout(totals);

  connect(nonCumulative_, &QCheckBox::clicked, this, [this](bool on) {
    c_.nonCumulative = on;
    modified_ = true;
    Recompute();
  });
  for (int i = 0; i < 3; ++i) {
    connect(reliefs_[static_cast<std::size_t>(i)], &QCheckBox::clicked, this, [this, i](bool on) {
      c_.reliefs[static_cast<std::size_t>(i)] = on;
      Recompute();
    });
  }
  connect(paidComputed_, &QCheckBox::clicked, this, [this](bool on) {
    c_.paidComputed = on;
    modified_ = true;
    Recompute();
  });
  connect(paid_, &CNumEdit::changed, this, [this] {
    // Recompute and OnInitDialog also set this amount; without the test their changes would count
    // as the user's and Cancel would ask for no reason.
    if (!refreshing_) modified_ = true;
  });
  connect(transfer_, &QPushButton::clicked, this, [this] { OnTransfer(); });
}

bool RyczOblDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  setWindowTitle(QString::fromStdString(c_.owner().displayName + " - ryczałt za " + c_.PeriodText()));
  // For 2021, or for an owner without a business, the three boxes are hidden. They still take
  // their state from c_, so hiding does not alter what the computation uses.
  const bool reliefsShown = c_.year() >= 2022 && c_.hasBusiness();
  for (int i = 0; i < 3; ++i) {
    reliefs_[static_cast<std::size_t>(i)]->setVisible(reliefsShown);
    reliefs_[static_cast<std::size_t>(i)]->setChecked(c_.reliefs[static_cast<std::size_t>(i)]);
  }
  nonCumulative_->setChecked(c_.nonCumulative);
  paidComputed_->setChecked(c_.paidComputed);
  refreshing_ = true;
  paid_->SetAmount(c_.paidAmount);
  refreshing_ = false;
  Recompute();
  // Comes last, so that the dialog starts as unmodified whatever the filling above has touched.
  modified_ = false;
  return result;
}

// The computation runs first, since the grid and the totals only read its results. Call this after
// any change to an option in c_; the controls do not follow by themselves.
void RyczOblDlg::Recompute() {
  c_.Recompute();
  FillGrid();
  taxTotal_->SetAmount(c_.taxTotal());
  taxDeducted_->SetAmount(c_.taxDeductions());
  due_->SetAmount(c_.due());
  refreshing_ = true;
  if (c_.paidComputed) paid_->SetAmount(c_.due());
  refreshing_ = false;
  // While the box is ticked the paid amount follows the amount due and is locked. With 1200 due
  // the edit shows 1200; after unticking, 1200 stays as the starting value and can be overtyped.
  paid_->setEnabled(!c_.paidComputed);
}

// Lays out a heading row, the source rows, an empty row when there is more than one source, and
// then the summary rows. The columns are name, share, one for each rate, and the total, hence the
// rate count plus 3.
void RyczOblDlg::FillGrid() {
  const int year = c_.year();
  const int columns = RateColumnCount(year);
  const auto& sources = c_.sourceRows();
  const auto& summary = c_.summaryRows();
  const int separator = sources.size() > 1 ? 1 : 0;
  // With three sources the summary starts at 1 + 3 + 1 = row 5; with one source there is no empty
  // row and it starts at 1 + 1 + 0 = row 2.
  summaryStart_ = 1 + static_cast<int>(sources.size()) + separator;
  const int rows = std::min(CGrid::kMaxSize, summaryStart_ + static_cast<int>(summary.size()));
  grid_->SetSize(rows, columns + 3, 1);
  grid_->SetRowHeight(0, 33);
  grid_->SetColumnWidth(0, year >= 2022 ? 107 : 100);
  grid_->SetColumnWidth(1, 24);
  grid_->SetCellText(0, 0, QStringLiteral("Nazwa pełna firmy"));
  grid_->SetCellText(0, 1, QStringLiteral("Udział wł."));
  for (int k = 0; k < columns; ++k) {
    grid_->SetColumnWidth(k + 2, 48);
    grid_->SetColumnStyle(k + 2, CGrid::kRight);
    grid_->SetCellText(0, k + 2, QString::fromStdString("Przychód wg stawki " +
                                                        GetLumpSumRateText(year, RatePositionOfColumn(year, k))));
  }
  grid_->SetColumnWidth(columns + 2, 48);
  grid_->SetColumnStyle(columns + 2, CGrid::kRight);
  grid_->SetCellText(0, columns + 2, QStringLiteral("Razem"));
  auto put = [&](int row, const LumpSumGridRow& r) {
    // The row count is capped at the grid's maximum, so rows beyond it are left out here instead
    // of being written outside the grid.
    if (row >= rows) return;
    grid_->SetCellText(row, 0, QString::fromStdString(r.label));
    grid_->SetCellText(row, 1, QString::fromStdString(r.share));
    for (int k = 0; k < columns; ++k) {
      // The amounts are indexed by rate position, not by column. The headings use the same
      // mapping, and both have to keep using it or amounts would stand under the wrong rate.
      const int p = RatePositionOfColumn(year, k);
      grid_->SetCellText(row, k + 2,
                         QString::fromStdString(LumpSumGridText(r.amounts[static_cast<std::size_t>(p)])));
    }
    grid_->SetCellText(row, columns + 2,
                       r.hasTotal ? QString::fromStdString(LumpSumGridText(r.total)) : QString());
  };
  for (std::size_t i = 0; i < sources.size(); ++i) put(1 + static_cast<int>(i), sources[i]);
  for (std::size_t i = 0; i < summary.size(); ++i) put(summaryStart_ + static_cast<int>(i), summary[i]);
}

void RyczOblDlg::OnCommand(int id) {
  if (id == 21) {
    PrintLumpSumComputation(c_);
    return;
  }
  BaseDlg::OnCommand(id);
}

void RyczOblDlg::OnOK() {
  // The paid amount is read from the edit at this moment. When Save fails the dialog stays open
  // with the entries intact.
  if (!c_.Save(paid_->GetAmount())) return;
  BaseDlg::OnOK();
}

void RyczOblDlg::OnCancel() {
  if (!modified_) {
    BaseDlg::OnCancel();
    return;
  }
  switch (MsgBoxId(61218, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      // Goes through OnOK, so a failed save keeps the dialog open here as well. Any answer other
      // than yes or no also returns to the dialog.
      OnOK();
      break;
    case IDNO:
      BaseDlg::OnCancel();
      break;
    default:
      break;
  }
}

// Prefills a tax transfer from the owner and the computation and lets the user edit it. The amount
// is the one in the paid edit, which may differ from the amount due. The transfer is queued as
// soon as its dialog is confirmed; cancelling the computation later does not withdraw it.
void RyczOblDlg::OnTransfer() {
  const LumpSumOwner& o = c_.owner();
  const LumpSumTransfer t = MakeLumpSumTransfer(c_);
  TransferData data;
  data.kind = kTaxTransfer;
  data.payeeName = o.officeName;
  data.payeeAccount = o.officeAccount;
  data.amount = paid_->GetAmount();
  data.payerName = t.payer;
  data.payerAddress = t.address;
  data.date = CDate(t.date);
  data.period = t.period;
  data.formSymbol = "PPE";
  data.taxText = "ZRYCZAŁT. POD. DOCH.";
  CTransferPodatkiDlg dlg(&data, this);
  dlg.officeName = o.officeName;
  dlg.period = t.period;
  dlg.formSymbol = "PPE";
  dlg.taxText = "ZRYCZAŁT. POD. DOCH.";
  dlg.SetPayerIds(o.nip, o.pesel);
  if (dlg.DoModal() != IDOK) return;
  // A fresh object takes what the user confirmed, as the prefilled data is local to this call. The
  // owner fields are set after the form has filled it, and ownership then passes to the pending
  // list.
  auto transfer = std::make_unique<TransferData>();
  dlg.FillFormData(*transfer);
  transfer->owner = 1;
  transfer->ownerId = o.ownerId;
  AddPendingTransfer(std::move(transfer));
}

void RunLumpSumComputation(const LumpSumOwner& owner, const std::vector<LumpSumSource>& sources) {
  RyczOblDlg dlg(owner);
  // The dialog is built first because it holds the computation that Prepare fills; a false result
  // ends the command before anything is shown.
  if (!dlg.Prepare(sources)) return;
  dlg.DoModal();
}
