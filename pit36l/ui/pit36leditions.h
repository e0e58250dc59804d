#pragma once

#include <cstdint>
#include <string>

#include "ownertax/sourcelists.h"
#include "pit36l/edition16/pit36lreturn.h"
#include "pit36l/edition18/pit36lreturn.h"
#include "pit36l/edition9/pit36lreturn.h"
#include "pit36l/edition19/pit36lreturn.h"
#include "pit36l/flat/flatreturn.h"
#include "pit36l/ui/flatmainpage.h"

class QWidget;
class TaxHub;
struct StoredDeclaration;

// The editions of PIT-36L the program opens: what the tax hub hands a new
// return, and each edition's openers.
namespace pit36lui {

struct NewReturn {
  std::int32_t owner = 0;
  int year = 0;
  std::string lastName, firstName, nip, street, house, flat, town, bankAccount, taxOffice;
  PackedDate birthDate = 0;
  const CIncomeSrcList0* sources = nullptr;
  bool estate = false;
};
NewReturn FromHub(const TaxHub& hub);
// The taxpayer, the address, the office (its code found by its entry) and
// the own account into a return to be filled.
void TakeOwner(flat::FlatReturn& r, const NewReturn& n);

// The hub's "PIT-36L..." of a year: the edition whose years hold it; a year
// no edition serves is told "Nieobsługiwany (przez tę wersję programu)
// rodzaj deklaracji".
void OpenNewReturn(const NewReturn& n, QWidget* parent);

}  // namespace pit36lui

namespace PIT36L19 {
// The main page's fields of the return's variant.
FlatLayout MakeLayout(PIT36LReturn& r);
void CreateReturn(const pit36lui::NewReturn& n, QWidget* parent);
void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent);
}  // namespace PIT36L19

namespace PIT36L18 {
FlatLayout MakeLayout(PIT36LReturn& r);
void CreateReturn(const pit36lui::NewReturn& n, QWidget* parent);
void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent);
}  // namespace PIT36L18

namespace PIT36L16 {
FlatLayout MakeLayout(PIT36LReturn& r);
void CreateReturn(const pit36lui::NewReturn& n, QWidget* parent);
void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent);
}  // namespace PIT36L16

namespace PIT36L09 {
FlatLayout MakeLayout(PIT36LReturn& r);
// The hub's "PIT-36L..." before 2019 and an estate's "PIT-36LS..." of 2018.
void CreateReturn(const pit36lui::NewReturn& n, QWidget* parent);
// A stored "PIT-36L" or "PIT-36LS" of the variants up to (15).
void OpenEDeclaration(const StoredDeclaration& row, QWidget* parent);
}  // namespace PIT36L09
