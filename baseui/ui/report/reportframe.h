#pragma once

#include <string>

#include "base/report/reportcontent.h"
#include "baseui/ui/browser/childframe.h"

class QLabel;
class QMenuBar;
class QStatusBar;

namespace report {

class Browser;

// The report window as an MDI child (kind 9): the subtitle bar with the
// position counter, the report grid and the footnote bar.
class Frame : public CChildFrame {
  Q_OBJECT
 public:
  explicit Frame(ReportContent content);
  ~Frame() override;

  // Builds the window and makes it an MDI child; false when it cannot be made.
  bool Create();

  int GetWindowKind() const override { return kReport; }
  // "%s:%ld" of the report's name and object id.
  std::string GetInstanceKey() const override { return key_; }
  void OnMDIActivate(bool active, CChildFrame* other) override;
  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
  // The commands of its menu (the toolbar buttons among them) are its own
  // while it is active, also where the main menu has the same number.
  bool OwnsCommand(int id) const override;

  // The window's menu "&Raport" (menu 409), which the main window shows in
  // its bar while the window is active.
  QMenuBar* FrameMenuBar() const override { return menuBar_; }

  Browser* GetBrowser() const { return browser_; }
  QString GetCounterText() const;
  QString GetSubtitleText() const;
  QString GetFootnoteText() const;

 private:
  Browser* browser_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QStatusBar* subtitleBar_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QLabel* counter_ = nullptr;
  QStatusBar* footBar_ = nullptr;
  QLabel* footnote_ = nullptr;
  std::string key_;
};

// The kind buttons a report frame puts on the main toolbar.
const std::vector<int>& ReportToolButtons();
// The text of a report-window command as its menu shows it.
QString ReportCommandText(int id);
// Registers menu 409 and the report window's accelerators (once).
void RegisterReportMenus();

}  // namespace report
