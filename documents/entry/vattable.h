#pragma once

#include <optional>
#include <string>

#include "documents/entry/entrydata.h"

// The VAT table of document entry: the arithmetic that keeps a row's net, VAT
// and gross together, the book amount and the vehicle-cost figures derived
// from the table, and the margin computation.

enum class RowField { Net, Vat, Gross };

// Recomputes a row after one of its amounts was typed, at the rate of the
// row's code in the rate set: net typed gives VAT = net x rate rounded and
// gross = net + VAT; gross typed gives VAT = gross x rate / (rate + 100 %)
// rounded and net = gross - VAT; VAT typed gives net = gross - VAT in
// edit-gross mode, else gross = net + VAT. A row without VAT copies net and
// gross into each other.
void RecomputeRow(RowAmounts& a, int row, RowField typed, int rateSet, bool editGross);
// Every row with a VAT edit from its gross (edit-gross mode) or its net.
void RecomputeVatRows(EntryData& d, bool editGross);
// The gross of every row from its net and VAT (a loaded document's rows).
void FillGrossFromNetAndVat(EntryData& d);

// Edit-gross mode: always for a sale with a margin mark, else the setting.
bool ComputeEditGross(const EntryData& d, const EntryContext& c);

// Whether changing the rate set from one to the other asks to recompute: a
// row with a VAT edit whose rate differs between the sets holds an amount
// (its gross in edit-gross mode, else its net).
bool RateSetChangeTouchesAmounts(const EntryData& d, int oldSet, int newSet, bool editGross);

// "&Kwota:" of a document in both the book and a VAT register: the net total
// (plus the undeducted half of the VAT for a 50 % vehicle purchase booked
// with it, in the tax book with VAT), or the gross total when booked gross
// without deduction.
CAmount BookAmountFromTable(const EntryData& d, const EntryContext& c);

// The vehicle texts: the deducted VAT ("= %s" with half the VAT total at
// 50 %), the book part ("= %s" of "&Kwota:" at 75 % or 20 % when either share
// is not the first item) and the remarks the book share writes ("75%",
// "20%" or empty, over empty remarks or remarks of two digits and a percent
// sign; nothing otherwise).
std::string DeductedVatText(const EntryData& d);
CAmount VehicleBookPart(const EntryData& d);
std::string VehicleBookPartText(const EntryData& d, const EntryContext& c);
std::optional<std::string> VehicleRemarks(const std::string& remarks, int bookShare);

// "&Marżuj": the supply value of the one row that holds a gross becomes the
// margin (supply less the purchase value of the row "nie podlega"). Tells
// the user what is missing or asks before a margin of zero or less. Returns
// the designed id of the edit that gets the focus (0 when none changes).
int RunMarginComputation(EntryData& d, int rateSet);

// The text of a VAT rate label (empty for rows without VAT or a rate of 0).
std::string VatRateLabel(int row, int rateSet);
