/*
 * Turns typed values into one TAB-separated line and such a line back into values. TsvLine encodes
 * a value, checks it against the next declared column when columns are declared, and appends it
 * through Put. TsvFields splits a line once, keeps the place of each field and decodes a field
 * when asked; a value that does not parse leaves as a thrown UnreadField. OlderTextsOfFile gathers
 * evidence from split lines on whether the marked text columns of a file are UTF-8 or
 * Windows-1250, a choice the text readers of TsvFields obey for archives of the older sealed
 * writer.
 */
#include "exchange/kdx/tsvline.h"

#include <algorithm>
#include <limits>

#include "base/dates/date.h"
#include "base/text/tabfields.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/filecolumns.h"
#include "platform/win/codepage.h"

namespace kdx {

namespace dao = platform::dao;
namespace pw = platform::win;

namespace {

std::string FromFileBytes(std::string_view bytes) {
  return pw::ToUtf8(bytes, pw::CodePage::Windows1250);
}

std::string Cut(std::string text, int width) {
  return width > 0 ? CutToChars(text, static_cast<std::size_t>(width)) : text;
}

}  // namespace

int ColumnWidthOf(ColumnKind kind) { return kind == ColumnKind::Currency ? 3 : 1; }

// The utf8 mark counts only for a sealed archive; an unsealed one is Designed whatever the mark
// says.
ArchiveWriter ArchiveWriterOf(bool sealed, bool utf8) {
  if (!sealed) return ArchiveWriter::Designed;
  return utf8 ? ArchiveWriter::Current : ArchiveWriter::OlderSealed;
}

// The field count, not the length of bytes_, decides on the TAB, so an empty first field keeps its
// place: "" and then "x" give "\tx".
TsvLine& TsvLine::Put(std::string_view bytes) {
  if (columns_ > 0) bytes_ += '\t';
  bytes_.append(bytes);
  ++columns_;
  return *this;
}

// Has to run once for each value, before its Put. It counts declared columns in next_, while
// columns_ counts fields of the file; the two part after a currency, which is one column and three
// fields. A result of 0 means no cut.
int TsvLine::Expect(ColumnKind kind) {
  if (!declared_) return 0;
  if (next_ >= declared_->size())
    throw ColumnMismatch("kolumna " + std::to_string(next_ + 1) + " poza " +
                         std::to_string(declared_->size()) + " opisanymi");
  const FileColumn& c = (*declared_)[next_];
  if (c.kind != kind)
    throw ColumnMismatch("kolumna " + std::to_string(next_ + 1) + " (" + c.field +
                         ") innego rodzaju niż opisany");
  ++next_;
  return c.width;
}

// Cuts while the text is still UTF-8 and unescaped, so the width counts characters of the value
// and not bytes or escapes.
std::string TsvLine::Fit(std::string_view utf8, ColumnKind kind) {
  const int width = Expect(kind);
  return width > 0 ? CutToChars(utf8, static_cast<std::size_t>(width)) : std::string(utf8);
}

// A character without a place in the code page comes out as "?", so more of them after the
// conversion than before means a loss: "a?" keeps its one, while "?漢" goes from one to two. Has to
// run before Put, as columns_ is then still the index of this field.
std::string TsvLine::ToFile(std::string_view utf8) {
  std::string out = pw::FromUtf8(utf8, pw::CodePage::Windows1250);
  if (std::count(out.begin(), out.end(), '?') != std::count(utf8.begin(), utf8.end(), '?'))
    lost_.push_back(columns_);
  return out;
}

TsvLine& TsvLine::Number(std::int64_t value) {
  Expect(ColumnKind::Number);
  return Put(std::to_string(value));
}
TsvLine& TsvLine::Integer(std::int32_t value) {
  Expect(ColumnKind::Integer);
  return Put(EncodeInt(value));
}
TsvLine& TsvLine::Hex(std::uint32_t value) {
  Expect(ColumnKind::Hex);
  return Put(EncodeHex(value));
}
TsvLine& TsvLine::Flag(bool value) {
  Expect(ColumnKind::Flag);
  return Put(FlagText(value));
}
TsvLine& TsvLine::Amount(CAmount value) {
  Expect(ColumnKind::Amount);
  return Put(EncodeAmount(value));
}
TsvLine& TsvLine::PreciseAmount(CAmount value) {
  Expect(ColumnKind::PreciseAmount);
  return Put(EncodePreciseAmount(value));
}
TsvLine& TsvLine::AmountUnits(CAmount value) {
  Expect(ColumnKind::AmountUnits);
  return Put(EncodeAmountUnits(value));
}
TsvLine& TsvLine::ScaledNumber(double value) {
  Expect(ColumnKind::ScaledNumber);
  return Put(EncodeScaledNumber(value));
}
TsvLine& TsvLine::FloatHundredths(double value) {
  Expect(ColumnKind::FloatHundredths);
  return Put(EncodeFloatHundredths(value));
}
TsvLine& TsvLine::Date(PackedDate value) {
  Expect(ColumnKind::Date);
  return Put(EncodeDate(value));
}
TsvLine& TsvLine::DateTime(std::int64_t value) {
  Expect(ColumnKind::DateTime);
  return Put(EncodeDateTime(value));
}

TsvLine& TsvLine::Currency(const CurrencyRate& value) {
  Expect(ColumnKind::Currency);
  // With "A\tB\tC\t" the last TAB goes, first is 1 and second is 3, and the pieces are A, B and C.
  // The views point into three, which has to live until the last Put has copied them.
  std::string three = EncodeCurrencyRate(value);
  three.pop_back();  // each field is followed by its TAB; Put adds the ones between
  const std::size_t first = three.find('\t');
  const std::size_t second = three.find('\t', first + 1);
  Put(std::string_view(three).substr(0, first));
  Put(std::string_view(three).substr(first + 1, second - first - 1));
  return Put(std::string_view(three).substr(second + 1));
}

TsvLine& TsvLine::Text(std::string_view utf8, bool cleanUp) {
  const std::string bytes = ToFile(Fit(utf8, ColumnKind::Text));
  return Put(EncodeLineText(bytes, cleanUp));
}

// Differs from Text in its escaping: EncodeText here is undone by DecodeText in TsvFields::Memo,
// while TsvFields::Text takes the field as it stands.
TsvLine& TsvLine::Memo(std::string_view utf8, bool cleanUp) {
  const std::string bytes = ToFile(Fit(utf8, ColumnKind::Memo));
  return Put(EncodeText(bytes, cleanUp));
}

TsvLine& TsvLine::Utf8Text(std::string_view utf8) {
  std::string text = Fit(utf8, ColumnKind::Utf8Text);
  // A TAB or LF left in the text would split the field or the line. The unsigned cast matters:
  // where char is signed, the bytes of a Polish letter are negative and would be blanked too.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return Put(EncodeLineText(text, false));
}

// UTF-8 holds none of the escape bytes, so the escaping cannot be mistaken.
TsvLine& TsvLine::Utf8Memo(std::string_view utf8) {
  return Put(EncodeText(Fit(utf8, ColumnKind::Utf8Memo), false));
}

TsvLine& TsvLine::Binary(std::string_view bytes) {
  Expect(ColumnKind::Binary);
  return Put(EncodeBinary(bytes));
}

TsvLine& TsvLine::Sealed(std::string_view plain) {
  Expect(ColumnKind::Sealed);
  const auto sealed = SealForArchive(plain);
  // A failed seal still puts an empty field, or every later column would move one place left. The
  // index is noted before Put raises it, and TsvWriter::Write reports it.
  if (!sealed) {
    sealFailed_.push_back(columns_);
    return Put({});
  }
  return Put(*sealed);
}

TsvLine& TsvLine::Stored(std::string_view utf8) {
  return Put(EncodeText(Fit(utf8, ColumnKind::Stored), false));
}
TsvLine& TsvLine::Bytes(std::string_view bytes) {
  // A field of any declared kind (empty, or made by its file's own code).
  if (declared_ && next_ < declared_->size()) ++next_;
  return Put(bytes);
}

TsvLine& TsvLine::ZeroAsEmptyText(std::string_view utf8) {
  const std::string bytes = ToFile(Fit(utf8, ColumnKind::Text));
  return Put(ZeroAsEmpty(EncodeLineText(bytes, true)));
}

TsvFields::TsvFields(std::string_view line, int count) : line_(line) {
  std::vector<std::string_view> split;
  // SplitTabFields also cuts at LF; a line read from a file has none left.
  found_ = SplitTabFields(line_, split, count);
  fields_.resize(static_cast<std::size_t>(std::max(count, 0)));
  std::size_t end = 0;
  // Places are offsets into line_, not views, so they also hold in a copied or moved object. An
  // empty entry past found_ need not point into the line, so it gets offset 0 instead of a pointer
  // difference.
  for (int i = 0; i < count && i < static_cast<int>(split.size()); ++i) {
    const std::string_view f = split[static_cast<std::size_t>(i)];
    const std::size_t at =
        f.empty() && i >= found_ ? 0 : static_cast<std::size_t>(f.data() - line_.data());
    fields_[static_cast<std::size_t>(i)] = {at, f.size()};
    if (i < found_) end = at + f.size();
  }
  // What follows the last field, TABs at the line's end aside, is more fields.
  if (count > 0 && found_ == count && end < line_.size()) {
    const std::string_view rest = TrimTrailingTabs(std::string_view(line_).substr(end));
    for (const char c : rest)
      if (c == '\t' || c == '\n') ++extra_;
  }
}

// Columns Integer, Currency, Text land on fields 0, 1 and 4; fields 2 and 3 stay null, as they
// belong to the currency. The pointers lead into the caller's vector, which has to outlive their
// use and not be changed meanwhile.
void TsvFields::SetDeclared(const std::vector<FileColumn>* declared) {
  declared_.assign(fields_.size(), nullptr);
  if (!declared) return;
  std::size_t at = 0;
  for (const FileColumn& c : *declared) {
    if (at < declared_.size()) declared_[at] = &c;
    at += static_cast<std::size_t>(ColumnWidthOf(c.kind));
  }
}

const FileColumn* TsvFields::DeclaredAt(int i) const {
  if (i < 0 || i >= static_cast<int>(declared_.size())) return nullptr;
  return declared_[static_cast<std::size_t>(i)];
}

// A width the caller asks for wins over the declared one; 0 from both leaves the text uncut.
int TsvFields::WidthOf(int i, int asked) const {
  if (asked > 0) return asked;
  const FileColumn* c = DeclaredAt(i);
  return c ? c->width : 0;
}

bool TsvFields::OlderWindows1250(int i) const {
  const FileColumn* c = DeclaredAt(i);
  if (writer_ != ArchiveWriter::OlderSealed || !c || !c->olderWindows1250) return false;
  return olderTexts_ == OlderTexts::Windows1250;
}

namespace {

bool PolishLetter(char32_t ch) {
  return std::u32string_view(U"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").find(ch) != std::u32string_view::npos;
}

// 2: every character past ASCII a Polish letter, 1: a letter, 0: other.
int Looks(std::string_view utf8) {
  int looks = 2;
  for (const char32_t ch : ToCodePoints(utf8)) {
    if (ch < 0x80 || PolishLetter(ch)) continue;
    // A 0 stays: a letter found later takes the smaller of 0 and 1.
    looks = IsLetterPl(ch) ? std::min(looks, 1) : 0;
  }
  return looks;
}

}  // namespace

// Takes each marked field of one line as evidence. Every line should pass through here before
// reading() is asked, as a single later field can overturn the choice.
void OlderTextsOfFile::Add(const TsvFields& fields) {
  for (int i = 0; i < fields.count(); ++i) {
    const FileColumn* c = fields.DeclaredAt(i);
    if (!c || !c->olderWindows1250) continue;
    const std::string_view raw = fields.Raw(i);
    // ASCII bytes read the same in both encodings, so they prove nothing.
    if (std::all_of(raw.begin(), raw.end(),
                    [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
      continue;
    const std::string utf8 = DecodeText(raw);
    // Proof of Windows-1250: a lone byte B3, its "ł", is not valid UTF-8. Where the column is
    // limited to Windows-1250 characters, one outside them shows that UTF-8 is the wrong reading.
    if (!pw::IsValidUtf8(utf8) ||
        (c->windows1250Characters && pw::FirstCharOutside(utf8, pw::CodePage::Windows1250) != 0)) {
      earliest_ = true;
      continue;
    }
    // The earliest writer's bytes as it wrote them: a line unescaped, a memo escaped.
    const std::string bytes = c->kind == ColumnKind::Utf8Memo ? utf8 : std::string(raw);
    // A byte with no Windows-1250 character cannot come from a Windows-1250 text, so the field is
    // UTF-8.
    if (std::any_of(bytes.begin(), bytes.end(), [](char b) {
          return pw::ByteToUnicode(static_cast<unsigned char>(b), pw::CodePage::Windows1250) ==
                 0xFFFD;
        })) {
      later_ = true;
      continue;
    }
    open_ = true;
    // Both readings are possible, so each keeps its worst look over the file. Bytes C3 B3 are "ó"
    // in UTF-8, a 2, but "Ăł" in Windows-1250, at most a 1 since "Ă" is not Polish.
    utf8Looks_ = std::min(utf8Looks_, Looks(utf8));
    windowsLooks_ = std::min(windowsLooks_, Looks(pw::ToUtf8(bytes, pw::CodePage::Windows1250)));
  }
}

// Proof of Windows-1250 outranks proof of UTF-8, and either outranks looks. On equal looks UTF-8
// wins.
OlderTexts OlderTextsOfFile::reading() const {
  if (earliest_) return OlderTexts::Windows1250;
  if (later_ || !open_) return OlderTexts::Utf8;
  return windowsLooks_ > utf8Looks_ ? OlderTexts::Windows1250 : OlderTexts::Utf8;
}

// True when looks alone decided, without proof either way.
bool OlderTextsOfFile::guessed() const { return open_ && !earliest_ && !later_; }

// Throws ColumnMismatch, not UnreadField, for an undeclared field, the second and third field of a
// currency included: the description is at odds with the code, not the line with its table.
dao::Variant TsvFields::Column(int i) const {
  const FileColumn* c = DeclaredAt(i);
  if (!c) throw ColumnMismatch("pole " + std::to_string(i + 1) + " bez opisanej kolumny");
  return Value(c->kind, i, c->width, c->bits);
}

// Has to come before the first read, since UnreadField carries the file and line set here.
void TsvFields::Tag(std::string file, int line) {
  file_ = std::move(file);
  lineNumber_ = line;
}

// Keeps NUL bytes, so a parser sees all of "12\0x" where Raw would pass a clean "12". An index out
// of range gives an empty field.
std::string_view TsvFields::Whole(int i) const {
  if (i < 0 || i >= count()) return {};
  const auto [at, size] = fields_[static_cast<std::size_t>(i)];
  return std::string_view(line_).substr(at, size);
}

std::string_view TsvFields::Raw(int i) const {
  const std::string_view f = Whole(i);
  return f.substr(0, f.find('\0'));
}

void TsvFields::Unread(int i, const ReadAnswer& answer) const { Unread(i, answer.Reason()); }

// Does not return, so the readers below reach their return only with a parsed value. The field is
// copied, as the exception may outlive the line.
void TsvFields::Unread(int i, std::string reason) const {
  throw UnreadField{file_, lineNumber_, i, std::string(Whole(i)), std::move(reason)};
}

std::string TsvFields::Text(int i, int width) const {
  return Cut(FromFileBytes(Raw(i)), WidthOf(i, width));
}
std::string TsvFields::Memo(int i, int width) const {
  return Cut(FromFileBytes(DecodeText(Raw(i))), WidthOf(i, width));
}
// The choice made for the whole file comes before a look at this field alone: in a Windows-1250
// file, bytes C3 B3 have to stay "Ăł" although they are also a valid UTF-8 "ó".
std::string TsvFields::Utf8Text(int i, int width) const {
  if (OlderWindows1250(i)) return Text(i, width);
  return Cut(pw::Utf8OrWindows1250(Raw(i)), WidthOf(i, width));
}
std::string TsvFields::Utf8Memo(int i, int width) const {
  if (OlderWindows1250(i)) return Memo(i, width);
  return Cut(pw::Utf8OrWindows1250(DecodeText(Raw(i))), WidthOf(i, width));
}
// A Designed archive holds these fields as plain Windows-1250 text, so unescaping them would be
// wrong; the other writers' fields are unescaped first.
std::string TsvFields::Stored(int i, int width) const {
  if (writer_ == ArchiveWriter::Designed || OlderWindows1250(i)) return Text(i, width);
  return Cut(pw::Utf8OrWindows1250(DecodeText(Raw(i))), WidthOf(i, width));
}

std::int32_t TsvFields::Int(int i) const {
  return Int(i, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

std::int32_t TsvFields::Int(int i, std::int32_t min, std::int32_t max) const {
  std::int32_t v = 0;
  if (const ReadAnswer a = ParseIntText(Whole(i), v, min, max); !a) Unread(i, a);
  return v;
}

// The range spans signed and unsigned spelling: -56 and 200 both pass and come back as written,
// not folded into one another. Short does the same for 16 bits.
int TsvFields::Byte(int i) const { return Int(i, -128, 255); }
int TsvFields::Short(int i) const { return Int(i, -32768, 65535); }

std::uint32_t TsvFields::ULong(int i) const {
  std::uint32_t v = 0;
  if (const ReadAnswer a = ParseULongText(Whole(i), v); !a) Unread(i, a);
  return v;
}

std::uint32_t TsvFields::Hex(int i, std::uint32_t max) const {
  std::uint32_t v = 0;
  if (const ReadAnswer a = ParseHexText(Whole(i), v, max); !a) Unread(i, a);
  return v;
}

bool TsvFields::Flag(int i) const {
  bool v = false;
  if (const ReadAnswer a = ParseBoolText(Whole(i), v); !a) Unread(i, a);
  return v;
}

CAmount TsvFields::Amount(int i) const {
  CAmount v;
  if (const ReadAnswer a = ParseAmountText(Whole(i), v); !a) Unread(i, a);
  return v;
}

CAmount TsvFields::AmountUnits(int i) const {
  CAmount v;
  if (const ReadAnswer a = ParseAmountUnitsText(Whole(i), v); !a) Unread(i, a);
  return v;
}

double TsvFields::ScaledNumber(int i, std::uint16_t scale) const {
  double v = 0;
  if (const ReadAnswer a = ParseScaledDouble(Whole(i), scale, v); !a) Unread(i, a);
  return v;
}

double TsvFields::FloatHundredths(int i) const { return Amount(i).ToDouble(); }

PackedDate TsvFields::Date(int i) const {
  PackedDate v = 0;
  if (const ReadAnswer a = ParseDate(Whole(i), v); !a) Unread(i, a);
  return v;
}

std::int64_t TsvFields::DateTime(int i) const {
  std::int64_t v = 0;
  if (const ReadAnswer a = ParseDateTimeText(Whole(i), v); !a) Unread(i, a);
  return v;
}

// Takes three fields from i on. unread is the offset of the one that failed, so with i = 4 and an
// offset of 2 the report names field 6.
CurrencyRate TsvFields::Currency(int i) const {
  CurrencyRate v;
  int unread = 0;
  if (const ReadAnswer a = ParseCurrencyRate(Raw(i), Whole(i + 1), Whole(i + 2), v, &unread); !a)
    Unread(i + unread, a);
  return v;
}

std::string TsvFields::Binary(int i) const {
  auto bytes = DecodeBinary(Whole(i));
  if (!bytes) Unread(i, "to nie jest zapis Base64");
  return std::move(*bytes);
}

SealedValue TsvFields::Sealed(int i, bool archiveSealed) const {
  return OpenArchiveSecret(Raw(i), archiveSealed);
}

// Runs a reader only for its throw. Currency needs its own case because Value answers Null for it
// without reading its fields; a sealed field is passed over unread.
void TsvFields::Check(ColumnKind kind, int i, int bits) const {
  switch (kind) {
    case ColumnKind::Currency:
      Currency(i);
      return;
    case ColumnKind::Sealed:
      return;
    default:
      Value(kind, i, 0, bits);
      return;
  }
}

dao::Variant TsvFields::Value(ColumnKind kind, int i, int width, int bits) const {
  auto text = [](const std::string& s) { return TextToVariantOrNull(s); };
  switch (kind) {
    case ColumnKind::Number:
    case ColumnKind::Integer:
      // The declared bits choose the accepted range, 8 or 16, and anything else means the full 32;
      // the stored value is 32 bits wide in each case.
      return dao::Variant(static_cast<std::int32_t>(bits == 8    ? Byte(i)
                                                    : bits == 16 ? Short(i)
                                                                 : Int(i)));
    case ColumnKind::Hex:
      // The cast keeps the bit pattern, so FFFFFFFF is stored as -1.
      return dao::Variant(static_cast<std::int32_t>(Hex(i, bits == 8    ? 0xFFu
                                                           : bits == 16 ? 0xFFFFu
                                                                        : 0xFFFFFFFFu)));
    case ColumnKind::Flag:
      return dao::Variant(Flag(i));
    case ColumnKind::Amount:
    case ColumnKind::PreciseAmount:
      return dao::Variant::Currency(Amount(i).GetRaw());
    case ColumnKind::AmountUnits:
      return dao::Variant::Currency(AmountUnits(i).GetRaw());
    case ColumnKind::ScaledNumber:
      return dao::Variant(ScaledNumber(i));
    case ColumnKind::FloatHundredths:
      return dao::Variant(FloatHundredths(i));
    case ColumnKind::Date: {
      const PackedDate d = Date(i);
      // Zero is the empty date and goes to the database as Null, not as a day.
      return d == 0 ? dao::Variant::Null() : dao::Variant::Date(CDate(d).ToOleDateValue());
    }
    case ColumnKind::DateTime:
      return TimeToVariant(DateTime(i));
    case ColumnKind::Text:
      return text(Text(i, width));
    case ColumnKind::Stored:
      return text(Stored(i, width));
    case ColumnKind::Memo:
      return text(Memo(i, width));
    case ColumnKind::Utf8Text:
      return text(Utf8Text(i, width));
    case ColumnKind::Utf8Memo:
      return text(Utf8Memo(i, width));
    case ColumnKind::Binary: {
      const std::string bytes = Binary(i);
      if (bytes.empty()) return dao::Variant::Null();
      return dao::Variant::Binary(bytes.data(), bytes.size());
    }
    // Null here is no reading: a writer that needs these columns has to call Currency or Sealed
    // itself.
    case ColumnKind::Currency:
    case ColumnKind::Sealed:
      return dao::Variant::Null();
  }
  return dao::Variant::Null();
}

}  // namespace kdx
