#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

class CMakeSth;

// The amount, or zero when it is below zero (the sums the forms never let go
// negative).
inline CAmount NotBelowZero(CAmount a) { return a.IsNegative() ? CAmount() : a; }

// One income group of the PIT-4: the number of taxpayers, the payments and
// the advances withheld.
struct Pit4Group {
  std::uint16_t count = 0;
  CAmount payments;
  CAmount advances;

  friend bool operator==(const Pit4Group&, const Pit4Group&) = default;
};

// Who pays: the firm, or its sole owner when the firm is no legal person and
// one person holds the whole share.
struct Pit4Payer {
  bool person = false;
  std::string nip, pesel, firstName, surname, fullName;
  PackedDate birth = 0;
  std::string nameLine;  // "Surname FirstName, date" for a person, else the full name
  // Country, voivodeship, county, commune, street, house number, flat
  // number, town, postal code, post office (positions 9 to 18).
  std::array<std::string, 10> address;
  std::string taxOffice;
};

// The positions 44 to 50 and 52 that the form keeps (43, 51 and 53 are
// always recomputed).
enum class Pit4Pos { k44, k45, k46, k47, k48, k49, k50, k52, kCount };

inline constexpr int kPit4Groups = 8;
inline constexpr int kPit4ExplanationLines = 4;
inline constexpr int kPit4ExplanationChars = 80;

// What the payroll and the bills of the month give.
struct Pit4Computed {
  Pit4Group group1, group8;
  CAmount p46, p47, p48, p50;
};

// The monthly PIT-4 of one firm: what the form shows and stores, with the
// computed figures beside it.
struct Pit4Form {
  std::int32_t firmId = 0;
  int year = 0;
  int month = 0;
  bool countApprentices = false;
  bool isNew = true;
  Pit4Payer payer;
  Pit4Computed computed;
  std::array<Pit4Group, kPit4Groups> groups{};
  std::array<CAmount, static_cast<std::size_t>(Pit4Pos::kCount)> pos{};
  std::array<std::string, kPit4ExplanationLines> explanation;
  std::string firstName, lastName;

  int MonthIndex() const { return year * 12 + month - 1; }
  CAmount& At(Pit4Pos p) { return pos[static_cast<std::size_t>(p)]; }
  CAmount At(Pit4Pos p) const { return pos[static_cast<std::size_t>(p)]; }
  Pit4Group& Group(int g) { return groups[static_cast<std::size_t>(g - 1)]; }
  const Pit4Group& Group(int g) const { return groups[static_cast<std::size_t>(g - 1)]; }

  // 43: the advances of the eight groups.
  CAmount Total() const;
  // 51 = 43 - 44 + 45 + 46 - 47 - 48 - 49 + 50, never below zero.
  CAmount Collected() const;
  // 53 = 51 - 52, never below zero.
  CAmount ToPay() const;

  // Groups 1 and 8 and positions 46, 47, 48 and 50 from the computed figures.
  void TakeComputed();
  // Whether one of those ten values differs from its computed one.
  bool DiffersFromComputed() const;
};

// The ten values Aktualizuj puts back: the three of groups 1 and 8 and the
// positions 46, 47, 48 and 50, each with whether it differs.
enum class Pit4Computable { kCount1, kPay1, kAdv1, kCount8, kPay8, kAdv8, k46, k47, k48, k50 };
bool Pit4Differs(const Pit4Form& f, Pit4Computable which);

// The first count lines of the text (CR LF or LF between), each cut to chars
// characters; missing lines are empty.
std::vector<std::string> SplitExplanationLines(const std::string& text, std::size_t count, std::size_t chars);
// The explanation lines as the edit gives them (CR LF or LF between): the
// first four lines, each cut to 80 characters.
std::array<std::string, kPit4ExplanationLines> SplitPit4Explanation(const std::string& text);
// The lines joined with the separator, empty lines at the end dropped.
std::string JoinExplanationLines(const std::string* lines, std::size_t count, const std::string& separator);
std::string JoinPit4Explanation(const std::array<std::string, kPit4ExplanationLines>& lines,
                                const std::string& separator);

// Print modes: the official form and its PDF, the list of positions, the
// outside forms program.
inline constexpr int kPit4PrintForm = 0;
inline constexpr int kPit4PrintList = 1;
inline constexpr int kPit4PrintProgram = 2;
// The fields of the printout into the output; false when the output refused.
bool WritePit4Positions(const Pit4Form& f, CMakeSth& out, int mode);

// The transfer's period of the month: "24M03".
std::string Pit4TransferPeriod(int year, int month);
