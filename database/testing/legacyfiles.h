#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "database/folder/stepprogress.h"
#include "database/legacy/recordfile.h"
#include "database/schema/schemabuild.h"
#include "database/testing/olderfolder.h"
#include "database/upgrade/stepschema.h"
#include "platform/dao/dao.h"

// What the tests of the restructuring of generation 38 stand on. Headers
// only, so nothing of it reaches kalder_database.

// A main database of generation 38 with the restructuring's tables made (empty)
// before its conversions.
inline void MakeMainDatabaseBeforeConversion(const std::string& path) {
  schema::CreateDatabaseFile(path, SchemaOfGeneration(schema::DbKind::Main, 38));
  platform::dao::CdbDBEngine engine;
  platform::dao::CdbDatabase db = engine.OpenDatabase(path, true);
  schema::ApplyChangesBefore(db, *schema::FindStepSchema(38)->Of(schema::DbKind::Main));
}

// A progress window that keeps what it was told: the range, the position
// and every text.
class RecordingProgress : public StepProgress {
 public:
  void SetRange(int total) override { range = total; }
  void SetPos(int p) override { pos = p; }
  void SetText(std::string_view t) override { texts.emplace_back(t); }
  int range = 0;
  int pos = 0;
  std::vector<std::string> texts;
};

// A legacy record of the given size with texts and little-endian values put in.
struct LegacyRecord {
  explicit LegacyRecord(std::size_t size) : bytes(size, '\0') {}
  LegacyRecord& Text(std::size_t at, const std::string& text) {
    bytes.replace(at, text.size(), text);
    return *this;
  }
  template <typename T>
  LegacyRecord& At(std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return *this;
  }
  std::string bytes;
};

// A legacy record file of one key (from the first byte, length keyLength,
// repeats allowed) holding the records in that order.
inline void WriteLegacyFile(const std::string& path, int keyLength,
                            const std::vector<std::string>& records,
                            KeyType type = KeyType::Bytes) {
  CreateRecordFile(path, kRecCreateReplace,
                   {{1, 0, static_cast<std::uint16_t>(keyLength), type, kKeyDuplicates}});
  RecordFile f;
  f.Open(path, kRecReadWrite);
  for (const std::string& r : records) f.Insert(r.data(), static_cast<std::int32_t>(r.size()));
  f.Close();
}

// The rows of a query as lines of the named fields' texts, each followed by ';'.
inline std::vector<std::string> QueryTexts(platform::dao::CdbDatabase& db, const std::string& sql,
                                           std::initializer_list<const char*> fields) {
  platform::dao::CdbRecordset rs = db.OpenRecordset(sql, platform::dao::dbOpenSnapshot);
  std::vector<std::string> rows;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::string line;
    for (const char* f : fields) {
      std::string text;
      rs.GetField(f).ToText(text);
      line += text + ";";
    }
    rows.push_back(line);
  }
  return rows;
}
