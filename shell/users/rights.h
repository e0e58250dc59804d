#pragma once

// Deletes the rights to firms and owners that no longer exist (classes 2 and
// 3 of tables UsrXRit and GrpXRit); rights of class 1 stay.
void PurgeOrphanRights();
