#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "baseui/ui/browser/browser2.h"
#include "baseui/ui/browser/childframe.h"
#include "database/pool/dbpool.h"
#include "platform/dao/recordset.h"
#include "vatregisters/oss/ossregister.h"

class QMenuBar;

// The list of one quarter of a firm's OSS register: table oss on index dt,
// every move kept inside the quarter.
class OSS_Bro : public CBrowser2 {
  Q_OBJECT
 public:
  OSS_Bro(std::int32_t firmId, std::string firmName, std::uint16_t quarterEnd);
  ~OSS_Bro() override;

  platform::dao::CdbRecordset* GetRecordset() override { return &rs_; }
  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;
  void FetchRow() override;
  void EditCurrent() override;

  // The fields of the current row, which the columns read.
  const oss::OssEntry& Row() const { return row_; }
  std::int32_t firmId() const { return firmId_; }
  const std::string& firmName() const { return firmName_; }
  std::uint16_t quarterEnd() const { return quarterEnd_; }
  bool HasRows() const { return GetFilled() > 0; }
  // Enter or a double click on a row.
  std::function<void()> editHandler;

 protected:
  // Opens the firm database and the table; a failure is shown and the
  // window is not made.
  bool OnCreate() override;

 private:
  bool InQuarter() const;
  bool Seek(const char* op, const CDate& date);

  std::int32_t firmId_;
  std::string firmName_;
  std::uint16_t quarterEnd_;
  CDate first_;
  CDate last_;
  DbRef db_;
  platform::dao::CdbRecordset rs_;
  bool notFound_ = false;
  oss::OssEntry row_;
};

// The MDI window of one firm's OSS register for one quarter (menu 711).
class OSS_MDI : public CChildFrame {
  Q_OBJECT
 public:
  static constexpr unsigned kMenuId = 711;
  static constexpr int kPrintId = 57607;
  static constexpr int kCloseId = 32768;
  static constexpr int kViuDoReportId = 32897;
  static constexpr int kViuDoId = 32898;

  OSS_MDI(std::int32_t firmId, std::string firmName, std::uint16_t quarterEnd);
  ~OSS_MDI() override;

  // Builds the list and makes the window an MDI child; false when it cannot.
  bool Create(const std::string& tabText);
  std::string GetInstanceKey() const override;
  bool IsCommandEnabled(int id) const override;
  void OnCommand(int id) override;

  OSS_Bro* Browser() const { return browser_; }
  QMenuBar* MenuBar() const { return menuBar_; }

 private:
  void Edit(bool isNew);
  void Delete();
  void PrintList();

  std::int32_t firmId_;
  std::string firmName_;
  std::uint16_t quarterEnd_;
  OSS_Bro* browser_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
};

// The instance key of the register of a firm and quarter.
std::string OssWindowKey(std::int32_t firmId, std::uint16_t quarterEnd);

// Opens the register of the quarter (asked, starting at the working month)
// or activates it when open. tabPrefix: the window's tab text starts with
// "OSS " (the option of kind prefixes); displayName: the firm's short name
// or alias as the tab texts show it.
void OpenOssRegister(std::int32_t firmId, const std::string& firmName,
                     const std::string& displayName = {}, bool tabPrefix = false);
// The same for a quarter already chosen (its last month's MonthIndex).
void OpenOssRegisterForQuarter(std::int32_t firmId, const std::string& firmName,
                               std::uint16_t quarterEnd, const std::string& displayName = {},
                               bool tabPrefix = false);
// The tab layout's OSS registers, opened again at the start as the firm
// list would open them then (MayRunFirmCommand).
void RegisterOssWindows();

// Registers menu 711 (once).
void RegisterOssMenu();

// The VIU-DO return of a firm's quarter (its last month), which the VAT
// declarations install; "&Deklaracja VIU-DO..." stays disabled until then.
using ViuDoOpener = std::function<void(std::int32_t firmId, int year, int lastMonth)>;
ViuDoOpener SetViuDoOpener(ViuDoOpener opener);
