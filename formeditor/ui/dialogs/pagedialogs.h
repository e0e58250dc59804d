#pragma once

#include "docgen/forms/formmodel.h"
#include "formeditor/ui/dialogs/editordlg.h"

class CNumEdit;
class QLineEdit;

namespace dravel {

// "Idź do strony" (dialog 103): a page number of digits, 0 to 100.
class CGotoPageDlg : public EditorDlg {
  Q_OBJECT
 public:
  explicit CGotoPageDlg(QWidget* parent = nullptr);

  unsigned page = 0;

 protected:
  void OnOK() override;

 private:
  QLineEdit* edit_;
};

// "Marginesy" (dialog 106): the left and top margins of one page, in mm.
class CPageMarginsDlg : public EditorDlg {
  Q_OBJECT
 public:
  CPageMarginsDlg(CFieldPage& page, QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CFieldPage& page_;
  CNumEdit* left_;
  CNumEdit* top_;
};

}  // namespace dravel
