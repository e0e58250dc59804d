#pragma once

#include <string>

#include "baseui/ui/dialogs/base0dlg.h"

class CBroBase;
class QPushButton;

// A browser with its own add, edit and delete in a modal dialog with buttons
// ("Zamknij", "&Nowe...", "&Edytuj...", "&Usuń", "&Szukaj...", "Szukaj
// &dalej", "&Pomoc").
class CBroBaseDlg : public Base0Dlg {
  Q_OBJECT
 public:
  explicit CBroBaseDlg(QWidget* parent = nullptr);

  virtual CBroBase* GetBrowser() = 0;
  virtual std::string GetCaption() = 0;

  // Edit, delete and both searches only while the browser has rows.
  void UpdateButtons();
  QPushButton* Button(int id) const;

  static constexpr int IDC_NEW = 3582;
  static constexpr int IDC_EDIT = 2781;
  static constexpr int IDC_DELETE = 2782;
  static constexpr int IDC_FIND = 3585;
  static constexpr int IDC_FIND_NEXT = 3586;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void OnButton(int id);
};
