#pragma once

#include <string>

#include "baseui/ui/dialogs/basepage.h"

class QLabel;
class QLineEdit;
class PushBtn;

// "Urząd skarbowy" of the firm and owner sheets: the office by its name as the
// record keeps it (URZ_NAZWA), with its address and code from the tax-office
// dictionary; "&Słownik" picks an office there.
class CUrzadPg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 271;

  explicit CUrzadPg(QWidget* parent = nullptr);

  // The office's name as stored.
  std::string officeName;

  QLineEdit* NameEdit() const { return name_; }
  PushBtn* DictionaryButton() const { return pick_; }
  QString DetailsText() const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void OnPick();
  void ShowDetails();

  QLineEdit* name_ = nullptr;
  PushBtn* pick_ = nullptr;
  QLabel* address_ = nullptr;
  QLabel* code_ = nullptr;
  QLabel* accounts_ = nullptr;
};
