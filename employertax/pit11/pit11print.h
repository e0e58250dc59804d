#pragma once

#include <string>

#include "employertax/pit11/pit11model.h"
#include "employertax/pit11/pit11old.h"

class CMakeSth;

// How the positions are written: 0 an official form (masks over the other
// identifier's label), 1 the text list (identifier prefixes), 2 the outside
// forms program ('.' decimals, no masks or prefixes).
inline constexpr int kPit11PrintForm = 0;
inline constexpr int kPit11PrintList = 1;
inline constexpr int kPit11PrintProgram = 2;

// The printout's positions of the form; refNo is printed at position 2 when
// not empty.
bool WritePit11Positions(const Pit11Data& d, CMakeSth& out, int mode, const std::string& refNo);

// The same for the editions up to 2018, in the form's own edition.
bool WritePit11OldPositions(const Pit11OldData& d, CMakeSth& out, int mode, const std::string& refNo);
