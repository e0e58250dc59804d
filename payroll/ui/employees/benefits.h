#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "database/pool/dbpool.h"
#include "firms/ui/recordbrowser.h"
#include "firms/ui/uikit.h"
#include "payroll/records/benefit.h"

class CDateCombo;
class CNumEdit;
class QLineEdit;

// The ZUS benefits paid to one employee in one year (table benefit, index
// pay_date), in payment order.
class CBenefitBro : public RecordBrowser {
  Q_OBJECT
 public:
  CBenefitBro(std::int32_t firmId, std::int32_t employeeId, int year);

  BenefitRec row;  // the current row
  void FetchRow() override;

  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoNext() override;
  bool GoPrev() override;

  std::int32_t EmployeeId() const { return employeeId_; }
  int Year() const { return year_; }
  // Whether the recordset stands on a row of the employee and the year.
  bool InRange();

 protected:
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;

 private:
  std::int32_t firmId_;
  std::int32_t employeeId_;
  int year_;
  DbRef db_;
};

// "Wypłata ZUS": one payment. OK checks the dates and stores through the
// caller's save; a refused date or a failed save keeps what was typed.
class CBenefitDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 767;
  CBenefitDlg(int year, const BenefitRec& record, QWidget* parent = nullptr);

  const BenefitRec& Record() const { return record_; }
  std::function<bool(const BenefitRec& record)> onSave;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int year_;
  BenefitRec record_;
  CDateCombo* payDate_ = nullptr;
  CNumEdit* gross_ = nullptr;
  CNumEdit* tax_ = nullptr;
  CDateCombo* from_ = nullptr;
  CDateCombo* thru_ = nullptr;
  QLineEdit* comment_ = nullptr;
};

// "Wypłaty ZUS <first name> <surname>": the window of one employee's benefits
// of a year, one per firm, employee and year.
class CBenefitMDI : public ListFrame {
  Q_OBJECT
 public:
  CBenefitMDI(std::int32_t firmId, std::int32_t employeeId, int year);
  bool Create(const std::string& caption, const std::string& shortTitle);

  std::string GetInstanceKey() const override;
  CBenefitBro* Browser() const { return browser_; }
  bool IsCommandEnabled(int id) const override;

 protected:
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;

 private:
  bool Allowed() const;
  void EditPayment(bool isNew);

  std::int32_t firmId_;
  CBenefitBro* browser_;
};

// The key of the benefits window of an employee and year.
std::string BenefitsWindowKey(std::int32_t firmId, std::int32_t employeeId, int year);
// The menu of the table windows of breaks and benefits.
inline constexpr unsigned kBenefitsMenu = 764;
// Registers it once, for whichever of the two windows opens first.
void RegisterBenefitsMenu();
