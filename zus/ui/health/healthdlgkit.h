#pragma once

// Closing a health-contribution dialog: IDNO (close) when the year's row is
// stored and unchanged; else the answer (IDYES, IDNO, IDCANCEL) to "Czy
// zapisać te składki?..." for a new row or "Czy zapisać zmiany?".
int AskToSaveContributions(bool isNew, bool modified);
