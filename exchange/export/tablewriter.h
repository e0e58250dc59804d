#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dates/packeddate.h"
#include "exchange/kdx/filecolumns.h"
#include "exchange/kdx/tsvfile.h"
#include "exchange/kdx/tsvline.h"
#include "platform/dao/dao.h"

// One table file of the export described as data: the table, the index whose
// order the lines follow, and each column as its source field and the archive
// core's column kind. The file is made at the first row, so a table without
// rows leaves no file. Database errors (CdbException) and file errors
// (FileError) pass to the caller.

namespace kdx {

using ExportColumn = FileColumn;

struct ExportTableLayout {
  std::string file;
  std::string table;
  std::string index;
  std::vector<ExportColumn> columns;
  // Instead of the columns: builds the row's line itself.
  std::function<void(platform::dao::CdbRecordset&, TsvLine&)> line;
  // Seeks ">=" on these keys first and writes while within holds.
  std::vector<platform::dao::Variant> from;
  std::function<bool(platform::dao::CdbRecordset&)> within;
  // A row for which keep is false is left out.
  std::function<bool(platform::dao::CdbRecordset&)> keep = nullptr;
};

using LineBuilder = std::function<void(platform::dao::CdbRecordset&, TsvLine&)>;
// A table file whose lines the builder makes, over the whole table.
ExportTableLayout LineLayout(std::string file, std::string table, std::string index,
                             LineBuilder line);
// The same of a file whose columns are declared: the builder writes them in
// their kinds (ColumnMismatch otherwise) and texts to their widths.
ExportTableLayout DeclaredLayout(std::string file, std::string table, std::string index,
                                 const FileColumns& columns, LineBuilder line);

// A text field of the current row ("" for null).
std::string FieldText(const platform::dao::CdbRecordset& rs, std::string_view name);
// A date field of the current row (0 for none).
PackedDate FieldDate(const platform::dao::CdbRecordset& rs, std::string_view name);

// Appends the field's value in the column's kind.
void PutColumn(TsvLine& line, const platform::dao::Variant& value, const ExportColumn& column);

// Appends each column's field of the current row.
void PutColumns(platform::dao::CdbRecordset& rs, TsvLine& line,
                const std::vector<ExportColumn>& columns);

// A stored MonthIndex (year x 12 + month - 1, unsigned) as its year and month.
inline void PutYearMonth(TsvLine& line, std::int16_t stored) {
  const auto month = static_cast<std::uint16_t>(stored);
  line.Number(month / 12).Number(month % 12 + 1);
}

// A monthly file's columns: the year and the month of its key (a stored
// MonthIndex), then the rest.
FileColumns MonthKeyColumns(const FileColumns& rest);
// Such a file: the key's year and month from monthField, then the named
// columns of the rest.
ExportTableLayout MonthKeyLayout(std::string file, std::string table, std::string index,
                                 std::string monthField, const FileColumns& columns);

// Bit n of a stored byte of marks.
inline bool BitSet(std::uint8_t byte, int bit) { return ((byte >> bit) & 1) != 0; }

// Writes the table into folder/file; the number of lines written.
int ExportTable(platform::dao::CdbDatabase& db, const std::string& folder,
                const ExportTableLayout& layout);

// Writes the bytes as the whole file; a failure is thrown as FileError.
void WriteFileBytes(const std::string& path, const std::string& bytes);

// notes.txt in folder: the note of the settings folder as its bytes, no line
// end; nothing for an empty note. A failure to read or write is thrown.
void WriteNotesText(const std::string& settingsFolder, const std::string& folder);

// The writer's file, opened at its first line; errors thrown as FileError.
class LazyTsvFile {
 public:
  explicit LazyTsvFile(std::string path) : path_(std::move(path)) {}
  void Write(const TsvLine& line);
  // Makes the file now, before any line.
  void Create();
  // Closes a file that was made (a failure thrown).
  void Close();
  int rows() const { return writer_.rows(); }

 private:
  std::string path_;
  TsvWriter writer_;
};

}  // namespace kdx
