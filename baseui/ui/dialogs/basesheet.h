#pragma once

#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/cmdbar.h"

// The base of the editing sheets: Base0Sheet with the command bar of the bar
// flags in place of the standard buttons, and the save question when a sheet
// that a page marked modified is cancelled.
class BaseSheet : public Base0Sheet {
  Q_OBJECT
 public:
  BaseSheet(unsigned captionId, unsigned barFlags, QWidget* parent = nullptr,
            unsigned selectPage = 0);
  BaseSheet(const QString& caption, unsigned barFlags, QWidget* parent = nullptr,
            unsigned selectPage = 0);
  ~BaseSheet() override;

  CmdBar& GetCmdBar() { return cmdBar_; }
  unsigned BarFlags() const { return cmdBar_.BarFlags(); }
  void EnableCommand(int kind, bool enable);

  bool IsModified() const { return modified_; }
  // The sheet's own mark (sheets clear it after a successful send).
  void SetSheetModified(bool modified) { modified_ = modified; }
  void OnPageChanged(BasePage*) override { modified_ = true; }

  int GetMenuBarHeight() const override;
  // IDOK: only with a confirm command, the active page validates, then the sheet
  // ends with IDOK. IDCANCEL: a modified sheet asks "Czy zapisać zmiany?".
  // 21 and 22 have no default action.
  void OnCommand(int id) override;
  void PressDefault() override;

 protected:
  bool OnInitDialog() override;

 private:
  CmdBar cmdBar_;
  bool modified_ = false;
};
