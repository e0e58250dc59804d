#pragma once

#include <string>

#include "formeditor/ui/dialogs/editordlg.h"

class QLineEdit;

namespace dravel {

// "Format" (dialog 111): the name of a new format, or the new name of one;
// kept as typed. OK refuses an empty name and one that does not begin with a
// letter.
class CAddFrmDlg : public EditorDlg {
  Q_OBJECT
 public:
  explicit CAddFrmDlg(QWidget* parent = nullptr);

  std::string name;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QLineEdit* edit_;
};

// "Opis zestawu" (dialog 145): the description of a form set, at most 80
// characters.
class FormsInf : public EditorDlg {
  Q_OBJECT
 public:
  explicit FormsInf(QWidget* parent = nullptr);

  std::string text;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QLineEdit* edit_;
};

}  // namespace dravel
