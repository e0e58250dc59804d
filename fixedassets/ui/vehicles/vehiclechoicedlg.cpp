/*
 * Lets the user pick a vehicle number from candidates or type a new one, and hands back number,
 * kind and owner. Choosing from the list and typing both end in Select, which keeps the owner and
 * the kind box in step with the number. OnOK copies that state into the result, so ownerId_ must
 * match the text at every moment.
 */
#include "fixedassets/ui/vehicles/vehiclechoicedlg.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/qtext.h"
#include "firms/ui/uikit.h"
#include "fixedassets/vehicles/vehicledata.h"

CVehicleChoice::CVehicleChoice(VehicleCandidates candidates, QWidget* parent)
    : BaseDlg(kTemplateId, 3, parent), candidates_(std::move(candidates)) {
  setWindowTitle(QStringLiteral("Wybierz pojazd"));
  FormRows rows(Body());
  number_ = new QComboBox(Body());
  number_->setEditable(true);
  number_->setInsertPolicy(QComboBox::NoInsert);
  number_->lineEdit()->setMaxLength(8);
  SetCtrlId(number_, 2393);
  rows.Add(QStringLiteral("&Numer:"), number_);
  kind_ = new QComboBox(Body());
  for (int k = 1; k <= kVehicleKinds; ++k) kind_->addItem(Q(VehicleChoiceText(k)));
  SetCtrlId(kind_, 2394);
  rows.Add(QStringLiteral("&Rodzaj:"), kind_);
  // Fires on a user's choice only, not on setCurrentIndex, which is why OnInitDialog calls Select
  // itself. The item data is the index into candidates_.
  connect(number_, &QComboBox::activated, this,
          [this](int index) { Select(number_->itemData(index).toInt()); });
  connect(number_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    const std::string typed = S(text);
    // Stays -1 when no number equals the text exactly, which Select treats as a new vehicle. With
    // duplicates the last match wins, as the loop doesn't stop.
    int found = -1;
    for (std::size_t i = 0; i < candidates_.items.size(); ++i)
      if (candidates_.items[i].number == typed) found = static_cast<int>(i);
    Select(found);
  });
}

bool CVehicleChoice::OnInitDialog() {
  BaseDlg::OnInitDialog();
  for (std::size_t i = 0; i < candidates_.items.size(); ++i)
    number_->addItem(Q(candidates_.items[i].number), static_cast<int>(i));
  if (candidates_.preselect >= 0) {
    number_->setCurrentIndex(number_->findData(candidates_.preselect));
  } else {
    // Qt makes the first added item current, so without a preselection the box has to be emptied
    // explicitly.
    number_->setCurrentIndex(-1);
    number_->setEditText({});
  }
  Select(candidates_.preselect);
  return true;
}

void CVehicleChoice::Select(int candidate) {
  if (candidate >= 0 && candidate < static_cast<int>(candidates_.items.size())) {
    const VehicleChoiceItem& item = candidates_.items[static_cast<std::size_t>(candidate)];
    ownerId_ = item.ownerId;
    // Kinds count from 1 and box rows from 0: kind 1 is row 0. An out-of-range kind 0 is clamped
    // to 1; unclamped it would give row -1, and OnOK would return kind 0.
    kind_->setCurrentIndex(std::clamp<int>(item.kind, 1, kVehicleKinds) - 1);
    kind_->setEnabled(false);
  } else {
    // Zero means the number belongs to no known owner; OnOK tests for it before accepting.
    ownerId_ = 0;
    kind_->setCurrentIndex(0);
    kind_->setEnabled(true);
  }
}

void CVehicleChoice::OnOK() {
  const std::string number = CutToChars(S(number_->currentText()), 8);
  if (number.empty()) {
    MsgBoxId(65303);
    number_->setFocus();
    return;
  }
  // The question appears only for an ownerless number. Any answer but OK leaves the dialog open
  // and result untouched.
  if (ownerId_ == 0 && MsgBoxId(65302, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  result.number = number;
  result.kind = static_cast<std::int16_t>(kind_->currentIndex() + 1);
  result.ownerId = ownerId_;
  EndDialog(IDOK);
}

bool ChooseVehicle(std::int32_t firmId, int year, int month, VehicleChoiceItem& out,
                   QWidget* parent) {
  // The out parameter is written only after OK, so a cancel keeps the caller's values.
  CVehicleChoice d(CollectVehicleCandidates(firmId, year, month), parent);
  if (d.DoModal() != IDOK) return false;
  out = d.result;
  return true;
}
