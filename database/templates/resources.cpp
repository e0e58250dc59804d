#include "database/templates/resources.h"

#include <initializer_list>
#include <utility>

#include "base/palette/markingentry.h"
#include "database/templates/interestrates.h"

namespace {

struct PaletteRow {
  const char* description;
  unsigned r, g, b;
};

// Every entry has its own background and black text.
std::vector<unsigned char> PaletteBytes(std::initializer_list<PaletteRow> rows) {
  std::vector<unsigned char> out;
  for (const auto& row : rows) {
    MarkingEntry e;
    e.description = row.description;
    e.SetColors(RGB(row.r, row.g, row.b), RGB(0, 0, 0));
    const auto record = e.ToRecord();
    out.insert(out.end(), record.begin(), record.end());
  }
  return out;
}

}  // namespace

std::vector<unsigned char> LoadProgramResource(std::string_view name) {
  if (name == "EEPAL")
    return PaletteBytes({{"umowa o pracę", 194, 253, 115},
                         {"umowa zlecenie", 151, 237, 255},
                         {"umowa o dzieło", 255, 253, 149},
                         {"prawa autorskie", 255, 202, 149},
                         {"archiwum", 228, 228, 228}});
  if (name == "DOCPAL")
    return PaletteBytes({{"dokument do weryfikacji", 254, 255, 193},
                         {"dokument zwerifikowany", 218, 243, 199},
                         {"zobowiązanie nieuregulowane", 255, 210, 202},
                         {"wierzytelność nieuregulowana", 203, 203, 235}});
  if (name == "IRATESL") return EncodeInterestRates(StatutoryInterestRates());
  if (name == "IRATEST") return EncodeInterestRates(TaxArrearsInterestRates());
  return {};
}
