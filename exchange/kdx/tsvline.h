#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/text/outsidevalue.h"
#include "exchange/kdx/secrets.h"
#include "platform/dao/variant.h"

// One line of a table file of the transfer archive: built column by column
// from the program's values (texts UTF-8) into the file's bytes, and split
// and read back. Texts are Windows-1250 in the file, UTF-8 only in the
// columns that say so; a character the code page lacks becomes '?' and the
// line remembers the column, so that the file's writer can report it.
// Columns written as stored carry the database's bytes (UTF-8 here) with
// TAB, LF and CR escaped as in a memo; archives of the designed writer hold
// Windows-1250 there, and older ones of this program held two columns so
// (the reader is told the archive's writer, SetWriter).

namespace kdx {

// How one column is written and read (the encodings of the archive's tables).
enum class ColumnKind {
  Number,           // always written, 0 as "0" (keys, years)
  Integer,          // 0 written empty
  Hex,              // bit sets, lower-case hexadecimal
  Flag,             // "1" or empty
  Amount,           // CAmount in hundredths
  PreciseAmount,    // CAmount in hundredths with up to two more decimals (unit prices)
  AmountUnits,      // a stored currency field's ten-thousandths
  ScaledNumber,     // double times 10,000
  FloatHundredths,  // double in hundredths
  Date,             // PackedDate, "YYYY-MM-DD"
  DateTime,         // 64-bit time, local "YYYY-MM-DD HH:MM:SS"
  Currency,         // three columns: code, mantissa, decimals
  Text,             // single line: control characters blank, trimmed
  Memo,             // several lines: LF, TAB, CR escaped
  Utf8Text,         // UTF-8 as it stands, single line
  Utf8Memo,         // UTF-8, several lines: LF, TAB, CR escaped
  Binary,           // Base64
  Sealed,           // a secret sealed with the workstation key
  Stored,           // the text as stored (UTF-8), TAB, LF, CR escaped
};

// Which writer made an archive, as its label tells; it decides what the
// columns written as stored hold.
enum class ArchiveWriter {
  // Nine lines: the Windows-1250 bytes of its database (a line as it stood).
  Designed,
  // This program's, line 10 "sealed" alone: the database's UTF-8 (escaped);
  // the columns declared olderWindows1250 were Windows-1250 from its
  // earliest writers, escaped UTF-8 from later ones, told per file.
  OlderSealed,
  // This program's, lines 10 and 11: UTF-8 as every column declares it.
  Current,
};
ArchiveWriter ArchiveWriterOf(bool sealed, bool utf8);

// The number of file columns a kind takes (3 for Currency, else 1).
int ColumnWidthOf(ColumnKind kind);

struct FileColumn;

// A line built against its file's declared columns put a value of another
// kind, or past the last column: the writer and the declaration the reader
// reads by differ (a fault of the program, never of the data).
struct ColumnMismatch : std::logic_error {
  using std::logic_error::logic_error;
};

class TsvLine {
 public:
  TsvLine() = default;
  // A line of a file whose columns are declared: each value is checked to be
  // of its column's kind (ColumnMismatch) and a text is cut to its width.
  explicit TsvLine(const std::vector<FileColumn>* declared) : declared_(declared) {}

  TsvLine& Number(std::int64_t value);
  TsvLine& Integer(std::int32_t value);
  TsvLine& Hex(std::uint32_t value);
  TsvLine& Flag(bool value);
  TsvLine& Amount(CAmount value);
  TsvLine& PreciseAmount(CAmount value);
  TsvLine& AmountUnits(CAmount value);
  TsvLine& ScaledNumber(double value);
  TsvLine& FloatHundredths(double value);
  TsvLine& Date(PackedDate value);
  TsvLine& DateTime(std::int64_t value);
  TsvLine& Currency(const CurrencyRate& value);
  // With cleanUp the bytes Windows-1250 leaves undefined become blanks too.
  TsvLine& Text(std::string_view utf8, bool cleanUp = true);
  TsvLine& Memo(std::string_view utf8, bool cleanUp = true);
  TsvLine& Utf8Text(std::string_view utf8);
  TsvLine& Utf8Memo(std::string_view utf8);
  TsvLine& Binary(std::string_view bytes);
  // A failure to seal leaves the column empty and remembered (sealFailed).
  TsvLine& Sealed(std::string_view plain);
  // The text as the database keeps it, TAB, LF and CR escaped.
  TsvLine& Stored(std::string_view utf8);
  // Bytes already in the file's form (a field of no column, or a line of
  // its own format).
  TsvLine& Bytes(std::string_view bytes);
  // A text whose "0" means none.
  TsvLine& ZeroAsEmptyText(std::string_view utf8);

  // The line's bytes, trailing TABs not yet removed.
  const std::string& bytes() const { return bytes_; }
  // Columns (counted from 0) that met a character Windows-1250 lacks.
  const std::vector<int>& lostColumns() const { return lost_; }
  const std::vector<int>& sealFailures() const { return sealFailed_; }
  int columns() const { return columns_; }

 private:
  TsvLine& Put(std::string_view bytes);
  // The next declared column is of the kind (ColumnMismatch otherwise); its
  // width for a text (0: all, or no declaration).
  int Expect(ColumnKind kind);
  // The text cut to the next declared column's width after Expect.
  std::string Fit(std::string_view utf8, ColumnKind kind);
  // UTF-8 to Windows-1250, remembering a loss in the next column.
  std::string ToFile(std::string_view utf8);

  const std::vector<FileColumn>* declared_ = nullptr;
  std::size_t next_ = 0;  // the next declared column
  std::string bytes_;
  int columns_ = 0;
  std::vector<int> lost_;
  std::vector<int> sealFailed_;
};

// How the columns declared olderWindows1250 of one file of an archive
// without the label's line "utf8" read: escaped UTF-8 (this program's middle
// writers) or Windows-1250 (its earliest). One writer wrote the whole file,
// so it is told once from all its values (OlderTextsOfFile).
enum class OlderTexts { Utf8, Windows1250 };

class TsvFields;

// Weighs the older columns of every line of a file. A value that is no
// UTF-8, or whose UTF-8 holds a character its column never held (one
// declared windows1250Characters), is the earliest writer's; one holding a
// byte Windows-1250 leaves undefined is a later one's, as the earliest wrote
// none. Where no value tells, the reading whose characters are all Polish
// letters (else all letters) is taken, UTF-8 on a tie, and guessed() says so.
class OlderTextsOfFile {
 public:
  void Add(const TsvFields& fields);
  OlderTexts reading() const;
  bool guessed() const;

 private:
  bool earliest_ = false;
  bool later_ = false;
  bool open_ = false;  // a value of characters past ASCII readable both ways
  // How well each reading of the open values looks (2: Polish letters only,
  // 1: letters, 0: other characters).
  int utf8Looks_ = 2;
  int windowsLooks_ = 2;
};

// A field that holds no value of its column's kind, thrown by the readers of
// TsvFields: the row writer stops where it reads it, before it writes, and
// the table step reports it with its place and leaves the row out.
struct UnreadField {
  std::string file;   // as the fields were tagged
  int line = 0;       // 0: not known
  int column = 0;     // counted from 0
  std::string value;  // the field's bytes as the file holds them
  std::string reason;
};

// A line split into a fixed number of fields (the line is kept, so the fields
// outlive the text they came from); the fields the line lacks are empty (the
// writer drops empty fields at the end), and a text field ends at a NUL byte
// as the designed C strings did. A line holding more fields than the count
// (TABs at its end aside) says so in extra(): its table step refuses it.
// The readers of numbers, dates, flags and binary fields read a field whole
// or throw UnreadField.
class TsvFields {
 public:
  TsvFields(std::string_view line, int count);

  // Names the line in what its readers throw.
  void Tag(std::string file, int line);
  // Which writer made the archive (this program's, unless told): what the
  // stored columns hold.
  void SetWriter(ArchiveWriter writer) { writer_ = writer; }
  // How its file's older columns read (UTF-8 unless told).
  void SetOlderTexts(OlderTexts texts) { olderTexts_ = texts; }
  // The file's declared columns: Column reads by them, and a text read
  // without a width keeps its column's.
  void SetDeclared(const std::vector<FileColumn>* declared);
  // The declared column at field i (null when none is declared there).
  const FileColumn* DeclaredAt(int i) const;
  // Field i read as its declared column says (kind, width, bits); the
  // database value, as Value gives it.
  platform::dao::Variant Column(int i) const;
  const std::string& file() const { return file_; }
  int line() const { return lineNumber_; }

  // How many fields the line really has (at most count).
  int found() const { return found_; }
  int count() const { return static_cast<int>(fields_.size()); }
  // The fields past the count (0 for a line that fits).
  int extra() const { return extra_; }
  std::string_view Raw(int i) const;

  // Texts as UTF-8, cut to width characters when width is not 0.
  std::string Text(int i, int width = 0) const;
  std::string Memo(int i, int width = 0) const;
  std::string Utf8Text(int i, int width = 0) const;
  std::string Utf8Memo(int i, int width = 0) const;
  std::string Stored(int i, int width = 0) const;
  std::int32_t Int(int i) const;
  std::int32_t Int(int i, std::int32_t min, std::int32_t max) const;
  // An 8-bit or 16-bit member's value, written signed or unsigned
  // (-128 to 255, -32768 to 65535).
  int Byte(int i) const;
  int Short(int i) const;
  std::uint32_t ULong(int i) const;
  std::uint32_t Hex(int i, std::uint32_t max = 0xFFFFFFFFu) const;
  bool Flag(int i) const;
  CAmount Amount(int i) const;
  // Reads what Amount reads; the writer of PreciseAmount needs its decimals.
  CAmount PreciseAmount(int i) const { return Amount(i); }
  CAmount AmountUnits(int i) const;
  double ScaledNumber(int i, std::uint16_t scale = 10000) const;
  double FloatHundredths(int i) const;
  PackedDate Date(int i) const;
  std::int64_t DateTime(int i) const;
  // Fields i, i + 1 and i + 2.
  CurrencyRate Currency(int i) const;
  std::string Binary(int i) const;
  SealedValue Sealed(int i, bool archiveSealed) const;

  // The database value of a column of the kind (texts cut to width; no date
  // and no time are Null, empty texts Null); bits 8 or 16 read the integer as
  // Byte or Short. Currency and Sealed have no single value and give Null.
  platform::dao::Variant Value(ColumnKind kind, int i, int width = 0, int bits = 0) const;
  // Reads field i as the kind would be stored (a currency's three fields),
  // throwing when it is not read; texts and sealed values always read.
  void Check(ColumnKind kind, int i, int bits = 0) const;

 private:
  // The field whole (a NUL inside kept, so that a number with one is not read).
  std::string_view Whole(int i) const;
  [[noreturn]] void Unread(int i, const ReadAnswer& answer) const;
  [[noreturn]] void Unread(int i, std::string reason) const;

  std::string line_;
  // Offset and length of each field in line_.
  std::vector<std::pair<std::size_t, std::size_t>> fields_;
  int found_ = 0;
  int extra_ = 0;
  std::string file_;
  int lineNumber_ = 0;
  ArchiveWriter writer_ = ArchiveWriter::Current;
  OlderTexts olderTexts_ = OlderTexts::Utf8;
  // The declared column of each field (the first field of a currency), if any.
  std::vector<const FileColumn*> declared_;
  // The width a text of field i keeps: the one asked for, else its column's.
  int WidthOf(int i, int asked) const;
  // Field i is a column this program's earliest writers wrote in
  // Windows-1250, and its file was told to be theirs.
  bool OlderWindows1250(int i) const;
};

}  // namespace kdx
