#include "invoicing/model/clipinvoice.h"

#include <algorithm>

#include "bank/currency/conversions.h"
#include "base/text/compose.h"

namespace {

constexpr const char* kPaymentMethods[] = {"gotówka",    "przelew",         "czek",
                                           "kompensata", "karta płatnicza", "za pobraniem"};

int RateIndex(std::uint8_t code) { return code < 12 ? code : 0; }

// value x r / (10000 + r) for gross prices, x r / 10000 for net ones, rounded
// to two decimals half away from zero.
CAmount VatOf(CAmount value, CRatio rate, bool gross) {
  if (value.IsNull()) return CAmount::Null();
  CAmount v = value;
  if (gross) return v.MulDiv(rate.GetValue(), static_cast<std::uint16_t>(10000 + rate.GetValue())).Round(2);
  return v.MulRatio(rate).Round(2);
}

// a x b / c exactly, truncated to ten-thousandths; null on null or overflow.
CAmount ScaleAmount(CAmount a, CAmount b, CAmount c) {
  if (a.IsNull() || b.IsNull() || c.IsNull() || c.IsZero()) return CAmount::Null();
  const __int128 p = static_cast<__int128>(a.GetRaw()) * b.GetRaw() / c.GetRaw();
  if (p > INT64_MAX || p <= CAmount::kNullRaw) return CAmount::Null();
  return CAmount::FromRaw(static_cast<std::int64_t>(p));
}

}  // namespace

void AdvEntry::Set(PackedDate d, std::int16_t k, std::int32_t n, std::string_view sfx,
                   std::string_view ser, std::string_view ksef) {
  date = d;
  kind = k;
  number = n;
  suffix = sfx;
  series = ser;
  ksefNumber = ksef;
}

int AdvEntry::Compare(const AdvEntry& a, const AdvEntry& b) {
  const auto da = static_cast<std::int32_t>(a.date), db = static_cast<std::int32_t>(b.date);
  if (da != db) return da < db ? -1 : 1;
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  if (a.number != b.number) return a.number < b.number ? -1 : 1;
  return 0;
}

std::string AdvEntryFullNumber(const AdvEntry& entry) {
  return std::to_string(entry.number) + AppendSlashPart(entry.suffix, entry.series);
}

void AdvList::InsertSorted(AdvEntry entry) {
  auto at = std::find_if(entries_.begin(), entries_.end(),
                         [&](const AdvEntry& e) { return AdvEntry::Compare(e, entry) > 0; });
  entries_.insert(at, std::move(entry));
}

int PaymentMethodCount() { return 6; }

std::string PaymentMethodName(int index) {
  if (index < 0 || index >= PaymentMethodCount()) return {};
  return kPaymentMethods[index];
}

const char* ShipDateKindLabel(int kind) {
  static const char* const kLabels[8] = {"Data dokonania dostawy towarów:", "Data zakończenia dostawy towarów:",
                                         "Data wykonania usługi:",          "Data dostawy towarów i wykonania usługi:",
                                         "Data otrzymania zapłaty:",        "Data powstania obowiązku podatkowego:",
                                         "Data otrzymania zaliczki:",       "Data dostawy:"};
  return kLabels[kind < 0 || kind > 7 ? 7 : kind];
}

std::string ClipInvoice::FullNumber() const {
  return std::to_string(number) + AppendSlashPart(suffix, series);
}

bool ClipInvoice::ShipMonthlyValue() const { return issueDate.year() < 2014 && shipMonthly != 0; }

void ClipInvoice::AllocLines(int n) { lines.assign(static_cast<std::size_t>(std::max(n, 0)), InvLine{}); }

void ClipInvoice::ComputeTotals(const VatRateTable& rates, CAmount& gross, CAmount& net,
                                RateSummary& rows, CAmount& art100, int* quantityDecimals) const {
  gross = net = art100 = CAmount();
  rows = RateSummary{};
  int decimals = 0;
  const bool margin = IsMarginInvoice();
  // A margin document's prices are what the buyer pays, its tax within the
  // margin, whatever its price flag says (art. 119 ust. 1, art. 120 ust. 4).
  const bool pricedGross = grossPricing || margin;
  bool grossAdded = false;
  for (const InvLine& line : lines) {
    const int code = RateIndex(line.rateCode);
    const CAmount value = line.Value();
    rows[code].value += value;
    if (line.rateCode == 9 && line.art100) art100 += value;
    CAmount marginPart;
    if (margin) marginPart = std::min(line.PurchaseValue(), value);
    if (pricedGross) {
      gross += value;
      grossAdded = true;
      if (margin) {
        rows[code].value -= marginPart;
        rows[9].value += marginPart;
      }
    } else if (reverseCharge) {
      gross += value;
      grossAdded = true;
    }
    if (taxByItem && !reverseCharge) {
      const CAmount vat = VatOf(margin ? value - marginPart : value, rates[code], pricedGross);
      rows[code].vat += vat;
      if (!pricedGross) {
        gross += value + vat;
        grossAdded = true;
      }
    }
    decimals = std::max(decimals, line.QuantityDecimals());
  }
  if (quantityDecimals) *quantityDecimals = decimals;
  if (!taxByItem && !reverseCharge)
    for (int c = 0; c < 12; ++c) rows[c].vat = VatOf(rows[c].value, rates[c], pricedGross);
  if (!grossAdded)
    for (const RateRow& row : rows) gross += row.value + row.vat;
  net = gross;
  for (const RateRow& row : rows) net -= row.vat;
  const auto rowGross = [&](const RateRow& row) { return pricedGross ? row.value : row.value + row.vat; };
  if (type == 0 && typex == 2 && advanceRowsKnown) {
    // The final invoice: what the order's rates still owe after the
    // advances, VAT as the order's VAT less the advances' (art. 106f ust. 3).
    for (int c = 0; c < 12; ++c) {
      RateRow& row = rows[c];
      const CAmount left = rowGross(row) - advanceRows[c].value;
      row.vat -= advanceRows[c].vat;
      row.value = pricedGross ? left : left - row.vat;
    }
  } else if (IsAdvanceOrSettlement() && advanceAmount != gross) {
    // The amount's share of each rate's gross value (art. 106f ust. 1 pkt
    // 4), the last rate taking the rounding so that the shares make the
    // amount.
    int last = -1;
    for (int c = 0; c < 12; ++c)
      if (!rowGross(rows[c]).IsZero()) last = c;
    CAmount shared;
    for (int c = 0; c < 12; ++c) {
      RateRow& row = rows[c];
      CAmount x;
      if (!advanceAmount.IsZero() && !gross.IsZero())
        x = c == last ? advanceAmount - shared : ScaleAmount(rowGross(row), advanceAmount, gross).Round(2);
      shared += x;
      const CRatio r = rates[c];
      const CAmount vat = !x.IsZero() && r.GetValue() > 0 ? VatOf(x, r, true) : CAmount();
      row.vat = vat;
      row.value = pricedGross ? x : x - vat;
    }
  }
  for (RateRow& row : rows) row.vatPln = ConvertAmountToCurrency(row.vat, currency);
}

CAmount ClipInvoice::SettlementDue(CAmount gross) const {
  for (const RateRow& row : advanceRows) gross -= row.value;
  return gross;
}

int FaLatestVariant() { return 3; }

namespace {
int FaIndex(int index) { return index <= 0 ? 0 : index >= 2 ? 2 : 1; }
}  // namespace

// The values of schemat_FA(1)_v1-0E.xsd, schemat_FA(2)_v1-0E.xsd and
// schemat_FA(3)_v1-0E.xsd (crd.gov.pl); FA (2) and FA (3) share the type
// definitions of 2022/01/05.
std::string FaSystemCode(int index) {
  static const char* const kCodes[] = {"FA (1)", "FA (2)", "FA (3)"};
  return kCodes[FaIndex(index)];
}
std::string FaSchemaVersionText(int) { return "1-0E"; }
std::string FaVariantText(int index) { return std::to_string(FaIndex(index) + 1); }
std::string FaSchemaNamespace(int index) {
  static const char* const kNamespaces[] = {"http://crd.gov.pl/wzor/2021/11/29/11089/",
                                            "http://crd.gov.pl/wzor/2023/06/29/12648/",
                                            "http://crd.gov.pl/wzor/2025/06/25/13775/"};
  return kNamespaces[FaIndex(index)];
}
std::string FaTypesNamespace(int index) {
  return FaIndex(index) >= 1
             ? "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/01/05/eD/DefinicjeTypy/"
             : "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2021/06/09/eD/DefinicjeTypy/";
}
