#include "edeclarations/kit/edekopen.h"

#include <vector>

#include "base/msgbox/msgbox.h"

namespace {

struct OpenerEntry {
  std::string symbol;
  int first;
  int last;
  CorrectionMatch correction;
  StoredDeclarationOpener opener;
};

std::vector<OpenerEntry>& Openers() {
  static std::vector<OpenerEntry> openers;
  return openers;
}

bool Matches(const OpenerEntry& e, const StoredDeclaration& row) {
  if (e.symbol != row.symbol || row.edition < e.first || row.edition > e.last) return false;
  switch (e.correction) {
    case CorrectionMatch::Declaration:
      return row.korekta == 0;
    case CorrectionMatch::Correction:
      return row.korekta != 0;
    default:
      return true;
  }
}

}  // namespace

void RegisterStoredDeclarationOpener(std::string_view symbol, int firstEdition, int lastEdition,
                                     CorrectionMatch correction, StoredDeclarationOpener opener) {
  Openers().push_back(
      {std::string(symbol), firstEdition, lastEdition, correction, std::move(opener)});
}

bool HasStoredDeclarationOpener(std::string_view symbol, int edition) {
  StoredDeclaration row;
  row.symbol = std::string(symbol);
  row.edition = edition;
  for (const OpenerEntry& e : Openers())
    if (Matches(e, row)) return true;
  return false;
}

void ClearStoredDeclarationOpeners() { Openers().clear(); }

void EdekOpenStoredDeclaration(const StoredDeclaration& row) {
  for (const OpenerEntry& e : Openers())
    if (Matches(e, row)) {
      e.opener(row);
      return;
    }
  MsgBox("Nieobsługiwany (przez tę wersję programu) rodzaj deklaracji", MB_OK);
}
