#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "baseui/ui/controls/numeditfamily.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "ledger/stock/stocktake.h"

class QCheckBox;
class QLabel;

// "Spisy z natury": the stocktakings of a firm's year, the change of stock
// each goes into the costs, the December flag, and the printed form.
class CSpNatDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 240;

  CSpNatDlg(std::int32_t firmId, bool taxBook, int year, std::string firmName, std::string address,
            std::string nip, QWidget* parent = nullptr);

  // The loaded set before the dialog runs.
  StockTakeSet& Set() { return set_; }

  QCheckBox* Box(int slot) const { return boxes_[static_cast<std::size_t>(slot)]; }
  NumEdit8d2* Edit(int slot) const { return edits_[static_cast<std::size_t>(slot)]; }
  QLabel* Cost(int slot) const { return costs_[static_cast<std::size_t>(slot)]; }
  QCheckBox* DecemberBox() const { return december_; }

  void OnCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Recompute();
  void UpdateControls();
  void Print();

  std::int32_t firmId_;
  bool taxBook_;
  int year_;
  std::string name_, address_, nip_;
  StockTakeSet set_;
  bool decemberFlag_ = false;
  bool filling_ = false;
  std::array<QCheckBox*, StockTakeSet::kSlots> boxes_{};
  std::array<NumEdit8d2*, StockTakeSet::kSlots> edits_{};
  std::array<QLabel*, StockTakeSet::kSlots> costs_{};
  QCheckBox* december_ = nullptr;
};

// The command: the dialog over the firm's stocktakings of the year, saved on
// OK.
void EditStockTakings(std::int32_t firmId, bool taxBook, int year, const std::string& firmName,
                      const std::string& address, const std::string& nip);
