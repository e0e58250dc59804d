/*
 * Writes and reads the list-file format, in which two stored sizes tell where TREE ends and DESCR
 * begins. MakeListFile and ParseListFile mirror each other through Put32 and Get32, so a change to
 * the header has to be made in both. MappedFile can supply the bytes to parse; as a parsed tree
 * points into them, the mapping must outlive the tree, and a second Open unmaps what the first one
 * gave.
 */
#include "classbrowse/listfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace classbrowse {
namespace {

void Put32(std::string& out, std::size_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// Goes from the highest byte down, so 35 00 00 00 gives 0x35. The cast to uint8_t keeps a byte
// above 0x7F from being sign-extended over the others.
std::uint32_t Get32(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<std::uint8_t>(bytes[offset + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

std::string MakeListFile(Layout layout, std::string_view tree, std::string_view descr) {
  std::string out = "KCLS";
  out += '\1';
  out += static_cast<char>(layout);
  out += std::string(2, '\0');
  Put32(out, tree.size());
  Put32(out, descr.size());
  out += tree;
  out += descr;
  return out;
}

bool ParseListFile(std::string_view bytes, Layout layout, ClassTree& tree) {
  tree.Assign(layout, {}, {});
  if (bytes.size() < kListHeaderSize || bytes.substr(0, 4) != "KCLS" || bytes[4] != '\1' ||
      static_cast<std::uint8_t>(bytes[5]) != static_cast<std::uint8_t>(layout) || bytes[6] || bytes[7])
    return false;
  // Held in 64 bits so that the sum below cannot wrap round to a small number that happens to
  // match the length.
  const std::uint64_t treeSize = Get32(bytes, 8);
  const std::uint64_t descrSize = Get32(bytes, 12);
  if (kListHeaderSize + treeSize + descrSize != bytes.size()) return false;
  return tree.Assign(layout, bytes.substr(kListHeaderSize, treeSize),
                     bytes.substr(kListHeaderSize + treeSize, descrSize));
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(data_, size_);
}

bool MappedFile::Open(const std::string& path) {
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            static_cast<std::uint64_t>(st.st_size) <= kMaxListFileSize;
  if (ok) {
    // The mapping stays valid after the descriptor is closed below.
    void* data = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ok = data != MAP_FAILED;
    if (ok) {
      data_ = data;
      size_ = static_cast<std::size_t>(st.st_size);
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace classbrowse
