#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/pool/dbpool.h"
#include "firms/ui/recordbrowser.h"
#include "fixedassets/ui/windowkit.h"
#include "fixedassets/vehicles/mileage.h"

class QLabel;

// Command ids of the mileage record (menu 405).
namespace mileagecmd {
using namespace assetcmd;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr int kPrint = 57607;
}  // namespace mileagecmd

// The trips of one vehicle in one month, rated afresh from B2.
class CEwPrzBro : public RecordBrowser {
  Q_OBJECT
 public:
  CEwPrzBro(MileageRecordKey key, std::int16_t kind);

  const MileageRecordKey& Key() const { return key_; }
  std::int16_t Kind() const { return kind_; }
  platform::dao::CdbDatabase* Database() { return ref_.GetDatabase(); }
  platform::dao::CdbRecordset& Table() { return rs_; }
  const MileageRateCalendar& Calendar() const { return calendar_; }

  TripRow current;
  // The month's total; null after a database error ("błąd").
  CAmount total;
  std::function<void()> onTotalChanged;

  // The calendar and the total anew (rates changed), the list refilled.
  void Recompute();
  void ComputeTotal();
  void AdjustTotal(CAmount by);

  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;

 protected:
  bool OnCreate() override;
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;
  void FetchRow() override;

 private:
  MileageRecordKey key_;
  std::int16_t kind_;
  DbRef ref_;
  MileageRateCalendar calendar_;
  std::optional<MileageRange> range_;
};

// "Ewidencja przebiegu": one vehicle's trips of one month in one firm.
class CEwPrzMDI : public CAssetListFrame {
  Q_OBJECT
 public:
  static constexpr unsigned kMenuId = 405;
  static constexpr int kMsgFind = 1225;  // lParam: a MileageRecordKey*
  static constexpr int kMsgRatesChanged = 1326;

  CEwPrzMDI(MileageRecordKey key, std::int16_t kind, std::int32_t ownerId, std::string firmName);
  bool Create(const std::string& title);

  std::string GetInstanceKey() const override;
  bool IsCommandEnabled(int id) const override;
  void OnCommand(int id) override;

  CEwPrzBro* Browser() const { return browser_; }
  QLabel* TotalPane() const { return totalPane_; }
  // Writes a trip from the clipboard's block (the paste command).
  bool PasteBlock(const std::string& bytes);

 protected:
  bool IsSought(qintptr wParam, qintptr lParam) const override;
  bool OnFrameMessage(FrameMessageEvent& m) override;
  void AddRecord() override;
  void EditRecord() override;
  void DeleteRecord() override;

 private:
  // Writes the entry as a new row or over the current one; its value, or
  // nothing after a failure (shown).
  std::optional<CAmount> Write(bool isNew, const MileageEntry& entry);
  bool RunTripDialog(MileageEntry& entry);
  void AddStatusBar();
  void Copy();
  void Paste();
  void Print();
  void ShowTotal();

  CEwPrzBro* browser_;
  std::int32_t ownerId_;
  std::string firmName_;
  QLabel* totalPane_ = nullptr;
};

// Opens the mileage record for the key, or activates the open one.
CEwPrzMDI* OpenMileageRecord(const MileageRecordKey& key, std::int16_t kind, std::int32_t ownerId,
                             const std::string& firmName, const std::string& title);
