#include "common/failure.h"

#include <new>
#include <stdexcept>

namespace {

// The system's message for a code, in Simplified Chinese where the system has
// it and otherwise in the user's language; empty when the system has none.
std::wstring SystemMessage(unsigned long code, LANGID language)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0)
        return {};
    std::wstring message(text, length);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
        message.pop_back();
    return message;
}

} // namespace

Failure Failure::FromCode(unsigned long code, std::wstring_view file)
{
    std::wstring description = SystemMessage(code, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    if (description.empty())
        description = SystemMessage(code, 0);
    if (description.empty())
        description = L"未知错误。";
    // The texts are read with their inserts left as they are (one with no
    // argument would make the system read past the arguments); the file
    // concerned fills the "%1" that some of them hold.
    const size_t insert = description.find(L"%1");
    if (insert != std::wstring::npos && !file.empty())
        description.replace(insert, 2, file);
    return Failure(code, std::move(description));
}

Failure CurrentFailure() noexcept
{
    try {
        try {
            throw;
        } catch (const Failure& failure) {
            return failure;
        } catch (const std::bad_alloc&) {
            return Failure::FromCode(kOutOfMemoryNumber);
        } catch (const std::length_error&) {
            // A text or list longer than the library can hold cannot be allocated.
            return Failure::FromCode(kOutOfMemoryNumber);
        } catch (const std::out_of_range&) {
            return Failure::FromCode(kOutOfRangeNumber);
        } catch (...) {
            return Failure::FromCode(kInternalErrorNumber);
        }
    } catch (...) {
        // No memory left even for the description: the number alone.
        return Failure(kOutOfMemoryNumber, std::wstring());
    }
}
