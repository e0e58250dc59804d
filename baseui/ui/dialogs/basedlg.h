#pragma once

#include "baseui/ui/dialogs/base0dlg.h"
#include "baseui/ui/dialogs/cmdbar.h"

// The base of nearly every editing dialog: Base0Dlg with the command bar
// chosen by the bar flags (see cmdbar.h). Enter confirms only when the bar has
// a confirm command; the print and e-declaration commands without a drop-down
// arrive as commands 21 and 22 (a dialog that shows them handles them), update
// as 23. Fitting to the screen is off unless the dialog turns it on.
class BaseDlg : public Base0Dlg {
  Q_OBJECT
 public:
  BaseDlg(unsigned templateId, unsigned barFlags, QWidget* parent = nullptr);
  ~BaseDlg() override;

  CmdBar& GetCmdBar() { return cmdBar_; }
  unsigned BarFlags() const { return cmdBar_.BarFlags(); }
  void EnableCommand(int kind, bool enable);

  int GetMenuBarHeight() const override;
  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CmdBar cmdBar_;
};
