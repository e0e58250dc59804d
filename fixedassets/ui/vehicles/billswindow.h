#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "database/pool/dbpool.h"
#include "firms/ui/recordbrowser.h"
#include "fixedassets/ui/windowkit.h"
#include "fixedassets/vehicles/bills.h"

class CDayCombo;
class CNumEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace billcmd {
using namespace assetcmd;
inline constexpr int kFilter = 32769;
inline constexpr int kPrint = 57607;
}  // namespace billcmd

// The owner's bills of one month, of one vehicle or of all.
class CListaRachPojB : public RecordBrowser {
  Q_OBJECT
 public:
  CListaRachPojB(std::int32_t ownerId, int year, int month)
      : ownerId_(ownerId), year_(year), month_(month) {}

  BillRow current;
  std::string filter = kAllVehicles;
  CAmount total;
  std::function<void()> onTotalChanged;

  platform::dao::CdbDatabase* Database() { return ref_.GetDatabase(); }
  platform::dao::CdbRecordset& Query() { return rs_; }
  // The sum of the rows shown, read anew.
  void SumAgain();
  std::vector<BillRow> Rows();

 protected:
  bool OnCreate() override;
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;
  void FetchRow() override;

 private:
  std::int32_t ownerId_;
  int year_, month_;
  DbRef ref_;
};

// "Wydatki samochodowe": the bills window of one owner and month.
class CMDIListaRachPoj : public CAssetListFrame {
  Q_OBJECT
 public:
  static constexpr unsigned kMenuId = 411;
  static constexpr int kMsgFind = 1241;  // wParam year << 16 | month, lParam the owner

  CMDIListaRachPoj(std::int32_t ownerId, int year, int month, std::string displayName);
  bool Create(const std::string& title);

  std::string GetInstanceKey() const override;
  bool IsCommandEnabled(int id) const override;
  void OnCommand(int id) override;
  CListaRachPojB* Browser() const { return browser_; }
  QLabel* FilterPane() const { return filterPane_; }
  QLabel* TotalPane() const { return totalPane_; }

 protected:
  bool IsSought(qintptr wParam, qintptr lParam) const override;
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;

 private:
  void AddStatusBar();
  void Edit(bool isNew);
  void Filter();
  void Print();
  void ShowStatus();

  std::int32_t ownerId_;
  int year_, month_;
  std::string displayName_;
  CListaRachPojB* browser_;
  QLabel* filterPane_ = nullptr;
  QLabel* totalPane_ = nullptr;
};

// "Nowy rachunek" / "Edycja rachunku" (251).
class CListaRachPojD : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 251;
  CListaRachPojD(int year, int month, bool isNew, QWidget* parent = nullptr);

  BillRow bill;
  std::vector<std::string> vehicles;  // offered
  bool fixedVehicle = false;          // the window is filtered to one

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Dictionary();
  void Remember();

  int year_, month_;
  bool changed_ = false;
  CDayCombo* day_;
  QComboBox* vehicle_;
  QLineEdit* number_;
  CNumEdit* value_;
  QLineEdit* description_;
  QPushButton* remember_;
};

// "Rodzaje wydatków na samochód" (258): the kinds of car expenses.
class CWydSamDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 258;
  explicit CWydSamDlg(QWidget* parent = nullptr);

  std::string text;  // preselected, then chosen
  QListWidget* List() const { return list_; }
  QPushButton* DeleteButton() const { return delete_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill(const std::string& select);
  void Edit(bool isNew);
  void Delete();

  platform::dao::CdbRecordset rs_;
  QListWidget* list_;
  QPushButton* delete_;
};

// "Rodzaj wydatków" (259): one kind's text; an empty one is not accepted.
class CWydZdDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 259;
  explicit CWydZdDlg(QWidget* parent = nullptr);
  std::string text;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QLineEdit* edit_;
};

// "Pojazd" (244): "Wszystkie" or one of the numbers; true on OK with the
// chosen text (empty when nothing was selected).
bool ChooseVehicleFilter(std::string& filter, const std::vector<std::string>& numbers,
                         QWidget* parent = nullptr);

// Opens the owner's bills of the month, or activates the open window.
CMDIListaRachPoj* OpenVehicleBills(std::int32_t ownerId, int year, int month,
                                   const std::string& displayName, const std::string& title);
