#include "base/xml/xmlstream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/xml/xmldate.h"
#include "platform/win/codepage.h"
#include "platform/win/utf8.h"

XmlStreamWriter::XmlStreamWriter(Sink sink, std::size_t bufferSize)
    : sink_(std::move(sink)),
      bufferSize_(bufferSize ? bufferSize : 1),
      data_(new char[bufferSize_ + 256]),
      capacity_(bufferSize_ + 256),
      names_(256) {
  openAt_.reserve(16);
}

XmlStreamWriter::XmlStreamWriter(std::FILE* file, std::size_t bufferSize)
    : XmlStreamWriter(
          [file](std::string_view bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
          },
          bufferSize) {}

XmlStreamWriter::XmlStreamWriter(InMemory, std::size_t initialSize)
    : bufferSize_(SIZE_MAX),
      data_(new char[initialSize + kSlack]),
      capacity_(initialSize + kSlack),
      names_(256) {
  openAt_.reserve(16);
}

XmlStreamWriter::~XmlStreamWriter() { Drain(); }

void XmlStreamWriter::Grow(std::size_t n) {
  const std::size_t capacity = std::max(2 * capacity_, size_ + n);
  std::unique_ptr<char[]> data(new char[capacity]);
  std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

namespace {

// A part of a tag or a leaf copied without a call: names and numbers are a
// few bytes, and a file writes them by the million.
[[gnu::always_inline]] inline char* CopyInto(char* p, std::string_view part) {
  const char* s = part.data();
  const std::size_t n = part.size();
  // Element names first: most are two or three bytes.
  if (n < 4) {
    if (n > 0) {
      const char first = s[0], middle = s[n / 2], last = s[n - 1];
      p[0] = first;
      p[n / 2] = middle;
      p[n - 1] = last;
    }
  } else if (n < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, s, 4);
    std::memcpy(&tail, s + n - 4, 4);
    std::memcpy(p, &head, 4);
    std::memcpy(p + n - 4, &tail, 4);
  } else if (n <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, s, 8);
    std::memcpy(&tail, s + n - 8, 8);
    std::memcpy(p, &head, 8);
    std::memcpy(p + n - 8, &tail, 8);
  } else {
    std::memcpy(p, s, n);
  }
  return p + n;
}

// The same from memory of ours that holds sixteen bytes past the part (the
// buffer, the names), into room as long: one step for most; the places may
// overlap.
[[gnu::always_inline]] inline char* CopyOwnInto(char* p, const char* from, std::size_t n) {
  if (n <= 16)
    std::memmove(p, from, 16);
  else
    std::memmove(p, from, n);
  return p + n;
}

}  // namespace

void XmlStreamWriter::Put(std::string_view bytes) {
  char* p = Room(bytes.size());
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  Wrote(p + bytes.size());
}

void XmlStreamWriter::PutScratch() {
  Put(scratch_);
  scratch_.clear();
}

namespace {

// The UTF-8 of the serialiser as Windows-1250 bytes; the markup is ASCII, so
// a character without a byte can stand as a reference wherever it is.
std::string ToWindows1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      out += utf8[pos++];
      continue;
    }
    const char32_t ch = platform::win::DecodeUtf8(utf8, pos);
    const int byte = ch == platform::win::kInvalidUtf8
                         ? '?'
                         : platform::win::UnicodeToByte(ch, platform::win::CodePage::Windows1250);
    if (byte >= 0)
      out += static_cast<char>(byte);
    else
      out += "&#" + std::to_string(static_cast<std::uint32_t>(ch)) + ";";
  }
  return out;
}

}  // namespace

void XmlStreamWriter::Drain() {
  if (size_ == 0 || !sink_) return;
  if (!failed_) {
    const std::string_view bytes(data_.get(), size_);
    const bool ok = encoding_ == Encoding::kUtf8 ? sink_(bytes) : sink_(ToWindows1250(bytes));
    if (!ok) failed_ = true;
  }
  size_ = 0;
}

void XmlStreamWriter::Declaration() {
  Put(encoding_ == Encoding::kUtf8 ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                   : "<?xml version=\"1.0\" encoding=\"windows-1250\"?>");
}

inline void XmlStreamWriter::PutTag(bool end) {
  static_assert(kSlack >= 16);
  const std::size_t at = openAt_.back();
  const std::size_t n = namesEnd_ - at;
  char* p = Room(n + 3);
  *p++ = '<';
  if (end) *p++ = '/';
  p = CopyOwnInto(p, names_.data() + at, n);
  *p++ = '>';
  Wrote(p);
}

namespace {

// A text that is written as it stands: no control byte, no '&', '<' or '>'
// (nor '"' in an attribute's value), and UTF-8 (numbers, dates, names, with
// Polish letters too), which the serialiser neither filters, converts nor
// escapes; anything else is filtered and escaped. Eight bytes are tested at
// a time: names and numbers fill most of a file.
template <bool attribute>
bool IsPlainXmlText(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  const auto hasZero = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; };
  std::uint64_t high = 0;
  const auto plainWord = [&](std::uint64_t w) {
    high |= w & kHigh;
    // Whether a byte is below 0x20, whatever the others are.
    if (((w - 0x20 * kOnes) & ~w & kHigh) != 0) return false;
    return !(hasZero(w ^ ('&' * kOnes)) || hasZero(w ^ ('<' * kOnes)) ||
             hasZero(w ^ ('>' * kOnes)) || (attribute && hasZero(w ^ ('"' * kOnes))));
  };
  const auto plain = [&](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + at, 8);
    return plainWord(w);
  };
  const std::size_t n = text.size();
  if (n < 8) {
    // A short text as one word: two overlapping halves, or its first,
    // middle and last byte over a plain filler.
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::uint64_t w = 'a' * kOnes;
    if (n >= 4) {
      std::uint32_t head, tail;
      std::memcpy(&head, s, 4);
      std::memcpy(&tail, s + n - 4, 4);
      w = head | std::uint64_t{tail} << 32;
    } else if (n > 0) {
      w = (w & ~std::uint64_t{0xffffff}) | s[0] | std::uint64_t{s[n / 2]} << 8 |
          std::uint64_t{s[n - 1]} << 16;
    }
    if (!plainWord(w)) return false;
  } else {
    for (std::size_t i = 0; i + 8 < text.size(); i += 8)
      if (!plain(i)) return false;
    // The last eight bytes, overlapping those tested before.
    if (!plain(text.size() - 8)) return false;
  }
  return high == 0 || platform::win::IsValidUtf8(text);
}

}  // namespace

void XmlStreamWriter::FlushStartTag() {
  if (!pending_) return;
  pending_ = false;
  if (attrs_.empty() && pendingText_.empty()) {
    // Most elements: the name alone.
    PutTag(false);
    return;
  }
  const std::size_t at = openAt_.back();
  char* p = Room(namesEnd_ - at + 1);
  *p++ = '<';
  Wrote(CopyInto(p, std::string_view(names_.data() + at, namesEnd_ - at)));
  std::string converted;
  for (const PendingAttr& a : attrs_) {
    const std::string_view name(attrText_.data() + a.at, a.nameSize);
    const std::string_view value(attrText_.data() + a.at + a.nameSize, a.valueSize);
    p = Room(name.size() + 3 + value.size() + 1);
    *p++ = ' ';
    p = CopyInto(p, name);
    *p++ = '=';
    *p++ = '"';
    if (IsPlainXmlText<true>(value)) {
      p = CopyInto(p, value);
    } else {
      Wrote(p);
      AppendXmlEscaped(scratch_, XmlTextAsUtf8(value, converted), true);
      PutScratch();
      p = Room(1);
    }
    *p++ = '"';
    Wrote(p);
  }
  p = Room(1);
  *p++ = '>';
  Wrote(p);
  if (!pendingText_.empty()) {
    AppendXmlText(scratch_, pendingText_);
    PutScratch();
  }
  attrs_.clear();
  attrText_.clear();
  pendingText_.clear();
}

void XmlStreamWriter::Start(std::string_view name) {
  if (pending_) FlushStartTag();
  pending_ = true;
  openAt_.push_back(namesEnd_);
  if (names_.size() < namesEnd_ + name.size() + kSlack)
    names_.resize(2 * (namesEnd_ + name.size() + kSlack));
  CopyInto(names_.data() + namesEnd_, name);
  namesEnd_ += name.size();
}

void XmlStreamWriter::Attribute(std::string_view name, std::string_view value) {
  if (!pending_) return;
  const PendingAttr attr{attrText_.size(), name.size(), value.size(),
                         !keepAttributeOrder_ && IsXmlNamespaceName(name)};
  attrText_.append(name).append(value);
  const auto pos = keepAttributeOrder_
                       ? attrs_.end()
                       : XmlAttributePlace(
                             attrs_.begin(), attrs_.end(), name, attr.isNamespace,
                             [this](const PendingAttr& a) {
                               return std::string_view(attrText_.data() + a.at, a.nameSize);
                             },
                             [](const PendingAttr& a) { return a.isNamespace; });
  attrs_.insert(pos, attr);
}

void XmlStreamWriter::Text(std::string_view text) {
  if (pending_) pendingText_ = FilterXmlText(text);
}

void XmlStreamWriter::End() {
  if (openAt_.empty()) return;
  if (pending_) FlushStartTag();
  PutTag(true);
  namesEnd_ = openAt_.back();
  openAt_.pop_back();
}

// Made in place in each caller: a leaf is a few bytes.
[[gnu::always_inline]] inline void XmlStreamWriter::PlainLeaf(std::string_view name,
                                                              std::string_view text,
                                                              std::string_view prefix,
                                                              bool textOfOurs) {
  // The element made in one piece: files of many rows write leaves by the
  // million.
  if (pending_) FlushStartTag();
  char* p = Room(5 + 2 * (prefix.size() + name.size()) + text.size());
  *p++ = '<';
  char* const tag = p;
  if (!prefix.empty()) p = CopyInto(p, prefix);
  p = CopyInto(p, name);
  *p++ = '>';
  const auto tagSize = static_cast<std::size_t>(p - tag);
  p = textOfOurs ? CopyOwnInto(p, text.data(), text.size()) : CopyInto(p, text);
  *p++ = '<';
  *p++ = '/';
  // The name and '>' once more, from the start tag.
  p = CopyOwnInto(p, tag, tagSize);
  Wrote(p);
}

void XmlStreamWriter::Leaf(std::string_view name, std::string_view text, bool etdPrefix) {
  if (text.empty()) return;
  const std::string_view prefix = etdPrefix ? std::string_view("etd:") : std::string_view();
  if (IsPlainXmlText<false>(text)) {
    PlainLeaf(name, text, prefix);
    return;
  }
  FlushStartTag();
  scratch_ += '<';
  scratch_ += prefix;
  scratch_ += name;
  scratch_ += '>';
  AppendXmlText(scratch_, FilterXmlText(text));
  scratch_ += "</";
  scratch_ += prefix;
  scratch_ += name;
  scratch_ += '>';
  PutScratch();
}

void XmlStreamWriter::Date(std::string_view name, PackedDate date, bool etdPrefix) {
  char text[10];
  // Digits and dashes need no escape.
  if (FormatXmlDate(date, text))
    PlainLeaf(name, std::string_view(text, sizeof text),
              etdPrefix ? std::string_view("etd:") : std::string_view());
}

void XmlStreamWriter::Amount(std::string_view name, CAmount amount, int decimals, bool force) {
  if (amount.IsZero() && !force) return;
  // An amount already of the decimals (whole grosze, most) stays as it is.
  const std::int64_t given = amount.GetRaw();
  // The raw amount keeps four decimals: the step of each fewer.
  static constexpr std::int64_t kStep[] = {10000, 1000, 100, 10};
  const bool exact = decimals >= 0 && decimals < static_cast<int>(std::size(kStep)) &&
                     given % kStep[decimals] == 0;
  CAmount rounded = amount;
  if (amount.IsNull() || (!exact && rounded.Round(decimals).IsNull())) {
    if (nullAmount_.empty()) nullAmount_ = name;
    failed_ = true;
    return;
  }
  if (decimals >= 0 && decimals <= 4) {
    // FormatEx's text without locale separators, made without printf: files
    // of many rows write amounts by the hundred thousand.
    const std::int64_t raw = rounded.GetRaw();
    const std::uint64_t magnitude =
        raw < 0 ? static_cast<std::uint64_t>(-(raw + 1)) + 1 : static_cast<std::uint64_t>(raw);
    // The digits end sixteen bytes before the buffer's end, so that they
    // are copied out in one step.
    char buf[48];
    char* end = buf + 32;
    char* p = end;
    static constexpr char kPairs[] =
        "000102030405060708091011121314151617181920212223242526272829303132333435363738394041424344"
        "4546474849"
        "505152535455565758596061626364656667686970717273747576777879808182838485868788899091929394"
        "9596979899";
    const auto pair = [&p](std::uint64_t v) {
      p -= 2;
      std::memcpy(p, kPairs + 2 * v, 2);
    };
    const std::uint64_t fraction = magnitude % 10000;
    switch (decimals) {
      case 1:
        *--p = static_cast<char>('0' + fraction / 1000);
        break;
      case 2:
        pair(fraction / 100);
        break;
      case 3:
        pair(fraction / 10 % 100);
        *--p = static_cast<char>('0' + fraction / 1000);
        break;
      case 4:
        pair(fraction % 100);
        pair(fraction / 100);
        break;
      default:
        break;
    }
    if (decimals > 0) *--p = '.';
    std::uint64_t whole = magnitude / 10000;
    for (; whole >= 100; whole /= 100) pair(whole % 100);
    if (whole >= 10)
      pair(whole);
    else
      *--p = static_cast<char>('0' + whole);
    if (raw < 0) *--p = '-';
    // Digits, a point and a sign need no escape.
    PlainLeaf(name, std::string_view(p, static_cast<std::size_t>(end - p)), {}, true);
    return;
  }
  Leaf(name, amount.FormatEx(false, decimals, true, false, false));
}

void XmlStreamWriter::Tree(const XmlElemRef& elem) {
  if (!elem) return;
  if (const XmlElem* null = FindXmlNullAmount(elem.Get())) {
    if (nullAmount_.empty()) nullAmount_ = null->name;
    failed_ = true;
    return;
  }
  FlushStartTag();
  elem.Get()->Serialize(scratch_);
  PutScratch();
}

void XmlStreamWriter::Raw(std::string_view bytes) {
  FlushStartTag();
  Put(bytes);
}

bool XmlStreamWriter::Finish() {
  while (!openAt_.empty()) End();
  Drain();
  if (!sink_ && encoding_ != Encoding::kUtf8 && !memoryEncoded_) {
    // A document kept in memory takes the bytes its declaration names.
    memoryEncoded_ = true;
    const std::string bytes = ToWindows1250(std::string_view(data_.get(), size_));
    if (bytes.size() + kSlack > capacity_) {
      data_.reset(new char[bytes.size() + kSlack]);
      capacity_ = bytes.size() + kSlack;
    }
    std::memcpy(data_.get(), bytes.data(), bytes.size());
    size_ = bytes.size();
  }
  return !failed_;
}
