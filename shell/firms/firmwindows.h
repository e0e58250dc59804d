#pragma once

#include <cstdint>
#include <string>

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
std::string EmployeesWindowKey(std::int32_t firmId);
std::string PayrollWindowKey(std::int32_t firmId, int year, int month);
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
