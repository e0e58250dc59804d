/*
 * Opens or reactivates the invoice list of a firm, series and year, and turns menu, toolbar and
 * key commands into work on the current row. OpenInvoicesWindow loads the firm record, then calls
 * SetFirm, FetchReceipts and Create in that order, because the later two read the firm's data from
 * the shared context_. OnCommand passes what IsCommandEnabled allows to a document handler, to the
 * browser or to KsefCommand. The month filter sets the date range in context_ before the list is
 * refilled. DocumentsChanged refills this window's list and messages the other invoice windows,
 * which refill theirs in event().
 */
#include "invoicing/ui/window/invoicewindow.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/text/identifiers.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/display/themeicons.h"
#include "baseui/ui/helpers/framemessage.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "invoicing/clipboard/clipboard.h"
#include "invoicing/window/exportcommand.h"
#include "invoicing/window/invoicecommandids.h"
#include "invoicing/window/jpkfacommand.h"
#include "invoicing/window/ksefport.h"
#include "shell/app/appstate.h"
#include "shell/firms/firmwindows.h"
#include "shell/ui/mainframe/mainframe.h"

namespace {

// The text is UTF-8 because of the Polish letters. The part after the tab only displays a key;
// AddShortcuts binds keys separately, so a changed key has to be changed in both places.
MenuItemDef Item(int id, const char* text) { return MenuItemDef{id, QString::fromUtf8(text), {}}; }
MenuItemDef Separator() { return MenuItemDef{}; }
MenuItemDef Popup(const char* text, std::vector<MenuItemDef> children) {
  return MenuItemDef{0, QString::fromUtf8(text), std::move(children)};
}

// Menu 720.
void RegisterInvoiceMenu() {
  using namespace invcmd;
  // Each window calls this through BuildMenu, but the menu is shared under one ID, so later calls
  // stop here.
  if (HasMenuResource(kMenuId)) return;
  std::vector<MenuItemDef> menu;
  menu.push_back(Popup("&Faktury", {
      Item(kNewVatInvoice, "&Faktura VAT\tF7"),
      Item(kNewMarginInvoice, "Faktura VAT &marża\tAlt+F7"),
      Item(kNewReverseCharge, "Faktura VAT \"&odwrotne obciążenie\""),
      Item(kNewBill, "&Rachunek\tShift+F7"),
      Item(kNewProForma, "&Proforma lub zamówienie"),
      Item(kNewMarginProForma, "Proforma marża"),
      Separator(),
      Item(kEdit, "&Edycja...\tEnter"),
      Item(kDelete, "&Usuń\tDel"),
      Item(kCorrect, "&Koryguj..."),
      Item(kCorrectionsInfo, "Informacja o korektach..."),
      Item(kPayments, "Wpłaty za fakturę..."),
      Separator(),
      Item(kFromProForma, "Wystaw fakturę na podstawie proformy..."),
      Item(kAdvanceInvoice, "Wystaw fakturę zaliczkową..."),
      Item(kSettlementInvoice, "Wystaw fakturę rozliczeniową..."),
      Separator(),
      Popup("Drukuj", {Item(kPrintCurrent, "bieżącą fakturę\tCtrl+P"), Item(kPrintMany, "wiele faktur...")}),
      Popup("Schowek faktur przeznaczony na",
            {Item(kPurposeIssuing, "wystawienie faktur"), Item(kPurposeSending, "wysyłka faktur do KSeF")}),
      Popup("Kopiuj do schowka", {Item(kCopyCurrent, "bieżącą fakturę\tCtrl+C"), Item(kCopyMany, "wiele faktur...")}),
      Item(kShowClipboard, "Pokaż schowek..."),
      Separator(),
      Item(kFilter, "F&iltr...\tF3"),
      Item(kExport, "E&xport..."),
      Item(kFind, "Szukaj\tCtrl+F"),
      Item(kFindNext, "Wznów szukanie\tShift+F4"),
  }));
  // This pop-up must stay second: BuildMenu loads positions 0 to 3 and keeps position 1 as the
  // menu that RelabelKsefMenu renames.
  menu.push_back(Popup("KS&eF", {
      Item(kKsefSend, "&Wyślij do KSeF"),
      Item(kKsefFetchNumber, "Pobierz &numer KSeF"),
      Item(kKsefDetails, "Pokaż &szczegóły wysyłki..."),
      Item(kKsefRecord, "&Dopisz informacje o wysyłce..."),
      Separator(),
      Item(kKsefShowXml, "Pokaż fakturę w postaci &XML"),
      Item(kKsefShowHtml, "Pokaż fakturę w postaci &HTML"),
      Item(kKsefSaveXml, "&Zapisz fakturę do pliku XML..."),
      Separator(),
      Item(kUpoShowXml, "Pokaż UPO w postaci X&ML"),
      Item(kUpoShowHtml, "Pokaż UPO w postaci H&TML"),
      Item(kUpoSave, "Zapisz &UPO do pliku..."),
  }));
  menu.push_back(Popup("&Operacje", {
      Item(kGoods, "&Towary..."),
      Item(kContractors, "&Nabywcy (kontrahenci)..."),
      Item(kBankAccounts, "Rachunki &bankowe..."),
      Separator(),
      Item(kContractorPayment, "Wpłata kontrahenta..."),
      Item(kTransfer, "Przelew.."),
  }));
  menu.push_back(Popup("&Raporty", {
      Item(kStock, "&Stan magazynu"),
      Item(kShortages, "&Niedobory w magazynie"),
      Item(kReservations, "Rezerwacje towarów"),
      Separator(),
      Item(kReceivables, "Należności..."),
      Item(kPaymentsRegister, "Rejestr &wpłat..."),
      Separator(),
      Item(kJpkFa, "&JPK_FA..."),
  }));
  RegisterMenuResource(kMenuId, std::move(menu));
}

// Null means that the command has no picture of its own here, and OnMDIActivate then leaves the
// button's icon as it is.
const char* ToolIcon(int id) {
  using namespace invcmd;
  switch (id) {
    case kNewVatInvoice:
      return "document-new";
    case kNewMarginInvoice:
      return "x-office-document";
    case kNewReverseCharge:
      return "document-revert";
    case kNewBill:
      return "text-x-generic";
    case kNewProForma:
      return "document-properties";
    case kKsefSend:
      return "mail-send";
    case kKsefFetchNumber:  // the picture of 42273
      return "mail-receive";
    case kKsefDetails:  // the picture of 42274
      return "dialog-information";
    default:
      return nullptr;
  }
}

struct Shortcut {
  QKeySequence keys;
  int command;
};

}  // namespace

// The message goes to the source's own window as well; event() there sees its own browser in
// lParam and skips the refill. The pointer is only compared by the receivers, so a null source
// would make all of them refill.
void NotifyInvoiceWindows(InvBro* source) {
  for (CChildFrame* frame : GetChildFrames(CChildFrame::kInvoices))
    SendFrameMessage(frame, CInvoicesMDI::kMsgInvoicesChanged, 0, reinterpret_cast<qintptr>(source));
}

CInvoicesMDI* OpenInvoicesWindow(std::int32_t firmId, const std::string& series, bool monthly, int year) {
  // The key comes from the same function as GetInstanceKey, so an open window is found by it. The
  // monthly flag is not part of the key: an open window is returned with the flag it was made
  // with.
  const std::string key = InvoicesWindowKey(firmId, series, year);
  if (auto* open = dynamic_cast<CInvoicesMDI*>(FindChildFrame(CChildFrame::kInvoices, key))) {
    ActivateChildFrame(open);
    return open;
  }
  FirmRecord firm;
  // The record is loaded before the window is made, so a firm that cannot be loaded leaves nothing
  // to clean up.
  if (!firm.Load(firmId)) return nullptr;
  auto* window = new CInvoicesMDI(firmId, series, monthly, year);
  window->SetFirm(firm);
  // Needs the tax number and token that SetFirm has just stored. The browser does not exist yet,
  // so nothing is refilled here; Create fills the list afterwards.
  window->FetchReceipts();
  if (!window->Create()) {
    delete window;
    return nullptr;
  }
  return window;
}

CInvoicesMDI::CInvoicesMDI(std::int32_t firmId, const std::string& series, bool monthly, int year) {
  context_.firmId = firmId;
  context_.series = series;
  context_.monthly = monthly;
  context_.year = year;
  // Both ends belong to the range. The whole year matches the initial filterMonth_ of 0.
  context_.from = CDate(year, 1, 1);
  context_.to = CDate(year, 12, 31);
  setWindowIcon(ThemeIcon(QStringLiteral("x-office-document")));
}

CInvoicesMDI::~CInvoicesMDI() = default;

std::string CInvoicesMDI::GetInstanceKey() const {
  return InvoicesWindowKey(context_.firmId, context_.series, context_.year);
}

void CInvoicesMDI::SetFirm(const FirmRecord& firm) {
  context_.firm = firm;
  // Emptied first, so that a logo from the previous record does not outlive a firm change. If the
  // firm wants its logo printed but it cannot be loaded, the flag is cleared in this window's copy
  // of the record only.
  context_.logo = FirmLogo();
  if (context_.firm.PrintLogo() && !context_.logo.Load(context_.firmId)) context_.firm.SetPrintLogo(0);
}

bool CInvoicesMDI::Create() {
  BuildMenu();
  browser_ = new InvBro(context_);
  // A failure here leaves before callbacks, shortcuts and the frame are set up; the caller then
  // deletes the window.
  if (!browser_->Create("faktury4", this, 0xE900, QRect())) return false;
  // Editing from the list goes through OnCommand, so it passes the same enabled check as the menu
  // item.
  browser_->onEdit = [this] { OnCommand(invcmd::kEdit); };
  browser_->onTimer = [this] { FetchReceipts(); };
  setWidget(browser_);
  setFocusProxy(browser_);
  AddShortcuts();
  const TabCaptionOptions o = CurrentTabCaptionOptions();
  const std::string tab = InvoiceWindowTab(o.kindWord, o.alias, context_.firm.ShortName(), context_.firm.Alias(),
                                           context_.series, context_.year, filterMonth_);
  if (!CreateFrame(InvoiceWindowCaption(context_.firm.ShortName(), context_.series, context_.year, filterMonth_,
                                        context_.monthly),
                   tab, invcmd::kMenuId))
    return false;
  // Rows are read and the timer is started only once the frame exists, so a failed Create leaves
  // no timer running.
  browser_->RefillRows();
  browser_->StartReceiptTimer(context_.firm.intvl);
  return true;
}

void CInvoicesMDI::BuildMenu() {
  RegisterInvoiceMenu();
  menuBar_ = new QMenuBar(this);
  // The bar stays hidden in this window; it holds the menus that FrameMenuBar hands out.
  menuBar_->hide();
  for (int pos = 0; pos < 4; ++pos) {
    QMenu* menu = LoadSubMenu(invcmd::kMenuId, pos, menuBar_);
    // A position that cannot be loaded is skipped. If that is position 1, ksefMenu_ stays null and
    // RelabelKsefMenu leaves the title alone.
    if (!menu) continue;
    menuBar_->addMenu(menu);
    if (pos == 1) ksefMenu_ = menu;
  }
  RelabelKsefMenu();
}

QString CInvoicesMDI::KsefMenuTitle() const {
  return context_.firm.demo2 ? QStringLiteral("KS&eF-demo") : QStringLiteral("KS&eF");
}

void CInvoicesMDI::RelabelKsefMenu() {
  if (ksefMenu_) ksefMenu_->setTitle(KsefMenuTitle());
  if (menuBar_) menuBar_->update();
}

void CInvoicesMDI::AddShortcuts() {
  using namespace invcmd;
  // A command may have several keys. Qt tells Return from the keypad's Enter, so editing needs a
  // row for each. Ctrl+Insert sends kCopyCurrentAlt, which OnCommand treats like kCopyCurrent.
  const Shortcut shortcuts[] = {
      {QKeySequence(Qt::Key_F7), kNewVatInvoice},
      {QKeySequence(Qt::Key_Insert), kNewVatInvoice},
      {QKeySequence(Qt::ALT | Qt::Key_F7), kNewMarginInvoice},
      {QKeySequence(Qt::SHIFT | Qt::Key_F7), kNewBill},
      {QKeySequence(Qt::CTRL | Qt::Key_Return), kEdit},
      {QKeySequence(Qt::CTRL | Qt::Key_Enter), kEdit},
      {QKeySequence(Qt::Key_Delete), kDelete},
      {QKeySequence(Qt::CTRL | Qt::Key_P), kPrintCurrent},
      {QKeySequence(Qt::CTRL | Qt::Key_C), kCopyCurrent},
      {QKeySequence(Qt::CTRL | Qt::Key_Insert), kCopyCurrentAlt},
      {QKeySequence(Qt::Key_F3), kFilter},
      {QKeySequence(Qt::CTRL | Qt::Key_F), kFind},
      {QKeySequence(Qt::SHIFT | Qt::Key_F4), kFindNext},
  };
  for (const Shortcut& s : shortcuts) AddCommandKey(s.keys, s.command);
}

void CInvoicesMDI::OnMDIActivate(bool active, CChildFrame* other) {
  CChildFrame::OnMDIActivate(active, other);
  if (!active) return;
  // Passing from one invoices window to another keeps the tool buttons, as they are the same for
  // the whole kind; they are inserted only when coming from another kind of window or from none.
  if (!other || other->GetWindowKind() != kInvoices) {
    using namespace invcmd;
    QToolBar* toolbar = GetMainToolBar();
    const std::vector<int> buttons = {kNewVatInvoice, kNewMarginInvoice, kNewReverseCharge, kNewBill, kNewProForma, 0,
                                      kKsefSend,      kKsefFetchNumber,  kKsefDetails,      0};
    // Button texts are taken from this window's menu, without the mnemonic and the key: "&Faktura
    // VAT\tF7" becomes "Faktura VAT". A command that is not in the menu shows its number.
    InsertKindToolButtons(
        toolbar, buttons,
        [this](int id) {
          if (!menuBar_) return QString::number(id);
          for (QAction* pull : menuBar_->actions())
            if (QMenu* m = pull->menu())
              if (QAction* a = FindMenuCommand(m, id))
                return a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
          return QString::number(id);
        });
    if (toolbar)
      for (QAction* a : toolbar->actions())
        if (const char* icon = ToolIcon(MenuCommandOf(a))) a->setIcon(ThemeIcon(QString::fromLatin1(icon)));
  }
  if (browser_) browser_->setFocus();
}

bool CInvoicesMDI::IsCommandEnabled(int id) const {
  using namespace invcmd;
  // Without a browser there is no current row to judge by. After that come two tests: whether the
  // service behind the command is present, then whether the row allows it.
  if (!browser_) return false;
  switch (id) {
    case kExport:
      if (!HasInvoicesExportCommand()) return false;
      break;
    case kJpkFa:
      if (!HasInvoicesJpkFaCommand()) return false;
      break;
    case kKsefSend:
    case kKsefFetchNumber:
    case kKsefDetails:
    case kKsefRecord:
    case kKsefShowXml:
    case kKsefShowHtml:
    case kKsefSaveXml:
    case kUpoShowXml:
    case kUpoShowHtml:
    case kUpoSave:
      // Because of this test, a KSeF command that comes through OnCommand finds a client port.
      if (!GetKsefClientPort()) return false;
      break;
    default:
      break;
  }
  return IsInvoiceCommandEnabled(id, browser_->CurrentRow());
}

bool CInvoicesMDI::OwnsCommand(int id) const {
  using namespace invcmd;
  // "Przelew.." is the main window's, as designed.
  if (id == kTransfer) return false;
  if (id == kFind || id == kFindNext) return true;
  // Ownership must not depend on the selected row, so a default row is tried instead of the
  // current one. The IDs listed below are added because they belong to this window whatever that
  // row answers.
  InvoiceRowState any;
  return IsInvoiceCommandEnabled(id, &any) || id == kExport || id == kJpkFa || id == kKsefFetchNumber ||
         id == kKsefDetails || id == kUpoShowXml || id == kUpoShowHtml || id == kUpoSave || id == kCorrectionsInfo ||
         id == kFromProForma || id == kAdvanceInvoice || id == kSettlementInvoice || id == kCopyCurrent ||
         id == kCopyCurrentAlt;
}

// Returns 1 for a checked item, 0 for an unchecked one and -1 for a command that has no check
// mark. The filter counts as checked for any month.
int CInvoicesMDI::GetCommandCheck(int id) const {
  using namespace invcmd;
  switch (id) {
    case kFilter:
      return filterMonth_ != 0 ? 1 : 0;
    case kPurposeIssuing:
      return TheInvoiceClipboard().GetPurpose() == InvoiceClipboard::kIssuing ? 1 : 0;
    case kPurposeSending:
      return TheInvoiceClipboard().GetPurpose() == InvoiceClipboard::kSending ? 1 : 0;
    default:
      return -1;
  }
}

void CInvoicesMDI::OnCommand(int id) {
  using namespace invcmd;
  // Checked again here because callers such as the browser's onEdit come straight to this method.
  if (!browser_ || !IsCommandEnabled(id)) return;
  switch (id) {
    case kNewVatInvoice:
    case kNewMarginInvoice:
    case kNewReverseCharge:
    case kNewBill:
    case kNewProForma:
    case kNewMarginProForma:
      NewDocument(id);
      break;
    case kEdit:
      EditDocument();
      break;
    case kDelete:
      DeleteDocument();
      break;
    case kCorrect:
      CorrectDocument();
      break;
    case kCorrectionsInfo:
      ShowCorrectionsInfo();
      break;
    case kPayments:
      InvoicePayments();
      break;
    case kFromProForma:
      IssueFromProForma();
      break;
    case kAdvanceInvoice:
      IssueFromOrder(false);
      break;
    case kSettlementInvoice:
      IssueFromOrder(true);
      break;
    case kPrintCurrent:
      PrintCurrent();
      break;
    case kPrintMany:
      PrintMany();
      break;
    case kPurposeIssuing:
      SetClipboardPurpose(InvoiceClipboard::kIssuing);
      break;
    case kPurposeSending:
      SetClipboardPurpose(InvoiceClipboard::kSending);
      break;
    case kCopyCurrent:
    case kCopyCurrentAlt:
      CopyCurrent();
      break;
    case kCopyMany:
      CopyMany();
      break;
    case kShowClipboard:
      ShowClipboard();
      break;
    case kFilter:
      AskFilter();
      break;
    case kFind:
      browser_->Find();
      break;
    case kFindNext:
      browser_->FindNext();
      break;
    case kGoods:
      Goods();
      break;
    case kContractorPayment:
      ContractorPayment();
      break;
    case kPaymentsRegister:
      PaymentsRegister();
      break;
    case kReceivables:
      Receivables();
      break;
    case kExport:
      RunInvoicesExport(context_.firmId, context_.firm, context_.series);
      break;
    case kJpkFa:
      // The user right is asked for this firm only when login security is on; without the right
      // the command ends silently.
      if (IsLoginSecurityOn() && !CheckUserRight(2, 3, context_.firmId)) break;
      RunInvoicesJpkFa(context_.firmId, context_.firm, context_.series);
      break;
    default:
      // This relies on the KSeF command IDs lying between kKsefSend and kUpoSave. An ID in that
      // range which KsefCommand does not know is ignored there and does not reach OnOtherCommand.
      if (id >= kKsefSend && id <= kUpoSave) {
        KsefCommand(id);
        break;
      }
      OnOtherCommand(id);
      break;
  }
}

// Month 2 of 2024 gives 1 to 29 February; month 0 restores 1 January to 31 December. The dates are
// set before the refill.
void CInvoicesMDI::SetFilterMonth(int month) {
  filterMonth_ = month;
  if (month == 0) {
    context_.from = CDate(context_.year, 1, 1);
    context_.to = CDate(context_.year, 12, 31);
  } else {
    context_.from = CDate(context_.year, month, 1);
    context_.to = LastDayOfMonth(context_.from);
  }
  UpdateCaption();
  if (browser_) browser_->RefillRows();
}

void CInvoicesMDI::AskFilter() {
  // The command is a toggle: with a filter on, it goes back to the whole year without asking.
  if (filterMonth_ != 0) {
    SetFilterMonth(0);
    return;
  }
  short workYear = 0;
  std::uint8_t workMonth = 0;
  GetWorkMonth(&workYear, &workMonth);
  const CDate today = GetToday();
  short year = static_cast<short>(context_.year);
  // The month offered first is the work month if the work year is this window's year, else today's
  // month if today is in that year, else January. In a 2023 window with work month May 2024 and
  // today in 2024, January is offered.
  std::uint8_t month = 1;
  if (workYear == context_.year)
    month = workMonth;
  else if (today.year() == context_.year)
    month = static_cast<std::uint8_t>(today.month());
  // Only the month is taken from the dialog; the year it may hand back is not used, as the window
  // stays with its own.
  if (!AskMonth(&year, &month, true, false)) return;
  SetFilterMonth(month);
}

void CInvoicesMDI::UpdateCaption() {
  const TabCaptionOptions o = CurrentTabCaptionOptions();
  SetCaption(InvoiceWindowCaption(context_.firm.ShortName(), context_.series, context_.year, filterMonth_,
                                  context_.monthly),
             InvoiceWindowTab(o.kindWord, o.alias, context_.firm.ShortName(), context_.firm.Alias(),
                              context_.series, context_.year, filterMonth_));
}

CDate CInvoicesMDI::WorkingDate() const {
  const CDate today = GetToday();
  // Today is used when it lies in the shown range, ends included; otherwise the last day is used,
  // whether today is before or after the range. With February 2024 filtered, both 10 January and
  // 10 March give 29 February.
  if (!(today < context_.from) && !(context_.to < today)) return today;
  return context_.to;
}

void CInvoicesMDI::DocumentsChanged() {
  if (browser_) browser_->RefillRows();
  // This window's browser is named as the source, so its list is not refilled a second time by the
  // message.
  NotifyInvoiceWindows(browser_);
}

void CInvoicesMDI::FetchReceipts() {
  KsefClientPort* port = GetKsefClientPort();
  if (!port) return;
  // The fetch comes first in the condition, so it runs even before the browser exists; the list is
  // refilled only when the port reports a result.
  if (port->FetchMissingUpos(context_.firmId, DigitsOnly(context_.firm.Nip()), context_.firm.demo2,
                             context_.firm.token2) &&
      browser_)
    browser_->RefillRows();
}

bool CInvoicesMDI::event(QEvent* event) {
  if (event->type() == FrameMessageEvent::EventType()) {
    auto* message = static_cast<FrameMessageEvent*>(event);
    if (message->message == kMsgFirmChanged) {
      const auto* record = reinterpret_cast<const FirmRecord*>(message->lParam);
      if (record && message->wParam == context_.firmId) {
        // Kept before SetFirm overwrites it, to tell whether the firm moved between the demo and
        // the normal environment. Only that change needs new rows and a new menu title; the timer
        // is restarted in any case, as the interval may differ.
        const std::uint8_t demo = context_.firm.demo2;
        SetFirm(*record);
        if (browser_) browser_->StartReceiptTimer(context_.firm.intvl);
        if (demo != context_.firm.demo2) {
          if (browser_) browser_->RefillRows();
          RelabelKsefMenu();
        }
      }
      // The message counts as handled even when it is about another firm.
      message->result = 0;
      return true;
    }
    if (message->message == kMsgInvoicesChanged) {
      if (browser_ && reinterpret_cast<InvBro*>(message->lParam) != browser_) browser_->RefillRows();
      message->result = 0;
      return true;
    }
  }
  return CChildFrame::event(event);
}
