#pragma once

// Marks the names that libquorin exports; everything else stays inside it.
#define QUORIN_API __attribute__((visibility("default")))
