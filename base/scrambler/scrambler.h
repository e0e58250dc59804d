#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The stored-string scrambler. It keeps values from standing readable in the
// database and the settings files; it is NOT a protection: anyone with the
// program can undo it. Its constants are fixed for the life of the stored data.

// The stored form of a password: one marker digit and two upper-case hex digits
// per character of its Windows-1250 form (an empty text gives the marker for
// "empty" and a scrambled placeholder, 11 characters). The same text and seed
// always give the same result, so stored forms are compared, never undone.
std::string ScrambleString(std::uint32_t seed, std::string_view text);

// A reversible transformation of a text of groups of four upper-case hex
// digits (a token): toStored true gives the stored form, false gives the value
// back from it. Input and output have the same length; a text of any other form
// comes back unchanged in either direction.
std::string UnscrambleString(std::string_view text, std::uint32_t seed, bool toStored);
