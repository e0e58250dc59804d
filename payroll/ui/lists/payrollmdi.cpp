/*
 * Shows one firm's payroll list for one month and runs the commands on it. OpenPayrollWindow()
 * gathers the closed state, the payout reference and the sums of earlier lists, then creates the
 * window, which owns those sums. A command passes through OnCommand(), which checks that it is
 * enabled; those that write rows hand a fresh Setup() to the list functions and end in
 * AfterCommand(), which reads the rows again. PayrollBro holds the month's rows and a filtered
 * index over them. Months are counted as year * 12 + month - 1 throughout.
 */
#include "payroll/ui/lists/payrollmdi.h"

#include <QAction>

#include "bank/ui/transfers/przelewdlg.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/display/themeicons.h"
#include "baseui/ui/helpers/menuresources.h"
#include "database/folder/stepprogress.h"
#include "documents/closing/monthclosing.h"
#include "payroll/records/payref.h"
#include "payroll/ui/employees/eebro.h"
#include "baseui/ui/dialogs/notedlg.h"
#include "payroll/ui/lists/payrefdlg.h"
#include "payroll/ui/lists/payrolldlg.h"
#include "payroll/ui/lists/payrollfilter.h"
#include "shell/app/appstate.h"
#include "shell/app/programsettings.h"
#include "shell/firms/firmwindows.h"

namespace {

MenuItemDef Item(int id, const char* text) { return {id, QString::fromUtf8(text), {}}; }
// Submenu heads carry the id 0 as well; a separator differs by having neither text nor children.
MenuItemDef Separator() { return {0, {}, {}}; }

std::string MonthText(int month) { return CMonth::FromMonthIndex(static_cast<std::uint16_t>(month)).Format(true); }

std::string AmountCell(const CAmount& a) { return a.FormatEx(true, 2, false, false, true); }

// A closed month or one whose state cannot be told counts as closed.
bool ReadClosed(std::int32_t firmId, int month) {
  // The index is taken apart again: 24290 is 2024 * 12 + 2, so 24290 / 12 gives 2024 and 24290 %
  // 12 + 1 gives 3, March 2024. The same day serves as both ends of the range, so just this month
  // is asked about.
  const PackedDate first = MakePackedDate(month / 12, month % 12 + 1, 1);
  return FirstClosedPayrollMonth(firmId, first, first) != 0;
}

}  // namespace

void RegisterPayrollMenu() {
  using namespace paycmd;
  // The constructor of each window calls this, so the table is registered once and later calls do
  // nothing.
  if (HasMenuResource(kMenu)) return;
  const std::vector<MenuItemDef> table = {
      Item(kNew, "&Dopisz..."),
      Item(kReAdd, "Dopisz na &nowo"),
      Item(kEdit, "&Edytuj..."),
      Item(kDelete, "&Usuń"),
      Item(kFilter, "&Filtr..."),
      Separator(),
      Item(kFind, "&Szukaj..."),
      Item(kFindNext, "Szukaj dalej"),
      Separator(),
      Item(kDeleteAll, "Usuń wszystko z listy"),
      Item(kCreate, "Utwórz listę na nowo"),
      Item(kCopyPrevious, "Zrób listę jak za zeszły m-c"),
      Item(kPayoutReference, "Zmień datę wypłaty, miesiąc ZUS lub PPK..."),
      Item(kRecalculate, "Przelicz listę"),
      Separator(),
      Item(kClose, "&Zamknij tabelę"),
  };
  const std::vector<MenuItemDef> operations = {Item(kNotes, "Ad&notacje nt. osoby..."),
                                               Item(kTransfer, "Przele&w...")};
  // The three rules must keep consecutive command ids, as OnCommand() derives the stored setting
  // from the distance to kRule1.
  const std::vector<MenuItemDef> settings = {
      {0,
       QStringLiteral("Wynagrodzenie za czas przepracowany"),
       {Item(kRule1, "wg &rozporządzenia Ministra Pracy"), Item(kRule2, "wg &instrukcji ZUS"),
        Item(kRule3, "wg &ustawy o systemie ubezpieczeń społecznych")}},
  };
  const std::vector<MenuItemDef> printouts = {
      Item(kPrintTable, "&Tabela"),
      {0,
       QStringLiteral("&Paski"),
       {Item(kPayslipsMany, "&kilku pracowników na stronie"), Item(kPayslipsOne, "&1 pracownik (2 paski) na stronie")}},
      Item(kPrintPayouts, "&Wypłaty"),
      Item(kPrintSummary, "Pod&sumowanie"),
      Item(kPrintRmua, "ZUS &RMUA oraz płaca"),
  };
  RegisterMenuResource(kMenu, {{0, QStringLiteral("&Tabela"), table},
                               {0, QStringLiteral("&Operacje"), operations},
                               {0, QStringLiteral("&Zestawienia"), printouts},
                               {0, QStringLiteral("&Ustawienia"), settings}});
}

// The rows.

PayrollBro::PayrollBro(std::int32_t firmId, int month) : firmId_(firmId), month_(month) {}

// The rows are read before the columns are added, and a failed read makes the creation fail. The
// columns get their text through Current(), so they follow the position and the filter without
// knowing of either.
bool PayrollBro::OnCreate() {
  if (!CBrowser::OnCreate()) return false;
  if (!Reload()) return false;
  struct Column {
    unsigned id;
    const char* title;
    int width;
    int align;
    std::function<std::string(const PayrollEntry&)> text;
  };
  const Column columns[] = {
      {1, "Nazwisko", 96, 0, [](const PayrollEntry& e) { return e.nazwisko; }},
      {2, "Imię", 72, 0, [](const PayrollEntry& e) { return e.imie; }},
      // A person kept under the "*" key shows no PESEL.
      {3, "PESEL", 50, 0,
       [](const PayrollEntry& e) {
         return !e.PESEL.empty() && e.PESEL[0] >= '0' && e.PESEL[0] <= '9' ? e.PESEL : std::string();
       }},
      {4, "ZUS?", 20, 0, [](const PayrollEntry& e) { return std::string(e.CountsForZus() ? "X" : ""); }},
      {6, "Grupa", 24, 0, [](const PayrollEntry& e) { return e.grp; }},
      {7, "Brutto", 64, 1, [](const PayrollEntry& e) { return AmountCell(e.gross); }},
      {8, "Wypłata", 64, 1, [](const PayrollEntry& e) { return AmountCell(e.payment); }},
      {9, "Dodatkowa płaca?", 50, 0, [](const PayrollEntry& e) { return std::string(e.additional ? "X" : ""); }},
  };
  for (const Column& c : columns) {
    // The text function is copied into the column's own lambda, because the columns array is gone
    // once this method returns while the column lives on.
    auto text = c.text;
    CColumn2* column = AdoptColumn(std::make_unique<FnColumn>([this, text] {
                                     const PayrollEntry* row = Current();
                                     // Current() is null when the filter passes no row; the cell
                                     // is then blank.
                                     return row ? text(*row) : std::string();
                                   }),
                                   c.id, c.title, c.width, c.align);
    if (c.id == 3) column->widest = "00000000000";  // the eleven digits of a PESEL
  }
  return true;
}

// The position is kept as a number, not as a person: after a row is deleted, the one that followed
// it becomes current. Pointers got from Current() before this call must not be used after it.
bool PayrollBro::Reload() {
  if (!LoadPayrollMonth(firmId_, month_, rows_)) return false;
  Select();
  return true;
}

void PayrollBro::SetFilter(const PayrollFilter& filter) {
  filter_ = filter;
  Select();
}

// Rebuilds shown_, the indices into rows_ of the rows that pass. It has to run whenever rows_ or
// filter_ changes, or the indices would point at wrong rows. With rows 1 and 3 passing, shown_ is
// {1, 3} and a position of 4 is pulled back to 1.
void PayrollBro::Select() {
  shown_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (filter_.Passes(rows_[i])) shown_.push_back(i);
  if (pos_ >= RowCount()) pos_ = RowCount() - 1;
  // With nothing shown the line above gives -1; 0 is restored here, and Current() still returns
  // null because RowCount() is 0.
  if (pos_ < 0) pos_ = 0;
}

// Goes from the position through shown_ to the row. The pointer leads into rows_, so it lasts only
// until the next Reload().
const PayrollEntry* PayrollBro::Current() const {
  return pos_ >= 0 && pos_ < RowCount() ? &rows_[shown_[static_cast<std::size_t>(pos_)]] : nullptr;
}

bool PayrollBro::SaveBookmark() {
  bookmark_ = pos_;
  return true;
}
bool PayrollBro::RestoreBookmark() {
  pos_ = bookmark_;
  return true;
}
// Also repairs: a position outside the range is moved to the nearer end instead of being reported
// as invalid.
bool PayrollBro::IsPositionValid() {
  if (rows_.empty()) return false;
  if (pos_ < 0) return GoFirst();
  if (pos_ >= RowCount()) return GoLast();
  return true;
}
bool PayrollBro::GoFirst() {
  pos_ = 0;
  return !rows_.empty();
}
bool PayrollBro::GoLast() {
  pos_ = RowCount() - 1;
  return !rows_.empty();
}
bool PayrollBro::GoPrev() {
  if (pos_ <= 0) return false;
  --pos_;
  return true;
}
bool PayrollBro::GoNext() {
  if (pos_ + 1 >= RowCount()) return false;
  ++pos_;
  return true;
}

// The window.

CPayrollMDI::CPayrollMDI(const PayrollWindowArgs& args, bool closed, PackedDate payoutDate,
                         int zusMonth, int ppkMonth, bool referenceStored,
                         std::unique_ptr<PriorListSums> sums)
    : args_(args),
      closed_(closed),
      payoutDate_(payoutDate),
      zusMonth_(zusMonth),
      ppkMonth_(ppkMonth),
      referenceStored_(referenceStored),
      sums_(std::move(sums)),
      browser_(new PayrollBro(args.firmId, args.year * 12 + args.month - 1)) {
  using namespace paycmd;
  // The menu resource must exist before BuildMenus() asks for it by id.
  RegisterPayrollMenu();
  BuildMenus(kMenu, {{QStringLiteral("Ctrl+D"), kNew},
                     {QStringLiteral("Ins"), kNew},
                     {QStringLiteral("Ctrl+Return"), kEdit},
                     {QStringLiteral("F3"), kFilter},
                     {QStringLiteral("Del"), kDelete},
                     {QStringLiteral("Ctrl+F"), kFind},
                     {QStringLiteral("Shift+F4"), kFindNext},
                     {QStringLiteral("Ctrl+F4"), kClose}});
  SetBrowser(browser_);
  // Enter and a double click go the way of the menu command, so the same check of
  // IsCommandEnabled() holds for them.
  browser_->onEditCurrent = [this] { OnCommand(paycmd::kEdit); };
  setWindowIcon(ThemeIcon(QStringLiteral("x-office-spreadsheet")));
}

// On false the window is of no use and the caller deletes it. The closed state is shown only after
// CreateList(), since ShowClosed() changes the text of a menu action.
bool CPayrollMDI::Create() {
  if (!CreateList("Payroll", "Payroll", paycmd::kMenu)) return false;
  if (closed_)
    ShowClosed();
  else
    SetCaption(Caption(), TabCaption());
  browser_->Refill();
  browser_->setFocus();
  return true;
}

void CPayrollMDI::OnMDIActivate(bool active, CChildFrame* other) {
  ListFrame::OnMDIActivate(active, other);
  // Coming from another payroll window the button is already in place, so nothing is replaced.
  if (active && (!other || other->GetWindowKind() != kPayroll))
    ReplaceWorkMonthToolButton(GetMainToolBar(), paycmd::kNotes, QStringLiteral("Adnotacje"));
}

std::string CPayrollMDI::GetInstanceKey() const { return PayrollWindowKey(args_.firmId, args_.year, args_.month); }

std::string CPayrollMDI::Caption() const {
  const int list = args_.year * 12 + args_.month - 1;
  std::string reference = " (wypłata " + FormatPackedDate(payoutDate_, true);
  // The ZUS month is named only when it differs from the list's own month.
  if (zusMonth_ != list) reference += ", ZUS " + MonthText(zusMonth_);
  reference += ")";
  // The two beginnings share the rest of the word: "L" gives "Lista płac za", "Zamknięta l" gives
  // "Zamknięta lista płac za".
  return std::string(closed_ ? "Zamknięta l" : "L") + "ista płac za " + MonthText(list) + reference +
         ", firma: " + args_.shortName;
}

std::string CPayrollMDI::TabCaption() const {
  const TabCaptionOptions options = CurrentTabCaptionOptions();
  std::string tab = options.kindWord ? "Lista płac " : "";
  tab += MonthText(args_.year * 12 + args_.month - 1);
  tab += ", ";
  tab += TabFirmName(args_.shortName, args_.alias, options);
  return tab;
}

bool CPayrollMDI::HasRows() const { return browser_->RowCount() > 0; }

// Built afresh for each use, so a command sees the current payout reference and program settings.
// A setup kept in a variable does not follow later changes.
PayrollListSetup CPayrollMDI::Setup() const {
  PayrollListSetup s;
  s.firmId = args_.firmId;
  const int list = args_.year * 12 + args_.month - 1;
  s.months = {list, zusMonth_, ppkMonth_, payoutDate_};
  s.benefits = args_.benefits;
  s.firmAccidentRate = args_.accidentRate;
  s.firmAccidentFrom = args_.accidentFrom;
  s.prorationRule = GetProgramSettings().payAlgorithm;
  s.deferralAfter10January = GetProgramSettings().delayCut != 0;
  // Borrowed from the window, which keeps ownership; a setup must not outlive it.
  s.prior = sums_.get();
  // Asks for the reference to be stored along with the list until a command has succeeded or the
  // user has changed the reference.
  s.storeReference = !referenceStored_;
  return s;
}

bool CPayrollMDI::IsCommandEnabled(int id) const {
  using namespace paycmd;
  const bool rows = HasRows();
  // Commands that compute need an open month and complete sums of earlier lists. Copying the
  // previous month and deleting ask for the open month alone.
  const bool computing = !closed_ && !sumsFailed_;
  switch (id) {
    case kNew:
    case kCreate:
      return computing;
    case kCopyPrevious:
      return !closed_;
    case kReAdd:
    case kRecalculate:
      return computing && rows;
    case kDelete:
    case kDeleteAll:
      return !closed_ && rows;
    case kFind:
    case kFindNext:
    case kNotes:
    case kPrintTable:
    case kPayslipsMany:
    case kPayslipsOne:
    case kPrintPayouts:
    case kPrintSummary:
    case kPrintRmua:
      return rows;
    // A closed month does not disable this: the row can still be viewed.
    case kEdit:
      return rows && !sumsFailed_;
    case kFilter:
      // A filter that hides all rows must still be possible to turn off, hence the second
      // condition.
      return rows || browser_->Filter().on;
    case kPayoutReference:
      return args_.year >= 2008;
    case kTransfer:
    case kRule1:
    case kRule2:
    case kRule3:
    case kClose:
      return true;
    default:
      return ListFrame::IsCommandEnabled(id);
  }
}

// Gives 1 or 0 for commands that can carry a check mark and -1 for the others.
int CPayrollMDI::GetCommandCheck(int id) const {
  const int rule = GetProgramSettings().payAlgorithm;
  switch (id) {
    case paycmd::kRule1:
      return rule == 1 ? 1 : 0;
    case paycmd::kRule2:
      return rule == 2 ? 1 : 0;
    case paycmd::kRule3:
      return rule == 3 ? 1 : 0;
    case paycmd::kFilter:
      return browser_->Filter().on ? 1 : 0;
    case paycmd::kNotes:
      return CurrentHasNotes() ? 1 : 0;
    default:
      return -1;
  }
}

// Nothing in this window sets closed_ back to false; a month opened again is seen by a window
// created later.
void CPayrollMDI::ShowClosed() {
  closed_ = true;
  SetCaption(Caption(), TabCaption());
  if (QAction* edit = MenuAction(paycmd::kEdit)) edit->setText(QStringLiteral("Zobacz..."));
}

// Runs after failed and declined commands too, so the window shows what is stored and not what was
// attempted. The rows are read before the browser is refilled, and the menus come last because
// they depend on both the rows and closed_.
void CPayrollMDI::AfterCommand(PayrollListResult result) {
  if (result == PayrollListResult::kDone) referenceStored_ = true;
  // A refusal may mean that the month was closed meanwhile, so the state is read again; a refusal
  // for another reason leaves the window open for editing.
  if (result == PayrollListResult::kRefused && !closed_ && ReadClosed(args_.firmId, Setup().months.list)) ShowClosed();
  browser_->Reload();
  browser_->Refill();
  UpdateMenus();
}

bool CPayrollMDI::ConfirmReplacingRows() {
  // An empty list needs no question. Otherwise Cancel is the default button, so a hasty Enter
  // replaces nothing.
  return !HasRows() || MsgBoxId(65305, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) == IDOK;
}

PayrollPrintSetup CPayrollMDI::PrintSetup() const {
  PayrollPrintSetup p;
  p.firmId = args_.firmId;
  p.firmName = args_.shortName;
  p.listMonth = Setup().months.list;
  p.payoutDate = payoutDate_;
  p.filter = browser_->Filter();
  return p;
}

bool CPayrollMDI::RefusedForFilter() const {
  if (!browser_->Filter().on) return false;
  MsgBoxId(65307, MB_OK | MB_ICONINFORMATION);
  return true;
}

// One command serves both ways: an active filter is switched off at once, an inactive one opens
// the dialog.
void CPayrollMDI::ToggleFilter() {
  PayrollFilter filter = browser_->Filter();
  if (filter.on) {
    // Only the flag is cleared. The groups and the ZUS choice stay in the browser's filter and
    // fill the dialog next time.
    filter.on = false;
  } else {
    CPayrollFilter dlg(filter, this);
    if (dlg.DoModal() != IDOK) return;
    filter = dlg.Result();
    // A choice that would pass every row counts as no filter, and the browser's filter is left as
    // it was.
    if (!filter.on) return;
  }
  browser_->SetFilter(filter);
  browser_->Refill();
  UpdateMenus();
}

// Called whenever the menus ask for the check mark, so the answer is remembered for the last
// person and the notes are read only when another person becomes current.
bool CPayrollMDI::CurrentHasNotes() const {
  const PayrollEntry* row = browser_->Current();
  if (row == nullptr) return false;
  if (row->ee_id != notesOf_) {
    std::string notes;
    bool found = false;
    // Set before the read, so a failed read is remembered as "no notes" and not repeated at each
    // menu update.
    notesOf_ = row->ee_id;
    notesMark_ = ReadEmployeeNotes(args_.firmId, row->ee_id, notes, &found) && !notes.empty();
  }
  return notesMark_;
}

void CPayrollMDI::EditNotes() {
  const PayrollEntry* row = browser_->Current();
  if (row == nullptr) return;
  std::string notes;
  bool found = false;
  // When the notes cannot be read no dialog opens; an empty text confirmed there would replace the
  // stored one.
  if (!ReadEmployeeNotes(args_.firmId, row->ee_id, notes, &found)) return;
  CNoteDlg dlg(QString::fromStdString(row->imie + " " + row->nazwisko), this);
  dlg.text = QString::fromStdString(notes);
  if (dlg.DoModal() != IDOK) return;
  const std::string typed = dlg.text.toStdString();
  // The remembered mark changes only after a successful write, as otherwise the old notes still
  // stand.
  if (WriteEmployeeNotes(args_.firmId, row->ee_id, typed)) {
    notesOf_ = row->ee_id;
    notesMark_ = !typed.empty();
  }
  UpdateMenus();
}

void CPayrollMDI::ChangePayoutReference() {
  if (RefusedForFilter()) return;
  const int list = Setup().months.list;
  PackedDate payout = payoutDate_;
  int zus = zusMonth_, ppk = ppkMonth_;
  const bool changed =
      EditPayrollRef(args_.firmId, list, payout, zus, ppk, Setup().deferralAfter10January, this);
  // The PPK month is compared separately: when it alone changed, the caption and the sums are
  // renewed, but the question about recalculating is not reached.
  const bool ppkChanged = ppk != ppkMonth_;
  payoutDate_ = payout;
  zusMonth_ = zus;
  ppkMonth_ = ppk;
  if (!changed && !ppkChanged) return;
  // From here Setup() no longer asks a list command to store the reference.
  referenceStored_ = true;
  SetCaption(Caption(), TabCaption());
  // The earlier lists are those of the new payout and ZUS months; partial
  // sums would under-tax, so a failed build stops the computing.
  PayRefTable refs(args_.firmId);
  // Set anew at each change, so a later successful build enables the computing commands again.
  sumsFailed_ = !sums_->Build(refs, payoutDate_, zusMonth_);
  UpdateMenus();
  // Recalculation makes sense only with rows present and sums that could be built.
  if (!changed || !HasRows() || sumsFailed_) return;
  if (closed_) {
    MsgBox("Po zmianie miesiąca wypłaty lub ZUS lista prawdopodobnie wymaga przeliczenia;\nteraz nie można tego "
           "zrobić gdyż miesiąc jest zamknięty.",
           MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (MsgBox("Czy przeliczyć listę płac uwzględniając dokonaną zmianę?", MB_YESNO | MB_ICONQUESTION) == IDYES)
    OnCommand(paycmd::kRecalculate);
}

void CPayrollMDI::OnCommand(int id) {
  using namespace paycmd;
  // Commands also arrive from shortcuts, the browser and other methods here, so the conditions are
  // checked again and not left to the menu's state.
  if (!IsCommandEnabled(id)) return;
  switch (id) {
    case kCreate:
    case kCopyPrevious:
    case kRecalculate:
    case kReAdd:
    case kDeleteAll:
    case kNew:
      // These commands work on the whole list or add to it, while a filter shows a part; they stop
      // before any question about replacing rows is asked.
      if (RefusedForFilter()) return;
      break;
    default:
      break;
  }
  switch (id) {
    case kFilter:
      ToggleFilter();
      return;
    case kNotes:
      EditNotes();
      return;
    case kPayoutReference:
      ChangePayoutReference();
      return;
    case kPrintTable:
      PrintPayrollTable(PrintSetup());
      return;
    case kPayslipsMany:
      PrintPayslipsManyPerPage(PrintSetup());
      return;
    case kPayslipsOne:
      PrintPayslipsOnePerPage(PrintSetup());
      return;
    case kPrintPayouts:
      PrintPayoutList(PrintSetup());
      return;
    case kPrintSummary:
      PrintPayrollSummary(PrintSetup());
      return;
    case kPrintRmua:
      PrintRmuaWithPay(PrintSetup());
      return;
    case kCreate: {
      if (!ConfirmReplacingRows()) return;
      std::unique_ptr<StepProgress> progress = CreateStepProgress();
      const PayrollListResult r = CreatePayrollList(Setup(), progress.get());
      // The progress is ended before AfterCommand() redraws the list; left to the end of the block
      // it would still be there during the refresh.
      progress.reset();
      AfterCommand(r);
      return;
    }
    case kCopyPrevious:
      if (!ConfirmReplacingRows()) return;
      // 2022 * 12 + 6 is July 2022 in the zero-based count. The warning depends on the month of
      // payout, not of the list: a June list paid in July gets it.
      if (MonthOfPacked(payoutDate_) == 2022 * 12 + 6 &&
          MsgBox("Po utworzeniu listy jak za zeszły miesiąc, ze względu na zmiany w prawie od 1 "
                 "lipca 2022 roku, "
                 "koniecznie przelicz listę (polecenie \"Przelicz listę\" w menu \"Tabela\")",
                 MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
      AfterCommand(CopyPreviousPayrollList(Setup()));
      return;
    case kRecalculate: {
      std::unique_ptr<StepProgress> progress = CreateStepProgress();
      const PayrollListResult r = RecalculatePayrollList(Setup(), progress.get());
      progress.reset();
      AfterCommand(r);
      return;
    }
    case kReAdd: {
      const PayrollEntry* row = browser_->Current();
      if (row == nullptr) return;
      // An id of 0 means a row with no employee data to compute from, so the row can be kept but
      // not added afresh.
      if (row->ee_id == 0) {
        MsgBox("Nie można dopisać na nowo, bo brak danych dla tego pracownika");
        return;
      }
      AfterCommand(ReAddPayrollEmployee(Setup(), row->ee_id));
      return;
    }
    case kDeleteAll:
      if (MsgBoxId(65305, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) != IDOK) return;
      AfterCommand(DeletePayrollMonth(Setup()));
      return;
    case kTransfer: {
      const PayrollEntry* row = browser_->Current();
      const std::string title = "Wypłata za " + MonthText(Setup().months.list);
      // The command is enabled on an empty list too; the transfer then opens with the person 0 and
      // a zero amount.
      ShowPayoutTransfer(args_.firmId, row ? row->ee_id : 0, row ? row->payment : CAmount(), title.c_str());
      return;
    }
    case kRule1:
    case kRule2:
    case kRule3:
      // The id gives the rule: 42086 - 42084 + 1 = 3 for kRule3. This is a program setting, shared
      // by all list windows; rows already computed keep their figures until a command computes
      // them again.
      GetProgramSettings().payAlgorithm = static_cast<std::uint8_t>(id - kRule1 + 1);
      UpdateMenus();
      return;
    default:
      // Adding, editing and deleting have no case above and go to the base class, whose
      // AddRecord(), EditRecord() and DeleteRecord() are overridden below.
      ListFrame::OnCommand(id);
      UpdateMenus();
      return;
  }
}

void CPayrollMDI::AddRecord() {
  EeListRow chosen;
  if (!PickEmployee(args_.firmId, args_.shortName, &chosen, this)) return;
  AfterCommand(AddPayrollEmployeeRow(Setup(), chosen.id));
}

// Opens the current row in the dialog, for viewing when the month is closed, and stores it from
// within the dialog's OK. The dialog can thus stay open when the sums of earlier lists turn out to
// have changed.
void CPayrollMDI::EditRecord() {
  const PayrollEntry* current = browser_->Current();
  if (current == nullptr) return;
  // A copy, because the pointer leads into the browser's rows, which a reload replaces.
  const PayrollEntry row = *current;
  // Taken once, so the inputs are loaded and the row is saved for the same months and settings.
  const PayrollListSetup setup = Setup();
  // A month closed meanwhile opens no dialog for editing.
  if (!closed_ && !CheckPayrollMonthOpen(args_.firmId, setup.months.list)) {
    ShowClosed();
    UpdateMenus();
    return;
  }
  PayrollInputs in;
  if (!LoadPayrollRowInputs(setup, row, in)) return;
  // A row kept under a key that does not begin with a digit shows no PESEL in the title, as in the
  // list's column.
  const bool digits = !row.PESEL.empty() && row.PESEL[0] >= '0' && row.PESEL[0] <= '9';
  const std::string title = row.imie + " " + row.nazwisko + " " + (digits ? row.PESEL : std::string());
  CPayrollDlg dlg(title, row, in, args_.benefits, closed_, args_.firmId, MonthText(setup.months.list), this);
  // Stays so when OK never reaches the save.
  PayrollListResult result = PayrollListResult::kDeclined;
  dlg.onConfirm = [&] {
    // Taken from the dialog at each OK, not from the inputs loaded at the start, so that a second
    // OK works with the sums shown after the first. The save can replace them with those it has
    // read.
    PriorSums prior = dlg.Inputs().prior;
    result = SavePayrollRow(setup, dlg.Row(), prior);
    // Other results, refusals and failures included, let the dialog close; AfterCommand() then
    // shows the stored state.
    if (result != PayrollListResult::kSumsChanged) return true;
    // Stored meanwhile by another workstation or window: the figures are
    // shown again from the sums read under the lock before anything is kept.
    MsgBox(
        "Wcześniejsze listy płac lub rachunki tej osoby w roku zmieniły się od otwarcia pozycji. "
        "Składki i podatek przeliczono na nowo; sprawdź je i zatwierdź pozycję ponownie.",
        MB_OK | MB_ICONEXCLAMATION);
    dlg.PriorSumsChanged(prior);
    return false;
  };
  if (dlg.DoModal() != IDOK || closed_) return;
  // An edited row that no longer passes the filter would vanish from view, so the user is told and
  // the filter goes off. This comes before AfterCommand(), whose refill then shows the row.
  if (result == PayrollListResult::kDone && !browser_->Filter().Passes(dlg.Row())) {
    MsgBoxId(65308);
    PayrollFilter off = browser_->Filter();
    off.on = false;
    browser_->SetFilter(off);
  }
  AfterCommand(result);
}

void CPayrollMDI::DeleteRecord() {
  const PayrollEntry* row = browser_->Current();
  if (row == nullptr) return;
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) return;
  // The PESEL alone does not tell the rows apart: the flag says whether the ordinary or the
  // additional pay is meant.
  AfterCommand(DeletePayrollRow(Setup(), row->PESEL, row->additional));
}

CPayrollMDI* OpenPayrollWindow(const PayrollWindowArgs& args) {
  const std::string key = PayrollWindowKey(args.firmId, args.year, args.month);
  // A second window for the same firm and month would hold its own rows and sums, so one already
  // open is brought forward instead.
  if (auto* open = dynamic_cast<CPayrollMDI*>(FindChildFrame(CChildFrame::kPayroll, key))) {
    ActivateFrame(open);
    return open;
  }
  const int list = args.year * 12 + args.month - 1;
  const bool closed = ReadClosed(args.firmId, list);
  PayRefTable refs(args.firmId);
  bool found = false;
  // A reference not stored yet is stored by the first command that writes
  // the list, in its transaction: a list that fails leaves none behind, and
  // the list's commit is the one durable write.
  if (!refs.PayoutDateOf(args.year, args.month, &found)) return nullptr;
  const PackedDate payout = refs.payoutDate;
  const int zus = refs.zusMonth;
  const int ppk = refs.ppkMonth;
  auto sums = std::make_unique<PriorListSums>(args.firmId, list);
  // Partial sums would under-tax: no window without them.
  if (!sums->Build(refs, payout, zus)) return nullptr;
  // The window takes over the sums here. "found" tells it whether the reference came from the
  // store or has yet to be written.
  auto* window = new CPayrollMDI(args, closed, payout, zus, ppk, found, std::move(sums));
  if (!window->Create()) {
    delete window;
    return nullptr;
  }
  return window;
}
