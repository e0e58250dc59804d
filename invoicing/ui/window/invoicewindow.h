#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "baseui/ui/browser/childframe.h"
#include "invoicing/ui/window/invbro.h"

class QMenu;
class QMenuBar;

// The invoices window of one firm, series and year: an MDI child (kind 8)
// whose client area is the invoice browser, with menu 720 shown in the main
// window's bar while it is active. Opening the same firm, series and year
// again activates it (its instance key).
class CInvoicesMDI : public CChildFrame {
  Q_OBJECT
 public:
  // Messages: a firm's record changed (wParam the firm ID, lParam a const
  // FirmRecord*), invoices changed (lParam the browser where they changed).
  static constexpr int kMsgFirmChanged = 1322;
  static constexpr int kMsgInvoicesChanged = 1327;

  CInvoicesMDI(std::int32_t firmId, const std::string& series, bool monthly, int year);
  ~CInvoicesMDI() override;

  // Takes the loaded firm record (and its logo when printed).
  void SetFirm(const FirmRecord& firm);
  // Builds the menu and the browser and shows the window; false (the window
  // is to be deleted) when the tables cannot be opened.
  bool Create();

  int GetWindowKind() const override { return kInvoices; }
  std::string GetInstanceKey() const override;
  void OnMDIActivate(bool active, CChildFrame* other) override;
  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
  bool OwnsCommand(int id) const override;
  int GetCommandCheck(int id) const override;
  QMenuBar* FrameMenuBar() const override { return menuBar_; }

  InvBro* Browser() const { return browser_; }
  InvoiceWindowContext& Context() { return context_; }
  int FilterMonth() const { return filterMonth_; }
  // The month filter: a month 1 to 12 of the window's year, 0 the whole year.
  void SetFilterMonth(int month);
  // The KSeF pop-up's caption ("KS&eF", "-demo" in the test environment).
  QString KsefMenuTitle() const;
  QMenu* KsefMenu() const { return ksefMenu_; }

  // Refills the browser and tells the other invoice windows.
  void DocumentsChanged();
  // Runs the periodic receipt fetch once (the timer's tick).
  void FetchReceipts();

 protected:
  bool event(QEvent* event) override;

 private:
  void BuildMenu();
  void AddShortcuts();
  void UpdateCaption();
  void RelabelKsefMenu();
  CDate WorkingDate() const;

  // Document commands.
  void NewDocument(int id);
  void EditDocument();
  void DeleteDocument();
  void CorrectDocument();
  void ShowCorrectionsInfo();
  void IssueFromOrder(bool settlement);
  void IssueFromProForma();
  // The next number of the window's series for a new document of the type.
  void NumberNewDocument(platform::dao::CdbDatabase& db, std::int16_t type, const CDate& date, std::int32_t& number,
                         std::string& suffix);
  void InvoicePayments();
  void PrintCurrent();
  void PrintMany();
  void CopyCurrent();
  void CopyMany();
  void ShowClipboard();
  void AskFilter();
  void ContractorPayment();
  void PaymentsRegister();
  void Receivables();
  void Goods();
  void OnOtherCommand(int id);

  // KSeF commands.
  void KsefCommand(int id);
  bool KsefEnvironmentCheck();
  bool KsefFirmReady(bool nipToo, const std::string& noTokenMessage);
  std::string BuildFaXml(std::string* fullNumber, bool* offline = nullptr);
  void KsefSend();
  void KsefFetchNumber();
  void KsefDetails();
  void KsefRecord();
  void KsefUpo(int id);

  InvoiceWindowContext context_;
  InvBro* browser_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QMenu* ksefMenu_ = nullptr;
  int filterMonth_ = 0;
};

// Tests replace the pause between sending an invoice and asking its status.
void SetKsefPauseForTests(std::function<void(int)> pause);

// Tells every other open invoice window that documents changed (message 1327
// with the browser where they changed).
void NotifyInvoiceWindows(InvBro* source);

// The invoice window of the firm, series and year: the open one activated, or
// a new one made (null when it cannot be made). The firm record is loaded
// here.
CInvoicesMDI* OpenInvoicesWindow(std::int32_t firmId, const std::string& series, bool monthly, int year);
