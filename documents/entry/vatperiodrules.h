#pragma once

#include "base/dates/packeddate.h"

// The VAT periods the law gives a document, for its entry and its import.

// The tax point of the output tax of an intra-Community acquisition of
// goods (art. 20 ust. 5 of the VAT act): the day the supplier issued the
// invoice, at the latest the 15th day of the month after the month of the
// delivery; without an invoice date that 15th day.
PackedDate AcquisitionTaxPoint(PackedDate delivery, PackedDate invoiced);

// The last month (year * 12 + month - 1) whose settlement may take the input
// tax of an invoice received on a day (art. 86 ust. 10, 10b pkt 1 and 11 of
// the VAT act), the settlement being of a year: from 2021 the month of
// receipt and the next three (a quarterly settler: the sixth month after
// its quarter), before 2021 the next two. Later only by correcting the
// settlement of the month of receipt (art. 86 ust. 13).
int LastDeductionMonth(PackedDate received, int settlementYear, bool quarterly);
