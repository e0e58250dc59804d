#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// One invoice of the VAT-ZD annex (bad-debt relief of output tax). The texts
// are kept as fixed Windows-1250 fields filled with zeros after the text, so
// two entries made from the same data are equal in every byte; the form
// compares the shown and the computed lists that way.
struct VatZdEntry {
  static constexpr std::size_t kNumberWidth = 36;
  static constexpr std::size_t kNipWidth = 15;
  static constexpr std::size_t kNameWidth = 40;

  PackedDate issueDate = 0;
  PackedDate dueDate = 0;
  std::array<std::uint8_t, kNumberWidth + 1> number{};
  std::array<std::uint8_t, kNipWidth + 1> nip{};
  std::array<std::uint8_t, kNameWidth + 1> name{};
  CAmount net;
  CAmount tax;

  void SetNumber(std::string_view text);
  void SetNip(std::string_view text);
  void SetName(std::string_view text);
  std::string Number() const;
  std::string Nip() const;
  std::string Name() const;

  bool operator==(const VatZdEntry&) const = default;
};

using VatZdList = std::vector<VatZdEntry>;

// The debtor's tax number as the annex takes it: the ten digits of "PL" and
// a valid NIP; the digits of a valid NIP written with dashes; else the text
// as it is.
std::string VatZdDebtorNip(std::string_view taxNumber);
