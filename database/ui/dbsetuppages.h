#pragma once

#include "baseui/ui/dialogs/basepage.h"
#include "database/folder/dbsetupstate.h"

class QLabel;
class QLineEdit;
class QPushButton;
class RadioBtn;

// The caption of the three pages of the install wizard.
inline constexpr const char* kDbSetupCaption = "Instalacja bazy danych Kalderów";

// The wizard's pages, each over the one state the driver owns, with the
// installation picture (control 2305) at the left.
class PgMode : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 196;
  explicit PgMode(DbSetupState& state);
  bool OnSetActive() override;
  int OnWizardNext() override;
  bool OnQueryCancel() override;
  RadioBtn* ModeButton(int mode) const { return modes_[mode]; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  DbSetupState& state_;
  RadioBtn* modes_[4] = {};
};

class PgImport : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 197;
  explicit PgImport(DbSetupState& state);
  bool OnSetActive() override;
  int OnWizardBack() override { return 196; }
  int OnWizardNext() override { return 198; }
  bool OnQueryCancel() override;
  bool IsAccepted() const { return accepted_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void ReadLabel();
  void Browse();
  void UpdateButtons();

  DbSetupState& state_;
  bool accepted_ = false;
  QLineEdit* path_ = nullptr;
  QLineEdit* created_ = nullptr;
  QLineEdit* creator_ = nullptr;
  QLineEdit* origin_ = nullptr;
};

class PgDir : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 198;
  explicit PgDir(DbSetupState& state);
  bool OnSetActive() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;
  bool OnQueryCancel() override;
  QLineEdit* FolderEdit() const { return edit_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;

 private:
  void Browse();
  void OnEditChanged();

  DbSetupState& state_;
  QLabel* label_ = nullptr;
  QLineEdit* edit_ = nullptr;
};

// The question of Cancel on every page; true when the user leaves.
bool ConfirmSetupCancel();
