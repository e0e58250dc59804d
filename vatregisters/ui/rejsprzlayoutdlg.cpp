/*
 * Lets the user pick the column groups of the sales register through a row of check boxes. The
 * installed chooser copies the caller's values into the dialog, which works out its opening state
 * from them and the stored mask. While it is open the boxes themselves hold the state: the two
 * buttons read it, let a salescols function change it and show it again. OK stores the mask and
 * turns the boxes back into values, which the chooser hands to the caller.
 */
#include "vatregisters/ui/rejsprzlayoutdlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "baseui/ui/dialogs/ctrlid.h"

namespace {

// Indexed by the salescols constants, so the order must follow them. Too many texts would not
// compile, but too few would compile and leave null entries at the end.
const char* const kBoxTexts[salescols::kValueCount] = {
    "Nazwa towaru lub usługi (tj. opis zdarzenia)",
    "Dokument nabycia dla faktur VAT marża",
    "Dostawy zwolnione od podatku",
    "Dostawy nie podlegające VAT, z odliczeniem",
    "w tym dostawy, o których mowa w art.100 ust.1 pkt 4 ustawy",
    "Dostawy nie podlegające VAT, bez odliczenia",
    "Dostawy w kraju, opodatkowane stawką 0%",
    "w tym dostawy, o których mowa w art.129 ustawy",
    "Dostawy opodatkowane stawką superobniżoną",
    "Dostawy opodatkowane stawką obniżoną",
    "Dostawy opodatkowane stawką podstawową",
    "Dostawy wewnątrzwspólnotowe, opodatkowane stawką 0%",
    "Dostawy traktowane jako eksport, opodatkowane stawką 0%",
    "TAXI (art.114 ust.1 ustawy)",
    "Zaznacz gwiazdką pozycje ze stawkami VAT innymi niż aktualne",
};

// The "of which" groups stand indented under their group.
bool IsPartOf(int index) { return index == salescols::kArt100 || index == salescols::kArt129; }

}  // namespace

CRejSprzLayoutDlg::CRejSprzLayoutDlg(QWidget* parent) : BaseDlg(kTemplateId, 3, parent) {
  setWindowTitle(QStringLiteral("Rejestr dostaw - wybór kolumn"));
  auto* layout = new QVBoxLayout(Body());
  for (int i = 0; i < salescols::kValueCount; ++i) {
    auto* box = new QCheckBox(QString::fromUtf8(kBoxTexts[i]), Body());
    // Ids count up from 4000, so index 14 gets 4014; a box at index 15 would collide with kAllId,
    // 4015. Body() owns the boxes as their parent, and boxes_ only points to them.
    SetCtrlId(box, kFirstBoxId + i);
    boxes_[static_cast<std::size_t>(i)] = box;
    if (i == salescols::kStar) layout->addSpacing(8);
    if (IsPartOf(i)) {
      auto* row = new QHBoxLayout;
      row->addSpacing(20);
      row->addWidget(box);
      layout->addLayout(row);
    } else {
      layout->addWidget(box);
    }
  }
  auto* buttons = new QHBoxLayout;
  auto* all = new QPushButton(QStringLiteral("&Wszystkie"), Body());
  SetCtrlId(all, kAllId);
  auto* necessary = new QPushButton(QStringLiteral("&Niezbędne"), Body());
  SetCtrlId(necessary, kNecessaryId);
  buttons->addStretch(1);
  buttons->addWidget(all);
  buttons->addWidget(necessary);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  // Both buttons go through OnCommand, so a click and a direct call with the id take the same
  // path.
  connect(all, &QPushButton::clicked, this, [this] { OnCommand(kAllId); });
  connect(necessary, &QPushButton::clicked, this, [this] { OnCommand(kNecessaryId); });
}

// Reads the locks as well as the checks, because Show writes both back.
salescols::BoxState CRejSprzLayoutDlg::State() const {
  salescols::BoxState s;
  for (int i = 0; i < salescols::kValueCount; ++i) {
    s.checked[i] = boxes_[static_cast<std::size_t>(i)]->isChecked();
    s.enabled[i] = boxes_[static_cast<std::size_t>(i)]->isEnabled();
  }
  return s;
}

void CRejSprzLayoutDlg::Show(const salescols::BoxState& state) {
  for (int i = 0; i < salescols::kValueCount; ++i) {
    boxes_[static_cast<std::size_t>(i)]->setChecked(state.checked[i]);
    boxes_[static_cast<std::size_t>(i)]->setEnabled(state.enabled[i]);
  }
}

bool CRejSprzLayoutDlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  // The opening state is worked out once, here, so values must be filled in before DoModal.
  Show(salescols::OpeningState(values, salescols::ReadStoredMask()));
  return result;
}

void CRejSprzLayoutDlg::OnCommand(int id) {
  salescols::BoxState s = State();
  if (id == kAllId) {
    salescols::CheckAll(s);
    Show(s);
  } else if (id == kNecessaryId) {
    salescols::CheckNecessary(s);
    Show(s);
  } else {
    BaseDlg::OnCommand(id);
  }
}

bool CRejSprzLayoutDlg::DoDataExchange(bool save) {
  // Nothing to load at this point: OnInitDialog fills the boxes.
  if (!save) return true;
  const salescols::BoxState s = State();
  salescols::StoreMask(salescols::MaskOf(s));
  values = salescols::ValuesOf(s);
  return true;
}

void InstallSalesColumnChooser() {
  salescols::SetChooser([](salescols::Values& values) {
    CRejSprzLayoutDlg dlg;
    // The dialog works on a copy, so anything but OK leaves the caller's values as they were.
    dlg.values = values;
    if (dlg.DoModal() != IDOK) return false;
    values = dlg.values;
    return true;
  });
}
