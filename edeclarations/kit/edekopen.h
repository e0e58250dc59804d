#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "edeclarations/register/edekregister.h"

// Opening a stored declaration in the form that made it: each form registers
// the opener of its symbol and editions; the register window and the bulk
// dialog hand a parsed register row to EdekOpenStoredDeclaration.

struct StoredDeclaration {
  std::string symbol;
  int edition = 0;  // FormVersionFromName of the row
  std::uint8_t korekta = 0;
  PackedDate firstDay = 0;
  PackedDate lastDay = 0;
  std::int32_t id = 0;  // the register's firm or owner
  std::string sub;      // hexadecimal sub key (an employee's ID)
  std::int32_t rowId = 0;
  XmlElemRef document;  // the Deklaracja element
  EdekFillerData filler;
  std::string ref;
  // 1 from the register window (the form offers its e-declaration commands),
  // 0 from a preview.
  std::uint8_t edekFlag = 0;
};

using StoredDeclarationOpener = std::function<void(const StoredDeclaration& row)>;

// Which rows of the symbol an opener takes by their correction byte.
enum class CorrectionMatch { Any, Declaration, Correction };

inline constexpr int kLastEdition = 255;

// Registers the opener of the symbol (exact) for editions first to last; the
// first registration that matches a row opens it.
void RegisterStoredDeclarationOpener(std::string_view symbol, int firstEdition, int lastEdition,
                                     CorrectionMatch correction, StoredDeclarationOpener opener);
// True when a form opens the symbol's stored rows of the edition.
bool HasStoredDeclarationOpener(std::string_view symbol, int edition);
// Forgets every opener (tests).
void ClearStoredDeclarationOpeners();

// Opens the row in its form; a symbol or edition no form registered gives
// "Nieobsługiwany (przez tę wersję programu) rodzaj deklaracji".
void EdekOpenStoredDeclaration(const StoredDeclaration& row);
