#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// The editions of the PIT-11 information of the tax years from 2019 and the
// fields of its form. Position numbers are not stored: they are counted over
// the fields an edition has, so one count names the XML elements, labels the
// edits and writes the printout.

struct Pit11Edition {
  const char* formName;       // "PIT-11(29)"
  const char* systemCode;     // kodSystemowy
  const char* variant;        // WariantFormularza
  const char* schemaVersion;  // wersjaSchemy
  const char* printFile;      // the printed form's file
  const char* formsProgramName;
  int templateId;
  int lastPosition;
  int ordZuEdition;
  char instruction;  // 'A' or 'B'
  const char* nameSpace;
  const char* typesNameSpace;  // xmlns:etd
  std::uint8_t group;          // field group: 1 editions 0-2, 2 edition 3, 4 editions 4-5
  bool residenceOfficeOnly;    // KodUrzedu takes no specialised office
};

inline constexpr int kPit11EditionCount = 6;
const std::array<Pit11Edition, kPit11EditionCount>& Pit11Editions();
const Pit11Edition& Pit11EditionAt(int index);
// The edition a period whose first day lies in the year requires; never 0.
int Pit11EditionForYear(int year);
// The instruction shown before sending.
const char* Pit11InstructionText(int edition);

// What a field of the form holds.
enum class Pit11Role : std::uint8_t {
  kCostKind,    // position 28, from the two boxes
  kRevenue,     // P: 7 integer digits, 2 decimals
  kCosts,       // K: 6 integer digits, 2 decimals
  kIncome,      // D: computed from the row
  kExempt,      // P
  kAdvance,     // A: whole zloty
  kSubRevenue,  // art. 22 ust. 9 lines
  kSubCosts,
  kSocial,
  kHealth,      // editions before (29)
  kHarvest,     // section F
  kKindText,    // section F kind of income
  kKindRevenue,
  kFTotal,
  kSectionG,
  kArt21,       // check box, flag bit in the computed flags
  kPitR,
  kHealth29,
  kUnions,
};

struct Pit11Field {
  int ctrl;         // the dialog control
  Pit11Role role;
  int row;          // section E row 1-15; 0 elsewhere; the F line 1-3
  int computed;     // index into the computed values, -1 none
  std::uint8_t groups;  // editions having it (Pit11Edition::group bits)
  const char* label;
};

std::span<const Pit11Field> Pit11Fields();
bool Pit11EditionHas(int edition, const Pit11Field& field);
// Position of the field in the edition, 0 when the edition lacks it.
int Pit11Position(int edition, int ctrl);
// One past the last position the fields give (the last position + 1 for a
// sound table).
int Pit11NextPosition(int edition);
const Pit11Field* FindPit11Field(int ctrl);

// Edition bits of the computed flag byte: relief bits 2, 4, 8 shown as the
// boxes of art. 21 ust. 1 pkt 152, 153, 154.
inline constexpr std::uint8_t kArt21Bits[3] = {2, 4, 8};

// Indexes of the computed values.
namespace pit11v {
inline constexpr int kCount = 55;
inline constexpr int kHealth29 = 53;
inline constexpr int kUnions = 54;
}  // namespace pit11v

// The computed values that are tax advances: rounded to whole zloty once
// every row and bill is summed.
inline constexpr int kPit11AdvanceValues[] = {2, 5, 8, 11, 14, 17, 20, 24, 26, 28, 30, 32, 34, 37};
