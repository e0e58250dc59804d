#pragma once

struct ViuDoForm;

// The VIU-DO return in view as the program's own PDF layout (not the
// official form): sections A and B, the period, the supply tables with their
// totals, the grand total, corrections, balances and the amount due. The
// file "VIUDO" joins the produced files; false when nothing was made (a file
// error is shown).
bool PrintViuDoPdf(const ViuDoForm& f);
