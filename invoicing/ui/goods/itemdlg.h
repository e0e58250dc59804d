#pragma once

#include <QLineEdit>
#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "invoicing/goods/itemrecord.h"
#include "platform/dao/dao.h"

class CheckBox;
class CNumEdit;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class VatCombo;

// The code field of the goods dialogs: Enter after a code that looks like a
// barcode moves on to the next field (a scanner's Enter never confirms).
class BarcodeEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit BarcodeEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// "Towar/usługa" (dialog 112): one item of the goods dictionary.
class CItemDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 112;

  CItemDlg(bool isNew, std::int32_t firmId, platform::dao::CdbDatabase& db, platform::dao::CdbRecordset* rs,
           std::uint8_t rateSet, QWidget* parent = nullptr);
  ~CItemDlg() override;

  ItemRecord item;
  // The current row of the recordset into item.
  void LoadFromRecord();

  // Prices by level (0-2 the sale prices, 3 the purchase price).
  CNumEdit* NetEdit(int level) const { return net_[level]; }
  CNumEdit* GrossEdit(int level) const { return gross_[level]; }
  CNumEdit* MarginEditOf(int level) const { return margin_[level]; }
  QLineEdit* CodeEdit() const { return code_; }
  CheckBox* StockBox() const { return stock_; }
  VatCombo* RateCombo() const { return rate_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowLevel(int level);
  void NetChanged(int level);
  void GrossChanged(int level);
  void MarginChanged(int level);
  void ShowMargins();
  void ShowMargin(int level);
  void ShowMarginEdits();
  void RateChanged();
  void CurrencyChanged();
  void KindChanged();
  void ShowQuantities();
  void Paint();

  bool isNew_;
  std::int32_t firmId_;
  platform::dao::CdbDatabase& db_;
  platform::dao::CdbRecordset* rs_;
  std::uint8_t rateSet_;
  std::int32_t storedRate_ = 10;
  bool guard_ = false;
  bool reservedConfirmed_ = false;

  QLineEdit* code_;
  QPlainTextEdit* description_;
  QLineEdit* symbol_;
  QComboBox* unit_;
  VatCombo* rate_;
  QLabel* rateText_;
  QComboBox* basisKind_;
  QLabel* basisLabel_;
  QLineEdit* basis_;
  QPushButton* basisButton_;
  CheckBox* art100_;
  QComboBox* currency_;
  CNumEdit* net_[4];
  CNumEdit* gross_[4];
  CNumEdit* margin_[3];
  CheckBox* stock_;
  QWidget* quantities_;
  CNumEdit* minimum_;
  CNumEdit* quantity_;
  CNumEdit* reserved_;
  QLineEdit* account_;
  QPushButton* gtu_;
  CheckBox* annex15_;
};
