#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "baseui/ui/browser/browser2.h"
#include "baseui/ui/browser/listframe.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "database/pool/dbpool.h"
#include "employertax/pit4/pit4advances.h"
#include "platform/dao/recordset.h"

class CDateCombo;
class CMonthCombo;
class QComboBox;

// The rows of pit4_zal of a firm in month order: the month, the payment date
// and the way of payment.
class ZalPit4Bro : public CBrowser2 {
  Q_OBJECT
 public:
  explicit ZalPit4Bro(std::int32_t firmId);
  ~ZalPit4Bro() override;

  platform::dao::CdbRecordset* GetRecordset() override { return &rs_; }
  void FetchRow() override;
  void EditCurrent() override;
  // Shows the month's row (or the next one) as the current row.
  void ShowMonth(int month);
  // The current row (the last one fetched); null when the table is empty.
  const Pit4AdvanceRow* Current() const { return GetFilled() > 0 ? &row_ : nullptr; }

  std::function<void()> onEdit;

 protected:
  bool OnCreate() override;

 private:
  std::int32_t firmId_;
  DbRef db_;  // keeps the firm's database open while the list lives
  platform::dao::CdbRecordset rs_;
  Pit4AdvanceRow row_;
};

// The window "Wpłaty zaliczek za pracowników" of a firm (one a firm).
class ZalPit4MDI : public CListFrame {
  Q_OBJECT
 public:
  static constexpr unsigned kMenuId = 764;
  ZalPit4MDI(std::int32_t firmId, std::string firmName);
  ~ZalPit4MDI() override;

  bool Create(const std::string& tabName);
  std::string GetInstanceKey() const override;
  ZalPit4Bro* Browser() const { return browser_; }

 protected:
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;

 private:
  void Edit(bool isNew);

  std::int32_t firmId_;
  std::string firmName_;
  ZalPit4Bro* browser_;
};

// "Wpłata zaliczki": the month, the payment date and the way of payment.
class ZalPit4Dlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1023;
  static constexpr int kMonthCombo = 6191;
  static constexpr int kDateCombo = 6192;
  static constexpr int kWayCombo = 6193;

  explicit ZalPit4Dlg(const Pit4AdvanceRow& row, QWidget* parent = nullptr);
  ~ZalPit4Dlg() override;

  Pit4AdvanceRow row;

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void OnMonthChange();

  CMonthCombo* month_ = nullptr;
  CDateCombo* date_ = nullptr;
  QComboBox* way_ = nullptr;
};

// The window key of the firm's advances window.
std::string ZalPit4WindowKey(std::int32_t firmId);
// Activates the firm's window, or opens one ("Wpłaty zaliczek za pracowników
// %s"); tabName is the firm's name or alias as tabs show it.
void OpenZalPit4Window(std::int32_t firmId, const std::string& firmName, const std::string& tabName);
