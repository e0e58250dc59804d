#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "database/pool/dbpool.h"
#include "firms/ui/recordbrowser.h"
#include "fixedassets/equipment/equipment.h"
#include "fixedassets/ui/windowkit.h"

class CDateCombo;
class CNumEdit;
class CheckBox;
class QLineEdit;

// Command ids of the equipment register (menu 953).
namespace equipcmd {
using namespace assetcmd;
inline constexpr int kNote = 42080;
inline constexpr int kBreakLink = 42175;
inline constexpr int kRaport = 42176;
}  // namespace equipcmd

// The items of Equipment by ord.
class CEquipmentBro : public RecordBrowser {
  Q_OBJECT
 public:
  explicit CEquipmentBro(std::int32_t firmId) : firmId_(firmId) {}

  EquipmentRecord current;
  std::string note;
  platform::dao::CdbDatabase* Database() { return ref_.GetDatabase(); }
  platform::dao::CdbRecordset& Table() { return rs_; }

 protected:
  bool OnCreate() override;
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;
  void FetchRow() override;
  void AfterFill() override;

 private:
  std::int32_t firmId_;
  DbRef ref_;
};

// "Wyposażenie": a firm's equipment register.
class CEquipmentMDI : public CAssetListFrame {
  Q_OBJECT
 public:
  static constexpr unsigned kMenuId = 953;
  static constexpr int kMsgFind = 1244;
  static constexpr int kMsgRefill = 1329;

  CEquipmentMDI(std::int32_t firmId, std::string firmName);
  bool Create(const std::string& title);

  int GetWindowKind() const override { return kEquipment; }
  std::string GetInstanceKey() const override;
  bool IsCommandEnabled(int id) const override;
  int GetCommandCheck(int id) const override;
  void OnCommand(int id) override;
  void OnMDIActivate(bool active, CChildFrame* other) override;

  CEquipmentBro* Browser() const { return browser_; }

 protected:
  bool IsSought(qintptr wParam, qintptr lParam) const override;
  bool OnFrameMessage(FrameMessageEvent& m) override;
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;

 private:
  bool Allowed() const;
  void EditNote();
  void BreakLink();
  void Report();

  std::int32_t firmId_;
  std::string firmName_;
  CEquipmentBro* browser_;
};

// "Wyposażenie" (954): one item; OK writes it (a new row or the current one).
class CEquipmentDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 954;
  CEquipmentDlg(platform::dao::CdbRecordset& rs, bool isNew, QWidget* parent = nullptr);

  EquipmentRecord value;
  // The position shown while linked (the book's text).
  std::string linkedPosition;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  platform::dao::CdbRecordset& rs_;
  bool isNew_;
  bool changed_ = false;
  CNumEdit* ord_;
  QLineEdit* name_;
  CDateCombo* bought_;
  CNumEdit* price_;
  QLineEdit* invoice_;
  QLineEdit* position_;
  CDateCombo* liquidated_;
  QLineEdit* reason_;
};

// "Jakie wyposażenie uwzględnić?" (955).
class CFilterDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 955;
  explicit CFilterDlg(QWidget* parent = nullptr);

  EquipmentFilter filter;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Show();
  CDateCombo* from_;
  CDateCombo* to_;
  CNumEdit* minPrice_;
  CheckBox* liquidated_;
  CheckBox* notLiquidated_;
};

// Opens the firm's register, or activates the open one.
CEquipmentMDI* OpenEquipment(std::int32_t firmId, const std::string& firmName,
                             const std::string& title);
// An item from a document of the register: the dialog preset with the
// document; a stored item makes the firm's open register refill (1329).
bool AddEquipmentFromDocument(std::int32_t firmId, PackedDate date, CAmount price,
                              const std::string& invoice, const std::string& name,
                              std::int32_t documentId, QWidget* parent = nullptr);
