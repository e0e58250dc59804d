/*
 * Moves values between a stored little-endian record and the columns of a tab-separated line, in
 * both directions, led by a list of BlockField. PutBlockFields and TakeBlockFields share SizeOf
 * and the same bounds test, so with the same list and record size they agree on which fields fit.
 * A field that does not fit still uses up its column both ways, which keeps the later columns in
 * step.
 */
#include "exchange/export/blockfields.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/win/codepage.h"

namespace kdx {

namespace {

// Starts from the highest byte, so bytes 34 12 give 0x1234. There is no bounds test here; callers
// make it first.
std::uint64_t Little(std::span<const std::uint8_t> record, std::size_t offset, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = (value << 8) | record[offset + static_cast<std::size_t>(i)];
  return value;
}

std::size_t SizeOf(const BlockField& f, std::size_t left) {
  switch (f.kind) {
    case BlockField::Number16:
    case BlockField::Int16:
    case BlockField::UInt16:
    case BlockField::Hex16:
      return 2;
    case BlockField::Amount:
      return 8;
    case BlockField::Date:
      return 4;
    case BlockField::Text:
      // A text is cut to what is left, so it passes the callers' size test: width 20 with 8 bytes
      // left gives 8. The numeric kinds return their full size and may fail it.
      return f.width > 0 ? std::min<std::size_t>(static_cast<std::size_t>(f.width), left) : left;
    default:
      return 1;
  }
}

// Only the lowest `bytes` bytes of the value are stored; higher bits are dropped.
void PutLittle(std::span<std::uint8_t> record, std::size_t offset, int bytes, std::uint64_t value) {
  for (int i = 0; i < bytes; ++i, value >>= 8)
    record[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

void PutBlockFields(std::span<const std::uint8_t> record, const std::vector<BlockField>& fields,
                    TsvLine& line) {
  for (const BlockField& f : fields) {
    const auto at = static_cast<std::size_t>(f.offset);
    // The first test keeps the subtraction from wrapping below zero. A Date at offset 6 of an
    // 8-byte record needs 4 bytes and has 2, so its column is left empty.
    if (at >= record.size() || SizeOf(f, record.size() - at) > record.size() - at) {
      line.Bytes({});
      continue;
    }
    switch (f.kind) {
      case BlockField::Number8:
        line.Number(record[at]);
        break;
      case BlockField::Int8:
        line.Integer(record[at]);
        break;
      case BlockField::Number16:
        // The cast brings back the sign: 0xFFFF is -1 here but 65535 for UInt16.
        line.Number(static_cast<std::int16_t>(Little(record, at, 2)));
        break;
      case BlockField::Int16:
        line.Integer(static_cast<std::int16_t>(Little(record, at, 2)));
        break;
      case BlockField::UInt16:
        line.Integer(static_cast<std::uint16_t>(Little(record, at, 2)));
        break;
      case BlockField::Hex8:
        line.Hex(record[at]);
        break;
      case BlockField::Hex16:
        line.Hex(static_cast<std::uint16_t>(Little(record, at, 2)));
        break;
      case BlockField::Flag:
        line.Flag(record[at] != 0);
        break;
      case BlockField::BitFlag:
        line.Flag(((record[at] >> f.width) & 1) != 0);
        break;
      case BlockField::Amount:
        line.Amount(CAmount::FromRaw(static_cast<std::int64_t>(Little(record, at, 8))));
        break;
      case BlockField::Date:
        line.Date(static_cast<PackedDate>(Little(record, at, 4)));
        break;
      case BlockField::Text: {
        const auto* text = reinterpret_cast<const char*>(record.data() + at);
        const std::size_t size = SizeOf(f, record.size() - at);
        // strnlen stops at the field's size, so a text that fills its width with no zero byte is
        // read whole.
        line.Text(platform::win::ToUtf8(std::string_view(text, strnlen(text, size)),
                                        platform::win::CodePage::Windows1250));
        break;
      }
    }
  }
}

void TakeBlockFields(const TsvFields& line, int first, const std::vector<BlockField>& fields,
                     std::span<std::uint8_t> record) {
  int column = first;
  for (const BlockField& f : fields) {
    // The column is counted before the bounds test, so a field passed over does not shift those
    // after it.
    const int i = column++;
    const auto at = static_cast<std::size_t>(f.offset);
    if (at >= record.size() || SizeOf(f, record.size() - at) > record.size() - at) continue;
    switch (f.kind) {
      case BlockField::Number8:
      case BlockField::Int8:
        record[at] = static_cast<std::uint8_t>(line.Byte(i));
        break;
      case BlockField::Number16:
      case BlockField::Int16:
      case BlockField::UInt16:
        PutLittle(record, at, 2, static_cast<std::uint16_t>(line.Short(i)));
        break;
      case BlockField::Hex8:
        record[at] = static_cast<std::uint8_t>(line.Hex(i, 0xFF));
        break;
      case BlockField::Hex16:
        PutLittle(record, at, 2, static_cast<std::uint16_t>(line.Hex(i, 0xFFFF)));
        break;
      case BlockField::Flag:
        record[at] = line.Flag(i) ? 1 : 0;
        break;
      case BlockField::BitFlag: {
        const auto bit = static_cast<std::uint8_t>(1u << f.width);
        // The other bits stay, so several flags can share a byte: setting bit 1 of 0x05 gives
        // 0x07.
        record[at] = static_cast<std::uint8_t>(line.Flag(i) ? record[at] | bit : record[at] & ~bit);
        break;
      }
      case BlockField::Amount:
        PutLittle(record, at, 8, static_cast<std::uint64_t>(line.Amount(i).GetRaw()));
        break;
      case BlockField::Date:
        PutLittle(record, at, 4, static_cast<std::uint32_t>(line.Date(i)));
        break;
      case BlockField::Text: {
        // The file's bytes are the record's code page already. A text to
        // the record's end clears only itself (fields may follow it).
        const std::size_t size = SizeOf(f, record.size() - at);
        // The size is at least 1 here, so this cannot wrap. A width of 10 takes at most 9 bytes
        // and leaves one for the zero.
        const std::string_view text = line.Raw(i).substr(0, size - 1);
        // A field of fixed width is cleared whole, so nothing of a longer old text remains. The
        // zeros set here also end the text copied next.
        std::memset(record.data() + at, 0, f.width > 0 ? size : text.size() + 1);
        std::memcpy(record.data() + at, text.data(), text.size());
        break;
      }
    }
  }
}

}  // namespace kdx
