#pragma once

#include <string>

// Bank files written by DOS programs are in code page 852.

// Converts a zero-terminated text in place from code page 852 to Windows-1250,
// byte by byte; a character 1250 lacks (box drawing, for one) becomes '?'.
void ConvertCp852ToWin1250(char* text);
void ConvertCp852ToWin1250(std::string& text);
