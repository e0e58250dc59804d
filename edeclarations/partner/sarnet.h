#pragma once

#include <string>
#include <string_view>

// The link with the partner's declaration system, installed separately: its
// client library SARNETIN.so in the installation folder that the partner's
// installation records in the registry store (HKCU
// Software\Trelvik\Sarnet, "KatalogInstalacji"), loaded at the first use and
// reached only through the entry points named here. Texts go to the library
// as UTF-8. There is no built-in folder: without the value (or with a path
// that is not absolute) the library is not loaded.

// The installation and export folders with a trailing '/', empty when not
// set; the export folder defaults to "FORMAT/" in the installation folder.
std::string GetSarnetInstallDir();
std::string GetSarnetExportDir();
// Stores the export folder (the import wizard's choice).
bool SetSarnetExportDir(std::string_view folder);
// The library's path, empty without an installation folder.
std::string SarnetLibraryPath();

// Loads, starts and logs in once per run; false when it cannot (told).
bool StartSarnet();
// The firm's system in the partner's program, or an empty text.
std::string SarnetSystemOfNip(std::string_view nipDigits);
// Finds the firm's system or offers to create it; report tells a found one.
std::string EnsureSarnetSystem(std::string_view nipDigits, std::string_view firmName, bool report);
// Makes the firm's system the active one (once per firm in a row).
bool ActivateSarnetSystem(std::string_view nip, std::string_view firmName);

// The firm list's "Powiązanie z Sarnet...".
void SarnetExportFirm(std::string_view nip, std::string_view firmName);
// The documents window's "Import z Sarnet..." before the import: the
// partner's accounting list of the firm. False when the partner could not
// be reached (told).
bool SarnetCall(std::string_view nip, std::string_view firmName);
// "Zobacz w Sarnet" and "Drukuj w Sarnet" of a document.
void SarnetCallWithFlag(std::string_view nip, std::string_view firmName,
                        std::string_view documentRef, bool print);
// At exit: stops the partner's server and unloads the library.
void ShutdownSarnet(int argument);
