#include "base/notes/notescodec.h"

std::size_t EncodeNoteBytes(const void* source, std::size_t length, void* destination) {
  const auto* in = static_cast<const unsigned char*>(source);
  auto* out = static_cast<unsigned char*>(destination);
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(in[i] ^ kNoteXorKey);
  return length;
}

std::size_t DecodeNoteBytes(const void* source, std::size_t length, void* destination) {
  return EncodeNoteBytes(source, length, destination);
}
