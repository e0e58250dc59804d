#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "firms/ui/recordbrowser.h"
#include "fixedassets/ui/windowkit.h"

class QLineEdit;
class QRadioButton;

// One owner's vehicles (W2 through WslCars).
class CListaPojB : public RecordBrowser {
  Q_OBJECT
 public:
  explicit CListaPojB(std::int32_t ownerId) : ownerId_(ownerId) {}

  std::string number, make;
  std::int16_t kind = 1;
  platform::dao::CdbRecordset& Query() { return rs_; }

 protected:
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;
  void FetchRow() override;

 private:
  std::int32_t ownerId_;
};

// "Pojazdy": the owner's vehicles window.
class CMDIListaPoj : public CAssetListFrame {
  Q_OBJECT
 public:
  static constexpr unsigned kMenuId = 410;
  static constexpr int kMsgFind = 1232;

  explicit CMDIListaPoj(std::int32_t ownerId);
  bool Create(const std::string& title);
  std::string GetInstanceKey() const override;
  CListaPojB* Browser() const { return browser_; }

 protected:
  bool IsSought(qintptr wParam, qintptr lParam) const override;
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;

 private:
  void Edit(bool isNew);
  std::int32_t ownerId_;
  CListaPojB* browser_;
};

// "Dane pojazdów" (250): number, make and kind of one vehicle.
class CListaPojD : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 250;
  CListaPojD(std::int32_t ownerId, bool isNew, QWidget* parent = nullptr);

  std::string number, make;
  std::int16_t kind = 1;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  std::int32_t ownerId_;
  bool isNew_;
  bool changed_ = false;
  std::string openedWith_;
  QLineEdit* number_;
  QLineEdit* make_;
  QRadioButton* kinds_[4] = {};
};

// The key under which an owner's vehicles window answers.
std::string OwnerVehiclesKey(std::int32_t ownerId);
// Opens the owner's vehicles, or activates the open window.
CMDIListaPoj* OpenOwnerVehiclesWindow(std::int32_t ownerId, const std::string& title);
