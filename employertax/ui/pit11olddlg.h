#pragma once

#include <string>

#include "employertax/pit11/pit11old.h"
#include "employertax/ui/employeeformdlg.h"

// The PIT-11 information of the years up to 2018 (editions (17) to (24)):
// the eleven rows of the edition laid out from the row table, each control
// under its designed id and labelled with its position; the period's sums of
// the books beside the shown figures (a differing edit is marked, Aktualizuj
// puts them back). Standalone it has the register's commands; for the
// manager of older forms it has OK, which hands the figures back.
class Pit11OldDlg : public EmployeeFormDlg {
  Q_OBJECT
 public:
  enum class Mode { kNew, kFromRegister, kManager };

  Pit11OldDlg(const Pit11OldData& data, const Pit11PeriodSums& sums, Mode mode, bool filed = false,
              QWidget* parent = nullptr);
  ~Pit11OldDlg() override;

  const Pit11OldData& Data() const { return d_; }
  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;
  EdekTarget GetTarget() const override;
  XmlElemRef BuildDeclaration(bool sending) override;
  bool WritePositions(CMakeSth& out) override;
  OrdZuIdentity GetOrdZuIdentity() const override;

 private:
  void OnAmountEdited(int ctrl);
  void ShowAmounts();
  void ShowMarks();
  // OK of the manager's mode: false when the user stays.
  bool TakeForManager();

  Pit11OldData d_;
  Pit11PeriodSums sums_;
  Mode mode_;
  bool filed_;
};

// The kit's edition of an older form's edition.
EdekEdition Pit11OldKitEdition(int edition);
