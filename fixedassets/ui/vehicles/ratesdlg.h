#pragma once

#include "baseui/ui/browser/brobasedlg.h"
#include "baseui/ui/browser/browser2.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "fixedassets/vehicles/mileage.h"

class CDateCombo;
class CNumEdit;

// The rate rows of B2 by date; every add, edit and delete sets changed.
class CB2Bro : public CBroBase {
  Q_OBJECT
 public:
  CB2Bro();
  platform::dao::CdbRecordset* GetRecordset() override { return &rs_; }
  std::string GetTitle() override { return "Stawki przebiegu"; }
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;

  RateRow current;
  bool changed = false;

 protected:
  bool OnCreate() override;
  void FetchRow() override;

 private:
  void Edit(bool isNew);
  platform::dao::CdbRecordset rs_;
};

// "Stawki za 1 km przebiegu" (937).
class CB2BroDlg : public CBroBaseDlg {
  Q_OBJECT
 public:
  explicit CB2BroDlg(QWidget* parent = nullptr) : CBroBaseDlg(parent) {}
  CBroBase* GetBrowser() override { return &bro_; }
  std::string GetCaption() override { return "Stawki za 1 km przebiegu"; }
  CB2Bro& Browser() { return bro_; }

 private:
  CB2Bro bro_;
};

// "Stawki przebiegu" (102): one row's date and rates; OK writes it.
class CB2StawkiDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 102;
  CB2StawkiDlg(platform::dao::CdbRecordset& rs, bool isNew, QWidget* parent = nullptr);

  RateRow value;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  platform::dao::CdbRecordset& rs_;
  bool isNew_;
  CDateCombo* date_;
  CNumEdit* rates_[kVehicleKinds] = {};
};

// The rates list from the main menu; true when anything was changed (the
// open mileage records are then told to recompute).
bool EditMileageRates(QWidget* parent);
