#include "zus/health/averagewage.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/app/vendorserver.h"
#include "base/msgbox/msgbox.h"

namespace {

constexpr int kFirstYear = 2021;
constexpr int kLastYear = 2027;
using Table = std::array<CAmount, kLastYear - kFirstYear + 1>;

Table BuiltIn() {
  return {CAmount::FromParts(6221, 400), CAmount::FromParts(6965, 9400), CAmount::FromParts(7767, 8500),
          CAmount::FromParts(8549, 1800), CAmount(), CAmount(), CAmount()};
}

Table& Entries() {
  static Table table = BuiltIn();
  return table;
}

}  // namespace

bool ParseAverageWageAnswer(const std::string& answer, CAmount& pay) {
  const std::size_t first = answer.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  const std::size_t last = answer.find_last_not_of(" \t\r\n");
  const std::string digits = answer.substr(first, last - first + 1);
  if (digits.empty() || digits.size() > 9) return false;
  std::int64_t grosze = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    grosze = grosze * 10 + (c - '0');
  }
  if (grosze == 0) return false;
  pay = CAmount::FromRaw(grosze * 100);
  return true;
}

CAmount GetAverageWageQ4(int year, bool& known) {
  known = true;
  Table& table = Entries();
  if (year >= kFirstYear && year <= kLastYear) {
    CAmount& entry = table[static_cast<std::size_t>(year - kFirstYear)];
    if (entry.IsZero()) {
      CAmount fetched;
      if (ParseAverageWageAnswer(HttpGetFromVendorServer("/AvgPay.php?year=%d", year), fetched)) entry = fetched;
    }
    if (entry > CAmount()) return entry;
  }
  for (int y = std::min(year - 1, kLastYear); y >= kFirstYear; --y) {
    const CAmount entry = table[static_cast<std::size_t>(y - kFirstYear)];
    if (entry > CAmount()) {
      known = false;
      MsgBox(FormatString("Ta wersja programu nie zna przeciętnego wynagrodzenia w 4. kwartale %1 r. (użyj "
                          "nowszej).\nW obliczeniach przyjęte będzie przeciętne wynagrodzenie w 4. kwartale %2 r.",
                          {std::to_string(year), std::to_string(y)}),
             MB_ICONWARNING);
      return entry;
    }
  }
  // Before the first quarter the table holds: the first one.
  known = year == kFirstYear;
  return table[0];
}

void ResetAverageWageTable() { Entries() = BuiltIn(); }
