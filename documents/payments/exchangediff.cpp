#include "documents/payments/exchangediff.h"

#include <algorithm>

#include "bank/currency/conversions.h"
#include "bank/currency/ratetext.h"
#include "base/app/appcontext.h"
#include "base/dates/clock.h"
#include "base/settings/profiles.h"
#include "docgen/rtf/makertfbyrtf.h"
#include "platform/win/folders.h"

namespace exchangediff_impl {

std::string Amount(CAmount a) { return a.FormatEx(true, 2, true, false, true); }
std::string ShortDate(PackedDate d) { return d ? FormatPackedDate(d) : std::string(); }

}  // namespace exchangediff_impl

using namespace exchangediff_impl;

bool HasRate(std::int32_t storedRate) { return IsPositiveRate(storedRate); }

ExchangeAmounts ComputeExchangeAmounts(const ExchangeDiffContext& c, const ExchangePayment& p,
                                       const std::string& documentCurrency) {
  ExchangeAmounts a;
  a.base = p.amount;
  if (c.netBasis) {
    if (p.currency == documentCurrency && p.amount == c.gross) {
      a.base = c.net;
    } else if (!c.gross.IsZero()) {
      CAmount scaled = MultiplyAmountByDouble(p.amount, c.net.Ratio(c.gross));
      a.base = scaled.Round(2);
    }
  }
  a.hasPln1 = HasRate(p.eventRate);
  a.hasPln2 = HasRate(p.paymentRate);
  if (a.hasPln1) a.pln1 = AmountToPlnAtRate(a.base, p.eventRate, true);
  if (a.hasPln2) a.pln2 = AmountToPlnAtRate(a.base, p.paymentRate, true);
  if (a.hasPln1 && a.hasPln2) a.difference = a.pln2 - a.pln1;
  return a;
}

std::vector<ExchangeVoucherField> ExchangeVoucherFields(const ExchangeDiffContext& c,
                                                        const ExchangePayment& p,
                                                        const std::string& documentCurrency,
                                                        PackedDate eventDate) {
  const ExchangeAmounts a = ComputeExchangeAmounts(c, p, documentCurrency);
  CAmount diff = a.difference;
  bool negative = false;
  if (c.taxBook && diff.IsNegative()) {
    negative = true;
    diff = diff.Negate();
  }
  const PackedDate today = GetToday().ToPacked();
  PackedDate voucherDate = today;
  if (p.date)
    voucherDate = std::min(today, PackedLastDayOfMonth(PackedYear(p.date), PackedMonth(p.date)));
  std::string posting = "przychód";
  if (c.taxBook) posting = negative == c.revenue ? "pozostałe wydatki" : "pozostałe przychody";
  return {
      {"NAZWA_FIRMY", c.firmName},
      {"ADRES_FIRMY", c.firmAddress},
      {"NIP_FIRMY", c.firmNip},
      {"DATA", ShortDate(voucherDate)},
      {"RODZAJ", c.revenue ? "przychodu" : "kosztu"},
      {"DATA_DOK", ShortDate(c.documentDate)},
      {"NR_DOWODU", c.number},
      {"NAZWA_KONTRAHENTA", c.contractorName},
      {"ADRES_KONTRAHENTA", c.contractorAddress},
      {"NIP_KONTRAHENTA", c.contractorNip},
      {"DATA_PLAT", ShortDate(p.date)},
      {"KWOTA_PLAT", Amount(p.amount)},
      {"KWOTA_UWZGL", Amount(a.base)},
      {"WALUTA", p.currency},
      {"DATA_ZDARZENIA", ShortDate(eventDate)},
      {"KURS_WALUTY_1", FormatExchangeRate(p.eventRate)},
      {"KURS_WALUTY_2", FormatExchangeRate(p.paymentRate)},
      {"KWOTA_PLN_1", Amount(a.pln1)},
      {"KWOTA_PLN_2", Amount(a.pln2)},
      {"ROZNICA_KURSOWA", Amount(diff)},
      {"DEKRETACJA", posting},
  };
}

bool PrintExchangeDifference(const ExchangeDiffContext& c, const ExchangePayment& p,
                             const std::string& documentCurrency, PackedDate eventDate) {
  CMakeRtfByRtf rtf("Różnica kursowa");
  const std::string path = platform::win::JoinPath(
      platform::win::JoinPath(GetDatabaseFolder(), "TEMPLATE"), "RoznicaKursowa2.rtf");
  if (!rtf.Open(path)) return false;
  for (const ExchangeVoucherField& f : ExchangeVoucherFields(c, p, documentCurrency, eventDate))
    rtf.SetField(f.name, f.value);
  return rtf.Make();
}

bool ExchangeNetBasis(std::int32_t firmId) {
  return GetIniInt(false, firmId, "XchgDiff", "ExclVAT", 0) != 0;
}
