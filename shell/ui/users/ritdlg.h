#pragma once

#include <QListWidget>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "shell/users/ritlists.h"

class CObjCombo;
class DropList;
class QPushButton;

// The rights of one class for the chosen object: a mark (granted, or held
// through groups), the group button with the number of groups that give the
// right (only while some do; it answers on the selected row), and the name.
class CRitListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CRitListBox(QWidget* parent = nullptr);
  void SetOptions(std::vector<CRitOption>* options);
  const CRitOption* OptionAt(int row) const;
  const CRitOption* SelectedOption() const { return OptionAt(currentRow()); }
  // Where the row's group button stands, empty when it has none.
  QRect GroupButtonRect(int row) const;

 signals:
  void groupButtonClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::vector<CRitOption>* options_ = nullptr;
};

// "Prawa użytkownika <name>" or "Prawa grupy <name>": every right of the
// holder with its state, given and taken for one object, for all objects at
// once, or, for a right that comes from groups, by leaving those groups.
class CRitDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 397;

  CRitDlg(bool forUser, std::int32_t holderId, const QString& caption, QWidget* parent = nullptr);
  ~CRitDlg() override;

  DropList* ClassBox() const { return classBox_; }
  CObjCombo* ObjectBox() const { return objectBox_; }
  CRitListBox* Rights() const { return rights_; }
  QPushButton* Button(int id) const;
  C2RitLists& Lists() const { return *lists_; }

  void ToggleSelectedRight();
  void GrantEverywhere();
  void RevokeEverywhere();
  void ShowGroups();

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void OnClassChosen(int index);
  void OnObjectChosen();
  void OnOptionSelected();
  void OnSearch();
  void OnSearchNext();
  void SelectObject(int index);
  // Reloads the lists and shows the same object and option again.
  void Reload();
  int ObjectIndex() const;
  std::int32_t ObjectId() const;

  bool forUser_;
  int classIndex_ = 0;
  std::string lastSearch_;
  std::unique_ptr<C2RitLists> lists_;
  QString caption_;
  DropList* classBox_ = nullptr;
  CObjCombo* objectBox_ = nullptr;
  CRitListBox* rights_ = nullptr;
  bool firmsExist_ = false;
  bool ownersExist_ = false;
};
