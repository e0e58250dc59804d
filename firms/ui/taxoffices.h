#pragma once

#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "firms/taxoffice.h"
#include "firms/ui/recordbrowser.h"
#include "firms/ui/uikit.h"

class QLineEdit;
class CMaskEdit;

// The tax offices of table US, in name order.
class CUrzBro : public RecordBrowser {
  Q_OBJECT
 public:
  TaxOfficeRecord office;  // the current row
  void FetchRow() override;

 protected:
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;
};

// The editor of one tax office: name, code, address, phones, notes and the
// five accounts of the office.
class TaxOfficeDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 274;
  explicit TaxOfficeDlg(QWidget* parent = nullptr);

  TaxOfficeRecord office;
  QLineEdit* NameEdit() const { return name_; }
  QLineEdit* CodeEdit() const { return code_; }
  QLineEdit* AccountEdit(int which) const { return accounts_[which]; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  QLineEdit* name_ = nullptr;
  QLineEdit* code_ = nullptr;
  CMaskEdit* postal_ = nullptr;
  QLineEdit* town_ = nullptr;
  QLineEdit* street_ = nullptr;
  QLineEdit* house_ = nullptr;
  QLineEdit* phone1_ = nullptr;
  QLineEdit* phone2_ = nullptr;
  QLineEdit* notes_ = nullptr;
  QLineEdit* accounts_[5] = {};
};

// The tax-offices window (single instance): new, edit, delete and find.
class CUrzBroMDI : public ListFrame {
  Q_OBJECT
 public:
  CUrzBroMDI();
  bool Create();

  std::string GetInstanceKey() const override { return "US"; }
  CUrzBro* Browser() const { return browser_; }

 protected:
  void AddRecord() override { EditOffice(true); }
  void EditRecord() override { EditOffice(false); }
  void DeleteRecord() override;

 private:
  void EditOffice(bool isNew);

  CUrzBro* browser_;
};

// Opens the tax-offices window or activates the open one.
CUrzBroMDI* OpenTaxOfficesWindow();

// The tax-office lookup, typed into its search field: starts at the office
// whose name begins with the text or holds it, or whose code it is; on OK the
// chosen office.
class CUrzBroDlg : public BrowserPickDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 275;
  CUrzBroDlg(const std::string& start, QWidget* parent = nullptr);

  TaxOfficeRecord chosen;

 protected:
  bool OnInitDialog() override;
  void SeekText(const QString& text) override;
  void OnOK() override;
};

// The lookup preset with the office's code; on OK the chosen four-digit code
// and, when asked, the office's name; Cancel changes nothing.
bool PickTaxOffice(std::string& code, std::string* name, QWidget* parent = nullptr);
