#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/browser/listframe.h"
#include "database/pool/dbpool.h"
#include "documents/vouchers/vouchers.h"
#include "firms/ui/recordbrowser.h"

// The vouchers of one year of a firm (table "DW%02d", made on first use), in
// date order, the newest shown.
class CDwBro : public RecordBrowser {
  Q_OBJECT
 public:
  CDwBro(std::int32_t firmId, int year);
  InternalVoucher current;
  platform::dao::CdbDatabase* Database() { return ref_.GetDatabase(); }

 protected:
  bool OpenTable(platform::dao::CdbRecordset& rs) override;
  void AddColumns() override;
  void FetchRow() override;

 private:
  std::int32_t firmId_;
  int year_;
  DbRef ref_;
};

// "Dowody wewnętrzne %d r. %s": the voucher window of a firm and a year (menu
// 945).
class CDwMDI : public CListFrame {
  Q_OBJECT
 public:
  static constexpr unsigned kMenuId = 945;
  static constexpr int kPost = 42173;
  static constexpr int kExport = 32977;
  static constexpr int kPrint = 57607;
  static constexpr int kClone = 32964;
  static constexpr int kTransfer = 32836;

  CDwMDI(int year, std::int32_t firmId, const std::string& nip, const std::string& name,
         const std::string& address, bool vatPayer);
  bool Create(const std::string& title, const std::string& key);

  std::string GetInstanceKey() const override { return key_; }
  void OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;
  bool OwnsCommand(int id) const override;

  CDwBro* VoucherBrowser() const { return browser_; }
  void NewVoucher(bool clone);
  void EditVoucher();
  void PostVoucher();
  void PrintVoucher();

 protected:
  void AddRecord() override { NewVoucher(false); }
  void EditRecord() override { EditVoucher(); }
  void DeleteRecord() override;

 private:
  int year_;
  std::int32_t firmId_;
  std::string nip_;
  std::string name_;
  std::string address_;
  bool vatPayer_;
  std::string key_;
  CDwBro* browser_;
};

// Opens the voucher window of a firm and year, or activates the open one.
CDwMDI* OpenInternalVouchers(int year, std::int32_t firmId, const std::string& title,
                             const std::string& key);
// The voucher package of a period (the data exchange's wizard and writer,
// over the window's database); a seam the data exchange fills, disabled
// until then. vatPayer: the firm has a VAT period.
using VoucherExportRunner = std::function<void(platform::dao::CdbDatabase& db, std::int32_t firmId,
                                               int year, bool vatPayer, QWidget* parent)>;
void SetVoucherExportRunner(VoucherExportRunner runner);
