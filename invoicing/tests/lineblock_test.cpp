#include <gtest/gtest.h>

#include <clocale>

#include <cstring>
#include <vector>

#include "invoicing/model/invlineblock.h"
#include "platform/dao/exception.h"

namespace {

std::unique_ptr<InvLine> MakeLine(const char* code, const char* name, double qty, std::int64_t priceRaw,
                                  std::uint8_t rate, std::uint16_t position) {
  auto line = std::make_unique<InvLine>();
  EXPECT_TRUE(EncodeLongDigits(*line, code));
  line->SetDescription(name);
  line->SetUnit("szt.");
  line->quantity = qty;
  line->price = CAmount::FromRaw(priceRaw);
  line->rateCode = rate;
  line->position = position;
  return line;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// The stored head of a line as the format lays it out, byte by byte.
TEST(InvLineBlock, SerializesALineByteForByte) {
  LinePtrArray lines;
  auto line = MakeLine("AB", "a\n\nb", 2.5, 123456, 3, 1);
  line->fromStock = 1;
  line->SetClassification("10.20.30");
  line->SetAccount("701");
  line->gtu = 6;
  line->exemptKind = 1;
  line->SetExemptText("art. 43");
  line->annex15 = 1;
  lines.Put(0, std::move(line));
  const std::vector<std::uint8_t> bytes = SerializeLines(lines);

  std::vector<std::uint8_t> expected(66, 0);
  expected[0] = 'A', expected[1] = 'B';
  expected[11] = 1;
  std::memcpy(&expected[12], "10.20.30", 8);
  std::memcpy(&expected[29], "szt.", 4);
  const std::uint8_t price[8] = {0x40, 0xE2, 0x01, 0, 0, 0, 0, 0};  // 123456
  std::memcpy(&expected[34], price, 8);
  const std::uint8_t qty[8] = {0, 0, 0, 0, 0, 0, 0x04, 0x40};  // 2.5
  std::memcpy(&expected[42], qty, 8);
  expected[50] = 0x80 | 0x20 | 3;
  std::memcpy(&expected[51], "701", 3);
  expected[62] = 1;
  expected[65] = 6;
  const std::vector<std::uint8_t> tail = Bytes({1, 7, 'a', 'r', 't', '.', ' ', '4', '3', 'a', '\n', '\n', 'b', 0});
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(bytes, expected);

  LinePtrArray back;
  ParseLines(bytes, back, false);
  ASSERT_NE(back.At(0), nullptr);
  const InvLine& l = *back.At(0);
  EXPECT_EQ(l.rateCode, 3);
  EXPECT_EQ(l.exemptKind, 1);
  EXPECT_EQ(l.ExemptText(), "art. 43");
  EXPECT_EQ(l.annex15, 1);
  EXPECT_EQ(l.art100, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(l.DescriptionLine(i), i == 0 ? "a" : i == 2 ? "b" : "");
  EXPECT_EQ(SerializeLines(back), bytes);
}

// The unit of measure is a required part of an invoice (art. 106e ust. 1
// pkt 8 of the VAT act): one Windows-1250 cannot hold comes back as typed,
// never with a "?"; one it holds is stored as before, byte for byte.
TEST(InvLineBlock, TheUnitComesBackAsTyped) {
  for (const char* unit : {"m²", "dm³", "szt.", "kółk", "m2"}) {
    SCOPED_TRACE(unit);
    LinePtrArray lines;
    auto line = MakeLine("P", "Panele", 12.5, 459000, 0, 1);
    line->SetUnit(unit);
    line->exemptKind = 1;  // no basis on a rate-0 line: nothing between
    lines.Put(0, std::move(line));
    lines.Put(1, MakeLine("Q", "Listwa", 2, 10000, 0, 2));
    const std::vector<std::uint8_t> bytes = SerializeLines(lines);
    const bool wide = std::string(unit) == "m²" || std::string(unit) == "dm³";
    EXPECT_EQ((bytes[50] & 0x10) != 0, wide);
    EXPECT_EQ(bytes[50] & 0x0F, 0);
    LinePtrArray back;
    ParseLines(bytes, back, false);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.At(0)->Unit(), unit);
    EXPECT_EQ(back.At(0)->NameText(), "Panele");
    EXPECT_EQ(back.At(1)->Unit(), "szt.");
    EXPECT_EQ(back.At(1)->NameText(), "Listwa");
    // Written again, the same bytes.
    EXPECT_EQ(SerializeLines(back), bytes);
  }
  InvLine longer;
  longer.SetUnit("cm³/h");
  EXPECT_EQ(longer.Unit(), "cm³/");
}

TEST(InvLineBlock, FlagsOfTheRateByteFollowTheRateCode) {
  struct Case {
    std::uint8_t rate;
    std::uint8_t kind;
    const char* basis;
    std::uint8_t art100;
    std::uint8_t annex15;
    std::uint8_t byte50;
    std::size_t length;  // head + basis + "x" and NUL
  };
  const Case cases[] = {
      {3, 0, "", 0, 0, 3, 68},           // exempt without a basis: no basis bytes
      {3, 2, "", 0, 0, 0x83, 70},        // a kind alone is written
      {9, 0, "", 1, 0, 0x49, 68},        // art. 100 only at code 9
      {0, 0, "", 1, 1, 0x20, 68},        // art. 100 ignored elsewhere, annex 15 always
      {3, 0, "zw", 1, 0, 0x83, 72},      // the basis wins over art. 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte50));
    LinePtrArray lines;
    auto line = MakeLine("K", "x", 1, 10000, c.rate, 1);
    line->exemptKind = c.kind;
    line->SetExemptText(c.basis);
    line->art100 = c.art100;
    line->annex15 = c.annex15;
    lines.Put(0, std::move(line));
    const auto bytes = SerializeLines(lines);
    ASSERT_EQ(bytes.size(), c.length);
    EXPECT_EQ(bytes[50], c.byte50);
    LinePtrArray back;
    ParseLines(bytes, back, false);
    ASSERT_NE(back.At(0), nullptr);
    EXPECT_EQ(back.At(0)->exemptKind, c.rate == 3 ? c.kind : 0);
    EXPECT_EQ(back.At(0)->ExemptText(), c.rate == 3 ? c.basis : "");
  }
}

TEST(InvLineBlock, ItemCodesRoundTripThroughTheDigitCodec) {
  struct Case {
    const char* typed;
    const char* stored;
    std::uint8_t length;
  };
  const Case cases[] = {
      {"5901234123457", "23azmfjk1", 13},
      {"0000000000123", "3f", 13},
      {"12345678901234", "4djiygmia", 14},
      {"00000000000", "0", 11},
      {"ABC", "ABC", 0},
      {"1234567890", "1234567890", 0},
      {"ŁÓDŹ", "ŁÓDŹ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    InvLine line;
    ASSERT_TRUE(EncodeLongDigits(line, c.typed));
    EXPECT_EQ(line.CodeText(), c.stored);
    EXPECT_EQ(line.codeLength, c.length);
    EXPECT_EQ(DecodeBase36Digits(line), c.typed);
    EXPECT_EQ(ValidateLineItemCode(c.typed), "");
  }
  // A longer code that is not a barcode would be stored as garbage: refused.
  for (const char* bad : {"ABCDEFGHIJK", "123456789012345", "1234567890A"}) {
    SCOPED_TRACE(bad);
    InvLine line;
    EncodeLongDigits(line, "KEEP");
    EXPECT_FALSE(EncodeLongDigits(line, bad));
    EXPECT_EQ(line.CodeText(), "KEEP");
    EXPECT_EQ(ValidateLineItemCode(bad),
              "Tylko kody złożone z samych cyfr mogą mieć więcej niż 10 znaków");
  }
  // A stored code whose number has more digits than its length comes back as stored.
  InvLine odd;
  std::strcpy(odd.code, "zzzzzz");
  odd.codeLength = 3;
  EXPECT_EQ(DecodeBase36Digits(odd), "zzzzzz");
}

// Three corrections of one invoice: key order, lines after each, the stored
// columns and a read back of the whole row value.
TEST(InvLineBlock, CorrectionsRoundTripInKeyOrder) {
  InvLineBlock block;
  LinePtrArray lines;
  for (std::uint16_t p = 1; p <= 3; ++p)
    lines.Put(p - 1, MakeLine("G", ("item " + std::to_string(p)).c_str(), p, 10000 * p, 0, p));
  ASSERT_TRUE(block.SetLines(lines));

  const PackedDate d1 = MakePackedDate(2024, 3, 10), d2 = MakePackedDate(2024, 3, 12);
  auto correct = [&](PackedDate d, std::int32_t no, const char* suffix, std::int64_t amountRaw,
                     std::uint16_t pos, double qty) {
    LinePtrArray changed;
    changed.Put(pos - 1, MakeLine("G", "changed", qty, 10000 * pos, 0, pos));
    return block.AddCorrection(d, no, suffix, CAmount::FromRaw(amountRaw), changed);
  };
  EXPECT_GT(correct(d2, 1, "/K", -10000, 2, 1), 0);
  EXPECT_GT(correct(d1, 7, "/K", -20000, 3, 2), 0);
  EXPECT_GT(correct(d2, 1, "/K2", -5000, 2, 0.5), 0);  // same key: after the first
  ASSERT_EQ(block.CorrCount(), 3);
  EXPECT_EQ(block.Entry(0).number, 7);
  EXPECT_EQ(block.Entry(1).Suffix(), "/K");
  EXPECT_EQ(block.Entry(2).Suffix(), "/K2");
  EXPECT_EQ(block.CorrectionsTotal(), CAmount::FromRaw(-35000));
  EXPECT_EQ(block.FindCorrection(d2, 1), 1);
  EXPECT_EQ(block.FindCorrection(d2, 2), -1);

  // Stored and read back: the same bytes and the same answers.
  const std::vector<std::uint8_t> lin = block.LinBytes();
  EXPECT_EQ(lin.size(), 3 * 31 + block.BlockSize() + block.Entry(0).lines.size() +
                            block.Entry(1).lines.size() + block.Entry(2).lines.size());
  InvLineBlock back;
  back.ReadStored(block.BlockSize(), 3, lin);
  EXPECT_EQ(back.LinBytes(), lin);

  struct After {
    int count;
    double quantities[3];
  };
  for (const After& a : {After{0, {1, 2, 3}}, After{1, {1, 2, 2}}, After{2, {1, 1, 2}},
                         After{3, {1, 0.5, 2}}}) {
    SCOPED_TRACE(a.count);
    LinePtrArray now;
    back.LinesAfterCorrections(a.count, now);
    ASSERT_EQ(now.Count(), 3);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(now.At(s)->quantity, a.quantities[s]);
  }
  LinePtrArray plain;
  back.GetLines(plain);
  EXPECT_EQ(SerializeLines(plain), SerializeLines(lines));
  EXPECT_FALSE(back.CorrectionOverlapsLater(0));
  EXPECT_TRUE(back.CorrectionOverlapsLater(1));
  EXPECT_FALSE(back.CorrectionOverlapsLater(2));
  back.RemoveCorrectionAt(1);
  EXPECT_EQ(back.CorrCount(), 2);
  EXPECT_EQ(back.Entry(1).Suffix(), "/K2");
}

TEST(InvLineBlock, The129thCorrectionRaises3035AndChangesNothing) {
  InvLineBlock block;
  LinePtrArray none;
  for (int i = 0; i < 128; ++i) block.AddCorrection(MakePackedDate(2024, 1, 1), i, "", CAmount(), none);
  const auto before = block.LinBytes();
  try {
    block.AddCorrection(MakePackedDate(2024, 1, 2), 1, "", CAmount(), none);
    FAIL() << "no exception";
  } catch (const platform::dao::CdbException& e) {
    EXPECT_EQ(static_cast<std::uint32_t>(e.Code()), 0x800A0BDBu);
  }
  EXPECT_EQ(block.LinBytes(), before);
}

TEST(InvLineBlock, AnArrayOver65535BytesIsRefusedNotWrapped) {
  LinePtrArray lines;
  std::string longName;
  for (int i = 0; i < 6; ++i) longName += std::string(41, 'n') + (i < 5 ? "\n" : "");
  for (std::uint16_t p = 1; p <= 200; ++p) {
    auto line = MakeLine("G", longName.c_str(), 1, 10000, 3, p);
    line->SetExemptText(std::string(127, 'z'));
    lines.Put(p - 1, std::move(line));
  }
  InvLineBlock block;
  LinePtrArray small;
  small.Put(0, MakeLine("S", "small", 1, 10000, 0, 1));
  ASSERT_TRUE(block.SetLines(small));
  const auto before = block.LinBytes();
  EXPECT_GT(SerializeLines(lines).size(), 65535u);
  EXPECT_FALSE(block.SetLines(lines));
  EXPECT_EQ(block.AddCorrection(MakePackedDate(2024, 1, 1), 1, "", CAmount(), lines), -1);
  EXPECT_EQ(block.LinBytes(), before);
  EXPECT_EQ(block.CorrCount(), 0);
}

TEST(InvLineBlock, ADamagedLinReadsOnlyWhatIsWhole) {
  InvLineBlock block;
  LinePtrArray lines;
  for (std::uint16_t p = 1; p <= 3; ++p) lines.Put(p - 1, MakeLine("G", "item", p, 10000, 0, p));
  block.SetLines(lines);
  LinePtrArray one;
  one.Put(1, MakeLine("G", "fix", 9, 10000, 0, 2));
  block.AddCorrection(MakePackedDate(2024, 5, 1), 1, "", CAmount(), one);
  const std::vector<std::uint8_t> lin = block.LinBytes();
  const std::size_t lineSize = SerializeLines(lines).size() / 3;

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::uint16_t blockSize;
    std::uint8_t corrCount;
    int mainLines;
    int corrections;
  };
  std::vector<std::uint8_t> noNul = lin;
  noNul.resize(31 + 2 * lineSize + 66 + 3);  // the third line's description cut
  std::vector<std::uint8_t> cutHead = lin;
  cutHead.resize(20);
  const Case cases[] = {
      {"whole", lin, block.BlockSize(), 1, 3, 1},
      {"cut inside the third line", noNul, block.BlockSize(), 1, 2, 1},
      // The main block then runs to the end and the entry keeps no lines.
      {"block size past the end", lin, 60000, 1, 4, 1},
      {"more corrections than heads", cutHead, block.BlockSize(), 5, 0, 0},
      {"count above 128", lin, block.BlockSize(), 200, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InvLineBlock damaged;
    damaged.ReadStored(c.blockSize, c.corrCount, c.bytes);
    LinePtrArray got;
    damaged.GetLines(got);
    if (c.corrCount <= 1) {
      EXPECT_EQ(got.Count(), c.mainLines);
    }
    EXPECT_LE(damaged.CorrCount(), InvLineBlock::kMaxCorrections);
    if (c.corrCount <= 5) {
      EXPECT_EQ(damaged.CorrCount(), c.corrections);
    }
    LinePtrArray after;
    damaged.LinesAfterCorrections(damaged.CorrCount(), after);  // never reads past the end
  }
}

TEST(InvLine, AmountsOfAGrossPricedLine) {
  InvLine line;
  line.price = CAmount::FromParts(123, 0);
  line.quantity = 1;
  CAmount unitNet, net, vat;
  line.SplitAmounts(true, CRatio(2300), unitNet, net, vat);
  EXPECT_EQ(vat, CAmount::FromParts(23, 0));
  EXPECT_EQ(net, CAmount::FromParts(100, 0));
  EXPECT_EQ(unitNet, CAmount::FromParts(100, 0));
  line.SplitAmounts(false, CRatio(2300), unitNet, net, vat);
  EXPECT_EQ(vat, CAmount::FromParts(28, 2900));
  EXPECT_EQ(net, CAmount::FromParts(123, 0));
  struct Q {
    double quantity;
    std::int64_t raw;
    int decimals;
  };
  // The decimals of a quantity whatever the locale's decimal separator: the
  // program runs with the user's, a comma in Polish, where 2,5 showed as 3.
  const std::string locale = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* numeric : {"C", "pl_PL.UTF-8"}) {
    if (!std::setlocale(LC_NUMERIC, numeric)) continue;
    for (const Q& q : {Q{2.5, 25000, 1}, Q{1.00005, 10001, 4}, Q{-0.00005, -1, 4}, Q{3, 30000, 0}}) {
      line.quantity = q.quantity;
      EXPECT_EQ(line.QuantityAsAmount().GetRaw(), q.raw) << q.quantity << " " << numeric;
      EXPECT_EQ(line.QuantityDecimals(), q.decimals) << q.quantity << " " << numeric;
    }
  }
  std::setlocale(LC_NUMERIC, locale.c_str());
}

}  // namespace

namespace {

TEST(InvLine, RateTextsOfTheStructuredInvoice) {
  struct Case {
    std::uint8_t code;
    bool reverse;
    bool xml;
    const char* text;
  };
  const Case cases[] = {{0, false, true, "23"}, {1, false, false, "8"},  {7, false, true, "5"},
                        {11, false, true, "4"}, {11, false, false, ""}, {3, false, false, "zw"},
                        {2, false, true, "0"},  {9, false, true, "np"}, {9, false, false, ""},
                        {0, true, true, "oo"},  {0, true, false, ""},   {4, false, true, ""}};
  for (const Case& c : cases) {
    InvLine line;
    line.rateCode = c.code;
    EXPECT_EQ(line.RateText(c.reverse, std::uint8_t{2}, c.xml), c.text) << int(c.code);
  }
  InvLine old;
  old.rateCode = 0;
  EXPECT_EQ(old.RateText(false, std::uint8_t{0}, true), "22");
}

}  // namespace
