#pragma once

// Puts the document register behind the seams that lower layers ask through:
// a firm's own lump-sum revenue by month for its income sources
// (SetFirmFiguresSource). Called once at the program's start.
void InstallDocumentsServices();
