#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/amount/ratio.h"

// One line item of an invoice. The texts are kept as the stored bytes
// (Windows-1250, fixed widths, NUL-terminated) so that a line read from a
// block is written back byte for byte; the accessors give and take UTF-8.
// The first 66 bytes of the record are also its stored head. A unit of
// measure Windows-1250 cannot hold ("m²") is kept as typed besides, and the
// block stores it after the head.
struct InvLine {
  static constexpr std::size_t kHeadSize = 66;
  static constexpr int kDescriptionLines = 6;
  static constexpr std::size_t kDescriptionLineBytes = 42;  // 41 characters and a NUL
  static constexpr std::size_t kDescriptionMax = 251;       // the six lines joined

  char code[11] = {};               // as typed (10), or the base-36 form of a longer digit code
  std::uint8_t fromStock = 0;       // taken from the warehouse stock
  char classification[17] = {};     // PKWiU or CN (16); margin lines: the purchase price
  char unit[5] = {};                // unit of measure (4)
  char unitText[17] = {};           // the unit as typed (UTF-8) when unit cannot hold it, else empty
  CAmount price;                    // unit price, net or gross by the invoice
  double quantity = 0;
  std::uint8_t rateCode = 0;        // VAT rate code
  char account[11] = {};            // posting account (10)
  std::uint16_t position = 0;       // 1-based position on the invoice
  std::uint8_t codeLength = 0;      // 0, or the length of the digit code as typed
  std::uint8_t gtu = 0;             // GTU group 1-13, 0 none
  std::uint8_t exemptKind = 0;      // 0 VAT act, 1 directive, 2 other (rate code 3)
  char exemptText[128] = {};        // legal basis of the exemption (127)
  std::uint8_t art100 = 0;          // rate code 9: a service of art. 100 ust. 1 pkt 4
  std::uint8_t annex15 = 0;         // listed in annex 15 (split payment)
  char description[kDescriptionLines][kDescriptionLineBytes] = {};

  // Texts of the fixed fields.
  std::string CodeText() const;  // the stored code bytes (see DecodeBase36Digits)
  std::string Classification() const;
  void SetClassification(std::string_view text);
  // The unit as typed; setting keeps its first 4 characters.
  std::string Unit() const;
  void SetUnit(std::string_view text);
  std::string Account() const;
  void SetAccount(std::string_view text);
  std::string ExemptText() const;
  void SetExemptText(std::string_view text);
  std::string DescriptionLine(int i) const;
  void SetDescriptionLine(int i, std::string_view text);
  // The six lines from a text split at LF (CR dropped, lines cut to 41
  // characters, lines after the sixth ignored).
  void SetDescription(std::string_view text);
  // Margin lines keep the purchase price in the first 8 bytes of the
  // classification.
  CAmount PurchasePrice() const;
  void SetPurchasePrice(CAmount amount);

  // The quantity as an amount of four decimals: its whole part plus its
  // fraction x 10000 rounded half away from zero.
  CAmount QuantityAsAmount() const;
  // price x quantity, rounded to two decimals.
  CAmount Value() const;
  // purchase price x quantity, rounded to two decimals (margin lines).
  CAmount PurchaseValue() const;
  // Unit net price, net value and VAT of the line at the rate (ten-thousandths):
  // net pricing: the price, the value and value x r / 10000; gross pricing:
  // VAT = value x r / (10000 + r), net = value - VAT, unit net = price x
  // 10000 / (10000 + r) rounded once to the price's decimals (GrossToNet);
  // VAT rounded to two decimals half away from zero.
  void SplitAmounts(bool grossPricing, CRatio rate, CAmount& unitNet, CAmount& net,
                    CAmount& vat) const;
  void NetAndVat(bool grossPricing, CRatio rate, CAmount& unitNet, CAmount& net, CAmount& vat) const {
    SplitAmounts(grossPricing, rate, unitNet, net, vat);
  }
  void AmountsAtRate(bool grossPricing, CRatio rate, CAmount& unitNet, CAmount& net,
                     CAmount& vat) const {
    SplitAmounts(grossPricing, rate, unitNet, net, vat);
  }
  // The same at the rate of the line's code in a VAT rate set.
  void SplitAmounts(bool grossPricing, std::uint8_t rateSet, CAmount& unitNet, CAmount& net,
                    CAmount& vat) const;
  // The rate as a text of the structured invoice and JPK ("oo", "zw", "0", "np"
  // or the percentage without trailing zeros); see the implementation.
  std::string RateText(bool reverseCharge, CRatio rate, bool forXml) const;
  std::string RateText(bool reverseCharge, std::uint8_t rateSet, bool forXml) const;
  std::string VatRateMark(bool reverseCharge, CRatio rate, bool forXml) const {
    return RateText(reverseCharge, rate, forXml);
  }
  std::string JpkRateText(bool reverseCharge, CRatio rate, bool extended) const {
    return RateText(reverseCharge, rate, extended);
  }
  // Decimals (0 to 4) needed to show the quantity.
  int QuantityDecimals() const;
  // The non-empty description lines joined by LF.
  std::string NameText() const;
  std::string NotesText() const { return NameText(); }
  // The description lines joined by LF, empty lines between non-empty ones
  // kept, trailing empty lines dropped (the stored form).
  std::string JoinedDescription() const;
};

using InvoiceLine = InvLine;

// A quantity as the lines and the goods table store it (a double) in four
// decimals: its whole part plus its fraction x 10000 rounded half away from
// zero; null for a value that is no number or past 9 x 10^14.
CAmount QuantityAsAmount(double quantity);

// Stores an item code: a text of at most 10 characters as it is (codeLength
// 0); a digit code of 11 to 14 digits in base 36 with its length. Any other
// longer text cannot be stored faithfully and is refused (false, the line
// unchanged); ValidateLineItemCode tells the user why beforehand.
bool EncodeLongDigits(InvLine& line, std::string_view text);
// The item code as typed.
std::string DecodeBase36Digits(const InvLine& line);
// Empty when the code can be stored, else the message for the user.
std::string ValidateLineItemCode(std::string_view text);
// Empty when every character of a unit of measure can be kept and printed
// (Windows-1250, "²" and "³"), else the message naming the first that cannot.
std::string ValidateLineUnit(std::string_view text);
// Empty when Windows-1250 holds every character of a line's text (what the
// line keeps), else the message naming the first that it cannot hold; what
// names the field ("w nazwie towaru").
std::string ValidateLineText(std::string_view text, std::string_view what);

// The lines of one invoice or one correction: 256 slots addressed by
// position - 1. Slots may be empty. An owning array deletes its lines when
// cleared or destroyed.
class LinePtrArray {
 public:
  static constexpr int kSlots = 256;

  LinePtrArray() = default;
  explicit LinePtrArray(bool ownsItems) : owns_(ownsItems) {}
  ~LinePtrArray() { Clear(); }
  LinePtrArray(const LinePtrArray&) = delete;
  LinePtrArray& operator=(const LinePtrArray&) = delete;
  LinePtrArray(LinePtrArray&& other) noexcept;
  LinePtrArray& operator=(LinePtrArray&& other) noexcept;

  // All slots empty, counts 0, owning.
  void Init();
  // Deletes the lines when owning; empties every slot.
  void Clear();
  InvLine* At(int i) const { return i >= 0 && i < kSlots ? slots_[i] : nullptr; }
  // Stores the pointer and returns the one it replaces (not deleted). False
  // for a slot outside 0 to 255 (nothing stored).
  InvLine* Set(int i, InvLine* line);
  // Stores an owned line, deleting the one it replaces when owning; the line
  // is dropped for a slot outside 0 to 255.
  void Put(int i, std::unique_ptr<InvLine> line);
  // Removes the line from its slot and hands it over (an array that does not
  // own its lines only empties the slot).
  std::unique_ptr<InvLine> Take(int i);
  // Stores after the last occupied slot; false when the array is full.
  bool Append(std::unique_ptr<InvLine> line);

  int Count() const { return count_; }
  int Size() const { return size_; }
  bool OwnsItems() const { return owns_; }

 private:
  std::array<InvLine*, kSlots> slots_{};
  int count_ = 0;
  int size_ = 0;
  bool owns_ = true;
};
