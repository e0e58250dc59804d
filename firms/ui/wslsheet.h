#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "baseui/ui/dialogs/basepage.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "firms/ownerrecord.h"
#include "firms/ownerstore.h"
#include "firms/ui/periodpages.h"
#include "firms/ui/recordpage.h"

class CAddrPg;
class CBankPg;
class CDateCombo;
class CheckBox;
class CMonthCombo;
class CUrzadPg;
class DropList;
class QLabel;
class QLineEdit;
class QPushButton;

// Personal data of an owner, his PDF password and tax options.
class CWslDanePg : public RecordPage<OwnerRecord> {
  Q_OBJECT
 public:
  explicit CWslDanePg(OwnerRecord& record, QWidget* parent = nullptr);
  QLineEdit* SurnameEdit() const { return surname_; }
  QLineEdit* NipEdit() const { return nip_; }
  QLineEdit* PeselEdit() const { return pesel_; }
  CDateCombo* BirthDateCombo() const { return birthDate_; }
  CheckBox* EstateCheck() const { return estate_; }
  CDateCombo* DeathDateCombo() const { return deathDate_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;

 private:
  QLineEdit* surname_ = nullptr;
  QLineEdit* first_ = nullptr;
  QLineEdit* second_ = nullptr;
  QLineEdit* father_ = nullptr;
  QLineEdit* mother_ = nullptr;
  CDateCombo* birthDate_ = nullptr;
  QLineEdit* birthPlace_ = nullptr;
  QLineEdit* nip_ = nullptr;
  QLineEdit* pesel_ = nullptr;
  QLineEdit* code_ = nullptr;
  QLineEdit* zusShortName_ = nullptr;
  QLineEdit* pdfPassword_ = nullptr;
  CheckBox* taxFree_ = nullptr;
  CheckBox* estate_ = nullptr;
  CDateCombo* deathDate_ = nullptr;
  CheckBox* fromFlat_ = nullptr;
  CheckBox* fromLumpSum_ = nullptr;
};

// What shows the owner's income of the working year from a source of the
// shares page (the owner's tax windows install it); without it the page has
// no button for it.
using OwnerSourceIncomeViewer =
    std::function<void(QWidget* parent, std::int32_t ownerId, bool isFirm, std::int32_t sourceId)>;
OwnerSourceIncomeViewer SetOwnerSourceIncomeViewer(OwnerSourceIncomeViewer viewer);

// The owner's shares in firms and separate income sources, by month ranges.
class CWslUdzialyPg : public EntryVectorPage<OwnerShareRow> {
  Q_OBJECT
 public:
  CWslUdzialyPg(std::vector<OwnerShareRow>& rows, bool editable, QWidget* parent = nullptr,
                std::int32_t ownerId = 0);
  // "&Przychody...": null without a viewer or for a new owner.
  QPushButton* IncomeButton() const { return income_; }

  DropList* SourceEditor() const { return source_; }
  CMonthCombo* FromEditor() const { return from_; }
  CMonthCombo* ToEditor() const { return to_; }
  QLineEdit* ShareEditor() const { return share_; }

 protected:
  void CreateControls() override;
  QStringList Columns() const override;
  QStringList RowTexts(int row) const override;
  void CreateEditors(QHBoxLayout* line) override;
  void ShowEntry(int row) override;
  bool ReadEntry(int row) override;
  std::string CheckAll(int* bad) override;

 private:
  bool editable_;
  std::int32_t ownerId_;
  QPushButton* income_ = nullptr;
  DropList* source_ = nullptr;
  CMonthCombo* from_ = nullptr;
  CMonthCombo* to_ = nullptr;
  QLineEdit* share_ = nullptr;
};

// The insurance page of the owner sheet ("Ubezpieczenia"), made by the ZUS
// windows over the sheet's record; its checks run when it is left. Without a
// factory the sheet has no insurance page.
using OwnerInsurancePageFactory = std::function<BasePage*(OwnerRecord& record)>;
OwnerInsurancePageFactory SetOwnerInsurancePageFactory(OwnerInsurancePageFactory factory);

// The owner's data sheet (0: a new owner): personal data, residence, tax
// office, bank account, shares and, with the ZUS windows, insurance. OK stores the owner (a
// new one gets his row, folder and database) and his shares.
class CWslSheet : public BaseSheet {
  Q_OBJECT
 public:
  // sharesEditable: the user may set the owner's income sources (the right
  // of class 3, option 2).
  CWslSheet(std::int32_t ownerId, bool sharesEditable, QWidget* parent = nullptr);
  ~CWslSheet() override;

  bool IsLoaded() const { return loaded_; }
  OwnerRecord& Record() { return record_; }
  std::vector<OwnerShareRow>& Shares() { return shares_; }
  // Takes the pages, checks and stores; false after telling (sheet stays).
  bool Store();
  void OnCommand(int id) override;

  CWslDanePg* DataPage() const { return danePg_.get(); }
  CAddrPg* AddressPage() const { return addrPg_.get(); }
  CUrzadPg* TaxOfficePage() const { return urzadPg_.get(); }
  CWslUdzialyPg* SharesPage() const { return udzialyPg_.get(); }

 private:
  bool TakePages();

  OwnerRecord record_;
  std::vector<OwnerShareRow> shares_;
  bool sharesEditable_;
  bool loaded_ = true;
  std::unique_ptr<CWslDanePg> danePg_;
  std::unique_ptr<CAddrPg> addrPg_;
  std::unique_ptr<CUrzadPg> urzadPg_;
  std::unique_ptr<CWslUdzialyPg> udzialyPg_;
  std::unique_ptr<CBankPg> bankPg_;
  std::unique_ptr<BasePage> insurancePg_;
};

// Runs the owner sheet; the stored owner's ID, 0 when nothing was stored.
std::int32_t RunOwnerSheet(std::int32_t ownerId, bool sharesEditable, QWidget* parent);
