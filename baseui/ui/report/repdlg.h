#pragma once

#include "base/report/reportcontent.h"
#include "baseui/ui/dialogs/acceldialog.h"

class QLabel;
class QMenuBar;

namespace report {

class Browser;

// The report window as a modal dialog ("Raport"), used while the main window
// is disabled by another modal dialog: the same grid, menu and commands as
// the frame, with the subtitle, counter and footnote as statics.
class RepDlg : public CAccelDialog {
  Q_OBJECT
 public:
  RepDlg(ReportContent content, QWidget* parent = nullptr);
  ~RepDlg() override;

  void OnCommand(int id) override;
  Browser* GetBrowser() const { return browser_; }
  QMenuBar* GetMenuBar() const { return menuBar_; }
  QString GetCounterText() const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void UpdateMenu();

  Browser* browser_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QLabel* counter_ = nullptr;
  QLabel* footnote_ = nullptr;
  std::string closingMessage_;
  unsigned closingMessageType_ = 0;
};

}  // namespace report
