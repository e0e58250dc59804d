#pragma once

// How much the background of filled PDF forms is lightened: the byte
// "Backlite" (REG_BINARY) under HKEY_CURRENT_USER "Software\Kalder", which the
// document library reads: 0 unchanged, 1 to 10 lighter, 255 white.
// A missing or unreadable value, or one of another type, counts as 0.
int ReadBacklite();
bool WriteBacklite(int value);

// The brightness dialog's slider runs from 0 (top, "biały") to 11 (bottom,
// "oryginalny"): position p is the value 11 - p, position 0 is 255.
int BackliteSliderPosition(int value);
int BackliteOfSliderPosition(int position);
