/*
 * Rewrites the tables of an unpacked older archive, on disk, into the layouts of later archive
 * versions. Each conversion finds its objects' folders from a list file, reads a table whole,
 * rebuilds its rows as text fields and writes them back under the same or a new name. A file
 * failure travels as an exception to Guarded, which shows it and ends the conversion with false; a
 * row that does not read is reported and left out while the others go on. Order matters between
 * versions: the ledger step of version 31 reads the ledger2.tsv that the step of version 8 writes.
 * The steps are handed to the import driver by RegisterArchiveConversions.
 */
#include "exchange/restore/conversions.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "base/dates/packeddate.h"
#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/importdriver.h"
#include "exchange/kdx/label.h"
#include "exchange/kdx/tsvfile.h"
#include "exchange/kdx/tsvline.h"
#include "exchange/kdx/unread.h"
#include "platform/win/fileupdate.h"
#include "platform/win/folders.h"

namespace kdx {

namespace fs = std::filesystem;
namespace pw = platform::win;

namespace {

// Thrown by the file helpers below and caught in Guarded, so the conversions need no error checks
// of their own after each read or write.
struct ConversionFailure {
  FileError error;
};

// A payout-reference file shorter than its 1024 bytes (told already).
struct DamagedReferences {};

// A failure that left errno at 0 is given as EIO, so that the error shown does not read as
// success.
FileError ErrorOf(const std::string& path) { return FileError::FromErrno(errno ? errno : EIO, path); }

// The whole file is in memory before a conversion writes anything, which lets it replace the very
// file it has read.
std::vector<std::string> ReadTableLines(const std::string& path) {
  TsvReader reader;
  if (!reader.Open(path)) throw ConversionFailure{reader.error()};
  std::vector<std::string> lines;
  std::string line;
  for (;;) {
    switch (reader.Next(line)) {
      case LineStatus::Ok:
        lines.push_back(line);
        continue;
      case LineStatus::End:
        return lines;
      case LineStatus::TooLong:
        throw ConversionFailure{FileError{FileErrorCause::InvalidFile, path, "Za długi wiersz pliku " + path}};
      case LineStatus::Failed:
        throw ConversionFailure{reader.error()};
    }
  }
}

// Lines ended with LF, each without its trailing TABs; the file replaced whole.
void WriteTableLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    // The empty columns at a row's end may be dropped because TsvFields gives the missing fields
    // back as empty.
    bytes += TrimTrailingTabs(line);
    bytes += '\n';
  }
  // Cleared first, or a value left by some earlier call could be reported as the cause of this
  // failure.
  errno = 0;
  if (!pw::WriteFileReplacing(path, bytes)) throw ConversionFailure{ErrorOf(path)};
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  // A file that is not there gives false with no error code and counts as removed;
  // ConvertLedgerV31 relies on this for a pkpir.tsv that may not exist.
  if (!fs::remove(path, ec) && ec) throw ConversionFailure{FileError::FromErrno(ec.value(), path)};
}

// Gives exactly count() strings, short lines filled up with empty ones, so the conversions may
// index any declared column. The fields are still in the file's own escaped form and can be joined
// again without encoding.
std::vector<std::string> Fields(const TsvFields& split) {
  std::vector<std::string> out;
  for (int i = 0; i < split.count(); ++i) out.emplace_back(split.Raw(i));
  return out;
}

std::vector<std::string> Fields(std::string_view line, int count) {
  return Fields(TsvFields(line, count));
}

// Line n (from 1) of a file, named for the reports.
TsvFields Tagged(std::string_view line, int count, const std::string& path, std::size_t n) {
  TsvFields f(line, count);
  f.Tag(path, static_cast<int>(n));
  return f;
}

// Runs what a conversion reads of one line; a line of more fields than its
// table or a value that does not read leaves the line out of the converted
// file, reported (false).
template <class Read>
bool LineRead(const TsvFields& f, Read&& read) {
  if (f.extra() > 0) {
    ReportExtraFields(f);
    return false;
  }
  try {
    read();
    return true;
  } catch (const UnreadField& u) {
    ReportUnreadField(u, {});
    return false;
  }
}

std::string Join(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '\t';
    out += fields[i];
  }
  return out;
}

// Nine digits at most keep the key within 32 bits (999999999 is below 2147483647), and digits
// alone make it usable as a folder name.
bool IsKey(std::string_view key) {
  if (key.empty() || key.size() > 9) return false;
  for (const char c : key)
    if (c < '0' || c > '9') return false;
  return true;
}

// The folders (b/<key> or p/<key>) of the list's objects, only the object
// line's when one is given; keys that are no plain number name no folder.
std::vector<std::string> ObjectFolders(const std::string& folder, const char* list, const char* sub,
                                       const std::string& objectLine) {
  std::vector<std::string> out;
  const auto path = FindArchiveFile(folder, list);
  if (!path) return out;
  for (const std::string& line : ReadTableLines(*path)) {
    if (!objectLine.empty() && line != objectLine) continue;
    const std::string key(line.substr(0, line.find('\t')));
    if (IsKey(key)) out.push_back(pw::JoinPath(folder, std::string(sub) + "/" + key));
  }
  return out;
}

// Runs a conversion; a file failure is shown and gives false.
bool Guarded(const std::function<bool()>& convert) {
  try {
    return convert();
  } catch (const ConversionFailure& f) {
    ShowFileException(f.error);
    return false;
  }
}

// Months counted through from year 0, so that months compare and add as plain integers: January
// 2010 is 2010 * 12 = 24120 and December 2010 is 24131. No date gives 0, which is below every real
// month used here.
int MonthNumber(PackedDate d) { return d == 0 ? 0 : PackedYear(d) * 12 + PackedMonth(d) - 1; }

// The way back: 24131 / 12 = 2010 and 24131 % 12 + 1 = 12, so 2010-12-01.
PackedDate FirstOfMonthNumber(int n) { return MakePackedDate(n / 12, n % 12 + 1, 1); }

// --- Payroll tables (version 2) -------------------------------------------------

constexpr int kPayrefFirstMonth = 2008 * 12;  // January 2008

// Turns a table of 1024 bytes, one for each month from January 2008, into rows of year, month,
// date and flag. A zero byte gives no row. The low four bits say how many months later the date
// falls, on the 10th, and 0 there means the last day of the month itself; the top bit is the flag.
// The first byte as 0x81 gives 2008, 1, 2008-02-10 and a set flag; as 0x80 it gives 2008-01-31.
void ConvertPayoutReferences(const std::string& firm) {
  const auto path = FindArchiveFile(firm, "PrRef");
  if (!path) return;
  std::ifstream in(*path, std::ios::binary);
  std::string bytes(1024, '\0');
  in.read(bytes.data(), 1024);
  if (in.gcount() < 1024) {
    ShowFileDamagedMessage(*path);
    throw DamagedReferences{};
  }
  std::vector<std::string> lines;
  for (int i = 0; i < 1024; ++i) {
    const auto b = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    if (b == 0) continue;
    const int month = kPayrefFirstMonth + i;
    const int n = b & 0x0F;
    const PackedDate paid = n != 0 ? MakePackedDate((month + n) / 12, (month + n) % 12 + 1, 10)
                                   : PackedLastDayOfMonth(month / 12, month % 12 + 1);
    lines.push_back(std::to_string(month / 12) + "\t" + std::to_string(month % 12 + 1) + "\t" +
                    EncodeDate(paid) + "\t" + FlagText(b & 0x80));
  }
  RemoveFile(*path);
  WriteTableLines(pw::JoinPath(firm, "payref.tsv"), lines);
}

// Columns 3 to 35 of a row; it begins with a TAB because column 3 is empty.
const char* const kDefaultEeParms =
    "\t1\t1\t\t\t\t\t\t\t1\t1\t1\t1\t1\t1\t1\t1\t\t\t\t\t\t\t21\t\t\t21\t\t\t21\t\t\t21";

// Rows for an employee who has none: one from August 2019 with the flag in column 36, and one
// without it from m months later. With m = 2 the second is dated 2019-10-01; from m = 5 on there
// is no second row.
void DefaultEeParms(std::vector<std::string>& out, const std::string& id, int m) {
  out.push_back(id + "\t2019-08-01\t" + kDefaultEeParms + "\t1");
  if (m < 5) out.push_back(id + "\t" + EncodeDate(FirstOfMonthNumber(2019 * 12 + 7 + m)) + "\t" + kDefaultEeParms);
}

// Copies a row to another date. It is split to 35 fields, so a flag already standing in column 36
// is dropped and the new one takes its place. A "2" in column 6 is emptied in the copy.
std::string EeParmsAsOf(const std::string& line, const std::string& date, bool flag) {
  std::vector<std::string> f = Fields(line, 35);
  f[1] = date;
  if (f[5] == "2") f[5].clear();
  f.push_back(FlagText(flag));
  return Join(f);
}

// Puts the flagged span from 2019-08-01 up to m months later into one employee's rows, which must
// come in date order. Rows inside the span get the flag, the others stay as they are, and a
// missing row at either edge is made from the one in force then. With m = 3 and rows of 2019-01-01
// and 2020-03-01 the result is 2019-01-01, 2019-08-01 flagged, 2019-11-01 unflagged and
// 2020-03-01.
void MergeEeParmsGroup(std::vector<std::string>& out, const std::vector<std::string>& group,
                       const std::string& id, int m) {
  const std::string start = "2019-08-01";
  const std::string end = EncodeDate(FirstOfMonthNumber(2019 * 12 + 7 + m));
  std::string last;
  bool haveLast = false, startWritten = false, endWritten = false;
  for (const std::string& line : group) {
    const std::string date = Fields(line, 2)[1];
    // The dates compare as text because "YYYY-MM-DD" sorts by time; a row without a date sorts
    // before all of them.
    if (date < start) {
      last = line, haveLast = true;
      out.push_back(line);
      continue;
    }
    if (date == start) {
      last = line, haveLast = true;
      out.push_back(EeParmsAsOf(line, date, true));
      startWritten = true;
      continue;
    }
    if (!startWritten) {
      if (haveLast) {
        out.push_back(EeParmsAsOf(last, start, true));
      } else {
        std::vector<std::string> defaults;
        // Passing 5 asks for the starting row alone; the closing row is made further down from
        // whatever row is last inside the span.
        DefaultEeParms(defaults, id, 5);
        last = defaults[0], haveLast = true;
        out.push_back(last);
      }
      startWritten = true;
    }
    if (date < end) {
      last = line;
      out.push_back(EeParmsAsOf(line, date, true));
    } else if (date == end) {
      out.push_back(line);
      endWritten = true;
    } else {
      if (m < 5 && !endWritten) {
        out.push_back(EeParmsAsOf(last, end, false));
        endWritten = true;
      }
      out.push_back(line);
    }
  }
  // Reached with work left when the group has no row late enough to trigger the edges in the loop:
  // the last row then supplies both.
  if (!startWritten && haveLast) out.push_back(EeParmsAsOf(last, start, true));
  if (m < 5 && !endWritten && haveLast) out.push_back(EeParmsAsOf(last, end, false));
}

// Takes the mark in column 49 out of ee.tsv and turns it into dated rows of eeparms.tsv. Employees
// with a mark wait in a map ordered by number, and the parameter rows are walked in step with it,
// which needs eeparms.tsv sorted by employee. With 3 and 7 waiting and groups 5 and 7 in the file,
// 3 gets default rows before group 5, group 5 is copied and group 7 is merged.
void ConvertEmployees(const std::string& firm) {
  const auto ee = FindArchiveFile(firm, "ee.tsv");
  if (!ee) return;
  // Employees with a number in the last column, in the file's order.
  std::map<long long, int> pending;
  std::vector<std::string> lines;
  const std::vector<std::string> old = ReadTableLines(*ee);
  for (std::size_t n = 0; n < old.size(); ++n) {
    const std::string& line = old[n];
    const TsvFields f = Tagged(line, 49, *ee, n + 1);
    std::int32_t mark = 0, id = 0;
    if (!LineRead(f, [&] {
          mark = f.Byte(48);
          if (mark != 0) id = f.Int(0);
        }))
      continue;
    if (mark == 0) {
      lines.push_back(line);
      continue;
    }
    // A mark written as a negative byte is brought to 0 to 255: -1 becomes 255. Should a number
    // occur twice, the first mark stays.
    pending.emplace(id, mark & 0xFF);
    lines.push_back(line.substr(0, line.rfind('\t')));
  }
  WriteTableLines(pw::JoinPath(firm, "ee.tsv"), lines);
  // With no marks eeparms.tsv is left untouched.
  if (pending.empty()) return;
  std::vector<std::string> out;
  // Writes default rows for the waiting employees numbered below x and takes them off the map,
  // which keeps the output in order of number.
  auto defaultsBelow = [&](long long x) {
    for (auto it = pending.begin(); it != pending.end() && it->first < x;) {
      DefaultEeParms(out, std::to_string(it->first), it->second);
      it = pending.erase(it);
    }
  };
  if (const auto parms = FindArchiveFile(firm, "eeparms.tsv")) {
    const std::vector<std::string> old = ReadTableLines(*parms);
    for (std::size_t i = 0; i < old.size();) {
      const std::size_t first = i;
      const std::string id = Fields(old[i], 1)[0];
      std::vector<std::string> group;
      // The group's lines are passed over even when they are refused, so that i stands at the next
      // employee afterwards.
      for (; i < old.size() && Fields(old[i], 1)[0] == id; ++i) {
        const TsvFields line = Tagged(old[i], 35, *parms, i + 1);
        if (line.extra() > 0)
          ReportExtraFields(line);
        else
          group.push_back(old[i]);
      }
      // An employee's number that does not read leaves his group out.
      std::int32_t x = 0;
      // The number is the same for the whole group, so it is reported once, at the group's first
      // line.
      if (const ReadAnswer read = ParseIntText(id, x); !read) {
        ReportUnreadField(UnreadField{*parms, static_cast<int>(first + 1), 0, id, read.Reason()},
                          {});
        continue;
      }
      // If every row was refused, the employee stays in the map and gets default rows later, like
      // one with no rows.
      if (group.empty()) continue;
      defaultsBelow(x);
      const auto it = pending.find(x);
      if (it == pending.end()) {
        out.insert(out.end(), group.begin(), group.end());
        continue;
      }
      MergeEeParmsGroup(out, group, id, it->second);
      pending.erase(it);
    }
  }
  // Larger than any 32-bit number, so this empties the map; it also serves a firm with no
  // eeparms.tsv, for which the file is then created.
  defaultsBelow(INT64_MAX);
  WriteTableLines(pw::JoinPath(firm, "eeparms.tsv"), out);
}

// --- Owners (versions 23 and 24) -------------------------------------------------

struct OwnerEntry {
  std::int32_t id = 0;
  bool flag = false;
  int month = 0;
};

// One row of pu.tsv. The last member is the ninth column, which the rebuilt file adds to the eight
// read; the defaults serve rows made from nothing.
struct PuRow {
  std::int32_t person = 0;
  PackedDate from = 0;
  CAmount bases[3];
  int sw = 1;
  int krotnosc = 1;
  bool noFp = false;
  bool noZdrow = false;
};

const int kJanuary2010 = 2010 * 12;

// A flagged entry whose month is January 2010 or earlier, or missing (0), takes no part, and its
// rows in pu.tsv stay without noZdrow. An unflagged entry takes part whatever its month.
bool Counts(const OwnerEntry& e) { return !(e.flag && e.month <= kJanuary2010); }

// Sets noZdrow on each entry's rows, up to its month if it is flagged and on all of them if not,
// and adds the rows missing at the edges. For a flagged entry of March 2011 with rows of
// 2009-05-01 and 2012-01-01, the first gets noZdrow, a copy of it without noZdrow is put in at
// 2011-03-01, and the second stays as it was.
void RebuildInsuranceBases(const std::string& owner, const std::vector<OwnerEntry>& entries) {
  std::vector<PuRow> rows;
  if (const auto pu = FindArchiveFile(owner, "pu.tsv")) {
    const std::vector<std::string> lines = ReadTableLines(*pu);
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const TsvFields f = Tagged(lines[n], 8, *pu, n + 1);
      PuRow r;
      if (!LineRead(f, [&] {
            r.person = f.Int(0);
            r.from = f.Date(1);
            for (int i = 0; i < 3; ++i) r.bases[i] = f.Amount(2 + i);
            r.sw = f.Int(5, 0, 255);
            r.krotnosc = f.Int(6, 0, 255);
            r.noFp = f.Flag(7);
          }))
        continue;
      rows.push_back(r);
    }
  }
  const PackedDate since2010 = MakePackedDate(2010, 1, 1);
  // The cursor moves forward through the rows and does not go back, so rows and entries must both
  // be in ascending order of person.
  std::size_t cursor = 0;
  for (const OwnerEntry& e : entries) {
    while (cursor < rows.size() && rows[cursor].person < e.id) ++cursor;
    const std::size_t begin = cursor;
    bool needStart = true, needMonth = e.flag;
    PuRow carried;
    carried.person = e.id;
    for (std::size_t i = cursor; i < rows.size() && rows[i].person == e.id; ++i) {
      PuRow& r = rows[i];
      // A dated row from 2010-01-01 or earlier already covers the start of 2010, so no starting
      // row is added.
      if (r.from != 0 && r.from <= since2010) needStart = false;
      if (e.flag && MonthNumber(r.from) >= e.month) {
        if (MonthNumber(r.from) == e.month) needMonth = false;
        break;
      }
      // The latest row before the month is kept, because the row added for that month goes on with
      // its values.
      if (e.flag) carried = r;
      r.noZdrow = true;
      cursor = i + 1;
    }
    if (needStart) {
      PuRow start;
      start.person = e.id;
      start.from = since2010;
      start.noZdrow = true;
      // The insertion moves the rows along by one, so the cursor may point at this person again;
      // the skipping loop of the next entry passes over that.
      rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(begin), start);
    }
    if (needMonth) {
      // Searched afresh from the person's first row, since the starting row may just have shifted
      // the positions.
      std::size_t at = begin;
      while (at < rows.size() && rows[at].person == e.id && MonthNumber(rows[at].from) < e.month) ++at;
      PuRow month = carried;
      month.person = e.id;
      month.from = FirstOfMonthNumber(e.month);
      month.noZdrow = false;
      rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), month);
    }
  }
  if (rows.empty()) return;
  std::vector<std::string> lines;
  for (const PuRow& r : rows)
    lines.push_back(EncodeInt(r.person) + "\t" + EncodeDate(r.from) + "\t" + EncodeAmount(r.bases[0]) +
                    "\t" + EncodeAmount(r.bases[1]) + "\t" + EncodeAmount(r.bases[2]) + "\t" +
                    std::to_string(r.sw) + "\t" + std::to_string(r.krotnosc) + "\t" +
                    FlagText(r.noFp) + "\t" + FlagText(r.noZdrow));
  WriteTableLines(pw::JoinPath(owner, "pu.tsv"), lines);
}

}  // namespace

// A damaged reference file ends the whole conversion with false, so the firms after it are not
// converted.
bool ConvertPayrollTablesV2(const std::string& folder) {
  try {
    return Guarded([&] {
      for (const std::string& firm : ObjectFolders(folder, "frm.tsv", "b", {})) {
        ConvertPayoutReferences(firm);
        ConvertEmployees(firm);
      }
      return true;
    });
  } catch (const DamagedReferences&) {
    return false;
  }
}

// Rewrites ledger.tsv with 69 columns as ledger2.tsv with 66. Columns 51, 53, 58, 59 and 69 are
// folded into a number and a bit set, and what they mean depends on column 21.
bool ConvertLedgerV8(const std::string& folder, const std::string& objectLine) {
  return Guarded([&] {
    for (const std::string& firm : ObjectFolders(folder, "frm.tsv", "b", objectLine)) {
      const auto ledger = FindArchiveFile(firm, "ledger.tsv");
      if (!ledger) continue;
      std::vector<std::string> out;
      const std::vector<std::string> lines = ReadTableLines(*ledger);
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const TsvFields f = Tagged(lines[k], 69, *ledger, k + 1);
        const std::vector<std::string> o = Fields(f);
        // Counts columns from 1, whereas the readers of f count from 0: f.Int(20) is column 21,
        // the same field as col(21).
        const auto col = [&o](int n) { return o[static_cast<std::size_t>(n - 1)]; };
        int d = 0;
        std::uint32_t bits = 0;
        if (!LineRead(f, [&] {
              // With 1 in column 21, "1" in columns 69 and 58 gives bits 0x05, and column 59
              // decides d. Otherwise column 51 gives d = 1 before the amounts in columns 40 and 41
              // are looked at; one of them not zero gives 3.
              if (f.Int(20) == 1) {
                bits = (col(69) == "1" ? 0x01u : 0u) | (col(53) == "1" ? 0x40u : 0u) |
                       (col(58) == "1" ? 0x04u : 0u);
                d = col(59) == "1" ? 1 : 0;
              } else {
                d = col(51) == "1" ? 1 : (!f.Amount(39).IsZero() || !f.Amount(40).IsZero()) ? 3 : 0;
                bits = f.Int(46) == 4 ? 0x08u : 0u;
              }
            }))
          continue;
        // Columns 1 to 49 keep their places; the number, the bits and one empty column follow,
        // then the 14 old columns that are carried over.
        std::vector<std::string> n(o.begin(), o.begin() + 49);
        n.push_back(EncodeInt(d));
        n.push_back(EncodeHex(bits));
        n.emplace_back();
        for (const int c : {52, 54, 55, 56, 57, 60, 61, 62, 63, 64, 65, 66, 67, 68}) n.push_back(col(c));
        out.push_back(Join(n));
      }
      WriteTableLines(pw::JoinPath(firm, "ledger2.tsv"), out);
    }
    return true;
  });
}

// Snaps the values in columns 2 and 3 to the ends of their range and moves the table from
// wsp_odl.tsv to wsp_odl2.tsv.
bool ConvertDeductionRatiosV11(const std::string& folder, const std::string& objectLine) {
  return Guarded([&] {
    for (const std::string& firm : ObjectFolders(folder, "frm.tsv", "b", objectLine)) {
      const auto ratios = FindArchiveFile(firm, "wsp_odl.tsv");
      if (!ratios) continue;
      std::vector<std::string> out;
      const std::vector<std::string> lines = ReadTableLines(*ratios);
      for (std::size_t n = 0; n < lines.size(); ++n) {
        const TsvFields split = Tagged(lines[n], 18, *ratios, n + 1);
        std::vector<std::string> f = Fields(split);
        if (!LineRead(split, [&] {
              for (const int i : {1, 2}) {
                // A value written unsigned is folded to signed first, so 65535 becomes -1 and ends
                // as 0. Above 9800 it becomes 10000 and up to 200 it becomes 0; 9800 and 201 stay
                // as they are.
                int v = static_cast<std::int16_t>(split.Short(i));
                if (v > 9800) v = 10000;
                if (v <= 200) v = 0;
                f[static_cast<std::size_t>(i)] = EncodeInt(v);
              }
            }))
          continue;
        out.push_back(Join(f));
      }
      WriteTableLines(pw::JoinPath(firm, "wsp_odl2.tsv"), out);
      // Removed after the new file is written, so a failed write leaves the old table in place.
      RemoveFile(*ratios);
    }
    return true;
  });
}

// Recomputes column 43 of zdr_ppe.tsv as a sum of amounts chosen by the bit set in column 3, and
// replaces the file.
bool ConvertOwnerHealthV23(const std::string& folder, const std::string& objectLine) {
  return Guarded([&] {
    for (const std::string& owner : ObjectFolders(folder, "wsl.tsv", "p", objectLine)) {
      const auto health = FindArchiveFile(owner, "zdr_ppe.tsv");
      if (!health) continue;
      std::vector<std::string> out;
      const std::vector<std::string> lines = ReadTableLines(*health);
      for (std::size_t n = 0; n < lines.size(); ++n) {
        const TsvFields f = Tagged(lines[n], 47, *health, n + 1);
        std::vector<std::string> o = Fields(f);
        CAmount sum;
        if (!LineRead(f, [&] {
              // Bits 0 to 11 count, higher ones are accepted and ignored. For 0x5 a row with "1"
              // in column 2 adds field 29 twice; any other row adds fields 30 and 32.
              const std::uint32_t mask = f.Hex(2, 0xFFFF);
              for (int i = 1; i <= 12; ++i)
                if (mask & (1u << (i - 1))) sum = sum.Add(f.Amount(o[1] == "1" ? 29 : 29 + i));
            }))
          continue;
        o[42] = EncodeAmount(sum);
        out.push_back(Join(o));
      }
      // A failed write is caught here to name the owner, and returning false keeps Guarded from
      // showing a second message. A failed read still goes to Guarded.
      try {
        WriteTableLines(pw::JoinPath(owner, "zdr_ppe.tsv"), out);
      } catch (const ConversionFailure&) {
        MsgBox("Nie udało się przekształcić pliku zdr_ppe.tsv właściciela nr " +
                   fs::path(owner).filename().string(),
               MB_OK | MB_ICONSTOP);
        return false;
      }
    }
    return true;
  });
}

// Writes the owner list and each owner's aso.tsv in their narrower layouts, wsl25.tsv and
// aso25.tsv, and moves what the dropped columns said into the owner's pu.tsv. With an object line
// given, the new list holds that owner alone.
bool ConvertOwnerListV24(const std::string& folder, const std::string& objectLine) {
  return Guarded([&] {
    const auto list = FindArchiveFile(folder, "wsl.tsv");
    if (!list) return true;
    std::vector<std::string> out;
    std::vector<OwnerEntry> owners;
    const std::vector<std::string> lines = ReadTableLines(*list);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::string& line = lines[k];
      if (!objectLine.empty() && line != objectLine) continue;
      const TsvFields f = Tagged(line, 45, *list, k + 1);
      const std::vector<std::string> o = Fields(f);
      // Columns 38 and 41 are left out; they are the fields 37 and 40 read into the entry below.
      std::vector<std::string> n(o.begin(), o.begin() + 37);
      for (const int c : {39, 40, 42, 43, 44, 45}) n.push_back(o[static_cast<std::size_t>(c - 1)]);
      // The owner's insurance is rebuilt from what only this line holds.
      OwnerEntry entry;
      if (!LineRead(f, [&] {
            if (IsKey(o[0])) entry = {f.Int(0), f.Flag(37), MonthNumber(f.Date(40))};
          }))
        continue;
      out.push_back(Join(n));
      // An owner whose number is no plain key keeps his row in the list, but has no folder to
      // rebuild.
      if (IsKey(o[0])) owners.push_back(entry);
    }
    WriteTableLines(pw::JoinPath(folder, "wsl25.tsv"), out);
    for (const OwnerEntry& owner : owners) {
      const std::string ownerFolder = pw::JoinPath(folder, "p/" + std::to_string(owner.id));
      std::vector<OwnerEntry> entries;
      if (Counts(owner)) entries.push_back(owner);
      if (const auto aso = FindArchiveFile(ownerFolder, "aso.tsv")) {
        std::vector<std::string> persons;
        const std::vector<std::string> lines = ReadTableLines(*aso);
        for (std::size_t k = 0; k < lines.size(); ++k) {
          const TsvFields f = Tagged(lines[k], 32, *aso, k + 1);
          const std::vector<std::string> o = Fields(f);
          // Here columns 28 and 30 are left out, the person's flag and date.
          std::vector<std::string> n(o.begin(), o.begin() + 27);
          for (const int c : {29, 31, 32}) n.push_back(o[static_cast<std::size_t>(c - 1)]);
          OwnerEntry person;
          if (!LineRead(f, [&] { person = {f.Int(0), f.Flag(27), MonthNumber(f.Date(29))}; }))
            continue;
          persons.push_back(Join(n));
          if (Counts(person)) entries.push_back(person);
        }
        WriteTableLines(pw::JoinPath(ownerFolder, "aso25.tsv"), persons);
      }
      // An owner listed without a folder in the archive is passed over, since pu.tsv would have
      // nowhere to go.
      if (!entries.empty() && fs::is_directory(ownerFolder)) RebuildInsuranceBases(ownerFolder, entries);
    }
    return true;
  });
}

// Takes column 8 out of ledger2.tsv, giving ledger3.tsv, and writes pkpir.tsv from the rows dated
// 2010 or later whose column 8 begins with a character from '1' to 0x7F. "12" qualifies; an empty
// field, "0" or a first byte of 0x80 and above does not.
bool ConvertLedgerV31(const std::string& folder, const std::string& objectLine) {
  return Guarded([&] {
    for (const std::string& firm : ObjectFolders(folder, "frm.tsv", "b", objectLine)) {
      const auto ledger = FindArchiveFile(firm, "ledger2.tsv");
      if (!ledger) continue;
      std::vector<std::string> out, book;
      const std::vector<std::string> lines = ReadTableLines(*ledger);
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const TsvFields f = Tagged(lines[k], 72, *ledger, k + 1);
        std::vector<std::string> o = Fields(f);
        PackedDate date = 0;
        if (!LineRead(f, [&] { date = f.Date(1); })) continue;
        const auto first = o[7].empty() ? 0 : static_cast<unsigned char>(o[7][0]);
        if (date != 0 && PackedYear(date) >= 2010 && first >= '1' && first <= 0x7F)
          book.push_back(Join({o[1], o[6], o[0], o[7], o[43]}));
        // Done after the book row is built, because it moves every later column down by one: field
        // 43 would then be 42.
        o.erase(o.begin() + 7);
        out.push_back(Join(o));
      }
      WriteTableLines(pw::JoinPath(firm, "ledger3.tsv"), out);
      const std::string pkpir = pw::JoinPath(firm, "pkpir.tsv");
      // With no rows for the book, a pkpir.tsv already in the folder is removed, so that its old
      // contents are not taken for this ledger's.
      if (book.empty())
        RemoveFile(pkpir);
      else
        WriteTableLines(pkpir, book);
    }
    return true;
  });
}

void RegisterArchiveConversions() {
  // The object line is dropped here because this conversion goes through every firm of the list,
  // not a chosen one.
  RegisterArchiveConversion(2, -1, [](const std::string& folder, const std::string&) {
    return ConvertPayrollTablesV2(folder);
  });
  RegisterArchiveConversion(8, kOneOwner, ConvertLedgerV8);
  RegisterArchiveConversion(11, kOneOwner, ConvertDeductionRatiosV11);
  RegisterArchiveConversion(23, kOneFirm, ConvertOwnerHealthV23);
  RegisterArchiveConversion(24, kOneFirm, ConvertOwnerListV24);
  RegisterArchiveConversion(31, kOneOwner, ConvertLedgerV31);
}

}  // namespace kdx
