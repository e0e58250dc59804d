#pragma once

#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "employertax/pit11/pit11manager.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class PitTimeline;

// "Menedżer deklaracji PIT-11": an employee's older PIT-11 forms of a year,
// under a timeline of his bills and payroll months, with the proposal of a
// form for the first uncovered activity as the last row. The forms go back
// to table pit11 when the manager closes after a change.
class CPitMgr : public BaseDlg {
  Q_OBJECT
 public:
  CPitMgr(std::int32_t firmId, std::int32_t employeeId, std::string pesel, std::string firstName,
          std::string surname, int year, QWidget* parent = nullptr);
  ~CPitMgr() override;

  // The books and the stored forms; false (told) when the manager is not to
  // open.
  bool Gather();
  const Pit11Manager& Manager() const { return mgr_; }
  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // The selected stored entry, or null for the proposal.
  Pit11MgrEntry* Selected();
  int SelectedRow() const;
  void Refill(int select);
  void OnSelChange();
  void OnChangePeriod();
  void OnDescribe();
  void OnDelete();
  void OnClose();

  std::int32_t firmId_, employeeId_;
  std::string firstName_, surname_;
  int year_;
  Pit11Manager mgr_;
  bool identityLoaded_ = false;
  Pit11OldData identity_;
  PitTimeline* timeline_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* description_ = nullptr;
  QLabel* filedMark_ = nullptr;
};

// "Adnotacje do deklaracji": the description (at most 80 characters) and the
// filed mark.
class PIT11Descr : public BaseDlg {
  Q_OBJECT
 public:
  explicit PIT11Descr(QWidget* parent = nullptr);
  ~PIT11Descr() override;

  std::string description;
  bool filed = false;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  QLineEdit* text_ = nullptr;
  QCheckBox* filedBox_ = nullptr;
};
