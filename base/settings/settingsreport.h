#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What becomes of settings and user files that cannot be written or read.
//
// A failed write reaches the user as "Nie można zapisać ustawień w pliku %s: %s"
// with the system's reason, wherever no message of its own is designed. A
// file's failure is told once, until a write to it succeeds again, so a
// read-only folder does not bury the user under one message per key.

// The system's reason for an error number (errno), in Polish.
std::string SystemErrorReason(int error);

// Tells the user of a failed write of the file (error: errno); cause, when
// given, is why in words naming the file that stopped it (the lock file, a
// link, a folder without a lock service), instead of the errno's reason.
void ReportSettingsWriteFailure(const std::string& path, int error, const std::string& cause = {});

// After a write of the file: a failure is told with the error of the last
// file update (platform::win::LastFileUpdateError, and its
// LastFileUpdateCause where there is one); a success lets the next
// failure of the file be told again. Returns ok.
bool CheckSettingsWrite(bool ok, const std::string& path);

// Settings files refused for their size are told once each, and values of
// profile files that are not whole numbers once per file, section and key
// (the reader uses its default). Installed at start-up (InstallBaseUi);
// tests install it themselves.
void InstallSettingsFileReports();

// A value of a settings file that is not read (the reader goes on without
// it, as without the key), told once per file, section and key with its
// reason, in the same one message as the whole numbers not read.
void ReportUnreadSetting(const std::string& file, std::string_view section, std::string_view key,
                         std::string_view value, std::string_view reason);

// The values told are shown together in one message, at the time the
// scheduler runs it: reads happen while a window paints or before the main
// window is up, where a message box of its own does not belong. Without a
// scheduler (no user interface) the message is shown at once; the UI runs it
// from its event loop.
using SettingsReportScheduler = std::function<void(std::function<void()> show)>;
SettingsReportScheduler SetSettingsReportScheduler(SettingsReportScheduler scheduler);

// Forgets which files were told about (tests).
void ForgetSettingsReports();
