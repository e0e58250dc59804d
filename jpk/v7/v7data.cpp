/*
 * Picks the JPK_V7 schema variant for a month or a file's codes, totals the tax of sales and
 * purchase rows, and maps declaration positions to the slots of a sum array. The rest turns rows
 * into compact bytes and back: AppendRow writes through Out to the end of a string, DeserializeRow
 * reads the same fields through In. The bytes carry no field tags, so the writing and reading
 * order must change together. The variant functions all share the kVariants table, whose index is
 * the variant number.
 */
#include "jpk/v7/v7data.h"

#include <bit>
#include <cstring>
#include <initializer_list>
#include <tuple>

namespace {

// The order is part of the contract: V7VariantForMonth returns 0, 1 or 2 as indexes into this
// table. In each pair the first entry is the monthly form and the second the quarterly one.
const V7Variant kVariants[kV7VariantCount] = {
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
    // Schemat_JPK_V7M(3)_v1-0E.xsd and Schemat_JPK_V7K(3)_v1-0E.xsd: the
    // declaration VAT-7 (23) / VAT-7K (17); the refunds P_540, P_55, P_56,
    // P_560 and P_58 (no P_57: the 60 days' term gave way to 40 days, P_560,
    // with the KSeF obligation).
    {{"JPK_V7M (3)", "JPK_V7K (3)"},
     {"JPK_V7M(3)", "JPK_V7K(3)"},
     "1-0E",
     "3",
     {"VAT-7 (23)", "VAT-7K (17)"},
     {"23", "17"},
     {"http://crd.gov.pl/wzor/2025/12/19/14090/", "http://crd.gov.pl/wzor/2025/12/19/14089/"},
     "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/",
     630,
     {{"w 15 dni", "P_540"},
      {"na r-k VAT", "P_55"},
      {"w 25 dni", "P_56"},
      {"w 40 dni", "P_560"},
      {"w 180 dni", "P_58"}}},
};

}  // namespace

// Out-of-range numbers are clamped to the nearest end, so the -1 of V7VariantOfCodes would come
// back as variant 0; test for it before calling this.
const V7Variant& V7VariantOf(int variant) {
  return kVariants[variant <= 0 ? 0 : variant >= kV7VariantCount ? kV7VariantCount - 1 : variant];
}

int V7VariantForMonth(int year, int month) {
  if (year <= 2021) return 0;
  // Months are counted through from year 0, so that one comparison works across years: December
  // 2022 is 2022 * 12 + 11 = 24275 and January 2023 is 24276. kFirstV7Variant3Month has to be in
  // the same count.
  return year * 12 + month - 1 < kFirstV7Variant3Month ? 1 : 2;
}

// A mark outside the three named ones gives an empty text, not a null pointer.
const char* V7KsefMarkName(std::uint8_t mark) {
  switch (mark) {
    case v7ksef::kOFF: return "OFF";
    case v7ksef::kBFK: return "BFK";
    case v7ksef::kDI: return "DI";
    default: return "";
  }
}

// Compares with V7KsefMarkName's own texts, so the spellings live in one place. The match is
// exact: "bfk" or an empty name gives kNone.
std::uint8_t V7KsefMarkOfName(std::string_view name) {
  for (std::uint8_t m : {v7ksef::kOFF, v7ksef::kBFK, v7ksef::kDI})
    if (name == V7KsefMarkName(m)) return m;
  return v7ksef::kNone;
}

// Both codes must match, since the second and third variants share the schema version "1-0E" and
// differ in the system code. An unknown pair gives -1.
int V7VariantOfCodes(bool quarterly, std::string_view systemCode, std::string_view version) {
  for (int v = 0; v < kV7VariantCount; ++v)
    if (systemCode == kVariants[v].systemCode[quarterly ? 1 : 0] &&
        version == kVariants[v].schemaVersion)
      return v;
  return -1;
}

// Columns 35 and 36 reduce the tax, so they are subtracted; with 100 in K(16), 50 in K(18) and 30
// in K(35) the result is 120.
CAmount SprzedazRow::Tax() const {
  return K(16) + K(18) + K(20) + K(24) + K(26) + K(28) + K(30) + K(32) + K(33) + K(34) - K(35) -
         K(36);
}

// Columns 40 and 42 are net values and stay out of the tax.
CAmount ZakupRow::Tax() const { return K(41) + K(43) + K(44) + K(45) + K(46) + K(47); }

// Positions 10 to 32 take slots 0 to 22, and the eight others follow in slots 23 to 30. A position
// without a slot, such as 33 or 44, gives -1, which must not be used as an index.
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

// The inverse of IndexOf, for indexes 0 to 30 and with no range check: 5 gives 15, and 25 gives
// kTail[2], which is 40. The order of kTail must follow the switch in IndexOf.
int V7RegSums::PositionAt(int index) {
  static const int kTail[] = {68, 69, 40, 41, 42, 43, 46, 47};
  return index < 23 ? index + 10 : kTail[index - 23];
}

namespace {

// Fixed little-endian fields and length-prefixed texts; of an array of
// amounts a mask of the ones not zero, then those (most of a row's columns
// are empty, and the store reads and writes fewer pages).
class Out {
 public:
  // Room for the texts and at most fixed bytes besides, filled in place: a
  // store of many rows serialises them by the hundred thousand.
  Out(std::string& out, std::size_t fixed, std::initializer_list<const std::string*> texts)
      : s_(out), at_(out.size()) {
    // The 4 is the length prefix Text writes, so fixed has to cover just the other fields. The
    // writes below check no bounds and rely on this total.
    std::size_t room = fixed;
    for (const std::string* t : texts) room += 4 + t->size();
    s_.resize(at_ + room);
    // Points into the string's buffer, so the string must not be changed elsewhere until Close.
    p_ = s_.data() + at_;
  }
  void U8(std::uint8_t v) { *p_++ = static_cast<char>(v); }
  void U32(std::uint32_t v) { Little(v); }
  void I64(std::int64_t v) { Little(static_cast<std::uint64_t>(v)); }
  void Text(const std::string& t) {
    U32(static_cast<std::uint32_t>(t.size()));
    Put(t.data(), t.size());
  }
  template <std::size_t N>
  void Amounts(const std::array<CAmount, N>& a) {
    // The mask has one bit per amount in 32 bits.
    static_assert(N <= 32);
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < N; ++i)
      if (a[i].GetRaw() != 0) mask |= 1u << i;
    U32(mask);
    // Each m &= m - 1 clears the lowest set bit, so amounts go out in index order. With only a[0]
    // and a[3] not zero the mask is 9, and 4 + 2 * 8 = 20 bytes are written.
    for (std::uint32_t m = mask; m; m &= m - 1) I64(a[static_cast<std::size_t>(std::countr_zero(m))].GetRaw());
  }
  // The room's rest cut off; the number of bytes written.
  std::size_t Close() {
    // Amounts usually fills less than its reserved room, so without this cut the row would end in
    // filler bytes.
    const auto end = static_cast<std::size_t>(p_ - s_.data());
    s_.resize(end);
    return end - at_;
  }
  // The most an array of n amounts takes.
  static constexpr std::size_t AmountsRoom(std::size_t n) { return 4 + 8 * n; }

 private:
  template <class U>
  void Little(U v) {
    // Both branches give the same bytes, 0x01020304 becoming 04 03 02 01. memcpy is used because
    // p_ may be unaligned after a text or a single byte.
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p_, &v, sizeof v);
    } else {
      for (std::size_t i = 0; i < sizeof v; ++i) p_[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    p_ += sizeof v;
  }
  void Put(const char* b, std::size_t n) {
    std::memcpy(p_, b, n);
    p_ += n;
  }
  std::string& s_;
  std::size_t at_;
  char* p_;
};

// Reads what Out wrote, in the same order. Each read checks that its bytes are there and returns
// false if not. The view is not a copy, so the bytes must outlive the reader.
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
    v = Little<std::uint32_t>();
    return true;
  }
  bool I64(std::int64_t& v) {
    if (p_ + 8 > s_.size()) return false;
    v = static_cast<std::int64_t>(Little<std::uint64_t>());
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
    // A bit beyond the array's end would index outside it, so such a mask is refused. The N < 32
    // test comes first because shifting a 32-bit value by 32 is undefined.
    if (!U32(mask) || (N < 32 && (mask >> N) != 0)) return false;
    // Zero amounts are not stored, so a reused row would otherwise keep old values in those
    // columns.
    a.fill(CAmount());
    for (std::uint32_t m = mask; m; m &= m - 1)
      if (!Amount(a[static_cast<std::size_t>(std::countr_zero(m))])) return false;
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
  // The next bytes as a little-endian number (their room checked).
  template <class U>
  U Little() {
    U v = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&v, s_.data() + p_, sizeof v);
    } else {
      // The cast to an unsigned byte stops a negative char from being sign-extended over the
      // higher bits.
      for (std::size_t i = 0; i < sizeof v; ++i)
        v |= U{static_cast<std::uint8_t>(s_[p_ + i])} << (8 * i);
    }
    p_ += sizeof v;
    return v;
  }
  std::string_view s_;
  std::size_t p_ = 0;
};

}  // namespace

std::size_t AppendRow(const SprzedazRow& r, std::string& out) {
  // The sum lists the fields other than texts in writing order; a new field needs its size here, a
  // write below and a read in DeserializeRow. The texts are measured by Out itself.
  Out o(out, 4 + 4 + 1 + 4 + 4 + 1 + 4 + Out::AmountsRoom(std::tuple_size_v<decltype(r.k)>) + 1 + 8 + 1 + 1,
        {&r.number, &r.name, &r.document, &r.ksefNumber});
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
  o.Text(r.ksefNumber);
  o.U8(r.ksefMark);
  // No row length is stored in the bytes, so the returned count is what tells the caller where
  // this row ends.
  return o.Close();
}

// Same scheme as for sales rows, but without the gtu and correction fields, so the two layouts are
// not interchangeable.
std::size_t AppendRow(const ZakupRow& r, std::string& out) {
  Out o(out, 4 + 4 + 1 + 4 + Out::AmountsRoom(std::tuple_size_v<decltype(r.k)>) + 1 + 8 + 1 + 1,
        {&r.number, &r.name, &r.document, &r.ksefNumber});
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
  o.Text(r.ksefNumber);
  o.U8(r.ksefMark);
  return o.Close();
}

bool DeserializeRow(std::string_view bytes, SprzedazRow& r) {
  In in(bytes);
  std::uint8_t margin = 0, apart = 0;
  // The && chain reads left to right and stops at the first failure. The row may then be partly
  // overwritten, so its contents count only when the result is true.
  bool ok = in.Text(r.number) && in.Text(r.name) && in.Text(r.document) &&
            in.Date(r.issueDate) && in.Date(r.saleDate) && in.U8(r.docType) && in.U32(r.marks) &&
            in.U32(r.gtu) && in.U8(r.correctionKind) && in.Date(r.correctionDate) &&
            in.Amounts(r.k) && in.U8(margin) && in.Amount(r.marginAmount) && in.U8(apart) &&
            in.Text(r.ksefNumber) && in.U8(r.ksefMark);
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
            in.U8(apart) && in.Text(r.ksefNumber) && in.U8(r.ksefMark);
  // The flags pass through bytes because In has no bool read; any value but zero counts as true.
  r.margin = margin != 0;
  r.countryApart = apart != 0;
  return ok;
}
