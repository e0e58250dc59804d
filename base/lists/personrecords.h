#pragma once

#include <cstddef>

// Person records as sorted lists keep them: 72 bytes, the surname (a text of
// 31 bytes), the first name (16 bytes) and from byte 47 a field that tells
// apart persons of the same name (a PESEL), each zero-terminated
// Windows-1250 text.
inline constexpr std::size_t kPersonRecordSize = 72;
inline constexpr std::size_t kPersonSurnameSize = 31;
inline constexpr std::size_t kPersonFirstNameOffset = 31;
inline constexpr std::size_t kPersonFirstNameSize = 16;
inline constexpr std::size_t kPersonThirdOffset = 47;

// Surnames without regard to case, then first names the same way, then the
// third field with regard to case; negative, zero or positive.
int ComparePersonKeys(const void* a, const void* b);
int ComparePersonRecords(const void* a, const void* b);

// In a sorted array of count records: the index after the last record equal to
// the key, or the index where the key belongs.
std::size_t FindPersonInsertPos(const void* key, const void* records, std::size_t count);
