/*
 * Adds one person's obs and PodstUb.tsu records to recordsets that the caller has opened and keeps
 * open, so the same pair can serve many persons. The rows carry parentId as their link, and the
 * person's own row should be stored first. The obs file is read in one go as a plain array, while
 * PodstUb.tsu goes through the record-file reader.
 */
#include "database/restructure/personfiles.h"

#include <array>

#include "base/app/appfiles.h"
#include "base/files/filefolders.h"
#include "database/fields/fieldhelpers.h"
#include "database/restructure/recordlayout.h"

namespace dao = platform::dao;

namespace {

constexpr std::size_t kObsRecord = 96;
constexpr std::size_t kObsRecords = 256;
constexpr int kPodstUbBuffer = 64;

}  // namespace

void ConvertObsFile(dao::CdbRecordset& obs, const std::string& folder, std::int32_t parentId) {
  const std::string path = FindFileNoCase(folder, "obs");
  if (!PathExists(path)) return;
  std::array<unsigned char, kObsRecord * kObsRecords> buffer{};
  // Integer division counts whole records: 250 bytes give 2, and the last 58 are left out.
  const std::size_t records = ReadLegacyHead(path, buffer.data(), buffer.size()) / kObsRecord;
  for (std::size_t i = 0; i < records; ++i) {
    const unsigned char* r = buffer.data() + i * kObsRecord;
    obs.AddNew();
    SetFieldLong(obs, "parent_id", parentId);
    WriteLegacyDate(obs, "from_date", r);
    WriteLegacyDate(obs, "thru_date", r + 4);
    SetFieldString(obs, "typ", LegacyText(r + 8, 3));
    SetFieldString(obs, "comment", LegacyText(r + 12, 83));
    obs.Update();
  }
}

void ConvertPodstUbFile(dao::CdbRecordset& pu, const std::string& folder, std::int32_t parentId) {
  using K = LegacyKind;
  static const std::vector<LegacyField> layout = {
      {0, K::Date, "from_date"}, {4, K::Amount, "emeryt"}, {12, K::Amount, "chorob"},
      {20, K::Amount, "zdrow"},  {28, K::Byte, "sw"},
  };
  ForEachLegacyRecord(folder, "PodstUb.tsu", kPodstUbBuffer, [&](const unsigned char* r) {
    pu.AddNew();
    SetFieldLong(pu, "parent_id", parentId);
    WriteLegacyFields(pu, r, layout);
    // The file holds the value less one, so 0 becomes 1. The mask keeps the sum within a byte: 255
    // wraps to 0.
    SetFieldByte(pu, "krotnosc", (r[29] + 1) & 0xFF);
    WriteFieldBool(pu, "no_fp", r[30] != 0);
    pu.Update();
  });
}
