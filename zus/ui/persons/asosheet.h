#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "base/dates/packeddate.h"
#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "zus/persons/asorec.h"

class CAddrPg;
class CDateCombo;
class CheckBox;
class CMaskEdit;
class OwnerRecord;
class QLabel;
class QLineEdit;

// "Dane identyfikacyjne" of a cooperating person: names, NIP, PESEL (a valid
// one fills the birth date) and the birth date.
class CAsoPgID : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 742;
  static constexpr int kSurname = 2000, kFirst = 2001, kSecond = 2002, kNip = 2003, kBirth = 2004,
                       kPesel = 2005, kIdLabel = 1998;
  CAsoPgID();

  std::string surname, first, second, nip, pesel;
  PackedDate birth = 0;
  bool birthValid = true;  // what the combo held could be read
  QString idLabel;

  QLineEdit* Field(int id) const;
  CDateCombo* BirthCombo() const { return birth_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  QLineEdit* surname_ = nullptr;
  QLineEdit* first_ = nullptr;
  QLineEdit* second_ = nullptr;
  QLineEdit* nip_ = nullptr;
  QLineEdit* pesel_ = nullptr;
  CDateCombo* birth_ = nullptr;
  QLabel* id_ = nullptr;
};

// "Ubezpieczenia": the insurance title code ("&..." opens the title tree),
// the four insurances and the date they apply from. With the owner's NIP
// (the owner's own sheet) also the preference for starters and the ZUS
// account number, completed as it is typed and checked when the page is
// left; without it (a cooperating person: the preference is for the person
// running the business alone, social insurance system act art. 18a ust. 1)
// the day the cooperation ends instead, which may stay empty.
// The first day of the toolbar's working month.
PackedDate WorkMonthFirstDay();

class CAsoPgUb : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 743;
  static constexpr int kCode = 2007, kChoose = 1999, kPension = 2009, kDisability = 2010,
                       kSickness = 2011, kAccident = 2012, kPreference = 2014, kFrom = 2015,
                       kTo = 2016, kAccount = 2203, kShortName = 2205;

  // ownerNip: the owner's NIP (the owner's sheet); null for a cooperating
  // person. withShortName: the page shows the short name for ZUS.
  explicit CAsoPgUb(const std::string* ownerNip = nullptr, bool withShortName = false);

  std::string code;
  bool insured[4] = {true, true, true, true};  // pension, disability, sickness, accident
  bool preference = false;  // the owner's; a cooperating person's is stored cleared
  // A new person's insurances from the first day of the working month (the
  // designed 31.12.1998 read as a date typed long ago).
  PackedDate from = WorkMonthFirstDay();
  PackedDate to = 0;  // a cooperating person's last day (0: none)
  std::string shortName;
  std::string account;
  // The year whose title list the chooser shows.
  int year = 0;

  // The short name follows the names until the user types into it.
  void UpdateZusShortName(const std::string& firstName, const std::string& surname);

  CMaskEdit* CodeEdit() const { return code_; }
  CheckBox* Insurance(int i) const { return boxes_[i]; }
  // Null on a cooperating person's page.
  CheckBox* PreferenceBox() const { return preference_; }
  CDateCombo* FromCombo() const { return from_; }
  // Null on the owner's page.
  CDateCombo* ToCombo() const { return to_; }
  QLineEdit* AccountEdit() const { return account_; }

  bool OnKillActive() override;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void ShowDateControls();
  void OnAccountEdited(const QString& text);

  const std::string* ownerNip_;
  bool withShortName_;
  bool shortNameTyped_ = false;
  CMaskEdit* code_ = nullptr;
  CheckBox* boxes_[4] = {};
  CheckBox* preference_ = nullptr;
  CDateCombo* from_ = nullptr;
  QLabel* fromLabel_ = nullptr;
  CDateCombo* to_ = nullptr;
  QLineEdit* shortName_ = nullptr;
  QLineEdit* account_ = nullptr;
  std::string accountBefore_;
};

// "Osoba współpracująca": identification, address and insurances of one
// cooperating person. OK checks the pages; the caller stores the record.
class CAsoSheet : public BaseSheet {
  Q_OBJECT
 public:
  CAsoSheet(QWidget* parent = nullptr, unsigned selectPage = 0);
  ~CAsoSheet() override;

  void LoadFromRecord(const AsoRec& r);
  void StoreToRecord(AsoRec& r) const;

  CAsoPgID& IdPage() { return *id_; }
  CAddrPg& AddressPage() { return *addr_; }
  CAsoPgUb& InsurancePage() { return *ub_; }
  void OnCommand(int id) override;

 private:
  bool Check();

  std::unique_ptr<CAsoPgID> id_;
  std::unique_ptr<CAddrPg> addr_;
  std::unique_ptr<CAsoPgUb> ub_;
};

// The owner sheet's insurance page over his record.
BasePage* MakeOwnerInsurancePage(OwnerRecord& record);
