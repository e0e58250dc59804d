#pragma once

#include <array>
#include <cstdint>

#include "baseui/ui/dialogs/basedlg.h"
#include "ownertax/advances/simplified.h"

class CheckBox;
class CNumEdit;
class CNumStatic;
class QLabel;
class QPushButton;

// "Zaliczki w uproszczonej formie" (961): the income of the return, the
// health contributions and the amounts paid of each month, with the
// advances computed, printed and paid by transfer; OK stores the year's
// record.
class CSimplePIT : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 961;
  static constexpr int kIncomeId = 4549;
  static constexpr int kTwelfthId = 4550;
  static constexpr int kReducedId = 4551;
  static constexpr int kCarriedId = 4552;
  static constexpr int kHealthId = 4571;
  static constexpr int kDueId = 4591;
  static constexpr int kFollowsId = 4603;
  static constexpr int kPaidId = 4615;
  static constexpr int kCumulativeId = 4627;
  static constexpr int kOverpaidId = 4639;
  static constexpr int kTransferId = 4651;
  static constexpr int kMonthId = 4652;
  static constexpr int kSuspendedNoteId = 4664;

  CSimplePIT(std::int32_t ownerId, int year, QWidget* parent = nullptr);

  SimplifiedAdvances& Model() { return model_; }
  bool LoadData() { return model_.LoadData(); }

  CNumEdit* Income() const { return income_; }
  CNumEdit* Health(int m) const { return health_[static_cast<std::size_t>(m)]; }
  CNumEdit* Paid(int m) const { return paid_[static_cast<std::size_t>(m)]; }
  CheckBox* Follows(int m) const { return follows_[static_cast<std::size_t>(m)]; }
  CNumStatic* Due(int m) const { return due_[static_cast<std::size_t>(m)]; }
  CheckBox* ReducedBox() const { return reduced_; }

  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ShowMonths();
  void ShowLabels();
  void AskSuspension();
  void Transfer();

  SimplifiedAdvances model_;
  bool editsLive_ = true;
  CNumEdit* income_;
  QLabel* twelfth_;
  CheckBox* reduced_;
  QLabel* note_;
  std::array<QLabel*, 12> labels_{};
  std::array<CNumStatic*, 12> carried_{}, due_{}, cumulative_{}, overpaid_{};
  std::array<CNumEdit*, 12> health_{}, paid_{};
  std::array<CheckBox*, 12> follows_{};
};
