// The one kind of failure that leaves a handler: the number that the failed
// operation gave and its description. Thrown where a call fails and caught
// only at the program's failure boundaries.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

// The process's exit codes.
inline constexpr int kExitNormal = 0;       // Exit, the close box, the system menu, Alt+F4
inline constexpr int kExitAfterFailure = 1; // a failure report was shown

// The numbers given to what the C++ library throws, which carries no number
// of its own.
inline constexpr unsigned long kOutOfMemoryNumber = ERROR_NOT_ENOUGH_MEMORY;
inline constexpr unsigned long kOutOfRangeNumber = ERROR_INVALID_INDEX;
inline constexpr unsigned long kInternalErrorNumber = ERROR_INTERNAL_ERROR;

class Failure {
public:
    Failure(unsigned long number, std::wstring description)
        : m_number(number), m_description(std::move(description)) {}

    // A Win32 error code or an HRESULT, described by the system's own text;
    // `file` takes the place of the "%1" that some of those texts hold.
    static Failure FromCode(unsigned long code, std::wstring_view file = {});
    static Failure FromLastError(std::wstring_view file = {}) { return FromCode(GetLastError(), file); }

    unsigned long Number() const { return m_number; }
    const std::wstring& Description() const { return m_description; }

private:
    unsigned long m_number;
    std::wstring m_description;
};

// The failure that the exception being handled stands for: a Failure as it
// is, anything else with one of the numbers above. Call it only inside a
// catch block; every failure boundary turns what it caught into a report
// through it.
Failure CurrentFailure() noexcept;

// Throws when an HRESULT says a call failed.
inline void ThrowIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        throw Failure::FromCode(static_cast<unsigned long>(hr));
}
