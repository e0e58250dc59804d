#pragma once

#include <functional>
#include <map>

class CNumEdit;

// What the employees' forms on the kit (the older PIT-11, PIT-40) do alike
// with the kit's commands.

// The print mode a print command asks for (kPit11PrintList, ...); current
// for the other commands.
int Pit11PrintModeOf(int command, int current);

// A form with PIT-R attached cannot be signed as an e-declaration: for the
// signing commands that is told and false comes back.
bool MaySignWithPitR(int command, bool pitR);

// Marks each edit whose value differs from the books' (differs of its
// control); true when one does (Aktualizuj then has something to do).
bool MarkDiffering(const std::map<int, CNumEdit*>& edits, const std::function<bool(int ctrl)>& differs);
