#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "database/pool/dbpool.h"
#include "firms/ui/recordbrowser.h"
#include "payroll/ui/employees/eetablebro.h"
#include "firms/ui/uikit.h"
#include "payroll/breaks/benefitbasis.h"
#include "payroll/records/leave.h"

class CDateCombo;
class CheckBox;
class CMonthCombo;
class CNumEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The breaks and benefits of one employee (table leave, index from_date),
// with the days of the limited codes counted once when the window opens and
// kept in step with its own saves and deletions.
class CLeaveBro : public EmployeeTableBro {
  Q_OBJECT
 public:
  CLeaveBro(std::int32_t firmId, std::int32_t employeeId);

  LeaveRec row;  // the current row
  void FetchRow() override;
  LeaveStat& Stat() { return stat_; }

 protected:
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;

 private:
  LeaveStat stat_;
};

// "Jak wyliczać zasiłek" (921): the months, the last month, contracts of
// mandate and the report; the choices are kept in the user's settings
// (section "DPWZ").
class CBenefitConditionsDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 921;
  CBenefitConditionsDlg(int lastMonth, QWidget* parent = nullptr);
  const BenefitBasisOptions& Options() const { return options_; }
  bool Report() const { return report_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowFirstMonth();
  BenefitBasisOptions options_;
  bool report_ = true;
  QRadioButton* twelve_ = nullptr;
  QRadioButton* six_ = nullptr;
  QLabel* first_ = nullptr;
  CMonthCombo* last_ = nullptr;
  CheckBox* contracts_ = nullptr;
  CheckBox* reportBox_ = nullptr;
};

// The basis of a benefit from its first day: the one an earlier benefit
// kept after a short break, else computed through dialog 921 (its report
// when asked); what it came from told. False when the user cancelled or it
// cannot be computed (told).
bool ComputeBenefitBasis(QWidget* parent, std::int32_t firmId, const BenefitPerson& person, PackedDate start,
                         const std::vector<std::uint8_t>& ownBookmark, BenefitBasis& basis);

// "Przerwa lub świadczenie" (765): one row. OK checks the dates, a new row's
// months and the rate, offers a change of code or a split at the yearly
// limit, and saves the row (or both rows of a split) in one transaction; a
// refused or failed save keeps what was typed.
class CLeaveDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 765;
  CLeaveDlg(std::int32_t firmId, const BenefitPerson& person, int birthYear, LeaveStat& stat, bool isNew,
            const LeaveRec& record, std::vector<std::uint8_t> bookmark, QWidget* parent = nullptr);
  const std::vector<std::uint8_t>& SavedBookmark() const { return saved_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool CheckDates(bool forSave);
  LeaveRec Collect() const;
  void ComputeAmount();
  // The application and the care's kind enabled by the code and the start.
  void ShowBenefitFields();
  void ProposeRate();
  // The care benefit's yearly limit and a maternity or parental period
  // longer than the leave: told before saving; false when the user stays
  // (rows: the rows to save).
  bool TellBenefitLimits(const LeaveRec& r, std::vector<LeaveRec>& rows, std::string& later);

  std::int32_t firmId_;
  BenefitPerson person_;
  int birthYear_;
  LeaveStat& stat_;
  LeaveStat own_;
  bool isNew_;
  LeaveRec record_;
  std::vector<std::uint8_t> bookmark_, saved_;
  // The monthly basis computed last (or stored with the row), saved with it.
  CAmount basis_;
  CDateCombo* from_ = nullptr;
  CDateCombo* thru_ = nullptr;
  QLineEdit* code_ = nullptr;
  QLineEdit* disease_ = nullptr;
  CNumEdit* rate_ = nullptr;
  CNumEdit* amount_ = nullptr;
  QComboBox* care_ = nullptr;
  CheckBox* application_ = nullptr;
};

// "Przerwy i świadczenia <first name> <surname>": one window per firm and
// employee.
class CLeaveMDI : public ListFrame {
  Q_OBJECT
 public:
  CLeaveMDI(std::int32_t firmId, const BenefitPerson& person, int birthYear);
  bool Create(const std::string& caption, const std::string& shortTitle);
  std::string GetInstanceKey() const override;
  CLeaveBro* Browser() const { return browser_; }
  bool IsCommandEnabled(int id) const override;
  bool OwnsCommand(int id) const override;
  void OnCommand(int id) override;

 protected:
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;

 private:
  bool Allowed() const;
  bool CurrentOpen(const char* verb);
  void Edit(bool isNew);

  std::int32_t firmId_;
  BenefitPerson person_;
  int birthYear_;
  CLeaveBro* browser_;
};

std::string LeaveWindowKey(std::int32_t firmId, std::int32_t employeeId);
// Registers the employee window's 42025.
void InstallLeaveUi();
