/*
 * Builds the list of periods a PIT-11 can be made for in one year, and turns the chosen row into a
 * period and a number. ListPit11Periods reads the register rows, merges those with equal dates,
 * then walks them in date order and puts an offered period into each gap and after the last one.
 * It gets each number from the stored XML through ReadInformationNumber. The largest of them goes
 * back to the caller, who hands it to Pit11ChoiceOfRow.
 */
#include "employertax/pit11/pit11periods.h"

#include <algorithm>
#include <charconv>

#include "base/text/numbers.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/register/edekregister.h"
#include "platform/dao/dao.h"

namespace dao = platform::dao;

std::uint8_t ReadInformationNumber(const std::string& xml) {
  XmlDomDocument dom;
  if (!dom.LoadXml(xml)) return 1;
  const _xmlNode* node = dom.FindElementByLocalName("P_5");
  if (!node) return 1;
  const std::string text = XmlFromDomNode(node, true).GetText();
  // from_chars does not skip leading blanks, so the loop below steps over spaces first. Parsing
  // stops at the first character that is no digit: " 3 " gives 3.
  long value = 0;
  const char* begin = text.data();
  while (begin < text.data() + text.size() && *begin == ' ') ++begin;
  std::from_chars(begin, text.data() + text.size(), value);
  return static_cast<std::uint8_t>(value);
}

bool ListPit11Periods(std::int32_t firmId, std::int32_t employeeId, int year, PackedDate today,
                      std::vector<Pit11Period>& rows, int& largestNumber) {
  const PackedDate first = MakePackedDate(year, 1, 1), last = MakePackedDate(year, 12, 31);
  std::vector<Pit11Period> stored;
  try {
    DbRef db;
    OpenRegisterDatabase(db, 0, firmId);
    // Only the thru date is tested against the year. The employee is matched by the hex text of
    // the id, in either letter case.
    dao::CdbRecordset rs = db.GetDatabase()->OpenRecordset(
        "SELECT from_date, thru_date, status, doc FROM " + EdekRegisterTableName() +
            " WHERE lower(sub) = lower(?) AND symbol = ? AND thru_date >= ? AND thru_date <= ? ORDER BY thru_date",
        dao::dbOpenSnapshot, dao::dbForwardOnly,
        {dao::Variant(FormatHex(employeeId)),
         dao::Variant("PIT-11"), dao::Variant(static_cast<std::int32_t>(first)),
         dao::Variant(static_cast<std::int32_t>(last))});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      Pit11Period p;
      p.from = static_cast<PackedDate>(LongFromVariant(rs.GetField("from_date")));
      p.thru = static_cast<PackedDate>(LongFromVariant(rs.GetField("thru_date")));
      const int status = ShortFromVariant(rs.GetField("status"));
      // A sending whose answer is not known may have been filed: offered as
      // a correction, never as a new information, and shown as unknown.
      p.sent = IsFiledEdekStatus(status);
      p.unknown = IsUnknownEdekStatus(status);
      // A period is as filed as its most filed row.
      const auto rank = [](const Pit11Period& r) { return r.sent ? (r.unknown ? 1 : 2) : 0; };
      const auto same = std::find_if(stored.begin(), stored.end(), [&p](const Pit11Period& s) {
        return s.from == p.from && s.thru == p.thru;
      });
      // Leaves before the document is fetched and parsed, so a row that cannot win costs no XML
      // work. A filed row (2) replaces one with an unknown answer (1) or an unsent one (0); on a
      // tie the row read first stays.
      if (same != stored.end() && rank(*same) >= rank(p)) continue;
      std::string doc;
      TextFromVariant(rs.GetField("doc"), doc);
      p.number = ReadInformationNumber(doc);
      if (same != stored.end())
        *same = p;
      else
        stored.push_back(p);
    }
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  std::vector<Pit11Period> out;
  int largest = 0;
  // next is the first day not yet covered. With one stored period of 1 to 31 March, the loop
  // offers 1 January to the end of February and leaves next at 1 April.
  PackedDate next = first;
  for (const Pit11Period& p : stored) {
    if (next < p.from) {
      PackedDate before = p.from;
      PackedDateAddDays(before, -1);
      out.push_back({next, before, 0, false});
    }
    out.push_back(p);
    // Unsent rows count here too, so a new information never takes a number found in the list.
    largest = std::max<int>(largest, p.number);
    next = p.thru;
    PackedDateAddDays(next, 1);
  }
  // A past year is offered up to 31 December, the current one up to today, a future one not at
  // all. Nothing is added when the stored periods already reach the end day.
  if (PackedYear(today) >= year) {
    const PackedDate end = PackedYear(today) > year ? last : today;
    if (!(end < next)) out.push_back({next, end, 0, false});
  }
  std::stable_sort(out.begin(), out.end(), [](const Pit11Period& a, const Pit11Period& b) { return a.thru < b.thru; });
  // The caller's variables are set only here, so a read error leaves both as they were.
  rows = std::move(out);
  largestNumber = largest;
  return true;
}

// With 2 as the largest number, a sent row numbered 1 gives correction 1, and an unsent row gives
// a new information numbered 3.
Pit11PeriodChoice Pit11ChoiceOfRow(const Pit11Period& row, int largestNumber) {
  return {row.from, row.thru, row.sent, row.sent ? row.number : largestNumber + 1};
}
