#pragma once

#include <cstdint>

// The identity of the open database: the CRC-32 of database.ini [database] "id"
// of the database folder. InitDatabaseId computes it (at start-up, once the
// folder is known); GetDatabaseId returns it, computing it on first use.
std::uint32_t InitDatabaseId();
std::uint32_t GetDatabaseId();
