#include "exchange/export/tablewriter.h"

#include "exchange/export/objectsteps.h"
#include "exchange/kdx/exportdriver.h"

#include <cerrno>
#include <cstdio>

#include <algorithm>
#include <filesystem>

#include "base/dates/date.h"
#include "base/notes/notesfile.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "platform/win/codepage.h"
#include "platform/win/folders.h"

namespace kdx {

namespace dao = platform::dao;

void LazyTsvFile::Create() {
  if (!writer_.IsOpen() && !writer_.Open(path_)) throw writer_.error();
}

void LazyTsvFile::Write(const TsvLine& line) {
  Create();
  if (!writer_.Write(line)) throw writer_.error();
}

void LazyTsvFile::Close() {
  if (writer_.IsOpen() && !writer_.Close()) throw writer_.error();
}

ExportTableLayout LineLayout(std::string file, std::string table, std::string index,
                             LineBuilder line) {
  ExportTableLayout layout{std::move(file), std::move(table), std::move(index), {}, {}, {}, {}};
  layout.line = std::move(line);
  return layout;
}

ExportTableLayout DeclaredLayout(std::string file, std::string table, std::string index,
                                 const FileColumns& columns, LineBuilder line) {
  ExportTableLayout layout = LineLayout(std::move(file), std::move(table), std::move(index), std::move(line));
  layout.columns = columns;
  return layout;
}

FileColumns MonthKeyColumns(const FileColumns& rest) {
  FileColumns c = {{"", ColumnKind::Number}, {"", ColumnKind::Number}};
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

ExportTableLayout MonthKeyLayout(std::string file, std::string table, std::string index,
                                 std::string monthField, const FileColumns& columns) {
  return DeclaredLayout(std::move(file), std::move(table), std::move(index), columns,
                        [monthField, rest = FileColumns(columns.begin() + 2, columns.end())](
                            dao::CdbRecordset& rs, TsvLine& line) {
                          PutYearMonth(line, GetShortFieldValue(rs, monthField));
                          PutColumns(rs, line, rest);
                        });
}

std::string FieldText(const dao::CdbRecordset& rs, std::string_view name) {
  std::string text;
  TextFromVariant(rs.FieldValue(name), text);
  return text;
}

PackedDate FieldDate(const dao::CdbRecordset& rs, std::string_view name) {
  const CDate date = DateFromVariant(rs.FieldValue(name));
  return date.IsNull() ? PackedDate{0} : date.ToPacked();
}

void DropObjectFolder(const std::string& folder, std::vector<std::int32_t>& ids, std::int32_t id) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw FileError::FromErrno(errno, path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int error = errno;
  if (std::fclose(f) != 0 || !written) throw FileError::FromErrno(written ? errno : error, path);
}

void WriteNotesText(const std::string& settingsFolder, const std::string& folder) {
  const NoteReadResult note = ReadNotesFile(settingsFolder);
  if (note.error) throw *note.error;
  if (note.text.empty()) return;
  WriteFileBytes(platform::win::JoinPath(folder, "notes.txt"),
                 platform::win::FromUtf8(note.text, platform::win::CodePage::Windows1250));
}

void PutColumn(TsvLine& line, const dao::Variant& value, const ExportColumn& column) {
  switch (column.kind) {
    case ColumnKind::Number:
      line.Number(LongFromVariant(value));
      break;
    case ColumnKind::Integer:
      line.Integer(LongFromVariant(value));
      break;
    case ColumnKind::Hex:
      line.Hex(static_cast<std::uint32_t>(LongFromVariant(value)));
      break;
    case ColumnKind::Flag:
      line.Flag(BoolFromVariant(value));
      break;
    case ColumnKind::Amount:
      line.Amount(AmountFromVariant(value));
      break;
    case ColumnKind::PreciseAmount:
      line.PreciseAmount(AmountFromVariant(value));
      break;
    case ColumnKind::AmountUnits:
      line.AmountUnits(AmountFromVariant(value));
      break;
    case ColumnKind::ScaledNumber:
    case ColumnKind::FloatHundredths: {
      double d = 0;
      if (value.vt() == dao::VT_R8 || value.vt() == dao::VT_R4)
        d = value.vt() == dao::VT_R8 ? value.dblVal() : value.fltVal();
      else
        d = LongFromVariant(value);
      column.kind == ColumnKind::ScaledNumber ? line.ScaledNumber(d) : line.FloatHundredths(d);
      break;
    }
    case ColumnKind::Date: {
      const CDate date = DateFromVariant(value);
      line.Date(date.IsNull() ? PackedDate{0} : date.ToPacked());
      break;
    }
    case ColumnKind::DateTime:  // through ExportTable, which reads the time by name
      line.DateTime(0);
      break;
    case ColumnKind::Binary:
      if (value.vt() == dao::VT_BINARY) {
        const auto& bytes = value.bytes();
        line.Binary(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      } else {
        line.Binary({});
      }
      break;
    default: {
      std::string text;
      TextFromVariant(value, text);
      if (column.width > 0) text = CutToChars(text, static_cast<std::size_t>(column.width));
      if (column.kind == ColumnKind::Memo)
        line.Memo(text);
      else if (column.kind == ColumnKind::Utf8Text)
        line.Utf8Text(text);
      else if (column.kind == ColumnKind::Utf8Memo)
        line.Utf8Memo(text);
      else if (column.kind == ColumnKind::Stored)
        line.Stored(text);
      else if (column.kind == ColumnKind::Sealed)
        line.Sealed(text);
      else
        line.Text(text);
    }
  }
}

void PutColumns(dao::CdbRecordset& rs, TsvLine& line, const std::vector<ExportColumn>& columns) {
  for (const ExportColumn& c : columns) PutColumn(line, rs.FieldValue(c.field), c);
}

int ExportTable(dao::CdbDatabase& db, const std::string& folder, const ExportTableLayout& layout) {
  dao::CdbRecordset rs = db.OpenRecordset(layout.table, dao::dbOpenTable);
  if (!layout.index.empty()) rs.SetIndex(layout.index);
  LazyTsvFile file(platform::win::JoinPath(folder, layout.file));
  std::vector<int> ordinals;
  // A line builder reads its own fields; declared columns it makes of
  // others name none.
  if (!layout.line)
    for (const ExportColumn& c : layout.columns) ordinals.push_back(rs.FieldIndex(c.field));
  if (!layout.from.empty()) {
    rs.Seek(">=", layout.from);
    if (rs.GetNoMatch()) return 0;
  } else if (rs.GetRecordCount() > 0) {
    rs.MoveFirst();
  }
  for (; !rs.GetEOF(); rs.MoveNext()) {
    if (layout.within && !layout.within(rs)) break;
    if (layout.keep && !layout.keep(rs)) continue;
    // A line builder of declared columns writes them in their kinds.
    TsvLine line(layout.columns.empty() ? nullptr : &layout.columns);
    if (layout.line) {
      try {
        layout.line(rs, line);
      } catch (const ColumnMismatch& e) {
        throw ExportAbort{"Kolumny pliku " + layout.file + " nie zgadzają się z jego opisem: " + e.what()};
      }
    } else {
      for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        if (layout.columns[i].kind == ColumnKind::DateTime) {
          std::int64_t time = 0;
          ReadFieldTime(rs, layout.columns[i].field, &time);
          line.DateTime(time);
        } else {
          PutColumn(line, rs.FieldValue(ordinals[i]), layout.columns[i]);
        }
      }
    }
    file.Write(line);
  }
  rs.Close();
  file.Close();
  return file.rows();
}

}  // namespace kdx
