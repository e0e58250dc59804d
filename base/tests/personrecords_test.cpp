#include "base/lists/personrecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// A person record with Windows-1250 texts.
std::array<unsigned char, kPersonRecordSize> Person(const char* surname, const char* first,
                                                    const char* pesel) {
  std::array<unsigned char, kPersonRecordSize> r{};
  std::memcpy(r.data(), surname, std::strlen(surname));
  std::memcpy(r.data() + kPersonFirstNameOffset, first, std::strlen(first));
  std::memcpy(r.data() + kPersonThirdOffset, pesel, std::strlen(pesel));
  return r;
}

TEST(PersonRecords, SurnameAndFirstNameIgnoreCaseTheThirdFieldDoesNot) {
  struct Case {
    std::array<unsigned char, kPersonRecordSize> a, b;
    int sign;
  } cases[] = {
      {Person("Kowalski", "Jan", "1"), Person("KOWALSKI", "Jan", "1"), 0},
      {Person("Kowalski", "Adam", "9"), Person("KOWALSKI", "Jan", "1"), -1},
      // The third field keeps the case order of the system comparison.
      {Person("kowalski", "jan", "a"), Person("Kowalski", "Jan", "A"), -1},
      // Windows-1250 0xA3 is "Ł": Polish order puts it after L.
      {Person("\xA3uk", "Ewa", ""), Person("Lis", "Ewa", ""), 1},
      {Person("Lis", "Ewa", ""), Person("Mak", "Ewa", ""), -1},
  };
  for (const Case& c : cases) {
    const int r = ComparePersonRecords(c.a.data(), c.b.data());
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
}

TEST(PersonRecords, InsertPositionFollowsEqualRecords) {
  std::vector<std::array<unsigned char, kPersonRecordSize>> list = {
      Person("Adamski", "Jan", ""), Person("Nowak", "Anna", ""), Person("NOWAK", "Anna", ""),
      Person("Zieliński", "Piotr", "")};
  const auto key = Person("nowak", "anna", "");
  EXPECT_EQ(FindPersonInsertPos(key.data(), list.data(), list.size()), 3u);
  EXPECT_EQ(FindPersonInsertPos(Person("Bąk", "Jan", "").data(), list.data(), list.size()), 1u);
  EXPECT_EQ(FindPersonInsertPos(key.data(), list.data(), 0), 0u);
}

}  // namespace
