#pragma once

#include <QString>

#include "baseui/ui/dialogs/basedlg.h"

class DropList;
class QLabel;

// "Wybierz zestaw formularzy": the set of form files official forms are
// printed from (the built-in set or one of the forms folder's numbered sets).
class FormsSel : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1007;

  explicit FormsSel(QWidget* parent = nullptr);

  // Tells the user and ends as cancelled without showing when the forms folder
  // is not set.
  int DoModal() override;
  DropList* List() const { return list_; }
  QLabel* FolderLabel() const { return folder_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QString formsFolder_;
  DropList* list_;
  QLabel* folder_;
};

// The main menu's command.
void ShowFormsSelection();
