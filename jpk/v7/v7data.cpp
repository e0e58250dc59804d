#include "jpk/v7/v7data.h"

#include <cstring>

namespace {

const V7Variant kVariants[2] = {
    {{"JPK_V7M (1)", "JPK_V7K (1)"},
     {"JPK_V7M(1)", "JPK_V7K(1)"},
     "1-2E",
     "1",
     {"VAT-7 (21)", "VAT-7K (15)"},
     {"21", "15"},
     {"http://crd.gov.pl/wzor/2020/05/08/9393/", "http://crd.gov.pl/wzor/2020/05/08/9394/"},
     "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2020/03/11/eD/DefinicjeTypy/",
     629,
     {{"na r-k VAT", "P_55"}, {"w 25 dni", "P_56"}, {"w 60 dni", "P_57"}, {"w 180 dni", "P_58"}}},
    {{"JPK_V7M (2)", "JPK_V7K (2)"},
     {"JPK_V7M(2)", "JPK_V7K(2)"},
     "1-0E",
     "2",
     {"VAT-7 (22)", "VAT-7K (16)"},
     {"22", "16"},
     {"http://crd.gov.pl/wzor/2021/12/27/11148/", "http://crd.gov.pl/wzor/2021/12/27/11149/"},
     "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2021/06/08/eD/DefinicjeTypy/",
     630,
     {{"w 15 dni", "P_540"},
      {"na r-k VAT", "P_55"},
      {"w 25 dni", "P_56"},
      {"w 40 dni", "P_560"},
      {"w 60 dni", "P_57"},
      {"w 180 dni", "P_58"}}},
};

}  // namespace

const V7Variant& V7VariantOf(int variant) { return kVariants[variant <= 0 ? 0 : 1]; }

int V7VariantOfCodes(bool quarterly, std::string_view systemCode, std::string_view version) {
  for (int v = 0; v < 2; ++v)
    if (systemCode == kVariants[v].systemCode[quarterly ? 1 : 0] &&
        version == kVariants[v].schemaVersion)
      return v;
  return -1;
}

CAmount SprzedazRow::Tax() const {
  return K(16) + K(18) + K(20) + K(24) + K(26) + K(28) + K(30) + K(32) + K(33) + K(34) - K(35) -
         K(36);
}

CAmount ZakupRow::Tax() const { return K(41) + K(43) + K(44) + K(45) + K(46) + K(47); }

int V7RegSums::IndexOf(int position) {
  if (position >= 10 && position <= 32) return position - 10;
  switch (position) {
    case 68: return 23;
    case 69: return 24;
    case 40: return 25;
    case 41: return 26;
    case 42: return 27;
    case 43: return 28;
    case 46: return 29;
    case 47: return 30;
    default: return -1;
  }
}

int V7RegSums::PositionAt(int index) {
  static const int kTail[] = {68, 69, 40, 41, 42, 43, 46, 47};
  return index < 23 ? index + 10 : kTail[index - 23];
}

void V7RegSums::RoundToZloty() {
  for (CAmount& a : sums) a.Round(0);
}

namespace {

// Fixed little-endian fields and length-prefixed texts; of an array of
// amounts a mask of the ones not zero, then those (most of a row's columns
// are empty, and the store reads and writes fewer pages).
class Out {
 public:
  Out() { s_.reserve(160); }
  void U8(std::uint8_t v) { s_ += static_cast<char>(v); }
  void U32(std::uint32_t v) {
    char b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    s_.append(b, 4);
  }
  void I64(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    s_.append(b, 8);
  }
  void Text(const std::string& t) {
    U32(static_cast<std::uint32_t>(t.size()));
    s_ += t;
  }
  template <std::size_t N>
  void Amounts(const std::array<CAmount, N>& a) {
    static_assert(N <= 32);
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < N; ++i)
      if (a[i].GetRaw() != 0) mask |= 1u << i;
    U32(mask);
    for (std::size_t i = 0; i < N; ++i)
      if (mask & (1u << i)) I64(a[i].GetRaw());
  }
  std::string Take() { return std::move(s_); }

 private:
  std::string s_;
};

class In {
 public:
  explicit In(std::string_view s) : s_(s) {}
  bool U8(std::uint8_t& v) {
    if (p_ + 1 > s_.size()) return false;
    v = static_cast<std::uint8_t>(s_[p_++]);
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (p_ + 4 > s_.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(s_[p_ + i])} << (8 * i);
    p_ += 4;
    return true;
  }
  bool I64(std::int64_t& v) {
    if (p_ + 8 > s_.size()) return false;
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= std::uint64_t{static_cast<std::uint8_t>(s_[p_ + i])} << (8 * i);
    p_ += 8;
    v = static_cast<std::int64_t>(u);
    return true;
  }
  bool Amount(CAmount& a) {
    std::int64_t raw = 0;
    if (!I64(raw)) return false;
    a = CAmount::FromRaw(raw);
    return true;
  }
  template <std::size_t N>
  bool Amounts(std::array<CAmount, N>& a) {
    std::uint32_t mask = 0;
    if (!U32(mask) || (N < 32 && (mask >> N) != 0)) return false;
    for (std::size_t i = 0; i < N; ++i) {
      a[i] = CAmount();
      if ((mask & (1u << i)) && !Amount(a[i])) return false;
    }
    return true;
  }
  bool Text(std::string& t) {
    std::uint32_t n = 0;
    if (!U32(n) || p_ + n > s_.size()) return false;
    t.assign(s_.substr(p_, n));
    p_ += n;
    return true;
  }
  bool Date(PackedDate& d) {
    std::uint32_t v = 0;
    if (!U32(v)) return false;
    d = static_cast<PackedDate>(v);
    return true;
  }

 private:
  std::string_view s_;
  std::size_t p_ = 0;
};

}  // namespace

std::string SerializeRow(const SprzedazRow& r) {
  Out o;
  o.Text(r.number);
  o.Text(r.name);
  o.Text(r.document);
  o.U32(static_cast<std::uint32_t>(r.issueDate));
  o.U32(static_cast<std::uint32_t>(r.saleDate));
  o.U8(r.docType);
  o.U32(r.marks);
  o.U32(r.gtu);
  o.U8(r.correctionKind);
  o.U32(static_cast<std::uint32_t>(r.correctionDate));
  o.Amounts(r.k);
  o.U8(r.margin ? 1 : 0);
  o.I64(r.marginAmount.GetRaw());
  o.U8(r.countryApart ? 1 : 0);
  return o.Take();
}

std::string SerializeRow(const ZakupRow& r) {
  Out o;
  o.Text(r.number);
  o.Text(r.name);
  o.Text(r.document);
  o.U32(static_cast<std::uint32_t>(r.purchaseDate));
  o.U32(static_cast<std::uint32_t>(r.receiptDate));
  o.U8(r.docType);
  o.U32(r.marks);
  o.Amounts(r.k);
  o.U8(r.margin ? 1 : 0);
  o.I64(r.marginAmount.GetRaw());
  o.U8(r.countryApart ? 1 : 0);
  return o.Take();
}

bool DeserializeRow(std::string_view bytes, SprzedazRow& r) {
  In in(bytes);
  std::uint8_t margin = 0, apart = 0;
  bool ok = in.Text(r.number) && in.Text(r.name) && in.Text(r.document) &&
            in.Date(r.issueDate) && in.Date(r.saleDate) && in.U8(r.docType) && in.U32(r.marks) &&
            in.U32(r.gtu) && in.U8(r.correctionKind) && in.Date(r.correctionDate) &&
            in.Amounts(r.k) && in.U8(margin) && in.Amount(r.marginAmount) && in.U8(apart);
  r.margin = margin != 0;
  r.countryApart = apart != 0;
  return ok;
}

bool DeserializeRow(std::string_view bytes, ZakupRow& r) {
  In in(bytes);
  std::uint8_t margin = 0, apart = 0;
  bool ok = in.Text(r.number) && in.Text(r.name) && in.Text(r.document) &&
            in.Date(r.purchaseDate) && in.Date(r.receiptDate) && in.U8(r.docType) &&
            in.U32(r.marks) && in.Amounts(r.k) && in.U8(margin) && in.Amount(r.marginAmount) &&
            in.U8(apart);
  r.margin = margin != 0;
  r.countryApart = apart != 0;
  return ok;
}
