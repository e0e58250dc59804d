#include "vatregisters/accounts/accountfind.h"

bool FindAccountOpening(AcctLookup& lookup, AcctEntry& entry, std::string_view number) {
  if (!lookup.IsOpened() && !OpenKontLinTable(lookup)) return false;
  return lookup.Find(entry, number);
}
