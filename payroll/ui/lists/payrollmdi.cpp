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
#include "payroll/ui/lists/payrolldlg.h"
#include "shell/app/appstate.h"
#include "shell/app/programsettings.h"
#include "shell/firms/firmwindows.h"

namespace {

MenuItemDef Item(int id, const char* text) { return {id, QString::fromUtf8(text), {}}; }
MenuItemDef Separator() { return {0, {}, {}}; }

std::string MonthText(int month) { return CMonth::FromMonthIndex(static_cast<std::uint16_t>(month)).Format(true); }

std::string AmountCell(const CAmount& a) { return a.FormatEx(true, 2, false, false, true); }

// A closed month or one whose state cannot be told counts as closed.
bool ReadClosed(std::int32_t firmId, int month) {
  const PackedDate first = MakePackedDate(month / 12, month % 12 + 1, 1);
  return FirstClosedPayrollMonth(firmId, first, first) != 0;
}

}  // namespace

void RegisterPayrollMenu() {
  using namespace paycmd;
  if (HasMenuResource(kMenu)) return;
  const std::vector<MenuItemDef> table = {
      Item(kNew, "&Dopisz..."),
      Item(kReAdd, "Dopisz na &nowo"),
      Item(kEdit, "&Edytuj..."),
      Item(kDelete, "&Usuń"),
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
  const std::vector<MenuItemDef> operations = {Item(kTransfer, "Przele&w...")};
  const std::vector<MenuItemDef> settings = {
      {0,
       QStringLiteral("Wynagrodzenie za czas przepracowany"),
       {Item(kRule1, "wg &rozporządzenia Ministra Pracy"), Item(kRule2, "wg &instrukcji ZUS"),
        Item(kRule3, "wg &ustawy o systemie ubezpieczeń społecznych")}},
  };
  RegisterMenuResource(kMenu, {{0, QStringLiteral("&Tabela"), table},
                               {0, QStringLiteral("&Operacje"), operations},
                               {0, QStringLiteral("&Ustawienia"), settings}});
}

// The rows.

PayrollBro::PayrollBro(std::int32_t firmId, int month) : firmId_(firmId), month_(month) {}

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
    auto text = c.text;
    AdoptColumn(std::make_unique<FnColumn>([this, text] {
                  const PayrollEntry* row = Current();
                  return row ? text(*row) : std::string();
                }),
                c.id, c.title, c.width, c.align);
  }
  return true;
}

bool PayrollBro::Reload() {
  if (!LoadPayrollMonth(firmId_, month_, rows_)) return false;
  if (pos_ >= RowCount()) pos_ = RowCount() - 1;
  if (pos_ < 0) pos_ = 0;
  return true;
}

const PayrollEntry* PayrollBro::Current() const {
  return pos_ >= 0 && pos_ < RowCount() ? &rows_[static_cast<std::size_t>(pos_)] : nullptr;
}

bool PayrollBro::SaveBookmark() {
  bookmark_ = pos_;
  return true;
}
bool PayrollBro::RestoreBookmark() {
  pos_ = bookmark_;
  return true;
}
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

CPayrollMDI::CPayrollMDI(const PayrollWindowArgs& args, bool closed, PackedDate payoutDate, int zusMonth, int ppkMonth,
                         std::unique_ptr<PriorListSums> sums)
    : args_(args),
      closed_(closed),
      payoutDate_(payoutDate),
      zusMonth_(zusMonth),
      ppkMonth_(ppkMonth),
      sums_(std::move(sums)),
      browser_(new PayrollBro(args.firmId, args.year * 12 + args.month - 1)) {
  using namespace paycmd;
  RegisterPayrollMenu();
  BuildMenus(kMenu, {{QStringLiteral("Ctrl+D"), kNew},
                     {QStringLiteral("Ctrl+Return"), kEdit},
                     {QStringLiteral("Del"), kDelete},
                     {QStringLiteral("Ctrl+F"), kFind},
                     {QStringLiteral("Shift+F4"), kFindNext},
                     {QStringLiteral("Ctrl+F4"), kClose}});
  SetBrowser(browser_);
  setWindowIcon(ThemeIcon(QStringLiteral("x-office-spreadsheet")));
}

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

std::string CPayrollMDI::GetInstanceKey() const { return PayrollWindowKey(args_.firmId, args_.year, args_.month); }

std::string CPayrollMDI::Caption() const {
  const int list = args_.year * 12 + args_.month - 1;
  std::string reference = " (wypłata " + FormatPackedDate(payoutDate_, true);
  if (zusMonth_ != list) reference += ", ZUS " + MonthText(zusMonth_);
  reference += ")";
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
  s.prior = sums_.get();
  return s;
}

bool CPayrollMDI::IsCommandEnabled(int id) const {
  using namespace paycmd;
  const bool rows = HasRows();
  switch (id) {
    case kNew:
    case kCreate:
    case kCopyPrevious:
      return !closed_;
    case kReAdd:
    case kDelete:
    case kDeleteAll:
    case kRecalculate:
      return !closed_ && rows;
    case kFind:
    case kFindNext:
      return rows;
    case kEdit:
      return rows;
    case kPayoutReference:
      return false;  // the reference dialog comes later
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

int CPayrollMDI::GetCommandCheck(int id) const {
  const int rule = GetProgramSettings().payAlgorithm;
  switch (id) {
    case paycmd::kRule1:
      return rule == 1 ? 1 : 0;
    case paycmd::kRule2:
      return rule == 2 ? 1 : 0;
    case paycmd::kRule3:
      return rule == 3 ? 1 : 0;
    default:
      return -1;
  }
}

void CPayrollMDI::ShowClosed() {
  closed_ = true;
  SetCaption(Caption(), TabCaption());
  if (QAction* edit = MenuAction(paycmd::kEdit)) edit->setText(QStringLiteral("Zobacz..."));
}

void CPayrollMDI::AfterCommand(PayrollListResult result) {
  if (result == PayrollListResult::kRefused && !closed_ && ReadClosed(args_.firmId, Setup().months.list)) ShowClosed();
  browser_->Reload();
  browser_->Refill();
  UpdateMenus();
}

bool CPayrollMDI::ConfirmReplacingRows() {
  return !HasRows() || MsgBoxId(65305, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) == IDOK;
}

void CPayrollMDI::OnCommand(int id) {
  using namespace paycmd;
  if (!IsCommandEnabled(id)) return;
  switch (id) {
    case kCreate: {
      if (!ConfirmReplacingRows()) return;
      std::unique_ptr<StepProgress> progress = CreateStepProgress();
      const PayrollListResult r = CreatePayrollList(Setup(), progress.get());
      progress.reset();
      AfterCommand(r);
      return;
    }
    case kCopyPrevious:
      if (!ConfirmReplacingRows()) return;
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
      ShowPayoutTransfer(args_.firmId, row ? row->ee_id : 0, row ? row->payment : CAmount(), title.c_str());
      return;
    }
    case kRule1:
    case kRule2:
    case kRule3:
      GetProgramSettings().payAlgorithm = static_cast<std::uint8_t>(id - kRule1 + 1);
      UpdateMenus();
      return;
    default:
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

void CPayrollMDI::EditRecord() {
  const PayrollEntry* current = browser_->Current();
  if (current == nullptr) return;
  const PayrollEntry row = *current;
  const PayrollListSetup setup = Setup();
  // A month closed meanwhile opens no dialog for editing.
  if (!closed_ && !CheckPayrollMonthOpen(args_.firmId, setup.months.list)) {
    ShowClosed();
    UpdateMenus();
    return;
  }
  PayrollInputs in;
  if (!LoadPayrollRowInputs(setup, row, in)) return;
  const bool digits = !row.PESEL.empty() && row.PESEL[0] >= '0' && row.PESEL[0] <= '9';
  const std::string title = row.imie + " " + row.nazwisko + " " + (digits ? row.PESEL : std::string());
  CPayrollDlg dlg(title, row, in, args_.benefits, closed_, args_.firmId, MonthText(setup.months.list), this);
  if (dlg.DoModal() != IDOK || closed_) return;
  AfterCommand(SavePayrollRow(setup, dlg.Row()));
}

void CPayrollMDI::DeleteRecord() {
  const PayrollEntry* row = browser_->Current();
  if (row == nullptr) return;
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) return;
  AfterCommand(DeletePayrollRow(Setup(), row->PESEL, row->additional));
}

CPayrollMDI* OpenPayrollWindow(const PayrollWindowArgs& args) {
  const std::string key = PayrollWindowKey(args.firmId, args.year, args.month);
  if (auto* open = dynamic_cast<CPayrollMDI*>(FindChildFrame(CChildFrame::kPayroll, key))) {
    ActivateFrame(open);
    return open;
  }
  const int list = args.year * 12 + args.month - 1;
  const bool closed = ReadClosed(args.firmId, list);
  PayRefTable refs(args.firmId);
  bool found = false;
  if (!refs.PayoutDateOf(args.year, args.month, &found)) return nullptr;
  if (!found) StorePayrollRef(args.firmId, list, refs.payoutDate, refs.zusMonth, refs.ppkMonth);
  const PackedDate payout = refs.payoutDate;
  const int zus = refs.zusMonth;
  const int ppk = refs.ppkMonth;
  auto sums = std::make_unique<PriorListSums>(args.firmId, list);
  // Partial sums would under-tax: no window without them.
  if (!sums->Build(refs, MonthOfPacked(payout), zus)) return nullptr;
  auto* window = new CPayrollMDI(args, closed, payout, zus, ppk, std::move(sums));
  if (!window->Create()) {
    delete window;
    return nullptr;
  }
  return window;
}
