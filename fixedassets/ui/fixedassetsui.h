#pragma once

// The fixed-asset register joins the program: the firm list's "Środki
// &trwałe...", the documents window's write-off summaries, the new-asset
// wizard of document entry and the recalculation after the firm sheet
// changed the periods of suspended activity.
void InstallFixedAssetsUi();
