#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "classbrowse/classtree.h"
#include "classbrowse/layout.h"

namespace classbrowse {

// A list file: a header of 16 bytes, then TREE and DESCR as the records
// point into them.
//   0  "KCLS"            4 bytes
//   4  version 1         1 byte
//   5  layout            1 byte (1 CN 2020, 2 PKWiU 2008)
//   6  0                 2 bytes
//   8  size of TREE      4 bytes, little-endian
//  12  size of DESCR     4 bytes, little-endian
// The file is exactly as long as the header and the two parts.
inline constexpr std::size_t kListHeaderSize = 16;
inline constexpr std::size_t kMaxListFileSize = 64u << 20;

std::string MakeListFile(Layout layout, std::string_view tree, std::string_view descr);

// Reads the header and checks the tree (ClassTree::Assign); the tree then
// points into bytes. False for a file of another layout or any fault.
bool ParseListFile(std::string_view bytes, Layout layout, ClassTree& tree);

// A file mapped read-only for the life of the object.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // False when the path is not a regular file that can be read, or is empty
  // or larger than kMaxListFileSize.
  bool Open(const std::string& path);
  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace classbrowse
