#pragma once

#include <cstdint>
#include <string>

#include "edeclarations/kit/edekopen.h"
#include "employertax/pit40/pit40form.h"
#include "employertax/ui/employeeformdlg.h"

// The payer's annual calculation of an employee's tax (PIT-40) on the kit's
// form: the eight rows, the deductions and the result laid out from the row
// table, each control under its designed id and labelled with its position;
// every change recomputes the chain to the result. The year's books stand
// beside the typed figures: a differing edit is marked and Aktualizuj puts
// them back. The form is kept only through the register.
class PIT40Form : public EmployeeFormDlg {
  Q_OBJECT
 public:
  PIT40Form(const Pit40Data& data, const Pit11PeriodSums& sums, bool edekCommands, QWidget* parent = nullptr);
  ~PIT40Form() override;

  const Pit40Data& Data() const { return d_; }
  void OnCommand(int id) override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  EdekTarget GetTarget() const override;
  XmlElemRef BuildDeclaration(bool sending) override;
  bool WritePositions(CMakeSth& out) override;
  OrdZuIdentity GetOrdZuIdentity() const override;

 private:
  void OnAmountEdited(int ctrl);
  void OnCostChoice(int ctrl);
  void ShowComputed();
  void ShowMarks();

  Pit40Data d_;
  Pit11PeriodSums sums_;
};

// Command 42256 of the employee window: a new PIT-40 of the year (from 2008;
// the register is asked about a new filing first).
void ShowPit40Form(std::int32_t firmId, std::int32_t employeeId, const std::string& firstName,
                   const std::string& surname, int year, QWidget* parent);
// A stored PIT-40 of the register, the employee named by the row's sub key.
void OpenPit40FromRegister(const StoredDeclaration& row, std::int32_t employeeId);
