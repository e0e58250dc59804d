#include "zus/ui/persons/assocmdi.h"

#include "base/dates/date.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "firms/ui/uikit.h"
#include "payroll/records/recordfields.h"
#include "zus/persons/asorec.h"
#include "zus/ui/periods/freeperiodsdlg.h"
#include "zus/ui/persons/asosheet.h"
#include "zus/ui/settings/pudlg.h"

namespace dao = platform::dao;

namespace {

void RegisterAssocMenu() {
  if (HasMenuResource(CAssocMDI::kMenuId)) return;
  RegisterMenuResource(
      CAssocMDI::kMenuId,
      {{0,
        QStringLiteral("&Tabela"),
        {{ID_LIST_NEW, QStringLiteral("&Dopisz...\tCtrl+D"), {}},
         {ID_LIST_EDIT, QStringLiteral("&Edycja...\tCtrl+Enter"), {}},
         {ID_LIST_DELETE, QStringLiteral("&Usuń\tDel"), {}},
         {0, {}, {}},
         {ID_BROWSER_FIND, QStringLiteral("&Szukaj...\tCtrl+F"), {}},
         {ID_BROWSER_FIND_NEXT, QStringLiteral("Szukaj dalej\tShift+F4"), {}},
         {0, {}, {}},
         {ID_LIST_CLOSE, QStringLiteral("&Zamknij tabelę\tCtrl+F4"), {}}}},
       {0,
        QStringLiteral("&Operacje"),
        {{CAssocMDI::kZusSettings, QStringLiteral("&Indywidualne ustawienia ZUS..."), {}},
         {CAssocMDI::kFreePeriods, QStringLiteral("&Okresy bezskładkowe ZUS..."), {}},
         {CAssocMDI::kNotes, QStringLiteral("Ad&notacje..."), {}},
         {CAssocMDI::kTransfer, QStringLiteral("Przelew..."), {}}}}});
}

}  // namespace

bool CAssocBro::OpenTable(dao::CdbRecordset& rs) {
  try {
    db_.Release();
    OpenOwnerDatabase(db_, ownerId_);
    rs = db_.GetDatabase()->OpenRecordset("aso", dao::dbOpenTable);
    rs.SetIndex("name");
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void CAssocBro::AddColumns() {
  AddColumn(1, "Nazwisko", 120, [this] { return nazwisko; });
  AddColumn(2, "Imię", 90, [this] { return imie1; });
  AddColumn(3, "PESEL", 74, [this] { return pesel; });
}

void CAssocBro::FetchRow() {
  id = 0;
  nazwisko.clear();
  imie1.clear();
  pesel.clear();
  try {
    ReadFieldAsLong(rs_, "id", &id);
    ReadFieldString(rs_, "nazwisko", &nazwisko);
    ReadFieldString(rs_, "imie1", &imie1);
    ReadFieldString(rs_, "PESEL", &pesel);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

void CAssocBro::AfterFill() {
  RecordBrowser::AfterFill();
  hasNotes = false;
  if (!HasRows()) return;
  try {
    std::string notes;
    ReadFieldString(rs_, "notes", &notes);
    hasNotes = !notes.empty();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

CAssocMDI::CAssocMDI(std::int32_t ownerId) : ownerId_(ownerId), browser_(new CAssocBro(ownerId)) {}

bool CAssocMDI::Create(const std::string& title) {
  RegisterAssocMenu();
  BuildMenus(kMenuId, {{QStringLiteral("Ctrl+D"), ID_LIST_NEW},
                       {QStringLiteral("Ins"), ID_LIST_NEW},
                       {QStringLiteral("Del"), ID_LIST_DELETE},
                       {QStringLiteral("Ctrl+Return"), ID_LIST_EDIT},
                       {QStringLiteral("Ctrl+F"), ID_BROWSER_FIND},
                       {QStringLiteral("Shift+F4"), ID_BROWSER_FIND_NEXT},
                       {QStringLiteral("Ctrl+F4"), ID_LIST_CLOSE}});
  browser_->onEditCurrent = [this] { EditPerson(); };
  SetBrowser(browser_);
  if (!CreateList(title, "Assoc", kMenuId)) return false;
  SetDocumentName(QStringLiteral("Assoc"));
  return true;
}

void CAssocMDI::OnMDIActivate(bool active, CChildFrame* other) {
  CListFrame::OnMDIActivate(active, other);
  if (active && (!other || other->GetWindowKind() != kCooperating))
    ReplaceWorkMonthToolButton(GetMainToolBar(), kNotes, QStringLiteral("Adnotacje"));
}

std::string CAssocMDI::GetInstanceKey() const { return AssocWindowKey(ownerId_); }

bool CAssocMDI::HasRows() const { return browser_->HasRows(); }

bool CAssocMDI::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_LIST_NEW:
    case ID_LIST_CLOSE:
      return true;
    case kTransfer:
      return false;  // no transfer of a cooperating person
    case ID_LIST_EDIT:
    case ID_LIST_DELETE:
    case ID_BROWSER_FIND:
    case ID_BROWSER_FIND_NEXT:
    case kZusSettings:
    case kFreePeriods:
    case kNotes:
      return HasRows();
    default:
      return CListFrame::IsCommandEnabled(id);
  }
}

int CAssocMDI::GetCommandCheck(int id) const {
  if (id == kNotes) return HasRows() && browser_->hasNotes ? 1 : 0;
  return CListFrame::GetCommandCheck(id);
}

void CAssocMDI::OnCommand(int id) {
  if (!IsCommandEnabled(id)) return;
  switch (id) {
    case kZusSettings:
      EditZusSettings();
      return;
    case kFreePeriods:
      EditFreePeriods();
      return;
    case kNotes:
      EditNotes();
      return;
    default:
      CListFrame::OnCommand(id);
  }
}

bool CAssocMDI::ReadCurrent(AsoRec& out) {
  out = AsoRec();
  try {
    out.Read(browser_->Table());
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void CAssocMDI::ShowPerson(const AsoRec& r) {
  // The table read anew, so that it holds the row just written.
  browser_->ShowRow({});
  browser_->SeekAndShow(">=", {dao::Variant(r.nazwisko), dao::Variant(r.imie1), DateKey(r.dataUrodz)});
}

void CAssocMDI::NewPerson() {
  CAsoSheet sheet(this);
  if (sheet.DoModal() != IDOK) return;
  AsoRec r;
  sheet.StoreToRecord(r);
  if (!SaveAsoRec(ownerId_, r)) return;
  ShowPerson(r);
}

void CAssocMDI::EditPerson() {
  if (!HasRows()) return;
  AsoRec r;
  if (!ReadCurrent(r)) return;
  CAsoSheet sheet(this);
  sheet.LoadFromRecord(r);
  sheet.IdPage().idLabel = QString::number(r.id);
  if (sheet.DoModal() != IDOK) return;
  sheet.StoreToRecord(r);
  if (!SaveAsoRec(ownerId_, r)) return browser_->ShowRow(browser_->CurrentBookmark());
  ShowPerson(r);
}

void CAssocMDI::DeletePerson() {
  if (!HasRows()) return;
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) return;
  const std::int32_t id = browser_->id;
  const auto at = browser_->CurrentBookmark();
  // The table read anew: from the first row after the delete, at the same
  // row after a failure (shown).
  const bool deleted = DeleteAsoRec(ownerId_, id);
  browser_->ShowRow(deleted ? std::vector<std::uint8_t>() : at);
}

void CAssocMDI::EditNotes() {
  if (!HasRows()) return;
  dao::CdbRecordset& rs = browser_->Table();
  try {
    std::string notes;
    ReadFieldString(rs, "notes", &notes);
    CNoteDlg dlg(Q(browser_->imie1 + " " + browser_->nazwisko), this);
    dlg.text = Q(notes);
    if (dlg.DoModal() != IDOK) return;
    const std::string text = S(dlg.text);
    rs.Edit();
    rs.SetField("notes", TextToVariantOrNull(text));
    rs.Update();
    browser_->hasNotes = !text.empty();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

void CAssocMDI::EditZusSettings() {
  AsoRec r;
  if (!HasRows() || !ReadCurrent(r)) return;
  ZusCoverage coverage;
  coverage.pensionCovered = r.emeryt || r.rent;
  coverage.sicknessCovered = r.chorob || r.wypad;
  if (r.dataSpol) coverage.coveredFrom = CDate(r.dataSpol);
  if (r.dataKonc) coverage.coveredTo = CDate(r.dataKonc);
  coverage.cooperating = true;
  CPUBro bro(ownerId_, r.id, &coverage, this);
  bro.caption = Q(r.imie1 + " " + r.nazwisko + ": ustawienia ZUS");
  bro.DoModal();
}

void CAssocMDI::EditFreePeriods() {
  if (!HasRows()) return;
  EditZusFreePeriods(ownerId_, browser_->id, browser_->imie1, browser_->nazwisko, this);
}

std::string AssocWindowKey(std::int32_t ownerId) { return "Assoc" + std::to_string(ownerId); }

CAssocMDI* OpenAssocWindow(std::int32_t ownerId, const std::string& title) {
  if (auto* open = dynamic_cast<CAssocMDI*>(FindChildFrame(CChildFrame::kCooperating, AssocWindowKey(ownerId)))) {
    ActivateFrame(open);
    return open;
  }
  auto* window = new CAssocMDI(ownerId);
  if (!window->Create(title)) {
    delete window;
    return nullptr;
  }
  return window;
}
