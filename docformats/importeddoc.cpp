#include "docformats/importeddoc.h"

#include <algorithm>

#include "base/dates/month.h"
#include "platform/win/utf8.h"
#include "vatrates/rates/vatrates.h"

void ImportResult::SetError(std::int32_t errorCode, std::string_view detail) {
  if (code != 0) return;
  code = errorCode;
  text.assign(platform::win::Utf8Prefix(detail, 64));
}

void ImportResult::SetUnreadValue(std::string_view line) {
  if (unread) return;
  unread = true;
  code = 12;
  text.assign(line);
}

std::string ImportResult::Describe() const {
  static const char* const kPatterns[] = {
      "",
      "nieokreślony dzień zdarzenia gospodarczego",
      "brak pola <kwota zapisu>",
      "niewłaściwy rodzaj konta",
      "niewłaściwe słowo na wejściu: '%s'",
      "nie zgadza się typ/nie znaleziono konta o numerze: '%s'",
      "miesiąc rejestracji tego dokumentu to %s",
      "miesiąc rejestracji tego dokumentu to zamknięty %s",
      "niepoprawny NIP",
      "wpisy do rejestrów niezgodne z dekretacją",
      "niewłaściwa skala VAT lub błędna kwota VAT",
      "wpis do księgi będzie błędny, bo nie znamy wartości zamówienia",
  };
  if (code >= 12 || code < 0) return text;
  std::string out = kPatterns[code];
  const std::size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, text);
  return out;
}

ImportedDocument::ImportedDocument(const DocRecord& doc, std::vector<DocPayment> pays,
                                   const ImportResult& res)
    : document(doc), payments(std::move(pays)), result(res) {
  std::stable_sort(payments.begin(), payments.end(),
                   [](const DocPayment& a, const DocPayment& b) { return a.date < b.date; });
}

namespace {

// Within 2.00 points of a rate (hundredths of a percent against a CRatio).
bool NearRate(std::uint16_t rate, CRatio target) {
  const int diff = static_cast<int>(rate) - target.GetValue();
  return diff >= -200 && diff <= 200;
}

}  // namespace

void DistributeVatLines(DocRecord& doc, ImportResult& result, bool flatRateFarmer,
                        std::vector<ImportVatLine>& lines) {
  if (lines.empty()) return;
  std::stable_sort(lines.begin(), lines.end(),
                   [](const ImportVatLine& a, const ImportVatLine& b) { return a.rate > b.rate; });
  if (flatRateFarmer) {
    for (const ImportVatLine& l : lines) {
      doc.netFarmer += l.net;
      doc.vatFarmer += l.vat;
    }
    if (!doc.EnsureVatRateEra()) result.SetError(10, "");
    return;
  }
  std::size_t next = 0;
  bool checked = false;
  bool ok = true;
  if (lines[0].rate > 1800) {
    doc.netBasic = lines[0].net;
    doc.vatBasic = lines[0].vat;
    ok = doc.EnsureVatRateEra();
    checked = true;
    next = 1;
  }
  CAmount highNet, highVat;
  for (; next < lines.size() && lines[next].rate >= 1199; ++next) {
    highNet += lines[next].net;
    highVat += lines[next].vat;
  }
  const auto scale = static_cast<std::uint8_t>(doc.GetVatRateEra());
  const struct {
    std::uint8_t code;
    CAmount DocRecord::*net;
    CAmount DocRecord::*vat;
  } slots[] = {
      {vatcode::kReduced, &DocRecord::netReduced, &DocRecord::vatReduced},
      {vatcode::kSuperReduced, &DocRecord::netSuperReduced, &DocRecord::vatSuperReduced},
      {vatcode::kTaxi, &DocRecord::netTaxi, &DocRecord::vatTaxi},
  };
  for (const auto& slot : slots) {
    if (next >= lines.size()) break;
    if (!NearRate(lines[next].rate, VatRateForCode(slot.code, scale))) continue;
    doc.*slot.net = lines[next].net;
    doc.*slot.vat = lines[next].vat;
    ++next;
  }
  if (!checked || !ok) {
    ok = doc.EnsureVatRateEra();
  }
  doc.netBasic += highNet;
  doc.vatBasic += highVat;
  for (; next < lines.size(); ++next) {
    doc.netBasic += lines[next].net;
    doc.vatBasic += lines[next].vat;
  }
  if (!ok) result.SetError(10, "");
}

void ApplyAccountAndDescription(const AccountFinder& find, DocRecord& doc, ImportResult& result) {
  if (!doc.account.empty()) {
    AcctEntry entry;
    if (!find(doc.account, entry)) {
      result.SetError(5, doc.account);
    } else if (entry.kind != doc.group) {
      result.SetError(3, doc.account);
      doc.SetAccount("");
    } else if (doc.description.empty()) {
      doc.SetDescription(entry.name);
    }
  }
  if (!doc.description.empty()) return;
  static const struct {
    std::uint8_t group, subKind;  // 0: any sub-kind
    const char* text;
  } kLabels[] = {
      {1, 1, "sprzedaż towarów/usług"}, {1, 2, "pozostałe przychody"},
      {2, 0, "zakup towarów handlowych"}, {3, 0, "koszty uboczne zakupu"},
      {4, 1, "pozostałe wydatki"},       {4, 3, "pozostałe wydatki"},
      {4, 2, "wynagrodzenie"},
  };
  for (const auto& l : kLabels)
    if (l.group == doc.group && (l.subKind == 0 || l.subKind == doc.subKind)) {
      doc.SetDescription(l.text);
      return;
    }
}

void ApplyAccountAndDescription(AcctLookup& accounts, DocRecord& doc, ImportResult& result) {
  ApplyAccountAndDescription(
      [&accounts](std::string_view number, AcctEntry& entry) { return accounts.Find(entry, number); },
      doc, result);
}

std::string StripBlanks(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ' ') out += c;
  return out;
}

bool IsTrueText(std::string_view text) { return text == "1" || text == "true" || text == "TRUE"; }
