#include "vatdeclarations/info/inforows.h"

#include <algorithm>

#include "base/msgbox/msgbox.h"
#include "base/validators/countries.h"

namespace {

// Byte-wise order of (key, triangular).
bool KeyLess(const std::string& a, std::uint8_t ta, const std::string& b, std::uint8_t tb) {
  const int c = a.compare(b);
  return c < 0 || (c == 0 && ta < tb);
}

std::string TwoDecimals(CAmount a) { return a.FormatEx(true, 2, true, false, true); }

}  // namespace

std::string VatUeKeyOf(std::string_view text) {
  std::string key;
  for (char c : text)
    if (c != ' ') key += c;
  if (key.size() > kVatUeKeyLength) key.resize(kVatUeKeyLength);
  return key;
}

void VatUeRowList::Add(std::string_view text, CAmount amount, std::uint8_t triangular,
                       std::string_view source) {
  const std::string key = VatUeKeyOf(text);
  auto at = std::lower_bound(rows_.begin(), rows_.end(), key,
                             [triangular](const VatUeRow& r, const std::string& k) {
                               return KeyLess(r.key, r.triangular, k, triangular);
                             });
  if (at != rows_.end() && at->key == key && at->triangular == triangular) {
    at->amount += amount;
    sources_.Note(key, triangular, source);
    return;
  }
  if (rows_.size() >= kVatUeRowCapacity) throw COverflowException();
  rows_.insert(at, VatUeRow{key, triangular, amount});
  sources_.Note(key, triangular, source);
}

void VatUeRowList::RoundAmounts() {
  for (VatUeRow& r : rows_) r.amount.Round(0);
}

std::string EuInfoKeyFault(std::string_view key, int part, int year) {
  std::string country, number;
  SplitVatUeKey(std::string(key), country, number);
  if (country.empty()) return "numer bez kodu państwa członkowskiego Unii Europejskiej";
  if (country == "PL")
    return "to polski numer, a informacja wykazuje kontrahentów z innych państw członkowskich";
  if (country == "GB")
    return year >= 2021 ? "od 1 stycznia 2021 r. Wielka Brytania nie jest państwem członkowskim "
                          "(towary z Irlandii Północnej i do niej wykazuje się z kodem XI)"
                        : std::string();
  if (country == "XI") {
    if (year < 2021) return "kod XI (Irlandia Północna) obowiązuje od 1 stycznia 2021 r.";
    if (part == 2)
      return "usługi dla kontrahenta z Irlandii Północnej są usługami dla Wielkiej Brytanii: XI "
             "należy do unijnego systemu VAT tylko w zakresie towarów";
    return {};
  }
  if (!IsEuVatPrefix(country))
    return "kod " + country + " nie jest kodem państwa członkowskiego Unii Europejskiej (Grecja: EL)";
  return {};
}

std::string EuInfoKeyRefusal(const std::string& key, int part, const std::string& source,
                             const std::string& fault) {
  static const char* const kParts[3] = {"C (dostawy towarów)", "D (nabycia towarów)",
                                        "E (usługi)"};
  return "Numer kontrahenta \"" + key + "\" w części " + kParts[part] + ": " + fault + "." +
         (source.empty() ? std::string() : "\nPochodzi z: " + source + ".") +
         "\nPopraw numer kontrahenta lub dokument.";
}

void TellEuInfoKeyRefused(const std::string& text) { MsgBox(text, MB_OK | MB_ICONEXCLAMATION); }

void SplitVatUeKey(const std::string& key, std::string& country, std::string& number) {
  auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (key.size() >= 2 && capital(key[0]) && capital(key[1])) {
    country = key.substr(0, 2);
    number = key.substr(2);
  } else {
    country.clear();
    number = key;
  }
}

std::string ShownVatUeKey(const std::string& key) {
  std::string country, number;
  SplitVatUeKey(key, country, number);
  return country.empty() ? number : country + " " + number;
}

bool AskVatUekMismatch(const std::string& text) {
  return MsgBox(text, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) == IDYES;
}

std::size_t VatUekRowList::Find(const std::string& key, std::uint8_t triangular,
                                bool& found) const {
  auto at = std::lower_bound(rows_.begin(), rows_.end(), key,
                             [triangular](const VatUekRow& r, const std::string& k) {
                               return KeyLess(r.key, r.triangular, k, triangular);
                             });
  found = at != rows_.end() && at->key == key && at->triangular == triangular;
  return static_cast<std::size_t>(at - rows_.begin());
}

VatUekRow& VatUekRowList::Insert(std::size_t at) {
  if (rows_.size() >= kVatUeRowCapacity) throw COverflowException();
  return *rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), VatUekRow());
}

void VatUekRowList::AddCurrent(std::string_view text, CAmount amount, std::uint8_t triangular,
                               std::string_view source) {
  const std::string key = VatUeKeyOf(text);
  bool found = false;
  const std::size_t at = Find(key, triangular, found);
  if (found) {
    rows_[at].flags |= VatUekRow::kIs;
    rows_[at].isAmount += amount;
    sources_.Note(key, triangular, source);
    return;
  }
  VatUekRow& r = Insert(at);
  r.key = key;
  r.triangular = triangular;
  r.flags = VatUekRow::kIs;
  r.isAmount = amount;
  sources_.Note(key, triangular, source);
}

bool VatUekRowList::ApplyFiledRow(const VatUekRow& r, bool noCheck, const VatUekMismatchAsk& ask) {
  bool found = false;
  const std::size_t at = Find(r.key, r.triangular, found);
  const char* tri = r.triangular ? "" : "nie-";
  if (found) {
    VatUekRow& f = rows_[at];
    if (!noCheck && !AmountEquals(r.wasAmount, f.wasAmount) &&
        !ask("Znaleziono korektę niezgodną z VAT-UE:\nDla kontrahenta " + r.key +
             " i transakcji " + tri + "trójstronnych kwota w wierszu \"było\" wynosi " +
             TwoDecimals(r.wasAmount) + ", a powinna wynosić " + TwoDecimals(f.wasAmount) +
             ".\nCzy mimo to kontynuować?"))
      return false;
    if (r.HasIs()) {
      f.flags = VatUekRow::kWas;
      f.wasAmount = r.isAmount;
    } else {
      f.flags = 0;
      f.wasAmount = CAmount();
    }
    return true;
  }
  if (!noCheck && r.HasWas() &&
      !ask("Znaleziono korektę niezgodną z VAT-UE:\nDla kontrahenta " + r.key + " i transakcji " +
           tri + "trójstronnych wiersz \"było\" powinien być pusty, a nie jest.\nCzy mimo to "
                 "kontynuować?"))
    return false;
  if (r.HasIs()) {
    VatUekRow& n = Insert(at);
    n.key = r.key;
    n.triangular = r.triangular;
    n.flags = VatUekRow::kWas;
    n.wasAmount = r.isAmount;
  }
  return true;
}

bool VatUekRowList::ApplyFiled(const VatUekRow& row, bool noCheck, const VatUekMismatchAsk& ask) {
  if (!(row.flags & VatUekRow::kIsTriangularFlipped)) return ApplyFiledRow(row, noCheck, ask);
  VatUekRow was = row;
  was.flags = VatUekRow::kWas;
  if (!ApplyFiledRow(was, noCheck, ask)) return false;
  VatUekRow is = row;
  is.triangular = static_cast<std::uint8_t>(!row.triangular);
  is.flags = VatUekRow::kIs;
  is.wasAmount = CAmount();
  return ApplyFiledRow(is, noCheck, ask);
}

void VatUekRowList::Finish() {
  for (VatUekRow& r : rows_) r.isAmount.Round(0);
  std::erase_if(rows_, [](const VatUekRow& r) {
    const int sides = r.flags & (VatUekRow::kWas | VatUekRow::kIs);
    return sides == 0 || (sides == (VatUekRow::kWas | VatUekRow::kIs) &&
                          AmountEquals(r.wasAmount, r.isAmount));
  });
  for (std::size_t i = 1; i < rows_.size();) {
    VatUekRow& earlier = rows_[i - 1];
    const VatUekRow& later = rows_[i];
    if (later.key != earlier.key) {
      ++i;
      continue;
    }
    if (!earlier.HasWas() && !later.HasIs()) {
      earlier.triangular = 1;
      earlier.flags = 7;
      earlier.wasAmount = later.wasAmount;
    } else if (!earlier.HasIs() && !later.HasWas()) {
      earlier.flags = 7;
      earlier.isAmount = later.isAmount;
    } else {
      ++i;
      continue;
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void VatUekRowList::RemoveAt(std::size_t index) {
  if (index < rows_.size()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
}

void VatUekRowList::Append(const VatUekRow& row) {
  if (rows_.size() >= kVatUeRowCapacity) throw COverflowException();
  rows_.push_back(row);
}

bool IsVatUeBandedRow(std::size_t index, std::size_t bandStart, std::size_t bandSize) {
  if (bandStart == 0 || index < bandStart || bandSize == 0) return false;
  return ((index - bandStart) / bandSize) % 2 == 0;
}

bool IsOddBandRow(std::size_t index, std::size_t bandSize) {
  return bandSize != 0 && (index / bandSize) % 2 == 1;
}
