#pragma once

#include <string>

#include "formeditor/ui/dialogs/editordlg.h"

class QListWidget;
class QPushButton;

namespace dravel {

// "Wybierz zestaw" (dialog 144): the base set and the numbered sets of the
// forms folder; new sets, their descriptions and their removal. "Wybierz"
// makes the selected set the current one and stores it as the document
// library's choice.
class Sets : public EditorDlg {
  Q_OBJECT
 public:
  // The forms folder and the application's current set (number and name),
  // changed in place.
  Sets(std::string formsFolder, int& current, std::string& name, QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void UpdateButtons();
  void AddEntry(const QString& text, int number, bool select);
  std::vector<std::string> Entries() const;
  // The description rules; false (and the matching entry selected) when refused.
  bool DescriptionPasses(const std::string& text);
  void NewSet();
  void ChangeDescription();
  void RemoveSet();

  std::string formsFolder_;
  int& current_;
  std::string& name_;
  QListWidget* list_;
  QPushButton* describe_;
  QPushButton* remove_;
};

// Runs the sets dialog over the set's number and name; true when the user
// confirmed a choice.
bool ChooseFormsSet(const std::string& formsFolder, std::string& name, int& number, QWidget* parent);

}  // namespace dravel
