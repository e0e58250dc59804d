#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

// The commands of the monthly ZUS settlement and of the KEDU files: the
// owners window's report and Płatnik export (42251, 42252), the firm list's
// DRA printout, DRA export and ZPA/ZFA file (42251, 42252, 42254) and the
// employee window's ZUA file (42255).

// The KEDU save dialog for a firm's file: starts in the firm's remembered
// folder, else Płatnik's with the folder name below it, else the documents
// folder; remembers the chosen folder. Nothing when cancelled.
std::optional<std::string> ChooseKeduFilePath(QWidget* parent, std::int32_t firmId, const std::string& folderName,
                                              const std::string& defaultName, const std::string& defaultExtension);

// Ask for the file, compute the month's settlement and write it.
void ExportOwnerDraKedu(QWidget* parent, std::int32_t ownerId, int year, int month, const std::string& name);
void ExportFirmDraKedu(QWidget* parent, std::int32_t firmId, int year, int month, const std::string& shortName);
// The payer's ZFA or ZPA file, and an employee's ZUA file.
void ExportKeduText(QWidget* parent, std::int32_t firmId, const std::string& folderName);
void ExportZuaText(QWidget* parent, std::int32_t firmId, std::int32_t employeeId, const std::string& folderName);

// Registers the commands above with the owners window, the firm list and the
// employee window; InstallZusUi calls it.
void InstallZusSettlementCommands();
