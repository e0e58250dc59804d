#include "documents/imported/importeddoc.h"

#include <algorithm>

#include "platform/win/utf8.h"

void ImportResult::SetError(std::int32_t errorCode, std::string_view detail) {
  if (code != 0) return;
  code = errorCode;
  text.assign(platform::win::Utf8Prefix(detail, 64));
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
