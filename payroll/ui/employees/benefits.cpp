#include "payroll/ui/employees/benefits.h"

#include <QGridLayout>
#include <QLineEdit>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/text/utf8.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/display/themeicons.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "payroll/records/recordfields.h"
#include "payroll/ui/employees/pagekit.h"

namespace dao = platform::dao;

void RegisterBenefitsMenu() {
  if (HasMenuResource(kBenefitsMenu)) return;
  RegisterMenuResource(kBenefitsMenu, {{0,
                                        QStringLiteral("&Tabela"),
                                        {{ID_LIST_NEW, QStringLiteral("&Dopisz..."), {}},
                                         {ID_LIST_EDIT, QStringLiteral("&Edycja..."), {}},
                                         {ID_LIST_DELETE, QStringLiteral("&Usuń"), {}},
                                         {0, {}, {}},
                                         {ID_BROWSER_FIND, QStringLiteral("&Szukaj..."), {}},
                                         {ID_BROWSER_FIND_NEXT, QStringLiteral("Szukaj dalej"), {}},
                                         {0, {}, {}},
                                         {ID_LIST_CLOSE, QStringLiteral("&Zamknij tabelę"), {}}}}});
}

namespace {

std::string Money(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

}  // namespace

std::string BenefitsWindowKey(std::int32_t firmId, std::int32_t employeeId, int year) {
  return "benefits:" + std::to_string(firmId) + ":" + std::to_string(employeeId) + ":" + std::to_string(year);
}

// The browser.

CBenefitBro::CBenefitBro(std::int32_t firmId, std::int32_t employeeId, int year)
    : firmId_(firmId), employeeId_(employeeId), year_(year) {}

bool CBenefitBro::OpenTable(dao::CdbRecordset& rs) {
  try {
    rs = OpenFirmTable(db_, firmId_, "benefit", "pay_date", 0);
    GoFirst();
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void CBenefitBro::AddColumns() {
  AddColumn(1, "Data wypłaty", 64, [this] { return FormatPackedDate(row.payDate); });
  AddColumn(2, "Brutto", 64, [this] { return Money(row.gross); }, 1);
  AddColumn(3, "Podatek", 64, [this] { return Money(row.tax); }, 1);
  AddColumn(4, "Od dnia", 64, [this] { return FormatPackedDate(row.from); });
  AddColumn(5, "Do dnia", 64, [this] { return FormatPackedDate(row.thru); });
  AddColumn(6, "Uwagi", 160, [this] { return row.comment; });
}

void CBenefitBro::FetchRow() {
  row = BenefitRec{};
  try {
    if (InRange()) row.Read(rs_);
  } catch (const dao::CdbException&) {
    // An unreadable row shows empty.
  }
}

bool CBenefitBro::InRange() {
  try {
    if (!rs_.IsOpen() || !IsEmployeeRow(rs_, employeeId_)) return false;
    return PackedYear(ReadPackedDate(rs_, "pay_date")) == year_;
  } catch (const dao::CdbException&) {
    return false;
  }
}

bool CBenefitBro::IsPositionValid() { return InRange() || GoFirst(); }

bool CBenefitBro::GoFirst() {
  try {
    rs_.Seek(">=", {dao::Variant(employeeId_), DateKey(MakePackedDate(year_, 1, 1))});
  } catch (const dao::CdbException&) {
    return false;
  }
  return InRange();
}

bool CBenefitBro::GoLast() {
  try {
    rs_.Seek("<=", {dao::Variant(employeeId_), DateKey(MakePackedDate(year_, 12, 31))});
  } catch (const dao::CdbException&) {
    return false;
  }
  return InRange();
}

bool CBenefitBro::GoNext() { return StepWithin(rs_, true, [this] { return InRange(); }); }

bool CBenefitBro::GoPrev() { return StepWithin(rs_, false, [this] { return InRange(); }); }

// The dialog.

CBenefitDlg::CBenefitDlg(int year, const BenefitRec& record, QWidget* parent)
    : BaseDlg(kTemplateId, 7, parent), year_(year), record_(record) {
  setWindowTitle(QStringLiteral("Wypłata ZUS"));
}

void CBenefitDlg::CreateControls() {
  auto* grid = new QGridLayout(Body());
  FormRows rows(Body(), grid);
  payDate_ = IdDate(rows, QStringLiteral("Data &wypłaty:"), 2058);
  gross_ = new CNumEdit6d2(Body(), true);
  tax_ = new CNumEdit6d2(Body(), true);
  SetCtrlId(gross_, 2130);
  SetCtrlId(tax_, 2131);
  rows.Add(QStringLiteral("Zasiłek &brutto:"), gross_);
  rows.Add(QStringLiteral("&Zal. na podatek:"), tax_);
  from_ = IdDate(rows, QStringLiteral("Za okres &od:"), 2132);
  thru_ = IdDate(rows, QStringLiteral("... &do:"), 2133);
  comment_ = IdEdit(rows, QStringLiteral("&Uwagi:"), 2134, 60, 40);
}

bool CBenefitDlg::OnInitDialog() {
  BaseDlg::OnInitDialog();
  SetComboDate(payDate_, record_.payDate);
  SetComboDate(from_, record_.from);
  SetComboDate(thru_, record_.thru);
  gross_->SetAmount(record_.gross);
  tax_->SetAmount(record_.tax);
  comment_->setText(Q(record_.comment));
  return true;
}

void CBenefitDlg::OnOK() {
  for (CDateCombo* c : {payDate_, from_, thru_}) {
    if (c->IsEmpty() || !c->IsValid()) {
      MsgBoxId(61223);
      FocusField(c);
      return;
    }
  }
  BenefitRec r;
  r.payDate = ComboDate(payDate_);
  r.from = ComboDate(from_);
  r.thru = ComboDate(thru_);
  r.gross = EditAmount(gross_);
  r.tax = EditAmount(tax_);
  r.comment = CutToChars(S(comment_->text()), 60);
  switch (CheckBenefitDates(r, year_)) {
    case BenefitCheck::kPayDateYear:
      MsgBox(FormatStringId(65279, {std::to_string(year_)}));
      FocusField(payDate_);
      return;
    case BenefitCheck::kEndBeforeStart:
      MsgBoxId(65271);
      FocusField(from_);
      return;
    case BenefitCheck::kNone:
      break;
  }
  if (onSave && !onSave(r)) return;
  record_ = r;
  EndDialog(IDOK);
}

// The window.

CBenefitMDI::CBenefitMDI(std::int32_t firmId, std::int32_t employeeId, int year)
    : firmId_(firmId), browser_(new CBenefitBro(firmId, employeeId, year)) {
  RegisterBenefitsMenu();
  BuildMenus(kBenefitsMenu);
  SetBrowser(browser_);
  setWindowIcon(ThemeIcon(QStringLiteral("x-office-spreadsheet")));
  browser_->onEditCurrent = [this] {
    if (IsCommandEnabled(ID_LIST_EDIT)) OnCommand(ID_LIST_EDIT);
  };
}

bool CBenefitMDI::Create(const std::string& caption, const std::string& shortTitle) {
  if (!CreateList(caption, "Zasilki", kBenefitsMenu)) return false;
  SetCaption(caption, shortTitle);
  browser_->setFocus();
  return true;
}

std::string CBenefitMDI::GetInstanceKey() const {
  return BenefitsWindowKey(firmId_, browser_->EmployeeId(), browser_->Year());
}

bool CBenefitMDI::IsCommandEnabled(int id) const {
  if (id == ID_LIST_NEW) return true;
  return ListFrame::IsCommandEnabled(id);
}

bool CBenefitMDI::Allowed() const { return RightAllowed(2, 1, firmId_); }

void CBenefitMDI::AddRecord() {
  if (Allowed()) EditPayment(true);
}

void CBenefitMDI::EditRecord() {
  if (Allowed()) EditPayment(false);
}

void CBenefitMDI::EditPayment(bool isNew) {
  BenefitRec start;
  std::vector<std::uint8_t> bookmark;
  if (isNew) {
    const PackedDate today = GetToday().ToPacked();
    start.payDate = start.from = start.thru = today;
  } else {
    if (!browser_->InRange()) return;
    start = browser_->row;
    bookmark = browser_->CurrentBookmark();
  }
  CBenefitDlg dlg(browser_->Year(), start, this);
  std::vector<std::uint8_t> saved;
  dlg.onSave = [&](const BenefitRec& r) {
    dao::CdbRecordset& rs = *browser_->GetRecordset();
    try {
      if (isNew) {
        rs.AddNew();
        SetFieldLong(rs, "ee_id", browser_->EmployeeId());
      } else {
        rs.SetBookmark(bookmark);
        rs.Edit();
      }
      r.Write(rs);
      rs.Update();
      saved = isNew ? rs.GetLastModified() : bookmark;
    } catch (const dao::CdbException& e) {
      try {
        rs.CancelUpdate();
      } catch (const dao::CdbException&) {
        // Nothing was begun.
      }
      ShowDaoError(e);
      return false;
    }
    return true;
  };
  if (dlg.DoModal() != IDOK) return;
  browser_->ShowRow(saved);
}

void CBenefitMDI::DeleteRecord() {
  if (!Allowed() || !browser_->InRange()) return;
  if (MsgBoxId(65189, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  dao::CdbRecordset& rs = *browser_->GetRecordset();
  try {
    rs.Delete();
    rs.MoveNext();
    if (!browser_->InRange()) browser_->GoLast();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  browser_->ShowRow(browser_->CurrentBookmark());
}
