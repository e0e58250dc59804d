#pragma once

#include <array>
#include <vector>

#include "ownertax/attachments/ui/attachpage.h"

class CheckBox;
class CNumEdit;
class CNumStatic;
class DarkTabs;
class QGridLayout;
class PITOPg;
class QLineEdit;

// PIT/O (dialogs 305 to 313): the deductions of parts B and C in the
// taxpayer's and the spouse's columns, the donations of part D and the
// children of part E on dark-scheme tabs, one empty tab after the rows.
class PITOPage : public AttachPage {
  Q_OBJECT
 public:
  explicit PITOPage(PITOPg& model);
  PITOPg& Model() { return model_; }
  DarkTabs* Children() const { return childTabs_; }
  DarkTabs* Gifts() const { return giftTabs_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;
  void Show() override;
  void SetModelDisplayed(bool on) override;

 private:
  struct Pair {
    int item;
    std::array<QWidget*, 2> boxes{};
  };
  void StoreChild();
  // Editions before 23: a box of the whole year (0) or a month (1 to 12) of
  // a person clicked.
  void OnMonthBox(int person, int box, bool on);
  void StoreGift();
  // The "..." of the donee's country: the code from the dictionary.
  void ChooseCountry();
  // Editions 19 to 22: an earlier-use box k of a person's internet expenses.
  void OnInternetUsed(int person, int k, bool on);
  void AddInternetFlags(QGridLayout* grid, int& line);
  void ShowTabs();
  int ChildAt() const;
  int GiftAt() const;

  PITOPg& model_;
  std::vector<Pair> pairs_;
  QLineEdit *otherIncomeText_ = nullptr, *otherTaxText_ = nullptr;
  CNumStatic* childCount_ = nullptr;
  DarkTabs* giftTabs_ = nullptr;
  QLineEdit *giftName_ = nullptr, *giftCode_ = nullptr;
  // Editions 17 to 22: town, street, house, flat, postal code, post office.
  std::array<QLineEdit*, 6> giftAddress_{};
  std::array<std::array<CheckBox*, 2>, 2> internetUsed_{};  // [person][previous year, the year before]
  std::array<bool, 2> internetOpen_{};  // the internet entries' own enabling
  std::array<CNumEdit*, 2> giftAmounts_{};
  DarkTabs* childTabs_ = nullptr;
  QLineEdit *pesel_ = nullptr, *firstName_ = nullptr, *surname_ = nullptr;
  std::array<CNumEdit*, 2> months_{}, reliefs_{};
  std::array<CheckBox*, 2> family_{};
  std::array<std::array<CheckBox*, 13>, 2> monthBoxes_{};
};
