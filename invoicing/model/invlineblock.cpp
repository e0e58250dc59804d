#include "invoicing/model/invlineblock.h"

#include <algorithm>
#include <cstring>

#include "database/fields/fieldhelpers.h"
#include "invoicing/goods/accumulator.h"
#include "platform/win/codepage.h"

namespace dao = platform::dao;

namespace {

void PutLe(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint64_t GetLe(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The 66-byte head of a line as stored, rate byte without its flags.
void WriteHead(const InvLine& line, std::uint8_t* head) {
  std::memcpy(head + 0, line.code, 11);
  head[11] = line.fromStock;
  std::memcpy(head + 12, line.classification, 17);
  std::memcpy(head + 29, line.unit, 5);
  std::uint64_t price = static_cast<std::uint64_t>(line.price.GetRaw());
  std::uint64_t qty;
  static_assert(sizeof qty == sizeof line.quantity);
  std::memcpy(&qty, &line.quantity, sizeof qty);
  for (int i = 0; i < 8; ++i) {
    head[34 + i] = static_cast<std::uint8_t>(price >> (8 * i));
    head[42 + i] = static_cast<std::uint8_t>(qty >> (8 * i));
  }
  head[50] = line.rateCode;
  std::memcpy(head + 51, line.account, 11);
  head[62] = static_cast<std::uint8_t>(line.position);
  head[63] = static_cast<std::uint8_t>(line.position >> 8);
  head[64] = line.codeLength;
  head[65] = line.gtu;
}

void ReadHead(const std::uint8_t* head, InvLine& line) {
  std::memcpy(line.code, head + 0, 11);
  line.fromStock = head[11];
  std::memcpy(line.classification, head + 12, 17);
  std::memcpy(line.unit, head + 29, 5);
  line.price = CAmount::FromRaw(static_cast<std::int64_t>(GetLe(head + 34, 8)));
  const std::uint64_t qty = GetLe(head + 42, 8);
  std::memcpy(&line.quantity, &qty, sizeof qty);
  line.rateCode = head[50] & 0x0F;
  std::memcpy(line.account, head + 51, 11);
  line.position = static_cast<std::uint16_t>(GetLe(head + 62, 2));
  line.codeLength = head[64];
  line.gtu = head[65];
}

}  // namespace

std::string CorrEntry::Suffix() const {
  return platform::win::ToUtf8(std::string_view(suffix, strnlen(suffix, sizeof suffix)),
                               platform::win::CodePage::Windows1250);
}

void CorrEntry::SetSuffix(std::string_view text) {
  const std::string bytes = platform::win::FromUtf8(text, platform::win::CodePage::Windows1250);
  std::memset(suffix, 0, sizeof suffix);
  std::memcpy(suffix, bytes.data(), std::min(bytes.size(), sizeof suffix - 1));
}

std::vector<std::uint8_t> SerializeLines(const LinePtrArray& lines) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < lines.Size(); ++i) {
    const InvLine* line = lines.At(i);
    if (!line) continue;
    std::uint8_t head[InvLine::kHeadSize];
    WriteHead(*line, head);
    const std::uint8_t code = line->rateCode & 0x0F;
    std::string basis;
    bool withBasis = false;
    if (code == 3 && (line->exemptKind != 0 || line->exemptText[0] != 0)) {
      head[50] |= 0x80;
      withBasis = true;
      basis.assign(line->exemptText, strnlen(line->exemptText, sizeof line->exemptText));
    } else if (code == 9 && line->art100) {
      head[50] |= 0x40;
    }
    if (line->annex15) head[50] |= 0x20;
    // A unit Windows-1250 cannot hold follows in UTF-8 (bit 4).
    const std::size_t unitLength = strnlen(line->unitText, sizeof line->unitText);
    if (unitLength > 0) head[50] |= 0x10;
    out.insert(out.end(), head, head + InvLine::kHeadSize);
    if (withBasis) {
      out.push_back(line->exemptKind);
      out.push_back(static_cast<std::uint8_t>(basis.size()));
      out.insert(out.end(), basis.begin(), basis.end());
    }
    if (unitLength > 0) {
      out.push_back(static_cast<std::uint8_t>(unitLength));
      out.insert(out.end(), line->unitText, line->unitText + unitLength);
    }
    // The description lines are joined from the stored bytes, so no text is
    // converted twice.
    int last = -1;
    for (int l = 0; l < InvLine::kDescriptionLines; ++l)
      if (line->description[l][0] != 0) last = l;
    std::string joined;
    for (int l = 0; l <= last; ++l) {
      if (l > 0) joined += '\n';
      joined.append(line->description[l],
                    strnlen(line->description[l], InvLine::kDescriptionLineBytes - 1));
    }
    if (joined.size() > InvLine::kDescriptionMax) joined.resize(InvLine::kDescriptionMax);
    out.insert(out.end(), joined.begin(), joined.end());
    out.push_back(0);
  }
  return out;
}

void ParseLines(std::span<const std::uint8_t> bytes, LinePtrArray& out, bool byPosition) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < InvLine::kHeadSize) return;
    auto line = std::make_unique<InvLine>();
    ReadHead(bytes.data() + at, *line);
    const std::uint8_t flags = bytes[at + 50];
    at += InvLine::kHeadSize;
    if (flags & 0x80) {
      if (bytes.size() - at < 2) return;
      const std::size_t n = bytes[at + 1];
      if (bytes.size() - at - 2 < n) return;
      line->exemptKind = bytes[at];
      std::memcpy(line->exemptText, bytes.data() + at + 2, std::min(n, sizeof line->exemptText - 1));
      at += 2 + n;
    } else if (flags & 0x40) {
      line->art100 = 1;
    }
    if (flags & 0x20) line->annex15 = 1;
    if (flags & 0x10) {
      if (bytes.size() - at < 1) return;
      const std::size_t n = bytes[at];
      if (bytes.size() - at - 1 < n) return;
      const std::string_view typed(reinterpret_cast<const char*>(bytes.data() + at + 1), n);
      // Anything but a unit this program wrote keeps the head's.
      if (n < sizeof line->unitText && platform::win::IsValidUtf8(typed))
        std::memcpy(line->unitText, typed.data(), n);
      at += 1 + n;
    }
    const auto* start = bytes.data() + at;
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(start, 0, bytes.size() - at));
    if (!nul) return;
    const std::size_t length = static_cast<std::size_t>(nul - start);
    const std::size_t kept = std::min(length, InvLine::kDescriptionMax);
    int l = 0;
    std::size_t col = 0;
    for (std::size_t i = 0; i < kept && l < InvLine::kDescriptionLines; ++i) {
      const char c = static_cast<char>(start[i]);
      if (c == '\r') continue;
      if (c == '\n') {
        ++l;
        col = 0;
        continue;
      }
      if (col < InvLine::kDescriptionLineBytes - 1) line->description[l][col++] = c;
    }
    at += length + 1;
    const int slot = static_cast<int>(line->position) - 1;
    if (byPosition)
      out.Put(slot, std::move(line));
    else
      out.Append(std::move(line));
  }
}

void InvLineBlock::ReadStored(std::uint16_t blockSize, std::uint8_t corrCount,
                              std::span<const std::uint8_t> lin) {
  block_.clear();
  entries_.clear();
  std::size_t at = 0;
  const std::size_t heads = std::min<std::size_t>(corrCount, kMaxCorrections);
  std::vector<std::uint16_t> lengths;
  for (std::size_t i = 0; i < heads && lin.size() - at >= CorrEntry::kHeadSize; ++i) {
    const std::uint8_t* h = lin.data() + at;
    CorrEntry e;
    e.date = static_cast<std::int32_t>(GetLe(h, 4));
    e.number = static_cast<std::int32_t>(GetLe(h + 4, 4));
    std::memcpy(e.suffix, h + 8, 13);
    e.suffix[12] = 0;
    e.amount = CAmount::FromRaw(static_cast<std::int64_t>(GetLe(h + 21, 8)));
    lengths.push_back(static_cast<std::uint16_t>(GetLe(h + 29, 2)));
    entries_.push_back(std::move(e));
    at += CorrEntry::kHeadSize;
  }
  const std::size_t main = std::min<std::size_t>(blockSize, lin.size() - at);
  block_.assign(lin.begin() + static_cast<std::ptrdiff_t>(at),
                lin.begin() + static_cast<std::ptrdiff_t>(at + main));
  at += main;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::size_t n = std::min<std::size_t>(lengths[i], lin.size() - at);
    entries_[i].lines.assign(lin.begin() + static_cast<std::ptrdiff_t>(at),
                             lin.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
}

std::vector<std::uint8_t> InvLineBlock::LinBytes() const {
  std::vector<std::uint8_t> out;
  for (const CorrEntry& e : entries_) {
    PutLe(out, static_cast<std::uint32_t>(e.date), 4);
    PutLe(out, static_cast<std::uint32_t>(e.number), 4);
    out.insert(out.end(), e.suffix, e.suffix + 13);
    PutLe(out, static_cast<std::uint64_t>(e.amount.GetRaw()), 8);
    PutLe(out, e.lines.size(), 2);
  }
  out.insert(out.end(), block_.begin(), block_.end());
  for (const CorrEntry& e : entries_) out.insert(out.end(), e.lines.begin(), e.lines.end());
  return out;
}

void InvLineBlock::ReadFromRecord(dao::CdbRecordset& rs) {
  block_.clear();
  entries_.clear();
  const dao::Variant& lin = rs.FieldValue("Lin");
  if (lin.vt() != dao::VT_BINARY) return;
  std::int16_t blockSize = 0;
  std::uint8_t corrCount = 0;
  ReadFieldAsShort(rs, "BlockSize", &blockSize);
  ReadFieldByte(rs, "CorrCnt", &corrCount);
  ReadStored(static_cast<std::uint16_t>(blockSize), corrCount, lin.bytes());
}

void InvLineBlock::WriteToRecord(dao::CdbRecordset& rs) const {
  SetFieldShort(rs, "BlockSize", static_cast<std::int16_t>(block_.size()));
  SetFieldByte(rs, "CorrCnt", static_cast<int>(entries_.size()));
  const CAmount total = CorrectionsTotal();
  WriteFieldAmount(rs, "CorrAmt", &total);
  std::vector<std::uint8_t> bytes = LinBytes();
  rs.SetField("Lin", bytes.empty() ? dao::Variant::Null() : dao::Variant::Binary(std::move(bytes)));
}

void InvLineBlock::GetLines(LinePtrArray& out) const { ParseLines(block_, out, false); }

bool InvLineBlock::SetLines(const LinePtrArray& lines) {
  std::vector<std::uint8_t> bytes = SerializeLines(lines);
  if (bytes.size() > kMaxArrayBytes) return false;
  block_ = std::move(bytes);
  return true;
}

int InvLineBlock::FindCorrection(PackedDate date, std::int32_t number) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].date == static_cast<std::int32_t>(date) && entries_[i].number == number)
      return static_cast<int>(i);
  return -1;
}

int InvLineBlock::GetCorrectionLines(PackedDate date, std::int32_t number, LinePtrArray& out) const {
  const int index = FindCorrection(date, number);
  if (index >= 0) CorrectionLinesAt(index, out);
  return index;
}

void InvLineBlock::CorrectionLinesAt(int index, LinePtrArray& out) const {
  if (index < 0 || index >= CorrCount()) return;
  ParseLines(entries_[static_cast<std::size_t>(index)].lines, out, true);
}

int InvLineBlock::AddCorrection(PackedDate date, std::int32_t number, std::string_view suffix,
                                CAmount amount, const LinePtrArray& lines) {
  if (CorrCount() >= kMaxCorrections)
    throw dao::CdbException(dao::DaoErrorCode(kTooManyCorrectionsError),
                            "Do faktury wystawiono już 128 korekt - nie można dopisać następnej.");
  std::vector<std::uint8_t> bytes = SerializeLines(lines);
  if (bytes.size() > kMaxArrayBytes) return -1;
  CorrEntry e;
  e.date = static_cast<std::int32_t>(date);
  e.number = number;
  e.SetSuffix(suffix);
  e.amount = amount;
  e.lines = std::move(bytes);
  const int length = static_cast<int>(e.lines.size());
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const CorrEntry& x) {
    return x.date > e.date || (x.date == e.date && x.number > e.number);
  });
  entries_.insert(at, std::move(e));
  return length;
}

void InvLineBlock::RemoveCorrection(PackedDate date, std::int32_t number) {
  const int index = FindCorrection(date, number);
  if (index >= 0) RemoveCorrectionAt(index);
}

void InvLineBlock::RemoveCorrectionAt(int index) {
  if (index < 0 || index >= CorrCount()) return;
  entries_.erase(entries_.begin() + index);
}

void InvLineBlock::LinesAfterCorrections(int count, LinePtrArray& out) const {
  GetLines(out);
  const int n = std::min(count, CorrCount());
  for (int i = 0; i < n; ++i) {
    LinePtrArray changed;
    CorrectionLinesAt(i, changed);
    for (int s = 0; s < changed.Size(); ++s)
      if (changed.At(s)) out.Put(s, changed.Take(s));
  }
}

bool InvLineBlock::CorrectionOverlapsLater(int index) const {
  if (index < 0 || index >= CorrCount() - 1) return false;
  LinePtrArray mine;
  CorrectionLinesAt(index, mine);
  for (int later = index + 1; later < CorrCount(); ++later) {
    LinePtrArray theirs;
    CorrectionLinesAt(later, theirs);
    const int n = std::min(mine.Size(), theirs.Size());
    for (int s = 0; s < n; ++s)
      if (mine.At(s) && theirs.At(s)) return true;
  }
  return false;
}

void InvLineBlock::StockChangesOfCorrection(int index, GoodsQtyAccumulator& acc) const {
  if (index < 0 || index >= CorrCount()) return;
  LinePtrArray before;
  LinesAfterCorrections(index, before);
  LinePtrArray changed;
  CorrectionLinesAt(index, changed);
  const int n = std::min(before.Size(), changed.Size());
  for (int s = 0; s < n; ++s) {
    const InvLine* old = before.At(s);
    const InvLine* now = changed.At(s);
    if (old && now && now->fromStock && now->QuantityAsAmount() != old->QuantityAsAmount())
      acc.Add(DecodeBase36Digits(*now), now->QuantityAsAmount() - old->QuantityAsAmount());
  }
  acc.Consolidate();
}

CAmount InvLineBlock::CorrectionsTotal() const {
  CAmount total;
  for (const CorrEntry& e : entries_) total += e.amount;
  return total;
}
