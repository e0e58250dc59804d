#pragma once

#include <cstdint>

#include "base/dict/dict.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "platform/dao/recordset.h"
#include "vatregisters/oss/ossregister.h"

class CDateCombo;
class CNumEdit;
class CodeCombo;
class DropList;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Rejestracja OSS": one entry of the OSS register, a supply or a correction
// of an earlier quarter, added to or changed in the list's open recordset.
// OK checks the entry, saves it and makes it the current row; a database
// failure is shown and the dialog stays open with the entry as typed.
class OSS_dlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 712;
  enum : int {
    kDateId = 1421,
    kTrgId = 1422,
    kTrgNameId = 1423,
    kRateId = 1424,
    kRateKindId = 1425,
    kVatId = 1426,
    kNetId = 1427,
    kCorrectionId = 1428,
    kSupplyKindId = 1429,
    kSrcId = 1430,
    kSrcNameId = 1431,
    kVatNumberId = 1432,
    kNipId = 1433,
    kDescrLabelId = 1434,
    kDescrId = 1435,
    kCurrencyId = 1436,
  };

  // entry: the current row for an edit, or the defaults of a new entry.
  OSS_dlg(platform::dao::CdbRecordset* recordset, std::uint16_t quarterEnd, bool isNew,
          const oss::OssEntry& entry, QWidget* parent = nullptr);
  ~OSS_dlg() override;

  // The entry as saved (after IDOK).
  const oss::OssEntry& Entry() const { return entry_; }

  CDateCombo* DateCombo() const { return date_; }
  CodeCombo* TrgCombo() const { return trg_; }
  CodeCombo* SrcCombo() const { return src_; }
  DropList* CorrectionList() const { return correction_; }
  DropList* RateList() const { return rate_; }
  DropList* SupplyKindList() const { return kind_; }
  CNumEdit* VatEdit() const { return vat_; }
  CNumEdit* NetEdit() const { return net_; }
  QLineEdit* VatNumberEdit() const { return vatNumber_; }
  QLineEdit* NipEdit() const { return nip_; }
  QPlainTextEdit* DescriptionEdit() const { return descr_; }
  QLabel* RateKindLabel() const { return rateKind_; }
  QLineEdit* CurrencyEdit() const { return currency_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void BuildRateList();
  void OnRateChosen();
  void DeriveBase();
  void ApplyVisibility();
  void ShowIdentifiers();
  void OnTrgChanged();
  void OnSrcChanged();
  void OnDateChanged();
  std::string CurrentCode(const CodeCombo* combo) const;
  bool Refuse(QWidget* control, const std::string& text);
  void ShowCurrency();

  platform::dao::CdbRecordset* recordset_;
  std::uint16_t quarterEnd_;
  bool isNew_;
  oss::OssEntry entry_;
  bool rateChosen_ = false;
  // The entry's rate is its own (a stored supply, or one the user chose):
  // when the table does not hold it for the date and country it is refused,
  // never replaced by another.
  bool ownRate_ = false;
  bool rateRefused_ = false;
  int dateMonth_ = -1;
  Dict ue_;

  CDateCombo* date_;
  DropList* correction_;
  CodeCombo* trg_;
  QLabel* trgName_;
  QLineEdit* currency_;
  CNumEdit* vat_;
  DropList* rate_;
  QLabel* rateKind_;
  CNumEdit* net_;
  DropList* kind_;
  CodeCombo* src_;
  QLabel* srcName_;
  QLineEdit* vatNumber_;
  QLineEdit* nip_;
  QPlainTextEdit* descr_;
  // The controls a correction hides (rate to identifiers, with their labels).
  std::vector<QWidget*> supplyOnly_;
  std::vector<QWidget*> vatNumberRow_;
  std::vector<QWidget*> nipRow_;
  // The labels beside the amounts: the currency they are typed in.
  std::vector<QLabel*> currencyLabels_;
};
