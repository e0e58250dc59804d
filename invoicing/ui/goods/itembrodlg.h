#pragma once

#include <cstdint>
#include <string>

#include "bank/currency/currencyrate.h"
#include "base/dates/packeddate.h"
#include "baseui/ui/browser/browser2.h"
#include "baseui/ui/dialogs/base0dlg.h"
#include "invoicing/goods/goodschoice.h"
#include "invoicing/goods/itemrecord.h"
#include "platform/dao/dao.h"

class CLevelCombo;
class CNumEdit;
class DropList;
class QLabel;
class QLineEdit;
class QPushButton;
class VatSetCombo;

// The goods list over table Item, by code or by name.
class CItemBro : public CBrowser2 {
  Q_OBJECT
 public:
  CItemBro(std::int32_t firmId, platform::dao::CdbDatabase& db);
  ~CItemBro() override;

  bool OpenTable();
  void SetOrder(int order);
  int Order() const { return order_; }
  void FetchRow() override;
  void EditCurrent() override;
  platform::dao::CdbRecordset* GetRecordset() override { return opened_ ? &rs_ : nullptr; }
  void OnNoRows() override { hasRows_ = false; }
  void AfterFill() override { hasRows_ = GetFilled() > 0; }

  bool HasRows() const { return hasRows_; }
  const ItemRecord& Row() const { return row_; }
  // Seeks the first row at or after the text on the current index (the last
  // row when none) and refills.
  void SeekText(const std::string& text);
  void NewItem();
  void EditItem();
  void DeleteItem();
  void PositionOn(const std::string& code);

  std::uint8_t rateSet = 2;
  int level = 0;
  double discount = 0;
  CurrencyRate target;
  std::function<void()> onChoose;

 protected:
  bool OnCreate() override;

 private:
  void RefillFromCursor();

  std::int32_t firmId_;
  platform::dao::CdbDatabase& db_;
  platform::dao::CdbRecordset rs_;
  bool opened_ = false;
  bool hasRows_ = false;
  int order_ = 0;
  ItemRecord row_;
  CAmount net_, gross_;
  std::string shownCurrency_;
};

// "Towary i usługi" (dialog 111): the goods list with a price level, a
// discount and a rate set; in choose mode it gives back the chosen item.
class CItemBroDlg : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 111;

  CItemBroDlg(std::int32_t firmId, platform::dao::CdbDatabase& db, PackedDate documentDate,
              const CurrencyRate& target, bool chooseMode, std::uint8_t rateSet, int level, double discount,
              QWidget* parent = nullptr);
  ~CItemBroDlg() override;

  void SetCode(const std::string& code) { presetCode_ = code; }
  const ChosenItem& Chosen() const { return chosen_; }
  CItemBro* Browser() const { return browser_; }
  QLineEdit* SearchEdit() const { return search_; }

  void OnChoose();
  void ExportGoods();
  void ImportGoods();
  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::int32_t firmId_;
  platform::dao::CdbDatabase& db_;
  PackedDate documentDate_;
  CurrencyRate target_;
  bool chooseMode_;
  std::uint8_t rateSet_;
  int level_;
  double discount_;
  std::string presetCode_;
  ChosenItem chosen_;
  CItemBro* browser_ = nullptr;
  QLabel* searchLabel_;
  QLineEdit* search_;
  DropList* order_;
  CLevelCombo* levelCombo_;
  CNumEdit* discountEdit_;
  QLabel* rateSetLabel_;
  VatSetCombo* rateSetCombo_;
  QPushButton* choose_;
  QPushButton* close_;
};

// The goods list of the invoice window (browse mode).
void ShowGoodsList(std::int32_t firmId, platform::dao::CdbDatabase& db, std::uint8_t rateSet, QWidget* parent);
