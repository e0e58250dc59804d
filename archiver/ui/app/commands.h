#pragma once

// The archiver's command ids, as designed (menu 128).
namespace backup::cmd {

inline constexpr int kArchiveAll = 32771;
inline constexpr int kArchiveFirm = 32772;
inline constexpr int kArchiveOwner = 32773;
inline constexpr int kRestoreAll = 32774;
inline constexpr int kRestoreFirm = 32775;
inline constexpr int kRestoreOwner = 32776;
inline constexpr int kChangeDatabaseFolder = 32777;
inline constexpr int kChangeArchiveFolder = 32778;
inline constexpr int kCleanup = 32781;
inline constexpr int kArchiveProperties = 32782;
inline constexpr int kToggleAppendDate = 32783;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kHelpTopics = 57667;

}  // namespace backup::cmd
