#include "fixedassets/ui/vehicles/ratesdlg.h"

#include <QHBoxLayout>
#include <QLabel>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/column2.h"
#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/ui/uikit.h"
#include "fixedassets/vehicles/writerow.h"

namespace dao = platform::dao;

CB2Bro::CB2Bro() = default;

bool CB2Bro::OnCreate() {
  if (!CBroBase::OnCreate()) return false;
  dao::CdbDatabase* main = GetMainDatabase();
  if (!main) return false;
  try {
    rs_ = OpenRateTable(*main);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  AdoptColumn(std::make_unique<FnColumn>([this] { return FormatPackedDate(current.date); }), 1,
              "Data", 48, 0);
  // The columns' order: >900 ccm first, as the rates are most often read.
  const int kinds[] = {2, 1, 3, 4};
  for (int i = 0; i < kVehicleKinds; ++i) {
    const auto k = static_cast<std::size_t>(kinds[i] - 1);
    AdoptColumn(std::make_unique<FnColumn>(
                    [this, k] { return current.rates[k].FormatEx(true, 4, true, false, true); }),
                static_cast<unsigned>(i + 2), VehicleRateHeading(kinds[i]), 48, 1);
  }
  return true;
}

void CB2Bro::FetchRow() {
  try {
    current = ReadRateRow(rs_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

void CB2Bro::Edit(bool isNew) {
  CB2StawkiDlg d(rs_, isNew, this);
  if (isNew) {
    d.value = RateRow();
    d.value.date = GetToday().ToPacked();
  } else {
    d.value = current;
  }
  if (d.DoModal() != IDOK) return;
  changed = true;
  Refill();
}

void CB2Bro::AddRecord() { Edit(true); }
void CB2Bro::EditRecord() {
  if (GetFilled() > 0) Edit(false);
}

void CB2Bro::DeleteRecord() {
  if (GetFilled() == 0) return;
  if (MsgBoxId(61222, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  WriteRow(&rs_, {}, [this] {
    rs_.Delete();
    rs_.MoveNext();
  });
  // Set even after a failure: the windows recompute either way.
  changed = true;
  Refill();
  setFocus();
}

CB2StawkiDlg::CB2StawkiDlg(dao::CdbRecordset& rs, bool isNew, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), rs_(rs), isNew_(isNew) {
  setWindowTitle(QStringLiteral("Stawki przebiegu"));
  FormRows rows(Body());
  date_ = rows.Date(QStringLiteral("&Data:"));
  SetCtrlId(date_, 1002);
  struct Field {
    int kind, id;
    const char* label;
  } const fields[] = {{2, 1005, "&Samoch. osob. >900 ccm:"},
                      {1, 1004, "Samoch. osob. <=&900 ccm:"},
                      {3, 1006, "&Motocykle:"},
                      {4, 1007, "Moto&rowery:"}};
  for (const Field& f : fields) {
    auto* edit = new CNumEdit(1, 4, true, false, Body());
    edit->SetNonNegative(true);
    SetCtrlId(edit, f.id);
    auto* w = new QWidget(Body());
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(edit);
    h->addWidget(new QLabel(QStringLiteral("zł/km"), w));
    h->addStretch(1);
    rows.Add(QString::fromUtf8(f.label), w);
    rates_[f.kind - 1] = edit;
  }
}

bool CB2StawkiDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  SetComboDate(date_, value.date);
  for (int k = 0; k < kVehicleKinds; ++k)
    rates_[k]->SetAmount(value.rates[static_cast<std::size_t>(k)]);
  return true;
}

void CB2StawkiDlg::OnOK() {
  RateRow row;
  row.date = ComboDate(date_);
  if (row.date == 0 || !IsValidPackedDate(row.date)) {
    MessageBeep();
    RefuseField(date_, LoadStringId(61223));
    return;
  }
  for (int k = 0; k < kVehicleKinds; ++k)
    row.rates[static_cast<std::size_t>(k)] = rates_[k]->GetAmount();
  if (row.AllZero()) {
    RefuseField(rates_[1], LoadStringId(61224));
    return;
  }
  // A repeated date or a failure keeps the dialog with what was typed.
  if (WriteRow(&rs_, LoadStringId(61220), [&] { WriteRateRow(rs_, isNew_, row); }) !=
      WriteResult::kWritten)
    return;
  value = row;
  EndDialog(IDOK);
}

bool EditMileageRates(QWidget* parent) {
  CB2BroDlg d(parent);
  d.DoModal();
  return d.Browser().changed;
}
