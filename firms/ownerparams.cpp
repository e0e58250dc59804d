#include "firms/ownerparams.h"

#include <string>

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "database/pool/dbhelpers.h"
#include "firms/blockfields.h"
#include "firms/firmfiles.h"
#include "platform/win/folders.h"

namespace {

constexpr std::size_t kParamEntry = 16;
constexpr std::size_t kParamEntries = 128;

// The entry of the owner's file in force for the year, or nothing; false
// after a file error (shown).
bool FindParamEntry(std::int32_t ownerId, const char* name, int year, std::string& entry) {
  entry.clear();
  const std::string path = platform::win::JoinPath(GetOwnerFolder(ownerId), name);
  const FileBytes read = ReadFileBytes(path);
  if (read.status == FileBytes::Missing) return true;
  if (read.status == FileBytes::Failed) {
    ShowFileReadError(read, path);
    return false;
  }
  const std::size_t count = std::min(read.bytes.size() / kParamEntry, kParamEntries);
  for (std::size_t i = count; i-- > 0;) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(read.bytes.data()) + i * kParamEntry;
    if (GetBlockValue<std::int16_t>(p, 0) <= year) {
      entry.assign(reinterpret_cast<const char*>(p), kParamEntry);
      return true;
    }
  }
  return true;
}

}  // namespace

bool GetOwnerPitParams(std::int32_t ownerId, int year, std::uint8_t* flatRate,
                       std::uint8_t* advanceKind, bool* applied) {
  if (flatRate) *flatRate = 0;
  if (advanceKind) *advanceKind = 0;
  if (applied) *applied = false;
  std::string entry;
  if (!FindParamEntry(ownerId, "PITPARAM", year, entry)) return false;
  if (entry.empty()) return true;
  if (flatRate) *flatRate = static_cast<std::uint8_t>(entry[2]);
  if (advanceKind) *advanceKind = static_cast<std::uint8_t>(entry[3]);
  if (applied) *applied = true;
  return true;
}

bool SetOwnerPitParams(std::int32_t ownerId, int year, bool flatRate, std::uint8_t advanceKind) {
  const std::string path = platform::win::JoinPath(GetOwnerFolder(ownerId), "PITPARAM");
  bool damaged = false, full = false;
  const bool written = ChangeFileLocked(path, [&](std::string& content) {
    if (content.size() % kParamEntry != 0 || content.size() / kParamEntry > kParamEntries) {
      damaged = true;
      return false;
    }
    std::string entry(kParamEntry, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(entry.data());
    SetBlockValue<std::int16_t>(p, 0, static_cast<std::int16_t>(year));
    p[2] = flatRate ? 1 : 0;
    p[3] = advanceKind;
    // The new entry goes after the last one of an earlier year, so that the
    // readers (the last entry not after a year wins) take it from its year on.
    std::string kept;
    std::size_t at = 0;
    for (std::size_t i = 0; i < content.size(); i += kParamEntry) {
      const int entryYear = GetBlockValue<std::int16_t>(reinterpret_cast<const std::uint8_t*>(content.data()) + i, 0);
      if (entryYear == year) continue;
      kept.append(content, i, kParamEntry);
      if (entryYear < year) at = kept.size();
    }
    if (kept.size() / kParamEntry >= kParamEntries) {
      full = true;
      return false;
    }
    kept.insert(at, entry);
    content = kept;
    return true;
  });
  if (damaged) ShowFileDamagedMessage(path);
  if (full) MsgBox("Plik parametrów PIT właściciela ma już 128 wpisów: nie można dopisać roku " + std::to_string(year),
                   MB_OK | MB_ICONEXCLAMATION);
  return written && !damaged && !full;
}

bool GetOwnerRyczParams(std::int32_t ownerId, int year, int month, std::uint8_t* quarterly,
                        CAmount* threshold) {
  const CAmount limit = CAmount::FromParts(100000, 0);
  if (quarterly) *quarterly = 0;
  if (threshold) *threshold = limit;
  std::string entry;
  if (!FindParamEntry(ownerId, "RCZPARAM", year, entry)) return false;
  if (entry.empty()) return true;
  const auto* p = reinterpret_cast<const std::uint8_t*>(entry.data());
  if (quarterly) *quarterly = p[2];
  const bool fromJune2023 = year > 2023 || (year == 2023 && month >= 6);
  const std::int16_t reduction = GetBlockValue<std::int16_t>(p, fromJune2023 ? 5 : 3);
  if (reduction != 0 && threshold) {
    // 100 000 zł * (10000 - V) / 10000, exact, then to whole złoty.
    CAmount scaled =
        CAmount::FromRaw(limit.GetRaw() / 10000 * (10000 - static_cast<std::int64_t>(reduction)));
    *threshold = scaled.Round(0);
  }
  return true;
}
