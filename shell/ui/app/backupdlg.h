#pragma once

#include <string>

#include "baseui/ui/dialogs/basedlg.h"

// "Przypomnienie o archiwizacji": the date of the last backup and the choice
// of making one now with the archiver or by an export into a transfer archive.
class BackupDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 745;

  explicit BackupDlg(QWidget* parent = nullptr);

  std::string message;
  // 0: the archiver; 1: an export of the data into a transfer archive.
  int choice = 0;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
};
