#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/basepage.h"
#include "fixedassets/assets/assetrow.h"
#include "platform/dao/dao.h"

class AssetDataForm;
class CNumEdit;
class QLabel;
class RadioBtn;
struct DocRecord;

class CAddSTWizard;

// "Nowy środek trwały" (881): the asset's data.
class CNS1Pg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 881;
  explicit CNS1Pg(CAddSTWizard& wizard);
  AssetDataForm& Form() { return *form_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override { return true; }
  int OnWizardNext() override;

 private:
  CAddSTWizard& wizard_;
  AssetDataForm* form_ = nullptr;
};

// 882 "Jak amortyzować?": not at all, at once, linear, degressive.
class CNS2Pg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 882;
  explicit CNS2Pg(CAddSTWizard& wizard);
  int Method() const;
  // Not amortised, or written off at once wholly: the wizard ends here.
  bool Finishes() const;

 protected:
  void CreateControls() override;
  bool OnSetActive() override;
  bool OnKillActive() override { return true; }
  int OnWizardNext() override;
  bool OnWizardFinish() override;

 private:
  void UpdateButtons();
  CAddSTWizard& wizard_;
  RadioBtn* methods_[4] = {};
  bool chosen_ = false;  // a method the user chose stays; else it follows the value
};

// 883: the values updated to the start of 1997.
class CNS3Pg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 883;
  explicit CNS3Pg(CAddSTWizard& wizard);
  CAmount Value() const;
  CAmount WriteOffs() const;

 protected:
  void CreateControls() override;
  bool OnSetActive() override;
  bool OnKillActive() override { return true; }
  int OnWizardNext() override;

 private:
  CAddSTWizard& wizard_;
  CNumEdit* value_ = nullptr;
  CNumEdit* writeOffs_ = nullptr;
};

// 884: the first rate and coefficient.
class CNS4Pg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 884;
  explicit CNS4Pg(CAddSTWizard& wizard);
  std::int32_t Rate() const;         // ten-thousandths
  std::int32_t Coefficient() const;  // hundredths

 protected:
  void CreateControls() override;
  bool OnSetActive() override;
  bool OnKillActive() override { return true; }
  int OnWizardBack() override;
  bool OnWizardFinish() override;

 private:
  CAddSTWizard& wizard_;
  QLabel* question_ = nullptr;
  CNumEdit* rate_ = nullptr;
  CNumEdit* coefficient_ = nullptr;
  bool rateTyped_ = false;  // a rate the user typed stays; else the annex's is proposed
};

// The new fixed-asset wizard. Finish stores the asset (its row, its first
// conditions and its end of amortisation, one transaction); a failed store
// keeps the wizard open with what was typed.
class CAddSTWizard : public Base0Sheet {
  Q_OBJECT
 public:
  explicit CAddSTWizard(platform::dao::CdbDatabase& db, QWidget* parent = nullptr);
  ~CAddSTWizard() override;

  // The presets of a fixed-asset purchase: KŚT, document number, the event
  // date as both dates, the value.
  void Preset(const std::string& krst, const std::string& document, PackedDate date,
              CAmount value);

  // After Finish: the stored asset's number as text (empty when nothing was
  // stored) and its ID.
  std::string AddAsset() const { return stored_ ? std::to_string(row_.lp) : std::string(); }
  std::int32_t StoredId() const { return storedId_; }

  // The data typed on the first page (read by the later pages).
  AssetRow& Row() { return row_; }
  bool AcceptedBefore1997() const { return row_.accepted != 0 && row_.AcceptedBefore1997(); }
  // What the de minimis limit of the acceptance year leaves to a plan when
  // the asset is written off at once (zero when nothing).
  CAmount OneOffCut() const;
  bool Store();

  CNS1Pg& Page1() { return *page1_; }
  CNS2Pg& Page2() { return *page2_; }
  CNS3Pg& Page3() { return *page3_; }
  CNS4Pg& Page4() { return *page4_; }

 private:
  platform::dao::CdbDatabase& db_;
  AssetRow row_;
  std::unique_ptr<CNS1Pg> page1_;
  std::unique_ptr<CNS2Pg> page2_;
  std::unique_ptr<CNS3Pg> page3_;
  std::unique_ptr<CNS4Pg> page4_;
  bool stored_ = false;
  std::int32_t storedId_ = 0;
};

// The pictures "ANVIL" and "ANVILD" (dark scheme) of the wizard's pages.
void RegisterAnvilPictures();
