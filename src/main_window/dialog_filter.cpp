/*
 * Builds the NUL-separated list in a copy, two characters longer than a non-empty input.
 */
#include "main_window/dialog_filter.h"

std::wstring DialogFilter(std::wstring_view filter)
{
    if (filter.empty())
        return {};
    std::wstring list(filter);
    for (wchar_t& c : list)
        if (c == L'|')
            c = L'\0';
    list.append(2, L'\0');
    return list;
}
