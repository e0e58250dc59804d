#include "database/records/pit11record.h"

#include <algorithm>
#include <cstring>

#include "base/text/ansi.h"

namespace {

// The fixed places of the record.
namespace off {
constexpr std::size_t kWages = 8, kArt22 = 32, kCoop = 48, kForeignPension = 64, kArrest = 80,
                      kFunds = 96, kContracts = 112, kSocialDuties = 136, kOlderContracts = 160,
                      kAuthors = 208,
                      kOtherRevenue = 232, kOtherAdvance = 240, kSocial = 248, kHealth = 256, kExemptAbroad = 264,
                      kExemptAid = 272, kActivation = 280, kWagesExempt = 304, kForeignPensionExempt = 312,
                      kOtherExempt = 320, kSocialForeign = 328, kHealthForeign = 336,
                      kOrdZu = 383, kSignerFirstName = 384, kSignerSurname = 400, kDescription = 431;
constexpr std::size_t kSignerFirstNameSize = 16, kSignerSurnameSize = 31, kDescriptionSize = 81;
constexpr std::size_t kOlderContractsSize = 48;
}  // namespace off

// Reads and writes little-endian fields of one record.
class Bytes {
 public:
  explicit Bytes(std::uint8_t* data) : data_(data) {}

  CAmount Amount(std::size_t at) const {
    std::uint64_t raw = 0;
    for (int i = 7; i >= 0; --i) raw = raw << 8 | data_[at + static_cast<std::size_t>(i)];
    return CAmount::FromRaw(static_cast<std::int64_t>(raw));
  }
  void SetAmount(std::size_t at, CAmount a) {
    auto raw = static_cast<std::uint64_t>(a.GetRaw());
    for (std::size_t i = 0; i < 8; ++i, raw >>= 8) data_[at + i] = static_cast<std::uint8_t>(raw & 0xFF);
  }
  Pit11Record::Triple Triple(std::size_t at) const { return {Amount(at), Amount(at + 8), Amount(at + 16)}; }
  void SetTriple(std::size_t at, const Pit11Record::Triple& t) {
    SetAmount(at, t.revenue);
    SetAmount(at + 8, t.costs);
    SetAmount(at + 16, t.advance);
  }
  std::string Text(std::size_t at, std::size_t size) const {
    const auto* begin = reinterpret_cast<const char*>(data_ + at);
    return AnsiToUtf8(std::string_view(begin, strnlen(begin, size)));
  }
  // Cut to leave room for the terminating zero; an unchanged text keeps its
  // bytes.
  void SetText(std::size_t at, std::size_t size, const std::string& text, const std::string& decoded) {
    if (text == decoded) return;
    const std::string ansi = Utf8ToAnsi(text);
    std::memset(data_ + at, 0, size);
    std::memcpy(data_ + at, ansi.data(), std::min(ansi.size(), size - 1));
  }

 private:
  std::uint8_t* data_;
};

}  // namespace

bool Pit11Record::Decode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kSize) return false;
  std::memcpy(image_.data(), bytes.data(), kSize);
  const std::array<std::uint8_t, kSize>& copy = image_;
  const Bytes b(image_.data());
  fromMonth = copy[0], fromDay = copy[1], toMonth = copy[2], toDay = copy[3];
  filed = copy[4] != 0, severalEmployments = copy[5] != 0, raisedCosts = copy[6] != 0, pitR = copy[7] != 0;
  wages = b.Triple(off::kWages);
  art22Revenue = b.Amount(off::kArt22), art22Costs = b.Amount(off::kArt22 + 8);
  coopRevenue = b.Amount(off::kCoop), coopAdvance = b.Amount(off::kCoop + 8);
  foreignPensionRevenue = b.Amount(off::kForeignPension);
  foreignPensionAdvance = b.Amount(off::kForeignPension + 8);
  arrestRevenue = b.Amount(off::kArrest), arrestAdvance = b.Amount(off::kArrest + 8);
  fundsRevenue = b.Amount(off::kFunds), fundsAdvance = b.Amount(off::kFunds + 8);
  contracts = b.Triple(off::kContracts);
  socialDuties = b.Triple(off::kSocialDuties);
  authors = b.Triple(off::kAuthors);
  otherRevenue = b.Amount(off::kOtherRevenue), otherAdvance = b.Amount(off::kOtherAdvance);
  social = b.Amount(off::kSocial), health = b.Amount(off::kHealth);
  exemptAbroad = b.Amount(off::kExemptAbroad), exemptForeignAid = b.Amount(off::kExemptAid);
  activation = b.Triple(off::kActivation);
  wagesExempt = b.Amount(off::kWagesExempt);
  foreignPensionExempt = b.Amount(off::kForeignPensionExempt);
  otherExempt = b.Amount(off::kOtherExempt);
  socialForeign = b.Amount(off::kSocialForeign), healthForeign = b.Amount(off::kHealthForeign);
  ordZu = copy[off::kOrdZu] != 0;
  signerFirstName = b.Text(off::kSignerFirstName, off::kSignerFirstNameSize);
  signerSurname = b.Text(off::kSignerSurname, off::kSignerSurnameSize);
  description = b.Text(off::kDescription, off::kDescriptionSize);
  decodedTexts_[0] = signerFirstName, decodedTexts_[1] = signerSurname, decodedTexts_[2] = description;
  return true;
}

std::array<std::uint8_t, Pit11Record::kSize> Pit11Record::Encode() const {
  std::array<std::uint8_t, kSize> out = image_;
  Bytes b(out.data());
  out[0] = fromMonth, out[1] = fromDay, out[2] = toMonth, out[3] = toDay;
  // A mark keeps its stored byte while its meaning is unchanged.
  const auto mark = [&out](std::size_t at, bool on) {
    if ((out[at] != 0) != on) out[at] = on ? 1 : 0;
  };
  mark(4, filed), mark(5, severalEmployments), mark(6, raisedCosts), mark(7, pitR);
  b.SetTriple(off::kWages, wages);
  b.SetAmount(off::kArt22, art22Revenue), b.SetAmount(off::kArt22 + 8, art22Costs);
  b.SetAmount(off::kCoop, coopRevenue), b.SetAmount(off::kCoop + 8, coopAdvance);
  b.SetAmount(off::kForeignPension, foreignPensionRevenue);
  b.SetAmount(off::kForeignPension + 8, foreignPensionAdvance);
  b.SetAmount(off::kArrest, arrestRevenue), b.SetAmount(off::kArrest + 8, arrestAdvance);
  b.SetAmount(off::kFunds, fundsRevenue), b.SetAmount(off::kFunds + 8, fundsAdvance);
  b.SetTriple(off::kContracts, contracts);
  b.SetTriple(off::kSocialDuties, socialDuties);
  b.SetTriple(off::kAuthors, authors);
  b.SetAmount(off::kOtherRevenue, otherRevenue), b.SetAmount(off::kOtherAdvance, otherAdvance);
  b.SetAmount(off::kSocial, social), b.SetAmount(off::kHealth, health);
  b.SetAmount(off::kExemptAbroad, exemptAbroad), b.SetAmount(off::kExemptAid, exemptForeignAid);
  b.SetTriple(off::kActivation, activation);
  b.SetAmount(off::kWagesExempt, wagesExempt);
  b.SetAmount(off::kForeignPensionExempt, foreignPensionExempt);
  b.SetAmount(off::kOtherExempt, otherExempt);
  b.SetAmount(off::kSocialForeign, socialForeign), b.SetAmount(off::kHealthForeign, healthForeign);
  mark(off::kOrdZu, ordZu);
  b.SetText(off::kSignerFirstName, off::kSignerFirstNameSize, signerFirstName, decodedTexts_[0]);
  b.SetText(off::kSignerSurname, off::kSignerSurnameSize, signerSurname, decodedTexts_[1]);
  b.SetText(off::kDescription, off::kDescriptionSize, description, decodedTexts_[2]);
  return out;
}

void Pit11Record::FoldOlderContractGroups() {
  const Bytes b(image_.data());
  const Triple u = b.Triple(off::kOlderContracts), v = b.Triple(off::kOlderContracts + 24);
  contracts.revenue = contracts.revenue + (v.revenue + u.revenue);
  contracts.costs = contracts.costs + (v.costs + u.costs);
  contracts.advance = contracts.advance + (v.advance + u.advance);
  std::memset(image_.data() + off::kOlderContracts, 0, off::kOlderContractsSize);
}
