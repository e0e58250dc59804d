/*
 * Shows a FirmSet as a grid in which the set's position is the grid's row. Each column keeps a
 * pointer to the grid and a plain function, and works out its value from whichever row is current
 * when it is asked. The constructor only wires this up and registers the row menu; OnCreate loads
 * the rows and then adds the columns.
 */
#include "firmlist/ui/firmbrowser.h"

#include "base/app/appfiles.h"
#include "base/app/workmonth.h"
#include "baseui/ui/helpers/menuresources.h"
#include "firmlist/firmmenu.h"
#include "firms/firmservices.h"
#include "shell/firms/firmcommandids.h"

namespace {

std::string RowNip(const FirmRow& r) { return r.nip; }
std::string RowName(const FirmRow& r) { return r.shortName; }
std::string RowPhone(const FirmRow& r) { return r.phone; }
std::string RowAlias(const FirmRow& r) { return r.alias; }
bool RowLegal(const FirmRow& r) { return r.legalPerson != 0; }
// Ticked when any VAT period is flagged, whatever the working year, unlike the documentation
// column.
bool RowVat(const FirmRow& r) { return r.vatPeriods.AnyFlagged(); }

// Every grid calls this when built, but the menu is registered under its ID just once.
void RegisterFirmRowMenu() {
  if (HasMenuResource(firmcmd::kRowMenuId)) return;
  std::vector<MenuItemDef> items;
  for (const MenuNode& node : FirmRowMenuDefinition())
    items.push_back({node.command, QString::fromStdString(node.text), {}});
  RegisterMenuResource(firmcmd::kRowMenuId, {{0, QStringLiteral("Firma"), items}});
}

}  // namespace

std::string FirmDocumentationText(const FirmRow& row) {
  short year = 0;
  GetWorkMonth(&year, nullptr);
  // Only the lowest bit counts: form 3 gives "księga", while 2 or 0 gives "ryczałt".
  return (row.pitPeriods.FormForYear(year) & 1) != 0 ? "księga" : "ryczałt";
}

std::string CFirmaBro::TextColumn::GetText() const {
  const FirmRow* row = owner->CurrentRow();
  return row ? get(*row) : std::string();
}

bool CFirmaBro::CheckColumn::GetValue() const {
  const FirmRow* row = owner->CurrentRow();
  return row && get(*row);
}

CFirmaBro::CFirmaBro(bool setMode)
    : CBrowser(GetPalettePath("firmy")),
      set_(setMode),
      nip_(this, RowNip),
      name_(this, RowName),
      phone_(this, RowPhone),
      legal_(this, RowLegal),
      kind_(this, FirmDocumentationText),
      vat_(this, RowVat),
      alias_(this, RowAlias) {
  RegisterFirmRowMenu();
  rowMenuId = firmcmd::kRowMenuId;
}

CFirmaBro::~CFirmaBro() = default;

bool CFirmaBro::OnCreate() {
  // Loading comes first, so a failed load stops the creation before the base window and columns
  // are set up.
  if (!set_.Load()) return false;
  if (!CBrowser::OnCreate()) return false;
  nip_.AddTo(this, 1, "NIP", 56, 0);
  name_.AddTo(this, 2, "Nazwa skrócona", 216, 0);
  phone_.AddTo(this, 3, "Tel.", 56, 0);
  legal_.AddTo(this, 4, "Osoba prawna", 24, 2);
  kind_.AddTo(this, 5, "Dokumentacja", 32, 0);
  vat_.AddTo(this, 6, "VAT", 16, 2);
  alias_.AddTo(this, 7, "Alias", 100, 0);
  set_.UpdateNotesFlag();
  return true;
}

void CFirmaBro::RefreshRows() {
  set_.UpdateNotesFlag();
  CBrowser::Refill();
}

void CFirmaBro::AfterFill() { set_.UpdateNotesFlag(); }

unsigned char CFirmaBro::GetRowMarking() {
  const FirmRow* row = set_.CurrentRow();
  return row ? row->marking : 0;
}

bool CFirmaBro::SetRowMarking(unsigned char marking) {
  FirmRow* row = set_.CurrentRow();
  // The marking is stored first and copied to the row only on success, so the grid never shows one
  // that was not saved.
  if (!row || !SetFirmMarking(row->id, marking)) return false;
  row->marking = marking;
  return true;
}

void CFirmaBro::EditCurrent() {
  if (onPick && set_.CurrentRow()) onPick();
}
