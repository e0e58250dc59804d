/*
 * Shows the vehicles of one owner from the main database and lets the user add, edit and delete
 * them. The browser keeps the fields of the current row; the frame copies them into a dialog, and
 * on OK writes the result back through the browser's recordset. The dialog refuses an empty number
 * and one the owner already has, so these checks precede the write. When the write itself fails,
 * the dialog returns with the typed values until it succeeds or the user cancels.
 */
#include "fixedassets/ui/vehicles/ownervehicles.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/framemessage.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/ui/uikit.h"
#include "fixedassets/ui/windowkit.h"
#include "fixedassets/vehicles/vehiclechoice.h"
#include "fixedassets/vehicles/vehicledata.h"
#include "fixedassets/vehicles/writerow.h"

namespace dao = platform::dao;

bool CListaPojB::OpenTable(dao::CdbRecordset& rs) {
  dao::CdbDatabase* main = GetMainDatabase();
  // Without a main database the table simply fails to open, with no message from here.
  if (!main) return false;
  try {
    rs = OpenOwnerVehicles(*main, ownerId_);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void CListaPojB::AddColumns() {
  AddColumn(
      1, "Nr rej.", 60, [this] { return number; }, 1);
  AddColumn(2, "Marka", 140, [this] { return make; });
  AddColumn(3, "Rodzaj", 200, [this] { return VehicleKindText(kind); });
}

// The three fields are read one after another, so an error halfway leaves the remaining ones with
// the values of the row before.
void CListaPojB::FetchRow() {
  try {
    TextFromVariant(rs_.FieldValue("PZD_NR"), number);
    TextFromVariant(rs_.FieldValue("PZD_MARKA"), make);
    kind = ShortFromVariant(rs_.FieldValue("PZD_RODZAJ"));
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

CMDIListaPoj::CMDIListaPoj(std::int32_t ownerId)
    : CAssetListFrame(kMsgFind), ownerId_(ownerId), browser_(new CListaPojB(ownerId)) {}

bool CMDIListaPoj::Create(const std::string& title) {
  // Goes through EditRecord and not Edit, so that the check for an empty list applies here too.
  browser_->onEditCurrent = [this] { EditRecord(); };
  return CreateTable({.menuId = kMenuId,
                      .menu = {TableMenu({.newText = QStringLiteral("&Nowy..."),
                                          .closeText = QStringLiteral("&Zamknij")}),
                               TransferPopup()},
                      .layoutName = "Pojazdy",
                      .documentName = QStringLiteral("Pojazdy")},
                     browser_, title);
}

std::string CMDIListaPoj::GetInstanceKey() const { return OwnerVehiclesKey(ownerId_); }

bool CMDIListaPoj::IsSought(qintptr, qintptr lParam) const { return lParam == ownerId_; }

// The values live in local variables across the attempts, because ShowRow after a failed write may
// refill the browser's fields. A new vehicle starts with kind 1.
void CMDIListaPoj::Edit(bool isNew) {
  std::string number, make;
  std::int16_t kind = 1;
  if (!isNew) {
    number = browser_->number;
    make = browser_->make;
    kind = browser_->kind;
  }
  // Remembers the row being edited before the dialog runs; WriteRowAt uses it for the write, and a
  // failed attempt shows that row again.
  const auto mark = browser_->CurrentBookmark();
  dao::CdbRecordset& rs = browser_->Query();
  // A failed write opens the dialog again with what was typed.
  for (;;) {
    // Each round builds a fresh dialog, filled with what the previous one returned.
    CListaPojD d(ownerId_, isNew, this);
    d.number = number;
    d.make = make;
    d.kind = kind;
    if (d.DoModal() != IDOK) return;
    number = d.number;
    make = d.make;
    kind = d.kind;
    const WriteResult r = WriteRowAt(rs, isNew, mark, [&] {
      rs.SetField("WSL_ID", dao::Variant(ownerId_));
      rs.SetField("PZD_NR", dao::Variant(number));
      // An empty make is stored as null, whereas the number cannot be empty after OnOK.
      rs.SetField("PZD_MARKA", TextToVariantOrNull(make));
      rs.SetField("PZD_RODZAJ", dao::Variant(kind));
    });
    if (r == WriteResult::kWritten) return browser_->ShowRow(browser_->CurrentBookmark());
    browser_->ShowRow(mark);
  }
}

void CMDIListaPoj::AddRecord() { Edit(true); }

void CMDIListaPoj::EditRecord() {
  if (HasRows()) Edit(false);
}

void CMDIListaPoj::DeleteRecord() { DeleteCurrentRow(*browser_, browser_->Query()); }

CListaPojD::CListaPojD(std::int32_t ownerId, bool isNew, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), ownerId_(ownerId), isNew_(isNew) {
  setWindowTitle(isNew ? QStringLiteral("Dodanie danych pojazdu")
                       : QStringLiteral("Edycja danych pojazdu"));
  FormRows rows(Body());
  number_ = rows.Edit(QStringLiteral("&Nr rej:"), 8, 10);
  SetCtrlId(number_, 1053);
  make_ = rows.Edit(QStringLiteral("&Marka:"), 15, 16);
  SetCtrlId(make_, 1054);
  auto* group = new GroupBox(QStringLiteral(" Rodzaj: "), Body());
  auto* v = new QVBoxLayout(group);
  // The position in this array and in kinds_ is the kind less one: kind 1 has control 1027, kind 4
  // has 1052.
  const int ids[] = {1027, 1050, 1051, 1052};
  for (int k = 0; k < 4; ++k) {
    kinds_[k] = new QRadioButton(Q(VehicleKindText(k + 1)), group);
    SetCtrlId(kinds_[k], ids[k]);
    v->addWidget(kinds_[k]);
    connect(kinds_[k], &QRadioButton::clicked, this, [this] { changed_ = true; });
  }
  rows.AddWide(group);
  // textEdited, like clicked on the buttons, fires only on the user's action and not when the
  // program sets the value, so filling the dialog does not count as a change.
  connect(number_, &QLineEdit::textEdited, this, [this] { changed_ = true; });
  connect(make_, &QLineEdit::textEdited, this, [this] { changed_ = true; });
}

bool CListaPojD::OnInitDialog() {
  BaseDlg::OnInitDialog();
  SetEditText(number_, number);
  SetEditText(make_, make);
  // A stored kind outside 1 to 4 is pulled to the nearest end, so 0 selects the first button and 9
  // the fourth, and the index stays within kinds_.
  kinds_[std::clamp<int>(kind, 1, 4) - 1]->setChecked(true);
  // Kept for OnOK, which must tell a changed number from the vehicle's own.
  openedWith_ = number;
  changed_ = false;
  return true;
}

void CListaPojD::OnOK() {
  const std::string typed = EditText(number_);
  if (typed.empty()) {
    RefuseField(number_, LoadStringId(11041));
    return;
  }
  // An unchanged number of an edited vehicle is not looked up, since the search would find the
  // vehicle itself and refuse it.
  if (isNew_ || typed != openedWith_) {
    bool taken = false;
    try {
      if (dao::CdbDatabase* main = GetMainDatabase())
        taken = OwnerHasVehicle(*main, ownerId_, typed);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);  // counts as not found
    }
    if (taken) {
      RefuseField(number_, LoadStringId(11040));
      return;
    }
  }
  // The public fields change only after all checks have passed, so a refused OK leaves them
  // untouched.
  number = typed;
  make = EditText(make_);
  for (int k = 0; k < 4; ++k)
    if (kinds_[k]->isChecked()) kind = static_cast<std::int16_t>(k + 1);
  EndDialog(IDOK);
}

// changed_ tells whether the user touched anything since the dialog was filled.
void CListaPojD::OnCancel() { CancelAskingSave(this, changed_); }

// The one source of the key, used both for opening and by the window itself: owner 12 gives
// "vehicles:12".
std::string OwnerVehiclesKey(std::int32_t ownerId) { return "vehicles:" + std::to_string(ownerId); }

CMDIListaPoj* OpenOwnerVehiclesWindow(std::int32_t ownerId, const std::string& title) {
  return OpenOrActivate<CMDIListaPoj>(OwnerVehiclesKey(ownerId), title, ownerId);
}
