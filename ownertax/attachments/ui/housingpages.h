#pragma once

#include <array>

#include "ownertax/attachments/ui/attachpage.h"

class PIT2KPg;
class PITDPg;
class PITUZPg;
class CheckBox;
class CNumEdit;
class CNumStatic;
class QLineEdit;
class QRadioButton;

// PIT/D (dialog 796): the housing reliefs, each row's total first, then the
// taxpayer's and the spouse's parts; edits only where the split allows.
class PITDPage : public AttachPage {
  Q_OBJECT
 public:
  explicit PITDPage(PITDPg& model);
  PITDPg& Model() { return model_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;
  void SetModelDisplayed(bool on) override;

 private:
  static bool IsEdit(int position);
  static constexpr int kFirst = 10, kCount = 26;  // P_10 to P_35
  QWidget* Box(int position) const { return boxes_[static_cast<std::size_t>(position - kFirst)]; }

  PITDPg& model_;
  std::array<QWidget*, kCount> boxes_{};
  CheckBox* pit2k_ = nullptr;
  QLineEdit* kind_ = nullptr;
};

// PIT-2K (dialog 797): the housing investment of the loan whose interest
// PIT/D deducts.
class PIT2KPage : public AttachPage {
  Q_OBJECT
 public:
  explicit PIT2KPage(PIT2KPg& model);
  PIT2KPg& Model() { return model_; }

 protected:
  void CreateControls() override;
  void Show() override;
  void SetModelDisplayed(bool) override {}

 private:
  PIT2KPg& model_;
  std::array<QRadioButton*, 4> kinds_{};
  CNumEdit *total_ = nullptr, *invoiced_ = nullptr, *loan_ = nullptr;
  CNumEdit *start_ = nullptr, *end_ = nullptr, *loanYear_ = nullptr;
};

// PIT/UZ (dialog 210): the contributions typed in; the rest the return sets
// and recomputes.
class PITUZPage : public AttachPage {
  Q_OBJECT
 public:
  explicit PITUZPage(PITUZPg& model);
  PITUZPg& Model() { return model_; }

 protected:
  void CreateControls() override;
  void Show() override;
  void SetModelDisplayed(bool) override {}

 private:
  PITUZPg& model_;
  std::array<CNumEdit*, 2> contributions_{};
  std::array<CNumStatic*, 7> values_{};
};
