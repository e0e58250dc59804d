#pragma once

#include <string>

#include "baseui/ui/dialogs/basedlg.h"

class QLineEdit;

// "Szukaj firmy" or "Szukaj właściciela": a text to look for among firms
// (kind 1) or owners (any other kind), typed in capitals. The caller presets
// the text, runs the dialog and reads the text after OK; an empty text is
// refused with "Tekst nie może być pusty".
class FindObjDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 398;
  static constexpr int kFirmKind = 1;
  static constexpr int kOwnerKind = 2;

  explicit FindObjDlg(int kind, QWidget* parent = nullptr);

  int kind;
  std::string text;  // UTF-8

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QLineEdit* edit_ = nullptr;
};
