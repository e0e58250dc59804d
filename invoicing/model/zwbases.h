#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The legal bases of VAT exemption of one invoice's lines: texts in order of
// first appearance and one kind for all (0 the VAT act, 1 the directive
// 2006/112/WE, 2 other, 255 none yet).
class ZwBases {
 public:
  static constexpr std::uint8_t kNoKind = 255;

  // False when the list already has another kind. Otherwise the text is
  // trimmed with each pair of blanks made one; an empty result changes
  // nothing; else the kind is set and the text appended unless an equal one
  // (without regard to case) is there.
  bool Add(std::uint8_t kind, std::string_view text);
  bool AddBasis(std::uint8_t kind, std::string_view text) { return Add(kind, text); }
  bool Matches(std::uint8_t kind, std::string_view text) { return Add(kind, text); }
  // The texts joined with "; ", blanks normalised.
  std::string JoinedText() const;
  // "przepisy ustawy o VAT:", "przepisy dyrektywy 2006/112/WE:", "inna:" or "brak".
  std::string KindLabel() const;
  // Same kind and the same texts in the same order.
  bool Equals(const ZwBases& other) const { return kind_ == other.kind_ && texts_ == other.texts_; }

  std::uint8_t Kind() const { return kind_; }
  const std::vector<std::string>& Texts() const { return texts_; }
  bool Empty() const { return texts_.empty(); }

 private:
  std::uint8_t kind_ = kNoKind;
  std::vector<std::string> texts_;
};
