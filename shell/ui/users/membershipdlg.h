#pragma once

#include <QString>
#include <cstdint>

#include "baseui/ui/dialogs/basedlg.h"

class QListWidget;
class QPushButton;

// The membership of a user in groups (ofUser) or of users in a group: the
// left list holds the user's groups or the group's members, the right list
// the others; "&Dodaj <<" and "&Usuń >>" move the selected one across.
class MembershipDlg : public BaseDlg {
  Q_OBJECT
 public:
  QListWidget* Members() const { return in_; }
  QListWidget* Others() const { return out_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* RemoveButton() const { return remove_; }

 protected:
  MembershipDlg(unsigned templateId, bool ofUser, std::int32_t id, const QString& name,
                QWidget* parent);
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void Fill();
  void UpdateButtons();
  void Move(bool add);

  bool ofUser_;
  std::int32_t id_;
  QListWidget* in_ = nullptr;
  QListWidget* out_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* remove_ = nullptr;
};

// "Przynależność użytkownika <name>".
class CUGDlg : public MembershipDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 390;
  CUGDlg(std::int32_t userId, const QString& name, QWidget* parent = nullptr);
};

// "Członkowie grupy <name>".
class CGUDlg : public MembershipDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 394;
  CGUDlg(std::int32_t groupId, const QString& name, QWidget* parent = nullptr);
};
