#pragma once

#include <string>

#include "baseui/ui/dialogs/base0dlg.h"

class QLabel;
class QPushButton;

// The choice of an empty folder into which the files of the database folder
// are copied before the restructuring changes them. The caller sets the
// information text (and may preset the folder); the result is IDOK (copy into
// folder), kSkipCopy (go on without a copy) or IDCANCEL (stop).
class CopyDbDlg : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr int kTemplateId = 621;
  static constexpr int kInfoId = 8200;
  static constexpr int kFolderId = 1141;
  static constexpr int kChooseId = 1143;
  static constexpr int kSkipCopy = 7;

  explicit CopyDbDlg(QWidget* parent = nullptr);

  std::string info;
  std::string folder;

  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;

 private:
  void ChooseFolder();

  QLabel* info_ = nullptr;
  QLabel* folder_ = nullptr;
  QPushButton* choose_ = nullptr;
};

// The restructuring's copy dialog (SetCopyDialogRunner): the text, the
// proposed folder in and the chosen one out; the dialog's result.
int RunCopyDbDialog(const std::string& text, std::string& folder);
