// The open-file dialog's filter text: written as "description|pattern|...",
// the form in which the program states it, and handed to the system as a
// list of NUL-terminated strings ended by an empty one. Plain text work, so
// it is tested natively.
#pragma once

#include <string>
#include <string_view>

// Every "|" becomes a NUL, and the list ends with two NULs, both held in the
// returned string: "a|b" gives "a\0b\0\0". An empty filter gives an empty
// string, which means no filter at all.
std::wstring DialogFilter(std::wstring_view filter);
