/*
 * Keeps the owners list in memory, shows it in its own window and runs the commands that act on an
 * owner. The rows sit in rows_ and current_ is the cursor that navigation, columns and commands
 * share; saving writes just the owners' IDs in row order. setChanged_ records unsaved edits of
 * that order, which the window asks about when it closes. OnCommand passes list edits to the
 * browser and the remaining commands to RunOwnerCommandOf, which checks rights, asks its questions
 * and calls the handler registered for the command. Reopening a command window at the start goes
 * through the same function, so the same checks apply there.
 */
#include "firms/ui/wslbro.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <algorithm>
#include <map>

#include "base/app/appfiles.h"
#include "base/app/workmonth.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/helpers/windowhelpers.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/firmservices.h"
#include "firms/ownerrecord.h"
#include "firms/ownerset.h"
#include "firms/ownerstore.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/recordbrowser.h"
#include "firms/ui/wslsheet.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"
#include "shell/app/appstate.h"
#include "shell/app/moduleswitches.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/ui/web/uploaddlg.h"
#include "shell/users/rights.h"

namespace dao = platform::dao;

namespace {

// The clipboard data under this type is the owner ID as decimal text, such as "17". Having a type
// of its own keeps ordinary copied text from enabling the paste command.
constexpr const char* kOwnerMime = "application/x-kalder-owner-id";

// The map is a local static, built at the first call, so a handler can be registered from another
// source file's start-up code whatever the initialisation order.
std::map<int, OwnerCommandHandler>& OwnerHandlers() {
  static std::map<int, OwnerCommandHandler> handlers;
  return handlers;
}

MenuItemDef Item(int id, const char* text) { return {id, QString::fromUtf8(text), {}}; }
// Command 0 marks separators and submenu heads alike, so a real command must have a nonzero ID.
MenuItemDef Separator() { return {0, {}, {}}; }

// The owners window's menu as the modules offer it.
std::vector<MenuItemDef> OwnersMenu() {
  std::vector<MenuItemDef> owners = {
      Item(ID_LIST_NEW, "&Nowy..."),
      Item(ID_LIST_EDIT, "&Edycja..."),
      Item(ID_LIST_DELETE, "S&kasuj dane"),
      Separator(),
      {0,
       QStringLiteral("Oznaczenia barwne"),
       {Item(kCmdSetMarking, "&Ustaw bieżące"), Item(kCmdEditMarkingSet, "&Edytuj zestaw"),
        Item(kCmdClearMarkings, "&Wyczyść wszystkie")}},
      Item(kCmdAllFromDatabase, "Wszystkie z bazy"),
      Item(kCmdPickFromDatabase, "Dobierz z bazy..."),
      {0,
       QStringLiteral("Uporządkuj wg"),
       {Item(kCmdSortByName, "&Nazwisk"), Item(kCmdSortByNip, "N&IP-ów")}},
      Item(kCmdCutRow, "Wy&tnij pozycję"),
      Item(kCmdPasteRow, "Wklej pozycję"),
      Item(kCmdSaveSet, "Zapisz zestaw"),
      Separator(),
      Item(kCmdOwnerIncomeTax, "Podatek dochodowy..."),
      Item(kCmdDeclarationRegister, "Rejestr deklaracji..."),
      Item(kCmdUploadToPortal, "Załaduj dokument do Witryny..."),
      Separator(),
      Item(ID_BROWSER_FIND, "&Szukaj..."),
      Item(ID_BROWSER_FIND_NEXT, "Szukaj dalej"),
      Separator(),
      Item(kCmdCloseWindow, "&Zamknij"),
  };
  std::vector<MenuItemDef> menu = {{0, QStringLiteral("&Właściciele"), owners}};
  // RegisterOwnerCommandWindows searches this same menu, so a command left out here because its
  // module is off is not reopened at the start either.
  if (ModuleSwitches.payroll) {
    menu.push_back({0,
                    QStringLiteral("&ZUS"),
                    {Item(kCmdCooperating, "Osoby &współpracujące..."),
                     Item(kCmdOwnerZusSettings, "&Indywidualne ustawienia ZUS..."),
                     Item(kCmdZusPayer, "Kto płaci składki ZUS..."),
                     Item(kCmdContributionHolidays, "Wakacje składkowe..."),
                     Item(kCmdZusFreePeriods, "&Okresy bezskładkowe ZUS..."), Separator(),
                     Item(kCmdOwnerDraReport, "Raport..."),
                     Item(kCmdOwnerDraExport, "Eksportuj do programu Płatnik...")}});
  }
  if (ModuleSwitches.bookkeeping) {
    menu.push_back({0,
                    QStringLiteral("Po&jazdy"),
                    {Item(kCmdVehicles, "&Pojazdy..."),
                     Item(kCmdVehicleExpenses, "Wydatki z tytułu &używania pojazdów...")}});
  }
  menu.push_back({0,
                  QStringLiteral("Ko&nserwacja"),
                  {Item(kCmdExportOwnerDb, "&Eksportuj bazę danych właściciela..."),
                   {0,
                    QStringLiteral("Importuj bazę danych właściciela"),
                    {Item(kCmdImportNewOwner, "Utwórz nowego właściciela..."),
                     Item(kCmdImportOverOwner, "Nadpisz bieżącego właściciela...")}}}});
  return menu;
}

// The window's constructor calls this, so the menu follows the module switches as they stand when
// a window is made.
void RegisterOwnersMenu() { RegisterMenuResource(kOwnersMenu, OwnersMenu()); }

// Looks through nested submenus as well, which is how the import commands two levels down are
// found. Ask for nonzero IDs, since 0 matches the first separator or submenu head.
bool MenuHolds(const std::vector<MenuItemDef>& items, int command) {
  return std::any_of(items.begin(), items.end(), [command](const MenuItemDef& item) {
    return item.command == command || MenuHolds(item.children, command);
  });
}

// The first name decides between equal surnames, so "Nowak Adam" comes before "Nowak Jan". Both
// parts use Polish collation rather than byte order.
bool OwnerRowLess(const OwnerRow& a, const OwnerRow& b) {
  const int bySurname = platform::win::ComparePolish(a.surname, b.surname, false);
  if (bySurname != 0) return bySurname < 0;
  return platform::win::ComparePolish(a.firstName, b.firstName, false) < 0;
}

// The owners of table Wsl in name order, for "Dobierz z bazy...".
class WslPickBro : public RecordBrowser {
 public:
  // Holds the record fetched last; PickOwner reads the chosen owner's ID from here after the
  // dialog closes.
  OwnerRow row;
  void FetchRow() override {
    // Starting from an empty row leaves nothing of the previous owner behind, including the code,
    // phone and marking that are not read here.
    row = OwnerRow{};
    ReadFieldAsLong(rs_, "ID", &row.id);
    ReadFieldString(rs_, "NAZWISKO", &row.surname);
    ReadFieldString(rs_, "IMIE1", &row.firstName);
    ReadFieldString(rs_, "NIP", &row.nip);
  }

 protected:
  bool OpenTable(dao::CdbRecordset& rs) override {
    dao::CdbDatabase* db = GetMainDatabase();
    if (!db) return false;
    try {
      // The recordset has to be of the table type, because DAO allows an index to be set just on
      // that type. The index then gives the reading order without a sort.
      rs = db->OpenRecordset("Wsl", dao::dbOpenTable, dao::dbReadOnly);
      rs.SetIndex("NAZWA");
      return true;
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return false;
    }
  }
  void AddColumns() override {
    AddColumn(1, "Nazwisko", 120, [this] { return row.surname; });
    AddColumn(2, "Imię", 60, [this] { return row.firstName; });
    AddColumn(3, "NIP", 60, [this] { return row.nip; });
  }
};

}  // namespace

bool OwnerRow::Load(std::int32_t ownerId) {
  OwnerRecord owner;
  if (!owner.Load(ownerId)) return false;
  // The fields are assigned after the load has succeeded, so a failed load leaves the row as it
  // was. ReloadRow relies on this to keep showing the old texts of an owner it cannot read.
  id = owner.id;
  nip = owner.Nip();
  surname = owner.Surname();
  firstName = owner.FirstName();
  code = owner.Code();
  phone = owner.Phone();
  marking = owner.Marking();
  return true;
}

void SetOwnerCommandHandler(int command, OwnerCommandHandler handler) {
  // An empty handler withdraws the command, which IsCommandEnabled then shows as disabled; a
  // second handler for the same command replaces the first.
  if (handler)
    OwnerHandlers()[command] = std::move(handler);
  else
    OwnerHandlers().erase(command);
}

bool HasOwnerCommandHandler(int command) { return OwnerHandlers().count(command) != 0; }

// The list.

// The owners' colour markings are kept in the database folder's "wsl.pal".
CWslBro::CWslBro() : CBrowser(platform::win::JoinPath(GetDataFolder(), "wsl.pal")) {}

bool CWslBro::OnCreate() {
  if (!CBrowser::OnCreate()) return false;
  // The set is read before any column exists, so loading here must not depend on columns being in
  // place.
  if (!LoadSet()) return false;
  const struct {
    unsigned id;
    const char* title;
    int width;
    std::string OwnerRow::*field;
  } columns[] = {{1, "NIP", 56, &OwnerRow::nip},
                 {2, "Nazwisko", 120, &OwnerRow::surname},
                 {3, "Imię", 60, &OwnerRow::firstName},
                 {4, "Kod", 24, &OwnerRow::code},
                 {5, "Tel.", 56, &OwnerRow::phone}};
  for (const auto& c : columns) {
    // The member pointer is copied into a local that the lambda captures by value, since the array
    // and the loop reference are gone by the time a column asks for its text.
    auto field = c.field;
    AdoptColumn(std::make_unique<FnColumn>([this, field] {
                  // The row is looked up at each call, so the text follows current_ as the browser
                  // moves it, and is empty when there is no row.
                  const OwnerRow* row = Current();
                  return row ? row->*field : std::string();
                }),
                c.id, c.title, c.width, 0);
  }
  return true;
}

bool CWslBro::LoadSet() {
  std::vector<std::int32_t> ids;
  const OwnerSetStatus status = LoadOwnerSet(ids);
  if (status == OwnerSetStatus::Failed) return false;
  if (status == OwnerSetStatus::Missing) {
    // Showing all owners because no set exists is not an edit by the user, hence false: the
    // closing question stays away.
    LoadAllOwners(false);
    return true;
  }
  rows_.clear();
  for (std::int32_t id : ids) {
    OwnerRow row;
    // An owner gone since is left out; the file keeps him until saved.
    if (row.Load(id)) rows_.push_back(row);
  }
  // The cursor goes back to the first row, as an old index would have no meaning in the newly read
  // list.
  current_ = 0;
  setChanged_ = false;
  return true;
}

// Used both for the command "Wszystkie z bazy" (reset true) and as the fallback of LoadSet (reset
// false). Without a database the list ends up empty.
void CWslBro::LoadAllOwners(bool reset) {
  rows_.clear();
  current_ = 0;
  dao::CdbDatabase* db = GetMainDatabase();
  if (db) {
    try {
      dao::CdbRecordset rs = db->OpenRecordset("SELECT ID FROM Wsl", dao::dbOpenSnapshot);
      // The IDs are collected first and the owners loaded afterwards, so no owner is read while
      // the loop is still stepping through the recordset.
      std::vector<std::int32_t> ids;
      for (; !rs.GetEOF(); rs.MoveNext()) {
        std::int32_t id = 0;
        ReadFieldAsLong(rs, "ID", &id);
        ids.push_back(id);
      }
      for (std::int32_t id : ids) {
        OwnerRow row;
        if (row.Load(id)) rows_.push_back(row);
      }
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
    }
  }
  // Sorting comes after the error handling, so the owners read before a database error are shown
  // in order too.
  std::stable_sort(rows_.begin(), rows_.end(), OwnerRowLess);
  // LoadSet calls this during OnCreate, before the columns are added, so the repaint and the
  // change mark are left to the user's command.
  if (reset) {
    setChanged_ = true;
    Show();
  }
}

bool CWslBro::SaveSet() {
  std::vector<std::int32_t> ids;
  // The IDs go out in row order, so a sort or a paste position survives in the saved set.
  for (const OwnerRow& r : rows_) ids.push_back(r.id);
  if (!SaveOwnerSet(ids)) return false;
  // The flag is cleared after a successful save; a failed one leaves it up and the closing
  // question still comes.
  setChanged_ = false;
  return true;
}

void CWslBro::SortBy(int kind) {
  if (rows_.empty()) return;
  // Sorting moves rows under the cursor, so the owner's ID is remembered and SelectOwner finds his
  // new index, also repainting the list.
  const std::int32_t id = rows_[static_cast<std::size_t>(current_)].id;
  // NIPs compare as text, character by character: "1010000000" precedes "525", and empty ones come
  // first. The stable sort keeps the earlier order among equal NIPs, so sorting by name and then
  // by NIP leaves owners without a NIP in name order.
  if (kind == 2)
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const OwnerRow& a, const OwnerRow& b) { return a.nip < b.nip; });
  else
    std::stable_sort(rows_.begin(), rows_.end(), OwnerRowLess);
  setChanged_ = true;
  SelectOwner(id);
}

// Takes the owner out of the list and puts his ID on the clipboard; his record in the database is
// not touched.
void CWslBro::CutRow() {
  const OwnerRow* row = Current();
  if (!row) return;
  auto* data = new QMimeData;
  // The ID is read before RemoveCurrentRow, because row points into rows_ and is no longer valid
  // after the erase.
  data->setData(QString::fromLatin1(kOwnerMime), QByteArray::number(row->id));
  // The clipboard takes ownership of data, so it must not be deleted here.
  QApplication::clipboard()->setMimeData(data);
  RemoveCurrentRow();
  setChanged_ = true;
}

bool CWslBro::CanPaste() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasFormat(QString::fromLatin1(kOwnerMime));
}

void CWslBro::PasteRow() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // Checked again although CanPaste governs the menu, as another program may have changed the
  // clipboard since the menu was updated.
  if (!data || !data->hasFormat(QString::fromLatin1(kOwnerMime))) return;
  bool ok = false;
  // The ID has to be taken out before the clipboard is cleared, since clearing it destroys the
  // data object.
  const std::int32_t id = data->data(QString::fromLatin1(kOwnerMime)).toInt(&ok);
  // A row pastes once; what it named is read again.
  QApplication::clipboard()->clear();
  OwnerRow row;
  if (!ok || !row.Load(id)) return;
  // The pasted row goes in front of the current one and becomes current: with current_ 2 it lands
  // at index 2 and the former row 2 moves to 3.
  InsertRow(row, current_);
  setChanged_ = true;
}

void CWslBro::AddOwner(std::int32_t ownerId) {
  // An owner already in the list is just selected, which keeps him from appearing twice and leaves
  // the change flag alone.
  if (SelectOwner(ownerId)) return;
  OwnerRow row;
  if (!row.Load(ownerId)) return;
  // A new owner goes to the end, whatever the present sort order.
  InsertRow(row, static_cast<int>(rows_.size()));
  setChanged_ = true;
}

void CWslBro::InsertRow(const OwnerRow& row, int index) {
  // Clamping admits an index equal to the row count, which appends, and turns the -1 that GoLast
  // leaves in an empty list into 0.
  index = std::clamp(index, 0, static_cast<int>(rows_.size()));
  rows_.insert(rows_.begin() + index, row);
  current_ = index;
  Show();
}

void CWslBro::RemoveCurrentRow() {
  if (rows_.empty()) return;
  rows_.erase(rows_.begin() + current_);
  // Removing the last of three rows (current_ 2) leaves two, so the cursor steps back to 1;
  // elsewhere the next row moves up under the cursor. When the list becomes empty this gives -1,
  // which the next line makes 0.
  if (current_ >= static_cast<int>(rows_.size())) current_ = static_cast<int>(rows_.size()) - 1;
  if (current_ < 0) current_ = 0;
  Show();
}

// Works on the owners in the list; those outside the user's set keep their markings. The set
// itself does not change, so setChanged_ stays as it is.
void CWslBro::ClearAllMarkings() {
  for (OwnerRow& row : rows_) {
    if (row.marking == 0) continue;
    // An owner the user has no right to edit is passed over and the loop goes on with the others.
    if (IsLoginSecurityOn() && !GetCurrentUser()->HasRight(3, 1, row.id, false)) continue;
    // The row is cleared after the stored marking has been, so the list keeps showing a colour
    // that could not be removed.
    if (SetOwnerMarking(row.id, 0)) row.marking = 0;
  }
  Show();
}

bool CWslBro::ReloadRow(std::int32_t ownerId) {
  for (OwnerRow& row : rows_) {
    if (row.id != ownerId) continue;
    const bool found = row.Load(ownerId);
    Show();
    return found;
  }
  // False therefore has two meanings for the caller: the owner is not listed, or he is listed but
  // could not be loaded.
  return false;
}

bool CWslBro::SelectOwner(std::int32_t ownerId) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].id == ownerId) {
      current_ = static_cast<int>(i);
      Show();
      return true;
    }
  }
  // The list is repainted even when the owner is not found, with the cursor left where it was.
  Show();
  return false;
}

// The pointer leads into rows_ and stays valid until the rows are next inserted, erased, sorted or
// reloaded; callers that go on to change the list copy the ID first. Null means an empty list or a
// cursor outside it.
const OwnerRow* CWslBro::Current() const {
  if (current_ < 0 || current_ >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<std::size_t>(current_)];
}

// Methods that change rows_ or select an owner end here, so the view and the onEdit listener see
// the finished state.
void CWslBro::Show() {
  Refill();
  viewport()->update();
  if (onEdit) onEdit();
}

// The bookmark is a row index, not an owner, so it means the same row just while the list is
// unchanged. There is one slot, and a second save overwrites the first.
bool CWslBro::SaveBookmark() {
  bookmark_ = current_;
  return true;
}
bool CWslBro::RestoreBookmark() {
  current_ = bookmark_;
  return true;
}
// Pulls a stray cursor back into the list, for instance after a bookmark was restored to a longer
// list. False means there is no row to stand on.
bool CWslBro::IsPositionValid() {
  if (current_ < 0) return GoFirst();
  if (current_ >= static_cast<int>(rows_.size())) return GoLast();
  return true;
}
bool CWslBro::GoFirst() {
  current_ = 0;
  return !rows_.empty();
}
bool CWslBro::GoLast() {
  // In an empty list this leaves -1; Current, GoNext and InsertRow all cope with that value.
  current_ = static_cast<int>(rows_.size()) - 1;
  return current_ >= 0;
}
bool CWslBro::GoPrev() {
  // At the first row the cursor stays put and false tells the browser that the edge is reached;
  // GoNext does the same at the last row.
  if (current_ <= 0) return false;
  --current_;
  return true;
}
bool CWslBro::GoNext() {
  if (current_ + 1 >= static_cast<int>(rows_.size())) return false;
  ++current_;
  return true;
}
void CWslBro::EditCurrent() {
  // The list does not know its window, so it climbs the parents to find it and goes through the
  // window's own enabling check and command, as the menu would.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* frame = qobject_cast<CWslBroMDI*>(w)) {
      if (frame->IsCommandEnabled(ID_LIST_EDIT)) frame->OnCommand(ID_LIST_EDIT);
      return;
    }
}
unsigned char CWslBro::GetRowMarking() {
  const OwnerRow* row = Current();
  return row ? row->marking : 0;
}
bool CWslBro::SetRowMarking(unsigned char marking) {
  // Rights are not checked here: OnCommand asks for right (3, 1) before it opens the choice of
  // marking.
  if (current_ < 0 || current_ >= static_cast<int>(rows_.size())) return false;
  OwnerRow& row = rows_[static_cast<std::size_t>(current_)];
  if (!SetOwnerMarking(row.id, marking)) return false;
  row.marking = marking;
  return true;
}

// The window.

CWslBroMDI::CWslBroMDI() : browser_(new CWslBro) {
  // The menu resource must be registered before BuildMenus, which looks it up by kOwnersMenu.
  RegisterOwnersMenu();
  BuildMenus(kOwnersMenu, {{QStringLiteral("Ins"), ID_LIST_NEW},
                           {QStringLiteral("Ctrl+Return"), ID_LIST_EDIT},
                           {QStringLiteral("Ctrl+Del"), ID_LIST_DELETE},
                           {QStringLiteral("Ctrl+X"), kCmdCutRow},
                           {QStringLiteral("Ctrl+V"), kCmdPasteRow},
                           {QStringLiteral("Ctrl+F"), ID_BROWSER_FIND},
                           {QStringLiteral("Shift+F4"), ID_BROWSER_FIND_NEXT},
                           {QStringLiteral("Ctrl+F4"), kCmdCloseWindow}});
  SetBrowser(browser_);
  SetDocumentName(QStringLiteral("Wsl"));
}

bool CWslBroMDI::Create() { return CreateList("Właściciele", "Właściciele", kOwnersMenu); }

bool CWslBroMDI::HasRows() const { return browser_->Current() != nullptr; }

void CWslBroMDI::AskSaveSet() {
  // Answering No leaves the flag set and the saved set as it was.
  if (!browser_->IsSetChanged()) return;
  if (MsgBox("Zestaw właścicieli został zmieniony. Czy go zapisać?", MB_YESNO | MB_ICONQUESTION) ==
      IDYES)
    browser_->SaveSet();
}

void CWslBroMDI::closeEvent(QCloseEvent* event) {
  // The question comes before the base class handles the closing, while the list still exists and
  // can be saved.
  AskSaveSet();
  ListFrame::closeEvent(event);
}

// Commands fall into groups: those that need nothing, those that need a row, those that need a
// handler, and those that need both. The rest are left to ListFrame.
bool CWslBroMDI::IsCommandEnabled(int id) const {
  const bool rows = HasRows();
  switch (id) {
    case kCmdAllFromDatabase:
    case kCmdPickFromDatabase:
    case kCmdSaveSet:
    case kCmdEditMarkingSet:
      return true;
    case kCmdPasteRow:
      return browser_->CanPaste();
    case kCmdImportNewOwner:
      // Importing a new owner works on an empty list as well, so it depends on its handler alone
      // and not on a selected row.
      return HasOwnerCommandHandler(id);
    case kCmdSortByName:
    case kCmdSortByNip:
    case kCmdCutRow:
    case kCmdUploadToPortal:
    case kCmdSetMarking:
    case kCmdClearMarkings:
      return rows;
    case kCmdCooperating:
    case kCmdOwnerZusSettings:
    case kCmdZusPayer:
    case kCmdContributionHolidays:
    case kCmdZusFreePeriods:
    case kCmdOwnerDraReport:
    case kCmdOwnerDraExport:
    case kCmdVehicles:
    case kCmdVehicleExpenses:
    case kCmdExportOwnerDb:
    case kCmdImportOverOwner:
    case kCmdDeclarationRegister:
    case kCmdOwnerIncomeTax:
      return rows && HasOwnerCommandHandler(id);
    default:
      return ListFrame::IsCommandEnabled(id);
  }
}

void CWslBroMDI::OnCommand(int id) {
  switch (id) {
    case kCmdAllFromDatabase:
      browser_->LoadAllOwners(true);
      break;
    case kCmdPickFromDatabase:
      PickOwner();
      break;
    case kCmdSortByName:
      browser_->SortBy(1);
      break;
    case kCmdSortByNip:
      browser_->SortBy(2);
      break;
    case kCmdCutRow:
      browser_->CutRow();
      break;
    case kCmdPasteRow:
      browser_->PasteRow();
      break;
    case kCmdSaveSet:
      browser_->SaveSet();
      break;
    case kCmdSetMarking:
      if (const OwnerRow* row = browser_->Current(); row && RightAllowed(3, 1, row->id))
        browser_->ChooseRowMarking();
      break;
    case kCmdEditMarkingSet:
      if (RequireAdministrator()) browser_->EditMarkingSet();
      break;
    case kCmdClearMarkings:
      browser_->ClearAllMarkings();
      break;
    case kCmdUploadToPortal:
      // The upload dialog checks the owner's right (3, 5) itself.
      if (const OwnerRow* row = browser_->Current()) ShowUploadDialog(1, row->id, row->nip);
      break;
    case ID_LIST_NEW:
    case ID_LIST_EDIT:
    case ID_LIST_DELETE:
    case ID_BROWSER_FIND:
    case ID_BROWSER_FIND_NEXT:
    case kCmdCloseWindow:
      ListFrame::OnCommand(id);
      break;
    default:
      // The commands handled by other modules come through here; an ID without a handler ends in
      // RunOwnerCommandOf with nothing done.
      RunOwnerCommand(id);
      break;
  }
  // A command may have moved rows, the cursor or the clipboard contents, on which the enabled
  // state of the menu items depends.
  UpdateMenus();
}

void CWslBroMDI::AfterAddOrDelete() {
  // The saved set follows added and deleted owners unless it holds unsaved
  // changes, which wait for the closing question.
  if (!browser_->IsSetChanged()) browser_->SaveSet();
}

void CWslBroMDI::AddRecord() {
  if (!RequireAdministrator()) return;
  const std::int32_t id = RunOwnerSheet(0, true, this);
  if (!id) return;
  // AddOwner raises the change flag itself, so the earlier value is put back. If it was false,
  // AfterAddOrDelete saves the set at once; if true, the new owner waits with the user's other
  // changes.
  const bool changed = browser_->IsSetChanged();
  browser_->AddOwner(id);
  browser_->SetSetChanged(changed);
  AfterAddOrDelete();
}

void CWslBroMDI::EditRecord() {
  const OwnerRow* row = browser_->Current();
  if (!row) return;
  // The ID is copied because row points into rows_, which may change while the sheet is open.
  const std::int32_t ownerId = row->id;
  if (!RightAllowed(3, 1, ownerId)) return;
  // Without right (3, 2) the sheet still opens, with its shares locked.
  const bool shares = !IsLoginSecurityOn() || GetCurrentUser()->HasRight(3, 2, ownerId, false);
  if (RunOwnerSheet(ownerId, shares, this)) browser_->ReloadRow(ownerId);
}

void CWslBroMDI::DeleteRecord() {
  const OwnerRow* row = browser_->Current();
  if (!row) return;
  const std::int32_t ownerId = row->id;
  if (!RightAllowed(3, 4, ownerId)) return;
  if (MsgBox("Czy na pewno skasować dane tego właściciela?\nSkasowane zostaną nie tylko dane "
             "osobowe, ale również cała historia właściciela z tego i poprzednich lat.",
             MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES)
    return;
  // The row leaves the list after the database deletion has succeeded, so a failure keeps the
  // owner in view.
  if (!DeleteOwner(ownerId)) return;
  const bool changed = browser_->IsSetChanged();
  browser_->RemoveCurrentRow();
  browser_->SetSetChanged(changed);
  AfterAddOrDelete();
}

void CWslBroMDI::PickOwner() {
  auto* pick = new WslPickBro;
  BrowserPickDlg dlg(0, QStringLiteral("Wybierz właściciela"), pick, "Właściciele (dialog)", this);
  // OK in an empty table would leave the row buffer with ID 0, hence the check for rows.
  if (dlg.DoModal() != IDOK || !pick->HasRows()) return;
  browser_->AddOwner(pick->row.id);
}

namespace {

// An owner's command as the owners window runs it, for the owner (0 for the
// import of a new one) in the month (0: the working month): the rights and
// the questions before it, then its handler; the handler's answer, -1 when
// the command did not run.
std::int32_t RunOwnerCommandOf(int id, std::int32_t ownerId, QWidget* parent, int inYear, int inMonth) {
  // Importing a new owner is the one command that runs without an owner.
  if (id != kCmdImportNewOwner && ownerId == 0) return -1;
  const auto handler = OwnerHandlers().find(id);
  if (handler == OwnerHandlers().end()) return -1;
  OwnerCommandArgs args;
  args.parent = parent;
  OwnerRecord owner;
  if (ownerId != 0) {
    // The owner is read afresh from the database, so the handler gets his current data rather than
    // the texts in the list.
    if (!owner.Load(ownerId)) return -1;
    args.ownerId = owner.id;
    args.surname = owner.Surname();
    args.firstName = owner.FirstName();
    args.code = owner.Code();
    args.nip = owner.Nip();
    args.zusShortName = owner.ZusShortName();
  }
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  // A given month counts when both its parts are usable; 0, 0 from the window or 2024, 13 from a
  // damaged name fall back to the working month with monthGiven false.
  if (inYear > 0 && inMonth >= 1 && inMonth <= 12) {
    year = static_cast<short>(inYear);
    month = static_cast<std::uint8_t>(inMonth);
    args.monthGiven = true;
  }
  args.year = year;
  args.month = month;
  switch (id) {
    case kCmdCooperating:
    case kCmdOwnerZusSettings:
    case kCmdZusPayer:
    case kCmdZusFreePeriods:
      if (!RightAllowed(3, 6, args.ownerId)) return -1;
      break;
    case kCmdContributionHolidays:
      if (!RightAllowed(3, 6, args.ownerId)) return -1;
      // The year is that of the month chosen above: 2023 gets the message, 2024 goes on to the
      // handler.
      if (year < 2024) {
        MsgBox("Z wakacji składkowych nie można było korzystać przed 2024 r.",
               MB_OK | MB_ICONINFORMATION);
        return -1;
      }
      break;
    case kCmdOwnerDraReport:
    case kCmdOwnerDraExport: {
      if (!RightAllowed(3, 6, args.ownerId)) return -1;
      const std::string payer = owner.PayerFirm();
      // The payer is stored as text, and atol makes 0 of an empty one, which means no firm pays
      // for him. "12" would give the message naming firm 12.
      const std::int32_t payerId = static_cast<std::int32_t>(std::atol(payer.c_str()));
      if (payerId != 0) {
        MsgBox("Płatnikiem dla tego właściciela jest firma " + GetFirmShortName(payerId) +
                   ", więc to dla niej należy sporządzić ZUS DRA",
               MB_OK | MB_ICONINFORMATION);
        return -1;
      }
      if (!AskMonth(&year, &month, false, false)) return -1;
      // The user may have picked another month in the question, so the arguments filled earlier
      // are overwritten.
      args.year = year;
      args.month = month;
      // The limit is tested after the question, once the year is known, and concerns the export
      // alone: a report for 2021 still runs.
      if (id == kCmdOwnerDraExport && year < 2022) {
        MsgBox("Tej operacji nie można wykonać dla roku wcześniejszego niż 2022",
               MB_OK | MB_ICONEXCLAMATION);
        return -1;
      }
      break;
    }
    case kCmdExportOwnerDb:
    case kCmdVehicles:
    case kCmdVehicleExpenses:
      if (!RightAllowed(3, 1, args.ownerId)) return -1;
      break;
    case kCmdDeclarationRegister:
      if (!RightAllowed(3, 9, args.ownerId)) return -1;
      break;
    case kCmdOwnerIncomeTax:
      if (!RightAllowed(3, 3, args.ownerId)) return -1;
      break;
    case kCmdImportNewOwner:
      if (!RequireAdministrator()) return -1;
      // The window passes the selected owner's ID even for this command, so the arguments are
      // emptied to keep his data out of the import of a new one.
      args = OwnerCommandArgs{};
      args.parent = parent;
      break;
    case kCmdImportOverOwner: {
      if (!RequireAdministrator()) return -1;
      const std::string path = GetOwnerDatabasePath(args.ownerId);
      // The database must be free both in this program's pool and as a file, because the import
      // replaces it.
      if (IsPooledDatabaseInUse(path) || IsFileInUse(path)) {
        MsgBox(
            "Nie można nadpisać bazy danych właściciela, bo jest ona aktualnie w użyciu.\n"
            "Pozamykaj wszystkie okna związane z tym właścicielem na wszystkich komputerach.",
            MB_OK | MB_ICONEXCLAMATION);
        return -1;
      }
      break;
    }
    // A command with a handler but no case here does not run, so a new one needs a case in this
    // switch as well as places in OwnersMenu and IsCommandEnabled.
    default:
      return -1;
  }
  return handler->second(args);
}

// The owners window's command windows come back at the next start:
// "Właściciel:<command>:<owner>:<year>:<month>".
constexpr const char* kOwnerCommandWindowKind = "Właściciel";

}  // namespace

void CWslBroMDI::RunOwnerCommand(int id) {
  const OwnerRow* current = browser_->Current();
  const std::int32_t ownerId = current ? current->id : 0;
  short year = 0;
  std::uint8_t month = 0;
  // Read before the command runs, so the window's name carries the month that was working when the
  // command was given.
  GetWorkMonth(&year, &month);
  // The watch has to exist before the handler runs, as it reports the windows opened and the modal
  // dialogs run since its creation.
  const OpenedFramesWatch watch;
  const std::int32_t result = RunOwnerCommandOf(id, ownerId, this, 0, 0);
  // -1 means the command did not run; 0 is a normal answer and goes on, so that its windows still
  // get their names.
  if (result < 0) return;
  // A command that asked nothing opens its windows again at the next start.
  if (ownerId != 0 && watch.ModalRunsSince() == 0)
    CMainFrame::NameOpenedWindows(watch.Opened(), OwnerCommandWindowName(id, ownerId, year, month));
  if (id == kCmdImportNewOwner && result) {
    const bool changed = browser_->IsSetChanged();
    browser_->AddOwner(result);
    browser_->SetSetChanged(changed);
    AfterAddOrDelete();
  } else if (id == kCmdImportOverOwner && result) {
    // The import may have brought another name, NIP or marking, so the listed row is read again.
    browser_->ReloadRow(ownerId);
  }
}

// Command 32816 for owner 7 in May 2024 gives "Właściciel:32816:7:2024:5". The order must match
// the parser in RegisterOwnerCommandWindows.
QString OwnerCommandWindowName(int command, std::int32_t ownerId, int year, int month) {
  return QStringLiteral("%1:%2:%3:%4:%5")
      .arg(QString::fromUtf8(kOwnerCommandWindowKind))
      .arg(command)
      .arg(ownerId)
      .arg(year)
      .arg(month);
}

void RegisterOwnerCommandWindows() {
  CMainFrame::RegisterDocumentWindowKind(
      QString::fromUtf8(kOwnerCommandWindowKind), [](CMainFrame& frame, const QStringList& parts) -> QWidget* {
        // The kind itself is not among the parts, which leaves four numbers: command, owner, year
        // and month.
        if (parts.size() != 4) return nullptr;
        bool ok[4] = {};
        const int id = parts[0].toInt(&ok[0]);
        const std::int32_t ownerId = parts[1].toInt(&ok[1]);
        const int year = parts[2].toInt(&ok[2]);
        const int month = parts[3].toInt(&ok[3]);
        // The two imports change databases, so they are refused here even if a stored name asks
        // for them.
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || ownerId <= 0 || id == kCmdImportNewOwner ||
            id == kCmdImportOverOwner)
          return nullptr;
        // Only what the owners window offers now: its modules (as its own
        // tab's) and the menu they build (ZUS with the payroll, vehicles
        // with the book-keeping).
        if (!(ModuleSwitches.bookkeeping || ModuleSwitches.payroll) || !MenuHolds(OwnersMenu(), id)) return nullptr;
        const OpenedFramesWatch watch;
        // The rights are checked again here, so a user who has since lost one does not get the
        // window back.
        if (RunOwnerCommandOf(id, ownerId, &frame, year, month) < 0) return nullptr;
        const std::vector<CChildFrame*> opened = watch.Opened();
        // One window can be returned per name, so the first is taken when the handler opened
        // several; null says that none was opened.
        return opened.empty() ? nullptr : opened.front();
      });
}

// The key is the same "Wsl" that GetInstanceKey returns.
CWslBroMDI* OpenOwnersWindow() { return OpenListWindow<CWslBroMDI>(CChildFrame::kOwners, "Wsl"); }
