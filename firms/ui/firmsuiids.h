#pragma once

// Command ids and window messages of the firms subsystem's windows, with
// their designed numbers.

#include "baseui/ui/browser/listframe.h"

// "&Zamknij" of a list window's menu.
inline constexpr int kCmdCloseWindow = ID_LIST_CLOSE;

// Window messages (WM_USER + n).
// To the contractors windows: lParam the firm ID; an open window of that firm
// answers non-zero.
inline constexpr int kMsgFindContractors = 1233;
// To the firm list: wParam the firm ID, lParam a const std::string* of its NIP.
inline constexpr int kMsgFirmNipChanged = 1331;
// To every list window: a firm's periods of suspended activity changed
// (wParam the firm ID).
inline constexpr int kMsgSuspensionsChanged = 1385;

// The owners window's menu (132) beyond the list commands.
inline constexpr int kCmdAllFromDatabase = 42188;       // "Wszystkie z bazy"
inline constexpr int kCmdPickFromDatabase = 42189;      // "Dobierz z bazy..."
inline constexpr int kCmdSaveSet = 42190;               // "Zapisz zestaw"
inline constexpr int kCmdSortByName = 40002;            // "&Nazwisk"
inline constexpr int kCmdSortByNip = 32772;             // "N&IP-ów"
inline constexpr int kCmdCutRow = 57635;                // "Wy&tnij pozycję"
inline constexpr int kCmdPasteRow = 57637;              // "Wklej pozycję"
inline constexpr int kCmdCooperating = 42014;           // "Osoby &współpracujące..."
inline constexpr int kCmdOwnerZusSettings = 42016;      // "&Indywidualne ustawienia ZUS..."
inline constexpr int kCmdZusPayer = 42017;              // "Kto płaci składki ZUS..."
inline constexpr int kCmdContributionHolidays = 42018;  // "Wakacje składkowe..."
inline constexpr int kCmdZusFreePeriods = 42236;        // "&Okresy bezskładkowe ZUS..."
inline constexpr int kCmdOwnerDraReport = 42251;        // "Raport..."
inline constexpr int kCmdOwnerDraExport = 42252;        // "Eksportuj do programu Płatnik..."
inline constexpr int kCmdExportOwnerDb = 34011;    // "&Eksportuj bazę danych właściciela..."
inline constexpr int kCmdImportNewOwner = 34012;   // "Utwórz nowego właściciela..."
inline constexpr int kCmdImportOverOwner = 34013;  // "Nadpisz bieżącego właściciela..."
inline constexpr int kCmdVehicles = 32816;         // "&Pojazdy..."
inline constexpr int kCmdVehicleExpenses = 32817;  // "Wydatki z tytułu &używania pojazdów..."
inline constexpr int kCmdSetMarking = 42257;       // "&Ustaw bieżące"
inline constexpr int kCmdClearMarkings = 42258;    // "&Wyczyść wszystkie"
inline constexpr int kCmdEditMarkingSet = 42259;   // "&Edytuj zestaw"

// The owner's income tax (the owner's tax subsystem registers it).
inline constexpr int kCmdOwnerIncomeTax = 42184;  // "Podatek dochodowy..."

// The owner's declaration register (the e-declarations register it).
inline constexpr int kCmdDeclarationRegister = 41984;  // "Rejestr deklaracji..."
inline constexpr int kCmdUploadToPortal = 42234;  // "Załaduj dokument do Witryny..."

// The income-sources window: the year's figures of the current source.
inline constexpr int kCmdSourceFigures = 42460;
