#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "payroll/records/eerec.h"

class CAddrPg;
class CBankPg;
class CDateCombo;
class CheckBox;
class CUrzadPg;
class DropList;
class PushBtn;
class QLabel;
class QLineEdit;

// "Dane identyfikacyjne": names, identifiers, birth, identity documents, sex
// and the foreign tax identifier of the sheet's record.
class CEmployeePgID : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 762;
  CEmployeePgID(EeRec& record, QWidget* parent = nullptr);

  // The employee ID shown on the page (empty for a new employee).
  QString idText;
  // What the page tells about the employee's parameters (control 2304), empty
  // when nothing is missing.
  QString parmsNote;

  QLineEdit* Edit(int ctrlId) const;
  CDateCombo* BirthDate() const { return birth_; }
  CheckBox* NipAsId() const { return nipAsId_; }
  CheckBox* Male() const { return male_; }
  DropList* Kind() const { return kind_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void OnNipEdited();
  void OnSurnameEdited(const QString& text);
  void OnPeselEdited(const QString& text);
  void OnChooseCountry();

  EeRec& record_;
  QString lastSurname_;
  CDateCombo* birth_ = nullptr;
  CheckBox* nipAsId_ = nullptr;
  CheckBox* male_ = nullptr;
  DropList* kind_ = nullptr;
  QLabel* id_ = nullptr;
  QLabel* note_ = nullptr;
};

// "Inne": group, NFZ branch, occupation, education and kinship codes.
class CEmployeePgZUS : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 763;
  CEmployeePgZUS(EeRec& record, QWidget* parent = nullptr);
  QLineEdit* Edit(int ctrlId) const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  EeRec& record_;
};

// "Alerty": the last and next medical examinations and OHS trainings.
class CEePgAlerts : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 978;
  CEePgAlerts(EeRec& record, QWidget* parent = nullptr);
  CDateCombo* Combo(int ctrlId) const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  EeRec& record_;
};

// "Pracownik": the sheet of one employee's data. OK runs the checks in their
// designed order and then the save the caller gave; a refused check or a
// failed save keeps the sheet open with what was typed.
class CEmployeeSheet : public BaseSheet {
  Q_OBJECT
 public:
  explicit CEmployeeSheet(QWidget* parent = nullptr, unsigned startPage = 0);
  ~CEmployeeSheet() override;

  void SetData(const EeRec& record);
  // The record as the pages hold it; the caller's pal_sel stays.
  void GetData(EeRec& record) const;
  // The employee ID the identity page shows.
  void SetIdText(const QString& text);
  // Tells on the first page what the employee's parameters lack.
  void SetParmsNote(const QString& text);
  // Stores the confirmed record; false keeps the sheet open.
  std::function<bool(const EeRec& record)> onSave;

  void OnCommand(int id) override;

  CEmployeePgID* IdPage() const { return idPg_.get(); }
  CAddrPg* AddressPage() const { return addrPg_.get(); }
  CUrzadPg* TaxOfficePage() const { return urzadPg_.get(); }
  CBankPg* BankPage() const { return bankPg_.get(); }
  CEmployeePgZUS* OtherPage() const { return zusPg_.get(); }
  CEePgAlerts* AlertsPage() const { return alertsPg_.get(); }

 private:
  bool CheckAndTake();
  // Activates the page and puts the focus on the field.
  bool Refuse(BasePage* page, QWidget* field, const std::string& message = {});

  EeRec record_;
  std::unique_ptr<CEmployeePgID> idPg_;
  std::unique_ptr<CAddrPg> addrPg_;
  std::unique_ptr<CUrzadPg> urzadPg_;
  std::unique_ptr<CBankPg> bankPg_;
  std::unique_ptr<CEmployeePgZUS> zusPg_;
  std::unique_ptr<CEePgAlerts> alertsPg_;
};
