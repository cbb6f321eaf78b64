// veldrin-scan's messages on standard error.
#pragma once

#include <string>
#include <string_view>

// text with its control bytes (0x00 to 0x1F, 0x7F) and backslashes written
// as C writes them ("\033", "\n", "\\"), so that a file's name shown in a
// message cannot move the cursor, retitle or recolour the terminal.
std::string EscapeControlBytes(std::string_view text);

// Writes "veldrin-scan: ", text escaped, and a line feed to standard error.
void PrintMessage(std::string_view text);
