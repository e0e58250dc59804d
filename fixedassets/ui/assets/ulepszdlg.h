#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "firms/ui/recordbrowser.h"
#include "fixedassets/assets/assetstore.h"

class CDateCombo;
class CNumEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The improvements of one asset (the stored query Ulepsz_STID).
class CUlepszBro : public RecordBrowser {
  Q_OBJECT
 public:
  CUlepszBro(platform::dao::CdbDatabase& db, std::int32_t assetId);
  ImprovementRow current;

 protected:
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;
  void FetchRow() override;

 private:
  platform::dao::CdbDatabase& db_;
  std::int32_t assetId_;
};

// "Ulepszenie" (852): one improvement; its dates are checked against the
// asset's acceptance and liquidation.
class CUlepszEditDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 852;
  CUlepszEditDlg(PackedDate assetAccepted, PackedDate assetLiquidated, const ImprovementRow& row,
                 QWidget* parent = nullptr);
  ImprovementRow row;
  // Stores what was typed on OK; false keeps the dialog open.
  std::function<bool(const ImprovementRow&)> store;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void PairDates(bool fromAcceptance);
  PackedDate assetAccepted_;
  PackedDate assetLiquidated_;
  CDateCombo* accepted_;
  CNumEdit* value_;
  QLineEdit* description_;
  QLineEdit* document_;
  CDateCombo* acquired_;
};

// "Ulepszenia" (851): the improvements of one asset added, edited and
// deleted, each with the asset's recalculation in one transaction.
class CUlepszDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 851;
  static constexpr int kAdd = 40980;
  static constexpr int kEdit = 40981;
  static constexpr int kDelete = 40982;

  CUlepszDlg(platform::dao::CdbDatabase& db, std::int32_t assetId, PackedDate accepted,
             PackedDate liquidated, const std::string& label, QWidget* parent = nullptr);

  void OnCommand(int id) override;
  CUlepszBro* Browser() const { return browser_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void UpdateButtons();
  // The improvements of each tax year: whether they raise the initial value
  // or are current costs (art. 22g ust. 17 of the PIT act).
  void ShowYears();
  void Add();
  void Edit();
  void Delete();

  platform::dao::CdbDatabase& db_;
  std::int32_t assetId_;
  PackedDate accepted_;
  PackedDate liquidated_;
  CUlepszBro* browser_;
  QPushButton* edit_ = nullptr;
  QPushButton* delete_ = nullptr;
  QLabel* years_ = nullptr;
};
