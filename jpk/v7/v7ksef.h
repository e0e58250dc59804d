#pragma once

#include <cstdint>
#include <string>

#include "documents/record/docrecord.h"
#include "jpk/v7/v7data.h"

// The KSeF reference of the rows of variant (3) (Schemat_JPK_V7M(3)_v1-0E.xsd:
// every SprzedazWiersz and ZakupWiersz carries NrKSeF, OFF, BFK or DI).

static_assert(ksefmark::kOFF == v7ksef::kOFF && ksefmark::kBFK == v7ksef::kBFK &&
              ksefmark::kDI == v7ksef::kDI);

// A document's row: its KSeF number; without one the marker chosen in
// document entry, else the one of its kind: BFK for an invoice (an invoice
// issued outside KSeF), DI for another document (a receipt summary RO, an
// internal document WEW, a customs document).
template <class Row>
void SetV7KsefReference(Row& r, const DocRecord& doc, bool otherThanInvoice) {
  r.ksefNumber = doc.ref;
  r.ksefMark = !doc.ref.empty()                    ? v7ksef::kNone
               : doc.ksefMark != ksefmark::kByKind ? doc.ksefMark
               : otherThanInvoice                  ? v7ksef::kDI
                                                   : v7ksef::kBFK;
}
