/*
 * Turns the fixed-size binary files of an owner's folder into TSV tables, cutting each record into
 * columns by a list of byte offsets. ExportOwnerParameterFiles lists the folder once and hands the
 * same sorted list to each exporter, which picks its files by name. The parameter files are a run
 * of 16-byte entries; the year files carry their year in the name. PIT5_, PIT5L and SPIT share one
 * loop driven by AdvanceFileKinds, while PIT28_ goes through Pit28Data and fills two tables. The
 * order of a field list is the order of the table's columns, so moving a field changes the file
 * format.
 */
#include "exchange/export/ownerparamfiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <span>

#include "base/files/fileerror.h"
#include "documents/shared/joblog.h"
#include "exchange/export/tablewriter.h"
#include "ledger/datafile/pit28file.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/advances/pit5ldata.h"
#include "ownertax/advances/spitdata.h"
#include "platform/win/folders.h"

namespace kdx {

namespace fs = std::filesystem;
using F = BlockField;

namespace {

// 128 entries of 16 bytes, 2048 bytes in all; whatever a longer file holds after them is not read.
constexpr std::size_t kParamBytes = 128 * kParamEntry;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a char above 127 can be.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The files of the folder, by name.
std::vector<fs::path> FilesOf(const std::string& folder) {
  std::vector<fs::path> files;
  // With ec passed, a folder that cannot be opened gives an empty list instead of an exception,
  // and the export then writes no rows.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec)) files.push_back(e.path());
  // Directory order is unspecified, so the sort is what fixes the order of the rows. It goes by
  // name, not by year: PIT28_04 (2004) comes before PIT28_98 (1998).
  std::sort(files.begin(), files.end());
  return files;
}

// At most size bytes of the file; a file that cannot be opened is thrown.
std::string ReadBytes(const fs::path& path, std::size_t size) {
  std::ifstream in(path, std::ios::binary);
  // When the stream leaves errno at 0, EIO stands in so that the error still carries a code.
  if (!in) throw FileError::FromErrno(errno ? errno : EIO, path.string());
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  if (in.bad()) throw FileError::FromErrno(EIO, path.string());
  // Reaching the end early is no error here: asking 2048 bytes of a 40-byte file returns 40, and
  // the callers judge the size themselves.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// A view, not a copy: the string must outlive it, and the caller must see to it that from + size
// stays within the string.
std::span<const std::uint8_t> Bytes(const std::string& bytes, std::size_t from, std::size_t size) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()) + from, size};
}

// PITPARAM and RCZPARAM: an entry per 16 bytes (a partial one dropped).
void ExportParamEntries(const std::vector<fs::path>& files, const std::string& name,
                        const std::string& folder, const std::string& table,
                        const std::vector<BlockField>& columns) {
  for (const fs::path& path : files) {
    if (Lower(path.filename().string()) != Lower(name)) continue;
    const std::string bytes = ReadBytes(path, kParamBytes);
    LazyTsvFile file(platform::win::JoinPath(folder, table));
    // The test is on the entry's end: 40 bytes give the entries at 0 and 16, and the last 8 are
    // left.
    for (std::size_t at = 0; at + kParamEntry <= bytes.size(); at += kParamEntry) {
      TsvLine line;
      PutBlockFields(Bytes(bytes, at, kParamEntry), columns, line);
      file.Write(line);
    }
    file.Close();
    // The first matching file ends the search, so names that differ only in case cannot add a
    // second set of rows.
    return;
  }
}

std::vector<BlockField> Amounts(std::initializer_list<int> offsets) {
  std::vector<BlockField> fields;
  for (int o : offsets) fields.push_back({F::Amount, o});
  return fields;
}

void Append(std::vector<BlockField>& to, const std::vector<BlockField>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

// Neighbouring fields show the widths: the 31-byte text at 97 ends at 128, where the next amount
// starts. The later offsets jump about because the table's column order differs from the record's,
// so sorting them would put values under the wrong columns.
std::vector<BlockField> Pit28MonthColumns() {
  std::vector<BlockField> c = {{F::Int8, 0}};
  Append(c, Amounts({1, 9, 17, 25, 33, 41, 49, 89}));
  c.push_back({F::Text, 97, 31});
  Append(c, Amounts({128, 136, 144, 239, 248, 256, 264, 272}));
  c.push_back({F::Text, 280, 31});
  Append(c, Amounts({311, 319, 327, 335, 343}));
  c.push_back({F::Flag, 351});
  Append(c, Amounts({360}));
  c.push_back({F::Flag, 368});
  Append(c, Amounts({416, 65, 424, 432, 73, 440, 231, 400, 81, 207, 215, 223, 57}));
  c.push_back({F::Hex8, 448});
  Append(c, Amounts({449, 457}));
  return c;
}

// The third number of a text is its width: 161 plus 71 reaches 232, where the text listed before
// it starts.
std::vector<BlockField> Pit28TotalsColumns() {
  return {{F::Amount, 0},   {F::Int16, 16},   {F::Amount, 18},   {F::Int8, 26},  {F::Flag, 27},
          {F::Amount, 120}, {F::Amount, 128}, {F::Amount, 152},  {F::Amount, 8}, {F::Text, 28},
          {F::Flag, 160},   {F::Text, 232},   {F::Text, 161, 71}};
}

namespace {

// ppe.tsv and PIT28.tsv of the PIT28_yy files.
void ExportPit28Files(const std::vector<fs::path>& files, const std::string& folder) {
  // Here only the prefix and suffix count, as this kind is used for nothing but YearOfFile; the
  // columns come from the two lists below.
  static const YearFileKind kind{"PIT28_", "", "ppe.tsv", pit28::kMonthSize, 12, true, false, {}};
  static const std::vector<BlockField> months = Pit28MonthColumns();
  static const std::vector<BlockField> totals = Pit28TotalsColumns();
  LazyTsvFile ppe(platform::win::JoinPath(folder, "ppe.tsv"));
  LazyTsvFile pit28(platform::win::JoinPath(folder, "PIT28.tsv"));
  for (const fs::path& path : files) {
    const int year = YearOfFile(path.filename().string(), kind);
    if (year == 0) continue;
    Pit28Data data;
    // A short file is passed over without a word.
    if (!data.FromBytes(ReadBytes(path, pit28::kFileSize))) continue;
    NormalizeReadPit28Data(data);
    for (int m = 1; m <= 12; ++m) {
      TsvLine line;
      line.Number(year).Number(m);
      PutBlockFields(data.month(m).bytes, months, line);
      ppe.Write(line);
    }
    if (year < 2013) {
      TsvLine line;
      line.Number(year);
      PutBlockFields(data.totals.bytes, totals, line);
      pit28.Write(line);
    }
  }
  ppe.Close();
  pit28.Close();
}

// A file must hold all the kind's records or none of it is exported. Bytes after the last record
// are not read.
void ExportAdvanceFiles(const std::vector<fs::path>& files, const YearFileKind& kind,
                        const std::string& folder) {
  LazyTsvFile file(platform::win::JoinPath(folder, kind.table));
  const std::size_t size = kind.recordSize * static_cast<std::size_t>(kind.records);
  for (const fs::path& path : files) {
    const int year = YearOfFile(path.filename().string(), kind);
    if (year == 0) continue;
    const std::string bytes = ReadBytes(path, size);
    if (bytes.size() < size) {
      if (GetExportShowErrors() && !IsJobLogQuiet()) ShowFileDamagedMessage(path.string());
      continue;
    }
    for (int r = 0; r < kind.records; ++r) {
      const auto record =
          Bytes(bytes, kind.recordSize * static_cast<std::size_t>(r), kind.recordSize);
      // The month comes from the record's position, so a skipped record leaves a gap: saved
      // records 0 and 2 give months 1 and 3.
      if (kind.skipUnsaved && record[0] == 0) continue;
      TsvLine line;
      line.Number(year);
      if (kind.monthly) line.Number(r + 1);
      PutBlockFields(record, kind.columns, line);
      file.Write(line);
    }
  }
  file.Close();
}

}  // namespace

// Both entries start alike; from byte 3 the lump-sum entry has two 16-bit numbers, at 3 and 5, and
// the other a single byte.
std::vector<BlockField> ParamEntryColumns(bool lumpSum) {
  if (lumpSum) return {{F::Number16, 0}, {F::Flag, 2}, {F::Int16, 3}, {F::Int16, 5}};
  return {{F::Number16, 0}, {F::Flag, 2}, {F::Int8, 3}};
}

const std::vector<YearFileKind>& AdvanceFileKinds() {
  // Built once, at the first call. The order of the kinds is the order in which their files are
  // exported.
  static const std::vector<YearFileKind> kinds = [] {
    YearFileKind pit5{"PIT5_", "C", "PIT5.tsv", pit5::kRecordSize, 12, true, true, {}};
    // Byte 0 is no column: ExportAdvanceFiles tests it through skipUnsaved. The same holds for
    // PIT5L below.
    pit5.columns = Amounts({1, 9, 17, 25, 41, 49, 57, 73});
    pit5.columns.insert(pit5.columns.end(), {{F::Text, 81, 41}, {F::Text, 122, 41}});
    Append(pit5.columns, Amounts({163, 171, 179, 187}));
    pit5.columns.push_back({F::Text, 195, 41});
    Append(pit5.columns, Amounts({236, 244}));
    pit5.columns.insert(pit5.columns.end(), {{F::Text, 260, 36}, {F::Date, 296}});
    Append(pit5.columns, Amounts({300, 308, 316}));
    pit5.columns.push_back({F::Number8, 324});
    Append(pit5.columns, Amounts({329}));
    pit5.columns.insert(pit5.columns.end(), {{F::Int16, 337},
                                             {F::Amount, 339},
                                             {F::Flag, 347},
                                             {F::BitFlag, 348, 0},
                                             {F::BitFlag, 348, 1},
                                             {F::Amount, 349},
                                             {F::Flag, 357},
                                             {F::Hex8, 358}});

    YearFileKind pit5l{"PIT5L", "", "PIT5L.tsv", pit5l::kRecordSize, 12, true, true, {}};
    pit5l.columns = Amounts({1, 9, 17, 25, 33});
    pit5l.columns.insert(pit5l.columns.end(), {{F::Text, 49, 36},
                                               {F::Date, 85},
                                               {F::Amount, 89},
                                               {F::Amount, 97},
                                               {F::Amount, 105},
                                               {F::Int8, 113},
                                               {F::Amount, 114},
                                               {F::Int16, 122},
                                               {F::BitFlag, 124, 0},
                                               {F::BitFlag, 124, 1},
                                               {F::Amount, 125},
                                               {F::Hex8, 133},
                                               {F::Amount, 134}});

    YearFileKind spit{"SPIT", "", "spit.tsv", spit::kRecordSize, 1, false, false, {}};
    // 25 amounts of 8 bytes, the last at 192, so they end at 200, where the 16-bit number starts.
    for (int o = 0; o <= 192; o += 8) spit.columns.push_back({F::Amount, o});
    spit.columns.insert(spit.columns.end(), {{F::UInt16, 200}, {F::Flag, 202}, {F::Hex16, 203}});
    return std::vector<YearFileKind>{pit5, pit5l, spit};
  }();
  return kinds;
}

int YearOfFile(const std::string& name, const YearFileKind& kind) {
  const std::string lower = Lower(name);
  // The length is compared first so that the positions used afterwards lie inside the name. With
  // the prefix PIT5_ and the suffix C, pit5_04c passes and pit5_04c.bak does not.
  if (lower.size() != kind.prefix.size() + 2 + kind.suffix.size() ||
      lower.compare(0, kind.prefix.size(), Lower(kind.prefix)) != 0 ||
      lower.compare(kind.prefix.size() + 2, std::string::npos, Lower(kind.suffix)) != 0)
    return 0;
  int yy = 0;
  for (std::size_t i = kind.prefix.size(); i < kind.prefix.size() + 2; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return 0;
    yy = yy * 10 + (lower[i] - '0');
  }
  if (yy == 0) return 0;
  // 04 gives 2004, 98 gives 1998 and 89 gives 2089.
  return yy >= 90 ? 1900 + yy : 2000 + yy;
}

// Nothing is caught here: a file that cannot be opened ends the export with a FileError, and the
// tables later in this order are not written.
void ExportOwnerParameterFiles(const std::string& ownerFolder, const std::string& folder) {
  const std::vector<fs::path> files = FilesOf(ownerFolder);
  ExportParamEntries(files, "PITPARAM", folder, "pitparam.tsv", ParamEntryColumns(false));
  ExportParamEntries(files, "RCZPARAM", folder, "ppeparam.tsv", ParamEntryColumns(true));
  ExportPit28Files(files, folder);
  for (const YearFileKind& kind : AdvanceFileKinds()) ExportAdvanceFiles(files, kind, folder);
}

}  // namespace kdx
