#pragma once

#include "baseui/ui/dialogs/basedlg.h"

class CHexEdit;
class CheckBox;
class QLineEdit;

// "Witryna": the web portal's server, folder and upload key of the database
// folder (database.ini [upload]). The portal is always reached over HTTPS, so
// "Tryb bezpieczny" stays ticked.
class WitrynaDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 399;
  explicit WitrynaDlg(QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CHexEdit* key_ = nullptr;
  QLineEdit* server_ = nullptr;
  QLineEdit* folder_ = nullptr;
  CheckBox* chunked_ = nullptr;
  CheckBox* secure_ = nullptr;
};
