#pragma once

#include <cstdint>
#include <string>

#include "firms/firmrow.h"

class FirmListHost;
class FirmSet;
class VatPeriods;

// The working windows of one firm opened from the firm list. Each is single
// per key: its frame answers GetInstanceKey with the key below, and asking
// again activates the open one. Other subsystems make the windows and
// register their openers (firmoperations.h); the firm list checks, asks and
// titles first.

std::string DocumentsWindowKey(std::int32_t firmId, int year, int month);
std::string MileageWindowKey(std::int32_t firmId, int year, int month,
                             const std::string& registration);
std::string ContractorsWindowKey(std::int32_t firmId);
std::string FixedAssetsWindowKey(std::int32_t firmId);
std::string InvoicesWindowKey(std::int32_t firmId, const std::string& series, int year);
std::string InternalVouchersWindowKey(std::int32_t firmId, int year);
std::string EquipmentWindowKey(std::int32_t firmId);

// The two tab-caption settings of the main menu.
struct TabCaptionOptions {
  bool kindWord = true;  // "Pomiń fragment wyrażony ikonką" unticked
  bool alias = true;     // "Alias zamiast nazwy firmy"
};
// The settings of the logged-in user.
TabCaptionOptions CurrentTabCaptionOptions();

// The alias when the setting asks for it and the alias is not empty, else the
// short name.
std::string TabFirmName(const std::string& shortName, const std::string& alias,
                        const TabCaptionOptions& options);

struct WindowCaptions {
  std::string title;
  std::string tab;
};
WindowCaptions InternalVouchersCaptions(int year, const std::string& shortName,
                                        const std::string& alias, const TabCaptionOptions& o);
WindowCaptions MileageCaptions(int year, int month, const std::string& registration,
                               const std::string& shortName, const std::string& alias,
                               const TabCaptionOptions& o);
WindowCaptions FixedAssetsCaptions(const std::string& shortName, const std::string& alias,
                                   const TabCaptionOptions& o);
WindowCaptions EquipmentCaptions(const std::string& shortName, const std::string& alias,
                                 const TabCaptionOptions& o);

// The VAT argument of the documents of a month: 0 when the firm is no VAT
// payer that month; the kind byte of the period in force when it starts in
// that very month; otherwise 1.
int DocumentsVatArgument(const VatPeriods& periods, int year, int month);

// The register kind and last argument the documents window takes: tax book
// with VAT 4 and the VAT argument, without VAT 3 and 1; lump sum with VAT 2
// and the VAT argument, without VAT 1 and 1.
struct DocumentsKind {
  int kind = 0;
  int argument = 0;
};
DocumentsKind DocumentsWindowKind(const FirmRow& row, int year, int month);

// The firm list's steps before the registered opener, for the current row
// (the right is the dispatcher's).
void OpenFirmDocuments(FirmSet& set, FirmListHost& host);
void OpenInvoices(FirmSet& set, FirmListHost& host, int toolBarFlag);
void OpenInternalVouchers(FirmSet& set, FirmListHost& host);
void OpenMileageRecord(FirmSet& set, FirmListHost& host);
void OpenFixedAssets(FirmSet& set, FirmListHost& host);
void OpenEquipment(FirmSet& set, FirmListHost& host);
void OpenContractors(FirmSet& set, FirmListHost& host);
void OpenPayroll(FirmSet& set, FirmListHost& host);

// A FirmCall of the current row with the working month, the register kind
// of the working year and the short and display names.
struct FirmCall;
void FillFirmCall(FirmCall& call, const FirmRow& row);
