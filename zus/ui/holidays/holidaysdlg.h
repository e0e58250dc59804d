#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"

class CheckBox;
class DropList;
class EditBtn;
class QLabel;

// "Wakacje składkowe w roku %d": the owner's holiday month of the year (or
// "żadnym"), the code reported for it and whether the holidays leave the
// sickness insurance. The dialog stores the row itself.
class HolidaysDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 286;
  static constexpr int kMonth = 1114, kCodeLabel = 7601, kCode = 2022, kNoSickness = 1116;

  HolidaysDlg(std::int32_t ownerId, int year, int monthIndex, const std::string& code, bool noSickness,
              QWidget* parent = nullptr);

  bool IsModified() const { return modified_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ShowCodeControls();
  // Checks and stores; false when the dialog stays.
  bool Store();

  std::int32_t ownerId_;
  int year_;
  int monthIndex_;
  std::string code_;
  bool noSickness_;
  bool modified_ = false;
  DropList* month_ = nullptr;
  QLabel* codeLabel_ = nullptr;
  EditBtn* codeBtn_ = nullptr;
  CheckBox* sickness_ = nullptr;
};

// Reads the owner's row of the year (a code proposed by his insurance title
// when there is none) and runs the dialog; a reading error is shown and
// nothing opens.
void EditContributionHolidays(std::int32_t ownerId, int year, QWidget* parent = nullptr);

// "Kto płaci składki ZUS": the owner himself or a firm. Stores nothing; the
// opener reads firmId after IDOK.
class CPlatnikDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 744;
  static constexpr int kText = 2019, kOwner = 2020, kFirm = 2021;

  explicit CPlatnikDlg(QWidget* parent = nullptr);

  std::int32_t firmId = 0;
  QLabel* Text() const { return text_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void ShowPayer();
  QLabel* text_ = nullptr;
};

// Chooses one firm of the folder ("Wybierz firmę"); true with its ID.
bool ChoosePayingFirm(QWidget* parent, std::int32_t& firmId);

// The owners window's "Kto płaci składki ZUS...": runs the dialog over the
// owner's paying firm and stores the choice in his record.
void EditOwnerPayer(std::int32_t ownerId, QWidget* parent = nullptr);
