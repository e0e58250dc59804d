#pragma once

#include <functional>
#include <string>
#include <vector>

#include "baseui/ui/browser/childframe.h"
#include "firmlist/firmcommands.h"
#include "firmlist/ui/firmclipboard.h"
#include "firmlist/ui/firmwindowsreopen.h"

class CFirmaBro;
class QMenuBar;

// "Firmy": the one firm list window, from which all per-firm work starts. It
// shows the user's firm set, carries menu 123 (shown in the main window's
// bar while it is active), puts the firm buttons on the main toolbar, and
// carries every command, however it comes, to the firm list's dispatcher for
// the current row.
class CFirmaBroMDI : public CChildFrame, public FirmListHost {
  Q_OBJECT
 public:
  static constexpr const char* kDocumentName = "Frm";
  // The firm-NIP message: wParam a firm ID, lParam a const std::string* of
  // the NIP; always answered with 1.
  static constexpr int kMsgFirmNip = 1331;
  // Broadcasts to every list window: a firm's data changed (wParam the firm
  // ID, lParam a const FirmRecord*) and its VAT registers were renumbered
  // (wParam 0, lParam the firm ID).
  static constexpr int kMsgFirmChanged = 1322;
  static constexpr int kMsgRegistersRenumbered = 1328;

  CFirmaBroMDI();
  ~CFirmaBroMDI() override;

  // Builds the menu and the grid and shows the window in the MDI area; false
  // (the window is then to be deleted) when the firm set cannot be read.
  bool Create();

  int GetWindowKind() const override { return kFirms; }
  std::string GetInstanceKey() const override { return kDocumentName; }
  void OnMDIActivate(bool active, CChildFrame* other) override;
  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
  // Its commands are its own while it is active, 32836 ("&Ogólny...", the
  // firm's transfer) included, which the main menu has as "Przelew...".
  bool OwnsCommand(int id) const override;
  int GetCommandCheck(int id) const override;
  QMenuBar* FrameMenuBar() const override { return menuBar_; }

  // Asks "Zestaw firm został zmieniony. Czy go zapisać?" while the set has
  // unsaved changes; Yes saves it, No drops the changes.
  void AskSaveFirmSet();

  CFirmaBro* Browser() const { return browser_; }

  // FirmListHost.
  bool AskMonth(int& year, int& month, bool quarter) override;
  bool AskMonthRange(int& first, int& last) override;
  bool ChooseFirm(FirmRow& out) override;
  bool ActivateWindow(const std::string& key) override;
  bool IsCtrlHeld() override;
  void Refresh() override;
  void BroadcastFirmChanged(std::int32_t firmId, const FirmRecord& record) override;
  void BroadcastRegistersRenumbered(std::int32_t firmId) override;
  void Find() override;
  void FindNext() override;
  void ChooseRowMarking() override;
  void EditMarkingSet() override;
  void CloseWindow() override;
  FirmClipboard& Clipboard() override { return clipboard_; }

  // Tests hold Ctrl this way; the keyboard's state otherwise.
  static void SetCtrlQuery(std::function<bool()> query);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void BuildMenu();
  void AddShortcuts();
  FirmListState State() const;

  CFirmaBro* browser_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QtFirmClipboard clipboard_;
  // What the user answered the command running now, and the modal runs of
  // those questions: the windows it opens are named to open again.
  std::vector<FirmCommandAnswer> answers_;
  int answerRuns_ = 0;
};

// The firm list window while it exists (null otherwise).
CFirmaBroMDI* GetFirmListWindow();
// F5: activates the firm list window, or makes it; null when it cannot be
// made (the reason has been told).
CFirmaBroMDI* OpenFirmListWindow();
