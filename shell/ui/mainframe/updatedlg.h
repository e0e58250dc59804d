#pragma once

#include "baseui/ui/dialogs/base0dlg.h"
#include "shell/mainframe/updatecheck.h"

class QLabel;
class QPushButton;

// "Aktualizacja": what the newer version brings, with the buttons to install
// it, only download it, leave it for now or, after the automatic check, not
// be reminded of it again.
class UpdateDlg : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 101;

  explicit UpdateDlg(const UpdateOffer& offer, QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void OnDetails();
  void OnDownloadOnly();
  void OnSkip();

  UpdateOffer offer_;
};

// Makes UpdateDlg the dialog that CheckForUpdates shows.
void InstallUpdateDialog();
