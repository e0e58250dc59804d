#pragma once

// Command ids of the dialog bases and their command bar, with their designed
// numbers (rights, settings and saved layouts refer to them). IDOK and
// IDCANCEL are those of base/msgbox/msgbox.h.
inline constexpr int ID_HELP = 57670;
inline constexpr int ID_CMD_PRINT = 21;   // "Drukuj" without a drop-down
inline constexpr int ID_CMD_EDEK = 22;    // "e-Deklaracje" without a drop-down
inline constexpr int ID_CMD_UPDATE = 23;  // "Aktualizuj"
