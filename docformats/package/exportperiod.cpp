#include "docformats/package/exportperiod.h"

ExportRange InvoiceExportRange(const CMonth& booking, std::uint16_t rememberedMonth,
                               PackedDate rememberedLast, const CDate& today) {
  ExportRange range;
  if (booking.year() <= 2013) {
    range.first = FirstDayOfMonth(booking);
    range.last = LastDayOfMonth(booking);
    return range;
  }
  CMonth next = booking;
  next.AddMonths(1);
  range.last = CDate(next.year(), next.month(), 15);
  if (today < range.last) range.last = today;
  const CDate remembered(rememberedLast);
  if (MonthIndexFromMonth(booking) == rememberedMonth && !remembered.IsNull()) {
    range.first = remembered;
    range.first.AddDays(1);
    return range;
  }
  CMonth start = booking;
  if (!(booking.year() == 2014 && booking.month() == 1)) {
    const CMonth twoBefore = booking.MinusMonths(2);
    start = twoBefore.year() >= 2022 ? twoBefore : booking.MinusMonths(1);
  }
  range.first = FirstDayOfMonth(start);
  return range;
}

std::string PathFolderPart(const std::string& path) {
  const std::size_t at = path.find_last_of("/\\");
  if (at == std::string::npos || at == 0) return {};
  return path.substr(0, at);
}

std::string ProposedPackagePath(const std::string& lastFile, const std::string& commonDocuments,
                                const std::string& baseName) {
  std::string folder = PathFolderPart(lastFile);
  if (folder.empty()) folder = commonDocuments;
  return folder + "/" + baseName + ".xml";
}
