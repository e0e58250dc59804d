#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basesheet.h"
#include "database/pool/dbpool.h"
#include "firms/contractors.h"
#include "firms/contractorstore.h"
#include "firms/ui/recordbrowser.h"
#include "firms/ui/recordpage.h"
#include "firms/ui/uikit.h"
#include "shell/firms/firmwindows.h"

class CheckBox;
class CNumEdit;
class QLabel;
class QLineEdit;
class RadioBtn;

// The contractors of one firm (firm 0: the shared contractors of the main
// database), in name order.
class CKtBro : public RecordBrowser {
  Q_OBJECT
 public:
  explicit CKtBro(std::int32_t firmId) : firmId_(firmId) {}

  std::int32_t FirmId() const { return firmId_; }
  // Another firm's table (shown by the next ShowRow).
  void SetFirmId(std::int32_t firmId) { firmId_ = firmId; }
  ContractorRecord contractor;  // the current row
  void FetchRow() override;

  // Moves to the contractor of that ID (false when none).
  bool ShowContractor(std::int32_t id);

 protected:
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;

 private:
  std::int32_t firmId_;
  DbRef database_;
};

// The NIP column of the contractor lists.
class CKtColNIP : public CColumn2 {
 public:
  std::string GetText() const override {
    return static_cast<const CKtBro*>(browser)->contractor.nip;
  }
};

// Every field of a contractor.
class CKtPg1 : public RecordPage<ContractorRecord> {
  Q_OBJECT
 public:
  explicit CKtPg1(ContractorRecord& record, QWidget* parent = nullptr);

  QLineEdit* NameEdit() const { return name_; }
  QLineEdit* NipEdit() const { return nip_; }
  QLineEdit* CountryEdit() const { return country_; }
  QLabel* VatIdLabel() const { return vatId_; }
  QLineEdit* EmailEdit() const { return email_; }
  CheckBox* RelatedBox() const { return related_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;

 private:
  QLineEdit* name_ = nullptr;
  QLineEdit* nip_ = nullptr;
  QLabel* vatId_ = nullptr;
  QLineEdit* regon_ = nullptr;
  QLineEdit* country_ = nullptr;
  QLineEdit* address1_ = nullptr;
  QLineEdit* address2_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QLineEdit* email_ = nullptr;
  QLineEdit* bankAccount_ = nullptr;
  QLineEdit* notes1_ = nullptr;
  QLineEdit* notes2_ = nullptr;
  QLineEdit* account_ = nullptr;
  QLineEdit* signatory_ = nullptr;
  QLineEdit* invoiceNote_ = nullptr;
  CNumEdit* priceLevel_ = nullptr;
  CNumEdit* discount_ = nullptr;
  CheckBox* related_ = nullptr;
};

// The contractor editor: OK stores the contractor in the firm's table.
class CKtSheet : public BaseSheet {
  Q_OBJECT
 public:
  CKtSheet(std::int32_t firmId, const ContractorRecord& record, QWidget* parent = nullptr);
  ~CKtSheet() override;

  ContractorRecord& Record() { return record_; }
  CKtPg1* Page() const { return page_; }
  void OnCommand(int id) override;

 private:
  std::int32_t firmId_;
  ContractorRecord record_;
  CKtPg1* page_;
};

// The contractors window of a firm (one per firm, found by its firm ID):
// "Kontrahenci " and the caption, or "Wspólni kontrahenci" for firm 0.
class CKtBroMDI : public ListFrame {
  Q_OBJECT
 public:
  CKtBroMDI(std::int32_t firmId, const std::string& caption);
  bool Create();

  std::int32_t FirmId() const { return firmId_; }
  std::string GetInstanceKey() const override { return ContractorsWindowKey(firmId_); }
  CKtBro* Browser() const { return browser_; }

 protected:
  bool event(QEvent* event) override;
  void AddRecord() override { EditContractor(true); }
  void EditRecord() override { EditContractor(false); }
  void DeleteRecord() override;

 private:
  void EditContractor(bool isNew);

  std::int32_t firmId_;
  std::string title_;
  CKtBro* browser_;
};

// Opens the contractors window of the firm (0: the shared ones) with the
// caption after "Kontrahenci ", or activates the open one.
CKtBroMDI* OpenContractorsWindow(std::int32_t firmId, const std::string& caption);

// The contractor lookup (template 901): the firm's contractors, or the shared
// ones, starting at the contractor of the preset NIP, else of the name; on
// OK the chosen contractor. A lookup given finds the preset NIP in the firm's
// and the shared tables.
class CKtBroDlg : public BrowserPickDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 901;

  CKtBroDlg(std::int32_t firmId, QWidget* parent = nullptr, KtLookup* lookup = nullptr);
  ~CKtBroDlg() override;

  // The contractor to start at: the number beside its country (the key
  // PartyVatKey gives, a row keyed before by the number alone when it is that
  // party), else the name.
  void SetSearch(const std::string& nip, const std::string& name, const std::string& address,
                 const std::string& country = {});
  // The chosen contractor; only after IDOK.
  void GetSelected(ContractorData& out) const { out = chosen_.ToData(); }
  const ContractorRecord& Chosen() const { return chosen_; }
  // Shows the firm's own (false) or the shared (true) contractors.
  void ShowShared(bool shared);
  bool IsShared() const { return shared_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void AddExtraControls(class QVBoxLayout* layout) override;

 private:
  void Rebuild(bool shared);
  void PlacePreset();

  std::int32_t firmId_;
  KtLookup* lookup_;
  bool shared_ = false;
  std::string nip_, name_, address_, country_;
  ContractorRecord chosen_;
  RadioBtn* own_ = nullptr;
  RadioBtn* common_ = nullptr;
};

// The lookup of the NIP dialog's "&...": true with the chosen contractor's
// number as its country's VAT number where it is one (BuyerVatNumber: "DE"
// and "811234567" DE811234567), else its NIP as stored.
bool LookupContractorNip(QWidget* parent, long firmId, const std::string& start, std::string& nip);
