/*
 * Edits a firm's stocktakings of one year, a fixed set of slots each with a tick box, an amount
 * and a cost label. EditStockTakings loads the stored set, OnInitDialog copies it into the
 * controls, and from then on the controls hold the working state: Recompute and Print read them
 * directly, and only OnOK writes them back. A tick means that the slot has an entry, so an
 * unticked amount is neither counted, printed nor saved.
 */
#include "ledger/ui/stocktakedlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "base/app/apphelpers.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "docgen/forms/makepdfbyfrm.h"
#include "firms/firmservices.h"
#include "shell/web/producedfiles.h"

namespace {

// Used for the cost labels and the printed sums alike, so both show amounts in the same format.
std::string Shown(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

}  // namespace

CSpNatDlg::CSpNatDlg(std::int32_t firmId, bool taxBook, int year, std::string firmName,
                     std::string address, std::string nip, QWidget* parent)
    : BaseDlg(kTemplateId, 15, parent),
      firmId_(firmId),
      taxBook_(taxBook),
      year_(year),
      name_(std::move(firmName)),
      address_(std::move(address)),
      nip_(std::move(nip)) {
  setWindowTitle(QStringLiteral("Spisy z natury"));
  auto* grid = new QGridLayout(Body());
  grid->addWidget(new QLabel(QStringLiteral("Termin dokonania spisu"), Body()), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Suma spisu"), Body()), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("W koszty firmy"), Body()), 0, 2);
  for (int slot = 0; slot < StockTakeSet::kSlots; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    boxes_[s] = new QCheckBox(QString::fromUtf8(StockTakeSlotText(slot)), Body());
    // The id ranges lie 13 apart: slot 12 takes 3324, 3337 and 3350, and 3351 is the December box.
    // A slot 13 would run into the next range.
    SetCtrlId(boxes_[s], 3312 + slot);
    edits_[s] = new NumEdit8d2(Body());
    SetCtrlId(edits_[s], 3325 + slot);
    costs_[s] = new QLabel(Body());
    costs_[s]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    costs_[s]->setMinimumWidth(90);
    SetCtrlId(costs_[s], 3338 + slot);
    grid->addWidget(boxes_[s], slot + 1, 0);
    grid->addWidget(edits_[s], slot + 1, 1);
    grid->addWidget(costs_[s], slot + 1, 2);
    connect(boxes_[s], &QCheckBox::clicked, this, [this] {
      UpdateControls();
      Recompute();
    });
    connect(edits_[s], &CNumEdit::changed, this, [this] {
      // While OnInitDialog fills the slots one by one, a recomputation would mix new amounts with
      // slots not yet filled; it runs once at the end instead.
      if (!filling_) Recompute();
    });
  }
  december_ = new QCheckBox(
      QStringLiteral("Spis na koniec roku uwzględnić w obliczeniu zaliczki za grudzień"), Body());
  SetCtrlId(december_, 3351);
  grid->addWidget(december_, StockTakeSet::kSlots + 1, 0, 1, 3);
  set_.Init(firmId_, year_);
}

bool CSpNatDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  setWindowTitle(QString::asprintf("Spisy z natury, rok %d, ", year_) + QString::fromStdString(name_));
  filling_ = true;
  for (int slot = 0; slot < StockTakeSet::kSlots; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    boxes_[s]->setChecked(set_.HasEntry(slot));
    edits_[s]->SetAmount(set_.HasEntry(slot) ? set_.GetValue(slot) : CAmount());
  }
  decemberFlag_ = set_.DecemberFlag();
  december_->setChecked(decemberFlag_);
  filling_ = false;
  UpdateControls();
  Recompute();
  return result;
}

// Unticking only disables the edit and leaves its amount, so ticking the box again brings the
// figure back.
void CSpNatDlg::UpdateControls() {
  for (int slot = 0; slot < StockTakeSet::kSlots; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    edits_[s]->setEnabled(boxes_[s]->isChecked());
  }
  // Hiding the box keeps the flag the dialog holds.
  december_->setVisible(boxes_[12]->isChecked() && year_ > 2011);
}

// Walks the slots in order and shows, for each ticked one after the first, the previous ticked
// amount minus its own. With 10000, an unticked slot, 7500 and 8000, the labels read blank, blank,
// 2500 and -500.
void CSpNatDlg::Recompute() {
  bool any = false;
  CAmount last;
  for (int slot = 0; slot < StockTakeSet::kSlots; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    if (!boxes_[s]->isChecked()) {
      costs_[s]->clear();
      continue;
    }
    const CAmount value = edits_[s]->GetAmount();
    // The first ticked slot has no earlier amount to subtract from, so its label stays empty.
    if (any)
      costs_[s]->setText(QString::fromStdString(Shown(last - value)));
    else
      costs_[s]->clear();
    last = value;
    any = true;
  }
}

void CSpNatDlg::OnCommand(int id) {
  if (id == 21) {
    Print();
    return;
  }
  BaseDlg::OnCommand(id);
}

// Prints what the controls show now, saved or not. The form variant depends on whether the firm
// keeps the tax book, and the output is registered only after the form has been made.
void CSpNatDlg::Print() {
  const std::string password = GetFirmPdfPassword(firmId_);
  CMakePdfByFrm form("Spisy", GetLoggedUserName(), password, password, taxBook_ ? "spisy_ks" : "spisy_ew");
  if (!form.Open("")) return;
  form.SetField("NAZWA", name_);
  form.SetField("ADRES", address_);
  form.SetField("NIP", nip_);
  form.SetField("ROK", std::to_string(year_) + " r.");
  for (int slot = 0; slot < StockTakeSet::kSlots; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    if (boxes_[s]->isChecked())
      form.SetField("SUMA" + std::to_string(slot), Shown(edits_[s]->GetAmount()));
  }
  if (!form.Make()) return;
  char title[64];
  std::snprintf(title, sizeof title, "Spisy z natury w roku podatkowym %d", year_);
  RegisterMakerOutput(0, firmId_, form, title);
}

void CSpNatDlg::OnOK() {
  std::array<CAmount, StockTakeSet::kSlots> values{};
  std::array<bool, StockTakeSet::kSlots> present{};
  for (int slot = 0; slot < StockTakeSet::kSlots; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    present[s] = boxes_[s]->isChecked();
    if (present[s]) values[s] = edits_[s]->GetAmount();
  }
  // A negative result means that no ticked amount is below zero. Otherwise the first such slot is
  // reported and focused, and nothing is saved.
  if (const int slot = FirstNegativeStockTake(values, present); slot >= 0) {
    MsgBox(NegativeStockTakeText(year_, slot, values[static_cast<std::size_t>(slot)]),
           MB_OK | MB_ICONEXCLAMATION);
    edits_[static_cast<std::size_t>(slot)]->setFocus();
    return;
  }
  // The box is read only while it is shown. If the loaded flag was set and slot 12 is then
  // unticked, the box is hidden and the flag is saved as still set.
  if (december_->isVisible()) decemberFlag_ = december_->isChecked();
  // A failed save (told) keeps the dialog open with what was typed.
  if (!set_.Save(values, present, decemberFlag_)) return;
  BaseDlg::OnOK();
}

void EditStockTakings(std::int32_t firmId, bool taxBook, int year, const std::string& firmName,
                      const std::string& address, const std::string& nip) {
  CSpNatDlg dlg(firmId, taxBook, year, firmName, address, nip);
  // Has to stand between the constructor, which gives the set its firm and year, and DoModal,
  // where OnInitDialog copies the set into the controls.
  dlg.Set().Load();
  dlg.DoModal();
}
