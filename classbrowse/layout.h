#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace classbrowse {

// The two record layouts of a classification tree: Nomexa's CN 2020 records
// of 13 bytes (four level codes) and Klasora's PKWiU 2008 records of 10 bytes
// (one 24-bit code value).
enum class Layout : std::uint8_t { kCn2020 = 1, kPkwiu2008 = 2 };

constexpr std::size_t RecordSize(Layout layout) { return layout == Layout::kCn2020 ? 13 : 10; }

// The deepest path the dialogs walk: the root and seven levels below it.
inline constexpr int kMaxPath = 8;
// A code text is at most this many characters; Browse writes it with its zero.
inline constexpr std::size_t kMaxCodeText = 10;

// The list file each library reads from the program folder.
inline const char* ListFileName(Layout layout) {
  return layout == Layout::kCn2020 ? "cn2020.lst" : "pkwiu2008.lst";
}

}  // namespace classbrowse
