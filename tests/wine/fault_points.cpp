// The fault points of the test-only Brimwell: BRIMWELL_FAULT="POINT:KIND" in
// its environment makes the fault point POINT throw, by a real call into the
// C++ library, what that library throws when KIND goes wrong:
//   out_of_range       std::wstring::at past the end
//   length_error       a text longer than the library can hold
//   bad_alloc          an allocation that no memory can satisfy
//   bad_function_call  an empty std::function called
// Only this file reads the environment; the shipped Brimwell has no fault points.
#include "common/fault_point.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string Fault()
{
    char value[128];
    const DWORD length = GetEnvironmentVariableA("BRIMWELL_FAULT", value, sizeof value);
    return length == 0 || length >= sizeof value ? std::string() : std::string(value, length);
}

// Keeps the compiler from seeing through the calls below.
volatile size_t g_index = 1;

} // namespace

void FaultPoint(const char* name)
{
    const std::string fault = Fault();
    const size_t colon = fault.find(':');
    if (colon == std::string::npos || fault.compare(0, colon, name) != 0)
        return;
    const std::string kind = fault.substr(colon + 1);
    if (kind == "out_of_range") {
        const std::wstring empty;
        (void)empty.at(g_index);
    } else if (kind == "length_error") {
        std::wstring text;
        text.resize(text.max_size() + g_index);
    } else if (kind == "bad_alloc") {
        std::vector<char> bytes;
        bytes.reserve(bytes.max_size() - g_index);
    } else if (kind == "bad_function_call") {
        const std::function<void()> nothing;
        nothing();
    }
}
