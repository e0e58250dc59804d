#include "fixedassets/ui/equipment/equipmentwindow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "baseui/ui/helpers/framemessage.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "firms/ui/uikit.h"
#include "fixedassets/equipment/equipmentprint.h"
#include "fixedassets/ui/windowkit.h"
#include "fixedassets/vehicles/writerow.h"
#include "shell/firms/firmwindows.h"

namespace dao = platform::dao;

bool CEquipmentBro::OnCreate() {
  try {
    OpenFirmDatabase(ref_, firmId_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return RecordBrowser::OnCreate();
}

bool CEquipmentBro::OpenTable(dao::CdbRecordset& rs) {
  try {
    rs = OpenEquipmentTable(*ref_.GetDatabase());
    if (!(rs.GetBOF() && rs.GetEOF())) rs.MoveLast();
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void CEquipmentBro::AddColumns() {
  AddColumn(
      1, "Lp.", 24, [this] { return std::to_string(current.ord); }, 1);
  AddColumn(2, "Nazwa", 120, [this] { return current.Name(); });
  AddColumn(3, "Data nabycia", 48, [this] { return FormatPackedDate(current.PurchaseDate()); });
  AddColumn(
      4, "Cena zakupu", 54, [this] { return current.Price().FormatEx(true, 2, true, false, true); },
      1);
  AddColumn(5, "Numer faktury", 64, [this] { return current.Invoice(); });
  AddColumn(6, "Likwidacja", 48, [this] { return FormatPackedDate(current.LiquidationDate()); });
  AddCheckColumn(7, "Więź z księgą", 56, [this] { return current.Linked(); });
}

void CEquipmentBro::FetchRow() {
  try {
    current.Read(rs_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

void CEquipmentBro::AfterFill() {
  note.clear();
  if (HasRows()) {
    try {
      TextFromVariant(rs_.FieldValue("notes"), note);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
  }
  RecordBrowser::AfterFill();
}

CEquipmentMDI::CEquipmentMDI(std::int32_t firmId, std::string firmName)
    : CAssetListFrame(kMsgFind),
      firmId_(firmId),
      firmName_(std::move(firmName)),
      browser_(new CEquipmentBro(firmId)) {}

bool CEquipmentMDI::Create(const std::string& title) {
  using namespace equipcmd;
  browser_->onEditCurrent = [this] { OnCommand(kEdit); };
  return CreateTable(
      {.menuId = kMenuId,
       .menu = {TableMenu(
                    {.afterEdit = {{kNote, QStringLiteral("Ad&notacje..."), {}},
                                   {kBreakLink, QStringLiteral("Ze&rwij więź z księgą..."), {}}},
                     .afterDelete = {{0, {}, {}}, {kRaport, QStringLiteral("R&aport..."), {}}}}),
                TransferPopup()},
       .layoutName = "Wyposazenie",
       .documentName = QStringLiteral("Wyposażenie")},
      browser_, title);
}

std::string CEquipmentMDI::GetInstanceKey() const { return EquipmentWindowKey(firmId_); }

bool CEquipmentMDI::IsCommandEnabled(int id) const {
  using namespace equipcmd;
  switch (id) {
    case kNote:
    case kRaport:
      return HasRows();
    case kBreakLink:
      return HasRows() && browser_->current.Linked();
    default:
      return CAssetListFrame::IsCommandEnabled(id);
  }
}

int CEquipmentMDI::GetCommandCheck(int id) const {
  if (id == equipcmd::kNote) return HasRows() && !browser_->note.empty() ? 1 : 0;
  return -1;
}

bool CEquipmentMDI::Allowed() const { return RightAllowed(2, 1, firmId_); }

void CEquipmentMDI::OnCommand(int id) {
  using namespace equipcmd;
  if (!IsCommandEnabled(id)) return;
  switch (id) {
    case kAdd:
    case kEdit:
    case kDelete:
      if (!Allowed()) return;
      if (id == kEdit) return EditRecord();
      break;
    case kNote:
      if (Allowed()) EditNote();
      return;
    case kBreakLink:
      if (Allowed()) BreakLink();
      return;
    case kRaport:
      return Report();
    default:
      break;
  }
  CListFrame::OnCommand(id);
}

void CEquipmentMDI::AddRecord() {
  dao::CdbDatabase* db = browser_->Database();
  if (!db) return;
  CEquipmentDlg d(browser_->Table(), true, this);
  try {
    d.value.ord = NextEquipmentOrd(*db);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    d.value.ord = 1;
  }
  d.value.SetPurchaseDate(GetToday().ToPacked());
  if (d.DoModal() == IDOK) browser_->ShowRow(browser_->CurrentBookmark());
}

void CEquipmentMDI::EditRecord() {
  dao::CdbDatabase* db = browser_->Database();
  if (!db || !HasRows()) return;
  CEquipmentDlg d(browser_->Table(), false, this);
  d.value = browser_->current;
  if (d.value.Linked()) d.linkedPosition = BookPositionsText(*db, d.value.DocumentId(), 4);
  if (d.DoModal() == IDOK) browser_->ShowRow(browser_->CurrentBookmark());
}

void CEquipmentMDI::DeleteRecord() { DeleteCurrentRow(*browser_, browser_->Table()); }

void CEquipmentMDI::EditNote() {
  CNoteDlg d(Q(browser_->current.Name()), this);
  d.text = Q(browser_->note);
  if (d.DoModal() != IDOK) return;
  dao::CdbRecordset& rs = browser_->Table();
  const std::string text = S(d.text);
  if (WriteRow(&rs, {}, [&] {
        rs.Edit();
        rs.SetField("notes", TextToVariantOrNull(text));
        rs.Update();
      }) == WriteResult::kWritten)
    browser_->ShowRow(browser_->CurrentBookmark());
}

void CEquipmentMDI::BreakLink() {
  if (MsgBoxId(65322, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) != IDOK) return;
  dao::CdbDatabase* db = browser_->Database();
  if (!db) return;
  EquipmentRecord r = browser_->current;
  r.SetLink(0, BookPositionsText(*db, r.DocumentId(), 4));
  dao::CdbRecordset& rs = browser_->Table();
  WriteRow(&rs, {}, [&] {
    rs.Edit();
    r.Write(rs);
    rs.Update();
  });
  browser_->ShowRow(browser_->CurrentBookmark());
}

void CEquipmentMDI::Report() {
  dao::CdbDatabase* db = browser_->Database();
  if (!db) return;
  CFilterDlg d(this);
  if (d.DoModal() != IDOK) return;
  PrintEquipmentReport(*db, firmId_, firmName_, d.filter);
}

bool CEquipmentMDI::IsSought(qintptr, qintptr lParam) const { return lParam == firmId_; }

bool CEquipmentMDI::OnFrameMessage(FrameMessageEvent& m) {
  if (m.message != kMsgRefill) return false;
  if (m.lParam == firmId_) browser_->ShowRow(browser_->CurrentBookmark());
  return true;
}

void CEquipmentMDI::OnMDIActivate(bool active, CChildFrame* other) {
  CListFrame::OnMDIActivate(active, other);
  if (!active) return;
  if (!other || other->GetWindowKind() != kEquipment)
    InsertKindToolButtons(GetMainToolBar(), {equipcmd::kNote, 0},
                          [](int) { return QStringLiteral("Adnotacje"); });
  browser_->setFocus();
}

CEquipmentDlg::CEquipmentDlg(dao::CdbRecordset& rs, bool isNew, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), rs_(rs), isNew_(isNew) {
  setWindowTitle(QStringLiteral("Wyposażenie"));
  FormRows rows(Body());
  ord_ = new CNumEdit(6, 0, true, false, Body());
  ord_->SetNonNegative(true);
  SetCtrlId(ord_, 4031);
  rows.Add(QStringLiteral("Liczba &porządkowa:"), ord_);
  name_ = LimitedEdit(Body(), 4032, 50);
  name_->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
  rows.Add(QStringLiteral("&Nazwa:"), name_);
  bought_ = rows.Date(QStringLiteral("&Data nabycia:"));
  SetCtrlId(bought_, 4033);
  price_ = new CNumEdit(6, 2, true, true, Body());
  SetCtrlId(price_, 4034);
  rows.Add(QStringLiteral("&Cena zakupu:"), price_);
  invoice_ = LimitedEdit(Body(), 4035, 18);
  rows.Add(QStringLiteral("Numer &faktury:"), invoice_);
  position_ = LimitedEdit(Body(), 4036, 62);
  rows.Add(QStringLiteral("Pozycja w &księdze:"), position_);
  liquidated_ = rows.Date(QStringLiteral("Data &likwidacji:"));
  SetCtrlId(liquidated_, 4037);
  reason_ = LimitedEdit(Body(), 4038, 50);
  rows.Add(QStringLiteral("P&rzyczyna likwidacji:"), reason_);
  const auto mark = [this] { changed_ = true; };
  for (QLineEdit* e : {name_, invoice_, position_, reason_})
    connect(e, &QLineEdit::textEdited, this, mark);
  connect(ord_, &CNumEdit::changed, this, mark);
  connect(price_, &CNumEdit::changed, this, mark);
  connect(bought_, &CDateCombo::editChange, this, mark);
  connect(liquidated_, &CDateCombo::editChange, this, mark);
}

bool CEquipmentDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  ord_->SetAmount(CAmount::FromParts(value.ord, 0));
  SetEditText(name_, value.Name());
  SetComboDate(bought_, value.PurchaseDate());
  price_->SetAmount(value.Price());
  SetEditText(invoice_, value.Invoice());
  SetEditText(position_, value.Linked() ? linkedPosition : value.Position());
  position_->setReadOnly(value.Linked());
  SetComboDate(liquidated_, value.LiquidationDate());
  SetEditText(reason_, value.Reason());
  changed_ = false;
  return true;
}

void CEquipmentDlg::OnOK() {
  PackedDate bought = 0, liquidated = 0;
  if (!ReadComboDate(bought_, bought, false) || !ReadComboDate(liquidated_, liquidated, true))
    return;
  EquipmentRecord r = value;  // keeps the bytes this dialog does not show
  r.ord = static_cast<std::int32_t>(ord_->GetAmount().GetRaw() / 10000);
  r.SetName(EditText(name_));
  r.SetPurchaseDate(bought);
  r.SetPrice(price_->GetAmount());
  r.SetInvoice(EditText(invoice_));
  r.SetLiquidationDate(liquidated);
  r.SetReason(EditText(reason_));
  r.SetLink(value.DocumentId(), value.Linked() ? std::string() : EditText(position_));
  const WriteResult result = WriteRow(&rs_, LoadStringId(59406), [&] {
    if (isNew_)
      rs_.AddNew();
    else
      rs_.Edit();
    r.Write(rs_);
    rs_.Update();
    rs_.SetBookmark(rs_.GetLastModified());
  });
  if (result == WriteResult::kDuplicate) ord_->setFocus();
  if (result != WriteResult::kWritten) return;
  value = r;
  EndDialog(IDOK);
}

void CEquipmentDlg::OnCancel() { CancelAskingSave(this, changed_); }

CFilterDlg::CFilterDlg(QWidget* parent) : BaseDlg(kTemplateId, 7, parent) {
  setWindowTitle(QStringLiteral("Jakie wyposażenie uwzględnić?"));
  FormRows rows(Body());
  from_ = rows.Date(QStringLiteral("Data nabycia &od:"));
  SetCtrlId(from_, 4051);
  to_ = rows.Date(QStringLiteral("&do:"));
  SetCtrlId(to_, 4052);
  minPrice_ = new CNumEdit(6, 2, true, true, Body());
  minPrice_->SetNonNegative(true);
  SetCtrlId(minPrice_, 4055);
  rows.Add(QStringLiteral("Min. &cena zakupu:"), minPrice_);
  liquidated_ = rows.Check(QStringLiteral("&Zlikwidowane?"));
  SetCtrlId(liquidated_, 4053);
  notLiquidated_ = rows.Check(QStringLiteral("&Niezlikwidowane?"));
  SetCtrlId(notLiquidated_, 4054);
  auto* all = new QPushButton(QStringLiteral("&Wszystkie"), Body());
  SetCtrlId(all, 4056);
  rows.Add({}, all);
  connect(all, &QPushButton::clicked, this, [this] {
    filter = EquipmentFilter();
    Show();
  });
}

void CFilterDlg::Show() {
  SetComboDate(from_, filter.from);
  SetComboDate(to_, filter.to);
  minPrice_->SetAmount(filter.minPrice);
  liquidated_->setChecked(filter.liquidated);
  notLiquidated_->setChecked(filter.notLiquidated);
}

bool CFilterDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  Show();
  return true;
}

void CFilterDlg::OnOK() {
  EquipmentFilter f;
  if (!ReadComboDate(from_, f.from, true) || !ReadComboDate(to_, f.to, true)) return;
  f.minPrice = minPrice_->GetAmount();
  f.liquidated = liquidated_->isChecked();
  f.notLiquidated = notLiquidated_->isChecked();
  if (const std::string problem = f.Problem(); !problem.empty()) {
    RefuseField(f.from && f.to && f.to < f.from ? static_cast<QWidget*>(to_) : liquidated_,
                problem);
    return;
  }
  filter = f;
  EndDialog(IDOK);
}

CEquipmentMDI* OpenEquipment(std::int32_t firmId, const std::string& firmName,
                             const std::string& title) {
  return OpenOrActivate<CEquipmentMDI>(EquipmentWindowKey(firmId), title, firmId, firmName);
}

bool AddEquipmentFromDocument(std::int32_t firmId, PackedDate date, CAmount price,
                              const std::string& invoice, const std::string& name,
                              std::int32_t documentId, QWidget* parent) {
  DbRef ref;
  dao::CdbRecordset rs;
  std::int32_t ord = 1;
  try {
    OpenFirmDatabase(ref, firmId);
    rs = OpenEquipmentTable(*ref.GetDatabase());
    ord = NextEquipmentOrd(*ref.GetDatabase());
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  CEquipmentDlg d(rs, true, parent);
  d.value.ord = ord;
  d.value.SetName(name);
  d.value.SetPurchaseDate(date);
  d.value.SetPrice(price);
  d.value.SetInvoice(invoice);
  d.value.SetLink(documentId, {});
  d.linkedPosition = BookPositionsText(*ref.GetDatabase(), documentId, 4);
  if (d.DoModal() != IDOK) return false;
  for (CChildFrame* frame : GetChildFrames())
    SendFrameMessage(frame, CEquipmentMDI::kMsgRefill, 0, firmId);
  return true;
}
