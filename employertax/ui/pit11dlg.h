#pragma once

#include <string>

#include "employertax/pit11/pit11model.h"
#include "employertax/ui/employeeformdlg.h"

// The PIT-11 information of the editions from 2019 for one employee and
// period: the fields of the edition built from the field table (each under
// its designed control id and labelled with its position), the computed
// figures beside the shown ones (a differing field is marked, Aktualizuj
// puts the computed values back), the printouts and the register's commands.
class Pit11Dlg : public EmployeeFormDlg {
  Q_OBJECT
 public:
  Pit11Dlg(const Pit11Data& data, const Pit11Computed& computed, bool edekCommands, QWidget* parent = nullptr);
  ~Pit11Dlg() override;

  const Pit11Data& Data() const { return d_; }
  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override {}
  EdekTarget GetTarget() const override;
  XmlElemRef BuildDeclaration(bool sending) override;
  bool WritePositions(CMakeSth& out) override;
  OrdZuIdentity GetOrdZuIdentity() const override;
  std::string InstructionText() const override;

 private:
  void OnAmountEdited(int ctrl);
  void ShowIncomes();
  void ShowMarks();
  void ShowAmounts();

  Pit11Data d_;
  Pit11Computed c_;
};
