#include "documents/ui/window/frmdocuments.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <map>

#include "bank/transfers/pendingtransfers.h"
#include "bank/transfers/transferdata.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "bank/ui/transfers/przelewdlg.h"
#include "base/app/apphelpers.h"
#include "base/app/workmonth.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/settings/registrystore.h"
#include "base/text/identifiers.h"
#include "base/validators/euvat.h"
#include "base/validators/ksefnumbers.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/helpers/framemessage.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/closing/monthclosing.h"
#include "documents/record/docschanged.h"
#include "documents/ui/docuitext.h"
#include "documents/ui/entry/entryservices.h"
#include "documents/ui/window/docbrowser.h"
#include "documents/ui/window/docnumbering.h"
#include "documents/window/docmenus.h"
#include "documents/window/docreports.h"
#include "edeclarations/kit/xmlfiles.h"
#include "firms/contractors.h"
#include "firms/secrettokens.h"
#include "firms/ui/ktbro.h"
#include "firms/ui/plankdlg.h"
#include "shell/app/appstate.h"
#include "shell/firms/firmwindows.h"

namespace dao = platform::dao;

namespace frmdocuments_impl {

std::map<int, DocumentsCommand>& Commands() {
  static std::map<int, DocumentsCommand> commands;
  return commands;
}

// The commands the window carries out itself.
bool IsOwnCommand(int id) {
  using namespace doccmd;
  switch (id) {
    case kNew:
    case kClone:
    case kEdit:
    case kDelete:
    case kKsefHtml:
    case kKsefXml:
    case kFind:
    case kFindNext:
    case kMarkCurrent:
    case kMarkEditSet:
    case kMarkClearAll:
    case kClose:
    case kNumbering:
    case kAccounts:
    case kAccountSet:
    case kContractors:
    case kTransfer:
    case kMonthClosing:
    case kPostings:
    case kAccountEntries:
      return true;
    default:
      return false;
  }
}

void AddItems(QMenu* menu, const std::vector<DocMenuItem>& items) {
  for (const DocMenuItem& item : items) {
    if (!item.children.empty()) {
      AddItems(menu->addMenu(ToQ(item.text)), item.children);
    } else if (item.id == 0) {
      menu->addSeparator();
    } else {
      QString text = ToQ(item.text);
      const QString keys = text.section(QLatin1Char('\t'), 1);
      text = text.section(QLatin1Char('\t'), 0, 0);
      QAction* a = menu->addAction(text);
      a->setData(item.id);
      if (!keys.isEmpty()) {
        a->setShortcuts(WithBothEnterKeys(QKeySequence(keys)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      }
    }
  }
}

}  // namespace frmdocuments_impl

using namespace frmdocuments_impl;

void RegisterDocumentsCommand(int id, DocumentsCommand command) {
  Commands()[id] = std::move(command);
}
bool IsDocumentsCommandRegistered(int id) { return Commands().count(id) != 0; }
void UnregisterDocumentsCommands() { Commands().clear(); }

std::string DocumentsKey(std::int32_t firmId, int year, int month) {
  return DocumentsWindowKey(firmId, year, month);
}

CFrmDocuments::CFrmDocuments(std::int32_t firmId, const FirmRecord& firm, int year, int month,
                             int kind, int entryFlag)
    : firmId_(firmId), firm_(firm), year_(year), month_(month), kind_(kind), entryFlag_(entryFlag) {
  browser_ = MakeDocBrowser(kind, firmId, firm, year, month);
  listener_ = AddDocumentsChangedListener([this](std::int32_t id) { DocumentsChanged(id); });
}

CFrmDocuments::~CFrmDocuments() {
  RemoveDocumentsChangedListener(listener_);
  if (splitter_ && splitter_->sizes().size() == 2)
    SetRegistryDword("Workspace", "Splitter", static_cast<std::uint32_t>(splitter_->sizes()[0]));
}

std::string CFrmDocuments::GetInstanceKey() const { return DocumentsKey(firmId_, year_, month_); }

std::string CFrmDocuments::Title() const {
  const ProgramSettings& s = TheAppState().settings;
  std::string name = firm_.ShortName();
  if (s.tabAlias && !firm_.Alias().empty()) name = firm_.Alias();
  return FormatMonthYear(year_, month_) + ", " + (s.tabSkipIcon ? "" : "dokumenty ") + name;
}

std::string CFrmDocuments::WindowCaption() const {
  return std::string(closed_ ? "Zamknięty " : "") + FormatMonthYear(year_, month_) +
         ", dokumenty " + firm_.ShortName();
}

void CFrmDocuments::BuildMenu() {
  menuBar_ = new QMenuBar(this);
  menuBar_->hide();
  for (const DocMenuItem& top : DocumentsMenu(kind_, year_ * 12 + month_ - 1)) {
    QMenu* menu = menuBar_->addMenu(ToQ(top.text));
    AddItems(menu, top.children);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      std::function<void(QMenu*)> update = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
          if (a->menu()) {
            update(a->menu());
          } else if (const int id = a->data().toInt()) {
            a->setEnabled(IsCommandEnabled(id));
            if (id == doccmd::kMonthClosing)
              a->setText(closed_ ? QStringLiteral("Anuluj &zamknięcie miesiąca")
                                 : QStringLiteral("&Zamknij miesiąc"));
          }
        }
      };
      update(menu);
    });
    for (QAction* a : menu->actions()) addAction(a);
  }
  // The main window shows these menus in its bar and carries their commands
  // here; an item triggered otherwise (its key) reports to this bar.
  connect(menuBar_, &QMenuBar::triggered, this, [this](QAction* a) {
    const int id = a->data().toInt();
    if (id && IsCommandEnabled(id)) OnCommand(id);
  });
}

bool CFrmDocuments::Create() {
  closed_ = IsMonthClosedForDocuments(firmId_, year_, month_);
  BuildMenu();
  // The window's close key, as every list window has it; its menu item
  // names none.
  AddCommandKey(QKeySequence(Qt::CTRL | Qt::Key_F4), doccmd::kClose);
  // Insert adds, as in every list window, beside the menu's Ctrl+D.
  AddCommandKey(QKeySequence(Qt::Key_Insert), doccmd::kNew);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  form_ = new CDocForm(splitter_);
  browser_->SetForm(form_);
  if (!browser_->Open(entryFlag_, DocLayoutName(kind_), splitter_, AFX_IDW_PANE_FIRST)) {
    if (!browser_->parent()) delete browser_;
    delete splitter_;
    splitter_ = nullptr;
    browser_ = nullptr;
    return false;
  }
  splitter_->insertWidget(0, browser_);
  setWidget(splitter_);
  setFocusProxy(browser_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 1);
  resize(900, 500);
  if (!CreateFrame(Title(), WindowCaption(), DocumentsMenuId(kind_))) return false;
  // The browser's width as the user left it, else half the window.
  const std::uint32_t stored = GetRegistryDword("Workspace", "Splitter", 0xFFFFFFFFu);
  const int width = std::max(splitter_->width(), 200);
  const int left = stored == 0xFFFFFFFFu || static_cast<int>(stored) >= width
                       ? width / 2
                       : static_cast<int>(stored);
  splitter_->setSizes({left, width - left});
  setWindowTitle(ToQ(WindowCaption()));
  browser_->Refill();
  return true;
}

bool CFrmDocuments::event(QEvent* event) {
  if (event->type() == FrameMessageEvent::EventType()) {
    auto* m = static_cast<FrameMessageEvent*>(event);
    switch (m->message) {
      case kMsgFind:
        m->result = m->lParam == firmId_ && m->wParam == (year_ << 16 | month_) ? 1 : 0;
        return true;
      case kMsgFirmChanged:
        if (m->wParam == firmId_ && m->lParam) {
          firm_ = *reinterpret_cast<const FirmRecord*>(m->lParam);
          if (browser_) browser_->SetFirm(firm_);
        }
        return true;
      case kMsgRepaint:
        update();
        if (widget()) widget()->update();
        return true;
      case kMsgDocumentsChanged:
        DocumentsChanged(static_cast<std::int32_t>(m->lParam));
        m->result = m->lParam == firmId_ ? 1 : 0;
        return true;
      default:
        break;
    }
  }
  return CChildFrame::event(event);
}

void CFrmDocuments::DocumentsChanged(std::int32_t firmId) {
  if (firmId != firmId_ || !browser_) return;
  QMdiArea* area = mdiArea();
  if (!area || area->activeSubWindow() == this)
    browser_->Refill();
  else
    refillPending_ = true;
}

void CFrmDocuments::focusInEvent(QFocusEvent* event) {
  CChildFrame::focusInEvent(event);
  if (browser_) browser_->setFocus();
  if (refillPending_ && browser_) {
    refillPending_ = false;
    browser_->Refill();
  }
}

void CFrmDocuments::OnMDIActivate(bool active, CChildFrame* other) {
  CChildFrame::OnMDIActivate(active, other);
  if (!active) return;
  if (refillPending_ && browser_) {
    refillPending_ = false;
    browser_->Refill();
  }
  if (!other || other->GetWindowKind() != kDocuments) {
    InsertKindToolButtons(GetMainToolBar(),
                          {doccmd::kPartnerView, doccmd::kKsefHtml, doccmd::kSalesDivision, 0},
                          [](int id) {
                            switch (id) {
                              case doccmd::kPartnerView:
                                return QStringLiteral("Zobacz w Sarnet");
                              case doccmd::kKsefHtml:
                                return QStringLiteral("HTML");
                              default:
                                return QStringLiteral("Podział dostaw wg proporcji nabyć");
                            }
                          });
  }
  // The window's own month beside the toolbar's.
  ShowKindToolText(GetMainToolBar(), ToQ("Okno: " + FormatMonthYear(year_, month_)));
  if (browser_) browser_->setFocus();
}

bool CFrmDocuments::AddsToOwnMonth() {
  short year = 0;
  std::uint8_t month = 0;
  GetWorkMonth(&year, &month);
  const int work = year * 12 + month - 1;
  if (work == year_ * 12 + month_ - 1 || work == agreedWorkMonth_) return true;
  const std::string own = FormatMonthYear(year_, month_);
  const std::string text = "Okno dokumentów jest za " + own + ", a na pasku poleceń wybrano " +
                           FormatMonthYear(year, month) + ".\nCzy dodać dokument za " + own + "?";
  if (MsgBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  // Asked once while the toolbar keeps that month.
  agreedWorkMonth_ = work;
  return true;
}

bool CFrmDocuments::OwnsCommand(int id) const { return FindDocCommand(id) != nullptr; }

bool CFrmDocuments::IsCommandEnabled(int id) const {
  const DocMenuItem* item = FindDocCommand(id);
  if (!item || !browser_) return false;
  if (!(item->kinds & (1u << (kind_ - 1)))) return false;
  if (!IsOwnCommand(id) && !IsDocumentsCommandRegistered(id)) return false;
  const bool rows = browser_->HasRows();
  const DocRecord& r = browser_->Current();
  switch (item->enable) {
    case DocEnable::Always:
      break;
    case DocEnable::Rows:
      if (!rows) return false;
      break;
    case DocEnable::Equipment:
      if (!rows || !((r.group == 4 && r.subKind == 3) || r.group == 6)) return false;
      break;
    case DocEnable::PartnerId:
      if (!rows || r.xid.empty()) return false;
      break;
    case DocEnable::Ksef:
      if (!rows || r.ref.empty() || !HasKsefDocumentService()) return false;
      break;
  }
  return true;
}

bool CFrmDocuments::HasRightFor(int id) const {
  const DocMenuItem* item = FindDocCommand(id);
  if (!item || !item->right || !IsLoginSecurityOn()) return true;
  return CheckUserRight(2, item->right, firmId_);
}

void CFrmDocuments::OnCommand(int id) {
  if (!browser_ || !IsCommandEnabled(id) || !HasRightFor(id)) return;
  using namespace doccmd;
  switch (id) {
    case kNew:
    case kClone:
      if (AddsToOwnMonth()) browser_->NewDocument(id == kClone);
      return;
    case kEdit:
      browser_->EditDocument();
      return;
    case kDelete:
      browser_->DeleteDocument();
      return;
    case kFind:
      browser_->Find();
      return;
    case kFindNext:
      browser_->FindNext();
      return;
    case kMarkCurrent:
      browser_->ChooseRowMarking();
      return;
    case kMarkEditSet:
      if (IsLoginSecurityOn() && !IsNoUserLoggedIn())
        MsgBoxId(11104, MB_OK | MB_ICONEXCLAMATION);
      else
        browser_->EditMarkingSet();
      return;
    case kMarkClearAll:
      browser_->ClearMonthMarkings();
      return;
    case kClose:
      close();
      return;
    case kKsefHtml:
    case kKsefXml:
      ShowKsef(id == kKsefHtml);
      return;
    case kNumbering:
      EditFirmNumberFormat(firmId_, firm_.ShortName(), this);
      browser_->ReadNumberFormat();
      return;
    case kAccounts:
      FindAccountForFirm(firmId_, nullptr, 0, this);
      return;
    case kAccountSet:
      GetFirmAccountSetStatus(firmId_, this);
      return;
    case kContractors:
      OpenContractorsWindow(firmId_, firm_.ShortName());
      return;
    case kTransfer:
      Transfer();
      return;
    case kMonthClosing:
      CloseMonth();
      return;
    case kPostings:
      PostingsReport();
      return;
    case kAccountEntries:
      AccountEntries();
      return;
    default:
      break;
  }
  auto it = Commands().find(id);
  if (it == Commands().end()) return;
  DocumentsCall call;
  call.command = id;
  call.firmId = firmId_;
  call.firm = &firm_;
  call.year = year_;
  call.month = month_;
  call.registerKind = kind_;
  call.current = browser_->HasRows() ? &browser_->Current() : nullptr;
  call.parent = this;
  call.title = Title();
  it->second(call);
  browser_->Refill();
}

void CFrmDocuments::CloseMonth() {
  const unsigned question = closed_ ? 65200 : 65149;
  if (MsgBoxId(question, MB_YESNO | MB_ICONSTOP) != IDYES) return;
  if (!SetMonthClosedForDocuments(firmId_, year_, month_, !closed_)) return;
  closed_ = !closed_;
  SetCaption(Title(), WindowCaption());
  setWindowTitle(ToQ(WindowCaption()));
}

void CFrmDocuments::Transfer() {
  CPrzelewFrm form(firmId_, 0, this);
  form.payerName = firm_.ShortName();
  form.payerAddress = firm_.FormatAddress();
  form.AccountCombo()->LoadForFirm(firmId_, "PLN", "", 0);
  if (browser_->HasRows()) {
    const DocRecord& r = browser_->Current();
    bool found = false;
    const std::string vatId = r.GetContractorVatId();
    if (!vatId.empty()) {
      try {
        dao::CdbRecordset kt =
            browser_->Tables().db.OpenRecordset("Kontrahent", dao::dbOpenTable, dao::dbReadOnly);
        kt.SetIndex("VATN");
        ContractorData contractor;
        if (FindContractorByVatNumber(kt, r.GetTaxIdCountry(), vatId, contractor)) {
          form.payeeName = contractor.name;
          form.payeeAddress = contractor.address;
          form.payeeAccount = contractor.bankAccount;
          found = true;
        }
      } catch (const dao::CdbException& e) {
        ShowDaoError(e);
      }
    }
    if (!found) {
      form.payeeName = r.contractorName;
      form.payeeAddress = r.contractorAddress;
    }
    form.amount = r.GetBookAmount();
    form.title[0] = "Transakcja nr " + r.GetNumber();
  }
  if (form.DoModal() != IDOK) return;
  auto data = std::make_unique<TransferData>();
  form.FillFormData(*data);
  AddPendingTransfer(std::move(data));
}

void CFrmDocuments::PostingsReport() {
  ReportData report;
  DocReportFirm firm{firmId_, firm_.ShortName(), kind_,
                     firm_.HasFlag(firmflag::kPrivateRental) ? 1 : 0, firm_.CodeByte()};
  if (!BuildPostingsReport(report, firm, year_, month_)) return;
  report.Show("Dekrety", false, firmId_, 0);
}

void CFrmDocuments::AccountEntries() {
  if (CheckYearSupported(2005, year_)) return;
  ReportData report;
  DocReportFirm firm{firmId_, firm_.ShortName(), kind_,
                     firm_.HasFlag(firmflag::kPrivateRental) ? 1 : 0, firm_.CodeByte()};
  if (!BuildAccountEntriesReport(report, firm, year_)) return;
  report.Show("ZapisyNaKontach", false, firmId_, 0);
}

void CFrmDocuments::ShowKsef(bool html) {
  const KsefDocumentService& ksef = GetKsefDocumentService();
  if (!ksef.readReadingToken || !ksef.fetchInvoice) return;
  FirmRecord copy = firm_;
  if (ksef.readReadingToken(firmId_, copy)) {
    firm_ = copy;
    browser_->SetFirm(firm_);
    return;
  }
  const std::string nip = DigitsOnly(copy.Nip());
  if (nip.size() != 10) {
    MsgBox("Niepoprawny NIP firmy", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (copy.token1.empty()) {
    MsgBox(KsefTokenMissingText(1), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const std::string number = browser_->Current().ref;
  const std::string reason = ValidateKsefNumber(number);
  if (!reason.empty()) {
    MsgBox("Niepoprawny numer KSeF (" + reason + ")", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const std::string xml = ksef.fetchInvoice(nip, copy.demo1, copy.token1, number);
  if (xml.empty()) return;
  if (html && ksef.showHtml)
    ksef.showHtml(xml);
  else
    ShowTextInBrowser(xml);
}

CFrmDocuments* OpenDocumentsWindow(std::int32_t firmId, const FirmRecord& firm, int year, int month,
                                   int kind, int entryFlag) {
  if (auto* open = dynamic_cast<CFrmDocuments*>(
          FindChildFrame(CChildFrame::kDocuments, DocumentsKey(firmId, year, month)))) {
    ActivateChildFrame(open);
    return open;
  }
  auto* window = new CFrmDocuments(firmId, firm, year, month, kind, entryFlag);
  if (!window->Create()) {
    delete window;
    return nullptr;
  }
  return window;
}
