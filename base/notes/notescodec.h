#pragma once

#include <cstddef>

// The one-byte key the notes files are scrambled with (each byte exclusive-or
// the key, so the codec is its own inverse). Files written with one key can
// only be read with the same key: never change it.
inline constexpr unsigned char kNoteXorKey = 0xA7;

// Write length bytes of source, each combined with the key, to destination
// (which may be source itself); return length.
std::size_t EncodeNoteBytes(const void* source, std::size_t length, void* destination);
std::size_t DecodeNoteBytes(const void* source, std::size_t length, void* destination);
