#pragma once

#include <array>

#include "ownertax/attachments/ui/attachpage.h"

class CNumEdit;
class CNumStatic;
class DarkTabs;
class PITMPg;
class PITZGPg;
class QLabel;
class QLineEdit;

// PIT/ZG (dialogs 461 to 463): one tab per country (DarkTabs 7540), a scale
// page's three columns by source, or a flat-rate page's income and tax; one
// empty tab after the filled countries.
class PITZGPage : public AttachPage {
  Q_OBJECT
 public:
  explicit PITZGPage(PITZGPg& model);
  PITZGPg& Model() { return model_; }
  DarkTabs* Tabs() const { return tabs_; }

 protected:
  void CreateControls() override;
  void Show() override;
  void SetModelDisplayed(bool on) override;

 private:
  void ShowTabs();

  PITZGPg& model_;
  DarkTabs* tabs_ = nullptr;
  QLabel* name_ = nullptr;
  QLineEdit* code_ = nullptr;
  CNumEdit* revenue_ = nullptr;
  std::array<std::array<CNumEdit*, 3>, 6> cells_{};
  std::array<CNumStatic*, 3> sums_{};
  std::array<CNumEdit*, 2> flat_{};
};

// PIT/M (dialogs 441 to 443): the minor children's income of parts B.1 and
// B.2 by source and the summary.
class PITMPage : public AttachPage {
  Q_OBJECT
 public:
  explicit PITMPage(PITMPg& model);
  PITMPg& Model() { return model_; }

 protected:
  void CreateControls() override;
  void Show() override;
  void SetModelDisplayed(bool on) override;

 private:
  // Per part and row: revenue, costs, income, loss, advance (null where none).
  std::array<std::array<std::array<QWidget*, 5>, 5>, 2> boxes_{};
  std::array<CNumStatic*, 4> summary_{};
  PITMPg& model_;
};
