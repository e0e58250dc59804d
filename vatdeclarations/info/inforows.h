#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/amount/amount.h"
#include "base/validators/euvat.h"

// The row lists of the EU information returns: VAT-UE (every edition) and the
// VAT-UEK correction. Rows are kept sorted by (key, triangular), a list holds
// at most 1024 rows and a key at most 15 characters.

inline constexpr const char* kTooManyRowsText =
    "Jest zbyt wiele pozycji - nie mieszczą się w pamięci";

// Shows a refusal of EuInfoKeyRefusal (the exclamation box).
void TellEuInfoKeyRefused(const std::string& text);

// Thrown when a row list (or a list of the OSS return) is full; the
// computation that fills it catches it and tells kTooManyRowsText.
struct COverflowException {};
using ViuOverflow = COverflowException;

inline constexpr std::size_t kVatUeRowCapacity = 1024;
inline constexpr std::size_t kVatUeKeyLength = 15;

// The text without blanks, cut to a key's 15 characters.
std::string VatUeKeyOf(std::string_view text);

// One row of a VAT-UE part.
struct VatUeRow {
  std::string key;  // country prefix and number, no blanks
  std::uint8_t triangular = 0;
  CAmount amount;
};

// The first document each row of a list came from, as a refusal names it
// ("dokument FV 1/2025 z 10.01.2025, kontrahent ..."); none for a stored row.
class RowSources {
 public:
  void Note(const std::string& key, std::uint8_t triangular, std::string_view source) {
    if (!source.empty()) sources_.try_emplace({key, triangular}, source);
  }
  std::string Of(const std::string& key, std::uint8_t triangular) const {
    const auto at = sources_.find({key, triangular});
    return at == sources_.end() ? std::string() : at->second;
  }
  void Clear() { sources_.clear(); }

 private:
  std::map<std::pair<std::string, std::uint8_t>, std::string> sources_;
};

class VatUeRowList {
 public:
  // Adds the amount to the row of (key without blanks, triangular), or inserts
  // the row in order (with its source); COverflowException when a new row
  // does not fit.
  void Add(std::string_view key, CAmount amount, std::uint8_t triangular,
           std::string_view source = {});
  // Every amount to whole złoty, half away from zero.
  void RoundAmounts();
  void Clear() {
    rows_.clear();
    sources_.Clear();
  }
  std::string SourceOf(const VatUeRow& r) const { return sources_.Of(r.key, r.triangular); }

  std::size_t Count() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }
  const VatUeRow& operator[](std::size_t i) const { return rows_[i]; }
  const std::vector<VatUeRow>& Rows() const { return rows_; }

 private:
  std::vector<VatUeRow> rows_;
  RowSources sources_;
};

// The country code (the first two characters when both are capitals A to Z,
// else empty) and the number (the rest).
void SplitVatUeKey(const std::string& key, std::string& country, std::string& number);
// The key as the form's lists show it: the country code and the number
// apart ("DE 123456789"); a key without a country code as it is.
std::string ShownVatUeKey(const std::string& key);

// One correction row: what was filed and what it must be now.
struct VatUekRow {
  static constexpr std::uint8_t kWas = 1;
  static constexpr std::uint8_t kIs = 2;
  static constexpr std::uint8_t kIsTriangularFlipped = 4;

  std::string key;
  std::uint8_t triangular = 0;  // of the was side
  std::uint8_t flags = 0;
  CAmount wasAmount;
  CAmount isAmount;

  bool HasWas() const { return (flags & kWas) != 0; }
  bool HasIs() const { return (flags & kIs) != 0; }
  std::uint8_t IsTriangular() const {
    return (flags & kIsTriangularFlipped) ? static_cast<std::uint8_t>(!triangular) : triangular;
  }
};

// The question asked when a filed correction does not match the replayed
// state: true to go on. The texts are those of the mismatch.
using VatUekMismatchAsk = std::function<bool(const std::string& text)>;
// The yes/no box (stop icon, No the default).
bool AskVatUekMismatch(const std::string& text);

class VatUekRowList {
 public:
  // An amount of the current registers (the is side) and its document.
  void AddCurrent(std::string_view text, CAmount amount, std::uint8_t triangular,
                  std::string_view source = {});
  // Applies one row of a filed statement or correction to the filed state
  // (the was side); false when the user chose to stop.
  bool ApplyFiled(const VatUekRow& row, bool noCheck,
                  const VatUekMismatchAsk& ask = AskVatUekMismatch);
  // Turns the state into correction rows.
  void Finish();
  void RemoveAt(std::size_t index);
  // A row as a stored correction holds it, at the end (the document's order).
  void Append(const VatUekRow& row);
  void Clear() {
    rows_.clear();
    sources_.Clear();
  }
  // The document of the row's is side.
  std::string SourceOf(const VatUekRow& r) const { return sources_.Of(r.key, r.triangular); }

  std::size_t Count() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }
  const VatUekRow& operator[](std::size_t i) const { return rows_[i]; }
  const std::vector<VatUekRow>& Rows() const { return rows_; }

 private:
  bool ApplyFiledRow(const VatUekRow& r, bool noCheck, const VatUekMismatchAsk& ask);
  // The position of (key, triangular) or where it belongs.
  std::size_t Find(const std::string& key, std::uint8_t triangular, bool& found) const;
  VatUekRow& Insert(std::size_t at);

  std::vector<VatUekRow> rows_;
  RowSources sources_;
};

// Bands of the VAT-UE lists: rows from bandStart on, in bands of bandSize,
// every other band (the first one banded); no bands with bandStart 0.
bool IsVatUeBandedRow(std::size_t index, std::size_t bandStart, std::size_t bandSize);
// Bands of the correction and VAT-27 lists: the rows of every odd band of
// bandSize rows (counting from 0); none with bandSize 0.
bool IsOddBandRow(std::size_t index, std::size_t bandSize);

// Why a contractor's key may not stand in part C, D or E (0 to 2) of an EU
// information whose period ends in year: the information names the
// contractors of other member states by their VAT numbers (the VAT act art.
// 13 ust. 1, art. 100 ust. 8 pkt 2), so a number without a member state's
// prefix, a Polish one and, for a period from 2021, a British one are
// refused; XI, Northern Ireland, is in the Union's VAT for goods only (the
// Protocol on Ireland/Northern Ireland, art. 8): a service to it is one to
// the United Kingdom (art. 28b), never in part E. Empty when it may stand.
std::string EuInfoKeyFault(std::string_view key, int part, int year);

// The refusal of such a row, naming the contractor's number, its part and
// the document it came from (when known).
std::string EuInfoKeyRefusal(const std::string& key, int part, const std::string& source,
                             const std::string& fault);

// A row that declares a number now: every VAT-UE row; a correction's rows
// with an is side (one that only takes back what was filed may name the
// number that was wrong).
inline bool DeclaresNumber(const VatUeRow&) { return true; }
inline bool DeclaresNumber(const VatUekRow& r) { return r.HasIs(); }

// Every key of the three parts: refused (told) when it may not stand in
// its part (EuInfoKeyFault), then through CheckEuVatNumberMsg; false at the
// first refused or the user did not accept (its part and row given).
template <class List>
bool CheckPartNumbers(const std::array<List, 3>& parts, int year, int* badPart,
                      std::size_t* badRow) {
  for (std::size_t p = 0; p < 3; ++p)
    for (std::size_t i = 0; i < parts[p].Count(); ++i) {
      const auto& row = parts[p][i];
      bool refused = false;
      if (DeclaresNumber(row)) {
        const std::string fault = EuInfoKeyFault(row.key, static_cast<int>(p), year);
        refused = !fault.empty();
        if (refused)
          TellEuInfoKeyRefused(
              EuInfoKeyRefusal(row.key, static_cast<int>(p), parts[p].SourceOf(row), fault));
      }
      if (refused || CheckEuVatNumberMsg(row.key, true)) {
        if (badPart) *badPart = static_cast<int>(p);
        if (badRow) *badRow = i;
        return false;
      }
    }
  return true;
}
