#pragma once

#include <string>
#include <vector>

#include "ownertax/attachments/pit28b.h"
#include "ownertax/taxhub.h"

// What the up-to-date check of a stored return found.
namespace pit28 {

struct UpToDateFindings {
  std::vector<std::string> items;  // the changed items, in the check's order
  bool plural = false;             // the noun of a single item is plural
  int ownRevenue = 0;              // 0 confirmed, 1 cannot be told, 2 changed
  bool partnershipsChanged = false;

  void Add(const char* item, bool pluralNoun) {
    items.push_back(item);
    plural = plural || pluralNoun;
  }
};

// The question of the check, empty when the return is up to date.
std::string UpToDateQuestion(UpToDateFindings f);

// What of the persons and of PIT/D changed since the return was stored,
// and the owner as the records give them now.
struct StoredChanges {
  bool taxpayer = false, spouse = false, taxpayerHousing = false, spouseHousing = false;
  bool postOffice = false;  // the post office was compared (and is taken with the address)
  HubOwner owner;
  std::string officeCode;
};

// How the oldest forms compare the persons: both the NIP and the PESEL of
// the taxpayer, the post office with the address, the spouses by their NIP
// texts.
struct PersonsCheck {
  bool bothIds = false, postOffice = false, spouseByNip = false;
};

// The PIT-28/B rows of a stored return against fresh ones: name, NIP (the
// fresh one reduced to digits), share as a percentage in the format's mode,
// and the partnership's revenue (or, byTaxpayerParts, the taxpayer's parts
// of the first slots).
bool SameRows(const std::vector<PartnershipRow>& stored, const std::vector<PartnershipRow>& fresh, int shareMode,
              bool byTaxpayerParts, int slots);

}  // namespace pit28
