/*
 * Reads the values of a table line a second time, apart from the codec's TsvFields, and aborts the
 * process where the two readings differ. A layout's columns are walked with a running field index:
 * a currency goes through its own check, the other kinds through OracleOf, whose verdict is a
 * value, a refusal or nothing to check. That verdict is either compared with what TsvFields
 * returns or throws, or used to find the lines a log has to name. The mutator supplies slightly
 * damaged table text, with its edits fixed by the input and the choice number, so a run can be
 * repeated.
 */
#include "exchange/fuzz/valueoracle.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "exchange/fuzz/mutator.h"
#include "exchange/kdx/codec.h"

namespace kdx::fuzz {

namespace {

// Moves the caller's state on and returns a scrambled copy of it, so successive draws differ yet
// follow wholly from the starting state.
std::uint64_t Mix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the same characters; a text of blanks alone comes back empty, which
// the callers treat in different ways.
std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// The fields of a line as its readers cut them (at TAB, and at LF, which a
// line read from a file no longer holds), empty past the last.
std::vector<std::string_view> Fields(std::string_view line, std::size_t count) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t tab = line.find_first_of("\t\n");
    out.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  // The list only grows here: a short line gets empty fields up to the count, while a count of 0
  // leaves the true number of fields, which TooManyFields relies on.
  if (out.size() < count) out.resize(count);
  return out;
}

// --- The oracle's own reading of what the archive's writers write ---------

// Blanks around, a sign, decimal digits only.
std::optional<__int128> Decimal(std::string_view text) {
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  // A sign alone or a blank text is no number; without this test it would read as 0.
  if (t.empty()) return std::nullopt;
  __int128 v = 0;
  for (const char c : t) {
    if (!IsDigit(c)) return std::nullopt;
    // Growth stops past 2^100, which keeps the product within 128 bits and still leaves the value
    // beyond every 64-bit bound, so Integer refuses it. The loop runs on, because a later
    // character that is no digit must still refuse the text.
    if (v < (static_cast<__int128>(1) << 100)) v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

std::optional<std::int64_t> Integer(std::string_view raw, __int128 min, __int128 max) {
  // An empty field stands for 0 where the range holds 0. A field of blanks alone is not empty
  // here: it goes on to Decimal and is refused.
  if (raw.empty()) return min <= 0 && max >= 0 ? std::optional<std::int64_t>(0) : std::nullopt;
  const auto v = Decimal(raw);
  if (!v || *v < min || *v > max) return std::nullopt;
  return static_cast<std::int64_t>(*v);
}

// Takes bare hexadecimal digits in either case, with blanks around; a sign or an "0x" in front is
// refused. Empty reads as 0, blanks alone do not.
std::optional<std::int64_t> Hexadecimal(std::string_view raw, std::uint64_t max) {
  if (raw.empty()) return 0;
  const std::string_view t = Trim(raw);
  if (t.empty()) return std::nullopt;
  __int128 v = 0;
  for (const char c : t) {
    const int d = IsDigit(c)             ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return std::nullopt;
    // Once the value passes max it stays there, so a long text cannot overflow. With max 0xFF,
    // "1FF" goes 1, 31, 511 and is refused, while "00FF" gives 255.
    if (v <= max) v = v * 16 + d;
  }
  if (v > max) return std::nullopt;
  return static_cast<std::int64_t>(v);
}

// Hundredths with at most two decimals other than zero: ten-thousandths.
std::optional<std::int64_t> Hundredths(std::string_view raw) {
  std::string_view t = Trim(raw);
  // Blanks alone count as an empty amount here, unlike in Integer and Hexadecimal.
  if (t.empty()) return 0;
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  __int128 whole = 0, fraction = 0;
  int digits = 0;
  std::size_t i = 0;
  for (; i < t.size() && IsDigit(t[i]); ++i, ++digits)
    if (whole < (static_cast<__int128>(1) << 100)) whole = whole * 10 + (t[i] - '0');
  if (i < t.size() && t[i] == '.') {
    int place = 0;
    for (++i; i < t.size() && IsDigit(t[i]); ++i, ++digits, ++place) {
      // Zeros may follow the second decimal, other digits may not: "12.500" is read, "12.505" is
      // refused.
      if (place >= 2 && t[i] != '0') return std::nullopt;
      if (place < 4)
        fraction += (t[i] - '0') * (place == 0 ? 1000 : place == 1 ? 100 : place == 2 ? 10 : 1);
    }
  }
  // Something left over, or no digit on either side of the point, refuses the text: "5." and ".5"
  // are read, "." is not.
  if (i != t.size() || digits == 0) return std::nullopt;
  const __int128 magnitude = whole * 10000 + fraction;
  // The bound applies to the ten-thousandths, before the division below. "12.5" becomes 120000 +
  // 5000 = 125000 and is returned as 1250 hundredths.
  if (magnitude > INT64_MAX) return std::nullopt;
  const auto raw100 = static_cast<std::int64_t>(negative ? -magnitude : magnitude);
  return raw100 / 100;
}

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// "YYYY-MM-DD" of a day that exists; the year, month and day.
std::optional<std::tuple<int, int, int>> Day(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  // The digits are proved before the arithmetic below, which would otherwise turn other characters
  // into numbers.
  for (const std::size_t k : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (!IsDigit(t[k])) return std::nullopt;
  const int y = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
  const int m = (t[5] - '0') * 10 + (t[6] - '0');
  const int d = (t[8] - '0') * 10 + (t[9] - '0');
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && Leap(y) ? 1 : 0))
    return std::nullopt;
  return std::tuple{y, m, d};
}

// A blank field is 0, no date. Otherwise the day must exist and its year lie from 1001 to 2200,
// and the result is the packed form, not a count of days.
std::optional<std::int64_t> Date(std::string_view raw) {
  const std::string_view t = Trim(raw);
  if (t.empty()) return 0;
  const auto day = Day(t);
  if (!day) return std::nullopt;
  const auto [y, m, d] = *day;
  if (y < 1001 || y > 2200) return std::nullopt;
  return static_cast<std::int64_t>(MakePackedDate(y, m, d));
}

std::optional<std::int64_t> Moment(std::string_view raw) {
  if (raw.empty()) return 0;
  // The first blank parts day from time, so a field that begins with a blank has an empty day and
  // is refused. Further blanks before the time are trimmed away.
  const std::size_t blank = raw.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto day = Day(Trim(raw.substr(0, blank)));
  const std::string_view t = Trim(raw.substr(blank + 1));
  if (!day || t.size() != 8 || t[2] != ':' || t[5] != ':') return std::nullopt;
  for (const std::size_t k : {0u, 1u, 3u, 4u, 6u, 7u})
    if (!IsDigit(t[k])) return std::nullopt;
  const int h = (t[0] - '0') * 10 + (t[1] - '0'), mi = (t[3] - '0') * 10 + (t[4] - '0'),
            s = (t[6] - '0') * 10 + (t[7] - '0');
  const auto [y, m, d] = *day;
  if (h > 23 || mi > 59 || s > 59 || y < 1970) return std::nullopt;
  std::tm local{};
  local.tm_year = y - 1900;
  local.tm_mon = m - 1;
  local.tm_mday = d;
  local.tm_hour = h;
  local.tm_min = mi;
  local.tm_sec = s;
  // Leaves it to mktime to decide whether summer time applies. The moment therefore depends on the
  // time zone of the process, which the oracle and the reader have to share.
  local.tm_isdst = -1;
  // mktime rewrites the fields of local to a time that exists, so comparing them afterwards shows
  // whether the time was moved: 02:30 on a night when clocks jump from 2 to 3 comes back with
  // another hour.
  const std::time_t moment = std::mktime(&local);
  // A time the local clock skips names no moment.
  if (moment == static_cast<std::time_t>(-1) || local.tm_hour != h || local.tm_min != mi ||
      local.tm_mday != d)
    return std::nullopt;
  return static_cast<std::int64_t>(moment);
}

// For 8 and 16 bits the range spans the signed and the unsigned reading, -128 to 255 and -32768 to
// 65535; other widths get the signed 32-bit range.
__int128 LowOf(int bits) { return bits == 8 ? -128 : bits == 16 ? -32768 : INT32_MIN; }
__int128 HighOf(int bits) { return bits == 8 ? 255 : bits == 16 ? 65535 : INT32_MAX; }
std::uint64_t HexMaxOf(int bits) { return bits == 8 ? 0xFFu : bits == 16 ? 0xFFFFu : 0xFFFFFFFFu; }

// What the oracle reads of a single column: nothing to read (a text), the
// value, or not read.
enum class Verdict { Free, Read, Unread };
// The value means something only with the verdict Read; the default is a column with nothing to
// check.
struct Oracle {
  Verdict verdict = Verdict::Free;
  std::int64_t value = 0;
};

Oracle Judge(const std::optional<std::int64_t>& v) {
  return v ? Oracle{Verdict::Read, *v} : Oracle{Verdict::Unread, 0};
}

// Currency must be handled before the call, since it spans three fields and would fall to the
// default, which leaves the column unchecked.
Oracle OracleOf(ColumnKind kind, int bits, std::string_view raw) {
  switch (kind) {
    case ColumnKind::Number:
    case ColumnKind::Integer:
      return Judge(Integer(raw, LowOf(bits), HighOf(bits)));
    case ColumnKind::Hex:
      return Judge(Hexadecimal(raw, HexMaxOf(bits)));
    case ColumnKind::Flag:
      // The flag is compared untrimmed, so "1 " is not read.
      return raw.empty() || raw == "0" || raw == "1" ? Oracle{Verdict::Read, raw == "1"}
                                                     : Oracle{Verdict::Unread, 0};
    case ColumnKind::Amount:
    case ColumnKind::PreciseAmount:
    case ColumnKind::FloatHundredths:
      return Judge(Hundredths(raw));
    case ColumnKind::AmountUnits:
      return Judge(Integer(raw, INT32_MIN, INT32_MAX));
    case ColumnKind::ScaledNumber:
      return Judge(Integer(raw, INT64_MIN, INT64_MAX));
    case ColumnKind::Date:
      return Judge(Date(raw));
    case ColumnKind::DateTime:
      return Judge(Moment(raw));
    default:
      return {};
  }
}

// The reader's value of a single column, in the oracle's terms (throws as
// the reader does).
std::int64_t ReaderValue(const TsvFields& f, ColumnKind kind, int bits, int i) {
  // The kinds and widths here must match those of OracleOf. A kind added to that switch alone
  // would be compared with the 0 of the default below.
  switch (kind) {
    case ColumnKind::Number:
    case ColumnKind::Integer:
      return bits == 8 ? f.Byte(i) : bits == 16 ? f.Short(i) : f.Int(i);
    case ColumnKind::Hex:
      return f.Hex(i, static_cast<std::uint32_t>(HexMaxOf(bits)));
    case ColumnKind::Flag:
      return f.Flag(i);
    case ColumnKind::Amount:
    case ColumnKind::PreciseAmount:
    case ColumnKind::FloatHundredths:
      return f.Amount(i).GetRaw();
    case ColumnKind::AmountUnits:
      return f.AmountUnits(i).GetRaw();
    case ColumnKind::ScaledNumber: {
      const double v = f.ScaledNumber(i);
      // Compared as the same division of the oracle's integer.
      return static_cast<std::int64_t>(v * 10000.0);
    }
    case ColumnKind::Date:
      return f.Date(i);
    case ColumnKind::DateTime:
      return f.DateTime(i);
    default:
      return 0;
  }
}

// The column the oracle cannot read in a currency's three fields, or -1.
int CurrencyUnread(const std::vector<std::string_view>& fields, std::size_t i) {
  // With an empty code the other two fields are not looked at. Otherwise the first refused field
  // is returned as its index in the line, which is the column the reader's exception has to name.
  if (fields[i].empty()) return -1;
  // A NUL among the code's three characters would cut it: no code.
  if (fields[i].substr(0, 3).find('\0') != std::string_view::npos) return static_cast<int>(i);
  if (!Integer(fields[i + 1], 0, UINT32_MAX)) return static_cast<int>(i + 1);
  if (!Integer(fields[i + 2], 0, 255)) return static_cast<int>(i + 2);
  return -1;
}

bool TooManyFields(std::string_view line, int count) {
  // Trailing TABs go first, so empty fields at the end do not count as too many: with a count of
  // 3, "a", "b", "c" and two more TABs still fit.
  return Fields(TrimTrailingTabs(line), 0).size() > static_cast<std::size_t>(count);
}

}  // namespace

std::uint64_t ChoiceOf(std::string_view input) {
  std::uint64_t h = 1469598103934665603ull;
  // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
  // change the hash between platforms.
  for (const char c : input) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::string MutateTableValues(std::string_view input, std::uint64_t choice) {
  std::string text(input);
  std::uint64_t state = choice;
  // One to three edits, each working on the result of the one before.
  const int times = 1 + static_cast<int>(Mix(state) % 3);
  for (int n = 0; n < times && !text.empty(); ++n) {
    const std::size_t from = Mix(state) % text.size();
    // Searches from a drawn position and wraps round, so a match is found wherever it stands. When
    // there is none, npos makes that edit do nothing.
    const auto find = [&](auto wanted) -> std::size_t {
      for (std::size_t k = 0; k < text.size(); ++k) {
        const std::size_t at = (from + k) % text.size();
        if (wanted(text[at])) return at;
      }
      return std::string::npos;
    };
    // One draw serves twice: r % 6 picks the edit, and the quotient r / 6 picks its details.
    const std::uint64_t r = Mix(state);
    switch (r % 6) {
      case 0: {  // a digit made a letter that looks like one
        const std::size_t at = find(IsDigit);
        if (at != std::string::npos) text[at] = "OlZSBxo"[r / 6 % 7];
        break;
      }
      case 1: {  // a digit made another (still a number: it must read as it is)
        const std::size_t at = find(IsDigit);
        if (at != std::string::npos)
          text[at] = static_cast<char>('0' + (text[at] - '0' + 1 + r / 6 % 9) % 10);
        break;
      }
      case 2: {  // a separator swapped for another
        static constexpr std::string_view kSeparators = "-.,:/ ";
        const std::size_t at =
            find([](char c) { return kSeparators.find(c) != std::string_view::npos; });
        // A step of 1 to 5 among six separators never lands on the one being replaced.
        if (at != std::string::npos)
          text[at] = kSeparators[(kSeparators.find(text[at]) + 1 + r / 6 % 5) % kSeparators.size()];
        break;
      }
      case 3: {  // a TAB made a letter: the fields behind move left
        const std::size_t at = find([](char c) { return c == '\t'; });
        if (at != std::string::npos) text[at] = 'x';
        break;
      }
      case 4: {  // a letter made a TAB: the fields behind move right
        const std::size_t at = find(IsLetter);
        if (at != std::string::npos) text[at] = '\t';
        break;
      }
      default: {  // fields added at the end of a line
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        // The fields go in before a CR, so the line ending stays whole and the CR does not end up
        // inside a value.
        if (end > 0 && text[end - 1] == '\r') --end;
        // One time in four 500 fields are added, otherwise one to three.
        const int count = r / 6 % 4 == 0 ? 500 : 1 + static_cast<int>(r / 24 % 3);
        std::string more;
        for (int k = 0; k < count; ++k) {
          more += '\t';
          // A digit in each added field keeps it from being empty, since trailing TABs alone would
          // be trimmed and not counted.
          more += static_cast<char>('0' + k % 10);
        }
        text.insert(end, more);
        break;
      }
    }
  }
  return text;
}

std::vector<std::string_view> FileLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    // A CR is dropped only in front of an LF; on a last line without an LF it stays part of the
    // text. A closing LF adds no empty line, so "a" and LF make one line.
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

// True when the line has no fields too many and no column is refused; columns with nothing to
// check pass.
bool OracleReadsWhole(const TableLayout& layout, std::string_view line) {
  if (TooManyFields(line, layout.FieldCount())) return false;
  // A short line reads as if its missing fields were empty, and the three spare entries let a
  // currency look two fields ahead without leaving the list.
  const auto fields = Fields(line, static_cast<std::size_t>(layout.FieldCount()) + 3);
  std::size_t i = 0;
  for (const ColumnLayout& c : layout.columns) {
    if (c.kind == ColumnKind::Currency
            ? CurrencyUnread(fields, i) >= 0
            : OracleOf(c.kind, c.bits, fields[i]).verdict == Verdict::Unread)
      return false;
    // Columns and fields do not run in step, as a currency takes more than one field.
    i += static_cast<std::size_t>(ColumnWidthOf(c.kind));
  }
  return true;
}

void CheckLineReading(const TableLayout& layout, std::string_view line) {
  const TsvFields f(line, layout.FieldCount());
  // Both sides must agree on whether there are surplus fields, though not on how many.
  if (TooManyFields(line, layout.FieldCount()) != (f.extra() > 0)) std::abort();
  const auto fields = Fields(line, static_cast<std::size_t>(layout.FieldCount()) + 3);
  int i = 0;
  for (const ColumnLayout& c : layout.columns) {
    const auto at = static_cast<std::size_t>(i);
    if (c.kind == ColumnKind::Currency) {
      const int unread = CurrencyUnread(fields, at);
      try {
        const CurrencyRate rate = f.Currency(i);
        // The reader returned a rate where the oracle refuses a field.
        if (unread >= 0) std::abort();
        if (!fields[at].empty()) {
          // Both values are present here: the code is not empty and CurrencyUnread has already
          // read these two fields with the same bounds.
          const auto mantissa = Integer(fields[at + 1], 0, UINT32_MAX);
          const auto places = Integer(fields[at + 2], 0, 255);
          if (rate.mantissa != static_cast<std::uint32_t>(*mantissa) || rate.decimals != *places)
            std::abort();
        }
      } catch (const UnreadField& u) {
        // When the oracle reads all three fields, unread is -1 and matches no column, so a
        // needless refusal aborts too.
        if (u.column != unread) std::abort();
      }
    } else {
      const Oracle oracle = OracleOf(c.kind, c.bits, fields[at]);
      if (oracle.verdict != Verdict::Free) {
        try {
          const std::int64_t value = ReaderValue(f, c.kind, c.bits, i);
          // The reader's double was multiplied back and cut to an integer, so the oracle's integer
          // goes through the same division and product; compared directly, a rounding loss could
          // look like a difference.
          const std::int64_t expected =
              c.kind == ColumnKind::ScaledNumber
                  ? static_cast<std::int64_t>(static_cast<double>(oracle.value) / 10000.0 * 10000.0)
                  : oracle.value;
          if (oracle.verdict != Verdict::Read || value != expected) std::abort();
        } catch (const UnreadField& u) {
          // A refusal is right only if the oracle refuses too, the exception names this very
          // column and it gives a reason.
          if (oracle.verdict != Verdict::Unread || u.column != i || u.reason.empty()) std::abort();
        }
      }
    }
    i += ColumnWidthOf(c.kind);
  }
}

// Works in one direction: a line the oracle cannot read must be named in the log, but a named line
// that it can read is not objected to.
void CheckUnreadLinesReported(const TableLayout& layout, const std::string& path,
                              std::string_view text, std::string_view log) {
  // The file failed whole: none of its rows is there.
  const std::string database =
      (layout.databaseMessage.empty() ? "Nie odtworzono " + layout.noun : layout.databaseMessage) +
      "\r\n";
  const std::string file =
      (layout.fileMessage.empty() ? "Nie odtworzono (bo nie odczytano) " + layout.noun
                                  : layout.fileMessage) +
      "\r\n";
  // Either message about the whole table ends the check, as lines are then not expected to be
  // named one by one.
  if (log.find(database) != std::string_view::npos || log.find(file) != std::string_view::npos)
    return;
  const auto lines = FileLines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (OracleReadsWhole(layout, lines[n])) continue;
    const std::string place = path + ", wiersz " + std::to_string(n + 1);
    if (log.find(place + ", ") == std::string_view::npos &&
        log.find(place + " – ") == std::string_view::npos)
      std::abort();
  }
}

}  // namespace kdx::fuzz
