#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/dao.h"

// One invoice series offered in the series choice.
struct SeriesEntry {
  std::string name;      // at most 5 characters
  bool monthly = false;  // its latest period is numbered monthly
  bool used = false;     // it has documents in the year or later
};

// Every series whose latest document is not older than the year before, in
// descending name order, with the flags of its latest period.
std::vector<SeriesEntry> ReadSeriesList(platform::dao::CdbDatabase& db, int year);

// The numbering mode the series dialog shows for the series typed or chosen:
// an exactly named series of the list gives its mode, locked when it is used
// in the year; anything else yearly and free.
struct SeriesModeChoice {
  bool monthly = false;
  bool locked = false;
};
SeriesModeChoice SeriesModeFor(const std::vector<SeriesEntry>& list, std::string_view typed);

// The series dialog: the list, the series proposed, and the answer (series
// and monthly flag); false on Cancel. The invoicing windows install it.
using SeriesDialog =
    std::function<bool(const std::vector<SeriesEntry>& list, const std::string& proposed,
                       std::string& series, bool& monthly)>;
SeriesDialog SetSeriesDialog(SeriesDialog dialog);

// The series (and its numbering mode) the invoice window of a firm opens
// with: the remembered one at once when asked and used in the year, else as
// chosen in the series dialog (then remembered). False on Cancel, without a
// dialog or after a shown database error.
bool ChooseInvoiceSeries(std::int32_t firmId, int year, bool useRemembered, std::string& series,
                         std::uint8_t& monthly);
