#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The program's key of the user registry and the install map written at setup.
inline constexpr std::string_view kProgramRegistryKey = "Software\\Kalder";
inline constexpr std::string_view kInstallMapKey = "Software\\Orvik\\Setup\\Map";

// The full key path of a subkey of the program's key; an empty subkey names the
// program's key itself.
std::string ProgramRegistryKeyPath(std::string_view subkey);

// The value of the program's key (or of its subkey), or def when the key or the
// value is missing or the value is not of the asked type. Texts are cut to 259
// characters.
std::uint32_t GetRegistryDword(std::string_view subkey, std::string_view name, std::uint32_t def);
std::string GetRegistryString(std::string_view subkey, std::string_view name, std::string_view def);
// The same value whole, for the program's own long values (the tab layout of
// many windows), which the designed 259-byte read cut.
std::string GetRegistryLongString(std::string_view subkey, std::string_view name, std::string_view def);

// Create the key when missing and set the value. The result is the registry
// error code of creating the key (0 on success); the setting itself is not
// reported.
long SetRegistryDword(std::string_view subkey, std::string_view name, std::uint32_t value);
long SetRegistryString(std::string_view subkey, std::string_view name, std::string_view text);

// A text value of the install map ("database", "Forms"), with one trailing '\'
// or '/' removed; empty when missing or not a text.
std::string GetInstallMapPath(std::string_view name);

// Stores a value in the system store of storeIndex (1 = the install map) under
// name: the bytes of data when length is not 0, else data as a text. On failure
// the user is told "<label> nie został zapisany" (with the error number unless
// access was denied) and the result is false.
bool StoreValueWithWinda(std::string_view label, int storeIndex, std::string_view name,
                         const void* data, std::size_t length);
