/*
 * Lists one firm's internal vouchers for one year in a child window and runs the commands on them.
 * OpenInternalVouchers finds or builds the window; CDwMDI::Create then sets up menu and keys
 * before the list is created around the browser. CDwBro opens the year's table and reads the row
 * at hand into current, from which the column texts, posting and printing take their data. The
 * dialogs work on the browser's own recordset, so after them the window has to bring the list back
 * to a definite row. Export goes through one process-wide runner, empty until set.
 */
#include "documents/ui/vouchers/dwwindow.h"

#include <QMdiArea>

#include "bank/ui/transfers/przelewdlg.h"
#include "base/app/apphelpers.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/helpers/menuresources.h"
#include "database/pool/dbhelpers.h"
#include "documents/ui/docuitext.h"
#include "documents/ui/posting/docposting.h"
#include "documents/ui/vouchers/dwdialogs.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "shell/app/appstate.h"

namespace dao = platform::dao;

namespace dwwindow_impl {

// A function-local static is built on the first call, so the runner can be set even during the
// static initialisation of another source file. The reference lets SetVoucherExportRunner replace
// it in place.
VoucherExportRunner& ExportRunner() {
  static VoucherExportRunner runner;
  return runner;
}

void RegisterVoucherMenu() {
  if (HasMenuResource(CDwMDI::kMenuId)) return;
  RegisterMenuResource(
      CDwMDI::kMenuId,
      {{0,
        QStringLiteral("&Tabela"),
        {{ID_LIST_NEW, QStringLiteral("&Dopisz...\tCtrl+D"), {}},
         {CDwMDI::kClone, QStringLiteral("&Klonuj...\tCtrl+K"), {}},
         {ID_LIST_EDIT, QStringLiteral("&Edycja...\tCtrl+Enter"), {}},
         {ID_LIST_DELETE, QStringLiteral("&Usuń\tDel"), {}},
         {0, {}, {}},
         {CDwMDI::kPost, QStringLiteral("Księ&guj..."), {}},
         {CDwMDI::kExport, QStringLiteral("E&xport..."), {}},
         {CDwMDI::kPrint, QStringLiteral("Drukuj...\tCtrl+P"), {}},
         {0, {}, {}},
         {ID_BROWSER_FIND, QStringLiteral("&Szukaj...\tCtrl+F"), {}},
         {ID_BROWSER_FIND_NEXT, QStringLiteral("Szukaj dalej\tShift+F4"), {}},
         {0, {}, {}},
         {ID_LIST_CLOSE, QStringLiteral("&Zamknij tabelę\tCtrl+F4"), {}}}},
       {0, QStringLiteral("&Operacje"), {{CDwMDI::kTransfer, QStringLiteral("Przelew..."), {}}}}});
}

}  // namespace dwwindow_impl

using namespace dwwindow_impl;

void SetVoucherExportRunner(VoucherExportRunner runner) { ExportRunner() = std::move(runner); }

CDwBro::CDwBro(std::int32_t firmId, int year) : firmId_(firmId), year_(year) {}

bool CDwBro::OpenTable(dao::CdbRecordset& rs) {
  try {
    OpenFirmDatabase(ref_, firmId_);
    dao::CdbDatabase& db = *ref_.GetDatabase();
    EnsureVoucherTable(db, year_);
    // DAO's Index property works only on a table-type recordset, hence dbOpenTable. The table must
    // exist by now, which is why EnsureVoucherTable comes first.
    rs = db.OpenRecordset(VoucherTableName(year_), dao::dbOpenTable);
    rs.SetIndex("Index1");
    rs.MoveLast();
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void CDwBro::AddColumns() {
  // The cell texts are worked out from current when asked for, so they are right only after
  // FetchRow has read that row.
  AddColumn(1, "Data", 48, [this] { return FormatPackedDate(current.date); });
  AddColumn(
      2, "Numer", 48, [this] { return current.DisplayNumber(); }, 1);
  AddColumn(
      3, "Wartość", 52, [this] { return current.total.FormatEx(true, 2, true, false, true); }, 1);
  AddColumn(4, "Uwagi (1)", 160, [this] { return current.comment1; });
  AddColumn(5, "Uwagi (2)", 160, [this] { return current.comment2; });
}

void CDwBro::FetchRow() {
  try {
    current.Read(rs_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

CDwMDI::CDwMDI(int year, std::int32_t firmId, const std::string& nip, const std::string& name,
               const std::string& address, bool vatPayer)
    : year_(year),
      firmId_(firmId),
      nip_(nip),
      name_(name),
      address_(address),
      vatPayer_(vatPayer),
      browser_(new CDwBro(firmId, year)) {}

bool CDwMDI::Create(const std::string& title, const std::string& key) {
  // Stored before the frame is created, because GetInstanceKey returns it and OpenInternalVouchers
  // looks for an open window by that key.
  key_ = key;
  RegisterVoucherMenu();
  BuildMenus(kMenuId, {{QStringLiteral("Ctrl+D"), ID_LIST_NEW},
                       {QStringLiteral("Ins"), ID_LIST_NEW},
                       {QStringLiteral("Ctrl+K"), kClone},
                       {QStringLiteral("Ctrl+Return"), ID_LIST_EDIT},
                       {QStringLiteral("Del"), ID_LIST_DELETE},
                       {QStringLiteral("Ctrl+P"), kPrint},
                       {QStringLiteral("Ctrl+F"), ID_BROWSER_FIND},
                       {QStringLiteral("Shift+F4"), ID_BROWSER_FIND_NEXT},
                       {QStringLiteral("Ctrl+F4"), ID_LIST_CLOSE}});
  browser_->onEditCurrent = [this] { EditVoucher(); };
  SetBrowser(browser_);
  return CreateList(title, "Dowody wewn", kMenuId);
}

// Lists the ids of the commands in RegisterVoucherMenu, whether enabled or not; a command added to
// that menu needs a case here too.
bool CDwMDI::OwnsCommand(int id) const {
  switch (id) {
    case ID_LIST_NEW:
    case kClone:
    case ID_LIST_EDIT:
    case ID_LIST_DELETE:
    case kPost:
    case kExport:
    case kPrint:
    case ID_BROWSER_FIND:
    case ID_BROWSER_FIND_NEXT:
    case ID_LIST_CLOSE:
    case kTransfer:
      return true;
    default:
      return false;
  }
}

bool CDwMDI::IsCommandEnabled(int id) const {
  switch (id) {
    case kClone:
    case kPost:
    case kPrint:
      return HasRows();
    case kExport:
      return HasRows() && static_cast<bool>(ExportRunner());
    case kTransfer:
      return true;
    default:
      return CListFrame::IsCommandEnabled(id);
  }
}

void CDwMDI::OnCommand(int id) {
  if (IsLoginSecurityOn() && !CheckUserRight(2, 1, firmId_)) return;
  switch (id) {
    case kClone:
      NewVoucher(true);
      return;
    case kPost:
      PostVoucher();
      return;
    case kPrint:
      PrintVoucher();
      return;
    case kExport: {
      // Tested here as well as in IsCommandEnabled, since OnCommand can be called directly: an
      // empty std::function throws when called, and the runner takes the database by reference.
      if (!ExportRunner() || !browser_->Database()) return;
      ExportRunner()(*browser_->Database(), firmId_, year_, vatPayer_, this);
      return;
    }
    case kTransfer:
      RunFirmTransfer(firmId_, 0, name_, address_, "");
      return;
    default:
      CListFrame::OnCommand(id);
  }
}

void CDwMDI::NewVoucher(bool clone) {
  if (clone && !HasRows()) return;
  // Taken before the dialog, which shares the recordset and may move it. OK leads to the row last
  // written, any other answer back to this one.
  const auto mark = browser_->CurrentBookmark();
  CDwDlg dlg(firmId_, year_, *browser_->GetRecordset(), clone ? 1 : 0, this);
  if (dlg.DoModal() == IDOK)
    browser_->ShowRow(browser_->GetRecordset()->GetLastModified());
  else
    browser_->ShowRow(mark);
}

void CDwMDI::EditVoucher() {
  if (!HasRows()) return;
  CDwDlg dlg(firmId_, year_, *browser_->GetRecordset(), 2, this);
  const auto mark = browser_->CurrentBookmark();
  dlg.DoModal();
  browser_->ShowRow(mark);
}

void CDwMDI::DeleteRecord() {
  if (!HasRows()) return;
  // The second button, No, is the default, so a stray Enter deletes nothing.
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) return;
  try {
    browser_->GetRecordset()->Delete();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  browser_->ShowAfterDelete();
}

void CDwMDI::PostVoucher() {
  if (!HasRows()) return;
  if (CheckYearSupported(2005, year_)) return;
  DocRecord doc;
  MakeDocumentFromVoucher(browser_->current, doc);
  ApplyVoucherAccountName(firmId_, browser_->current.postingKind, doc);
  // kBook stands when either set of periods can't be loaded. Otherwise bit 0 of the year's form
  // and the VAT kind in the month of the document decide: form 3 with VAT kind 1 gives 3 & 1 = 1
  // and so kBookVat, form 2 with VAT kind 0 gives kLumpSum. The member vatPayer_ isn't used, as it
  // holds for the firm as a whole and not for a month.
  int kind = regkind::kBook;
  PitPeriods pit;
  VatPeriods vat;
  if (pit.Load(firmId_) && vat.Load(firmId_)) {
    const bool book = (pit.FormForYear(year_) & 1) != 0;
    const bool vatPayer = vat.KindForMonth(PackedYear(doc.DocDate), PackedMonth(doc.DocDate)) != 0;
    kind = book ? (vatPayer ? regkind::kBookVat : regkind::kBook)
                : (vatPayer ? regkind::kLumpSumVat : regkind::kLumpSum);
  }
  ::PostDocument(firmId_, kind, doc, this);
}

void CDwMDI::PrintVoucher() {
  if (!HasRows()) return;
  std::vector<VoucherItem> items;
  try {
    LoadVoucherItems(*browser_->GetRecordset(), items);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    // A failure part way may leave some items read; they are dropped, so the voucher prints with
    // no items rather than with some of them.
    items.clear();
  }
  VoucherPrintFirm firm{firmId_, name_, address_, nip_};
  ::PrintVoucher(firm, browser_->current, items);
}

CDwMDI* OpenInternalVouchers(int year, std::int32_t firmId, const std::string& title,
                             const std::string& key) {
  // The cast also filters by type: a frame of another class under the same key doesn't count, and
  // a new window is built.
  if (auto* open = dynamic_cast<CDwMDI*>(FindChildFrame(-1, key))) {
    ActivateChildFrame(open);
    return open;
  }
  FirmRecord firm;
  if (!firm.Load(firmId)) {
    MsgBox("Brak danych firmy", MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  VatPeriods periods;
  const bool vatPayer = periods.Load(firmId) && periods.AnyFlagged();
  auto* window =
      new CDwMDI(year, firmId, firm.Nip(), firm.fullName.empty() ? firm.ShortName() : firm.fullName,
                 firm.FormatAddress(), vatPayer);
  if (!window->Create(title, key)) {
    delete window;
    return nullptr;
  }
  return window;
}
