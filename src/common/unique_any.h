// Owns one handle of the platform and closes it when it goes out of scope,
// so that every path out of a function, a failure included, releases it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>

// T is a handle type (a pointer); Close is the function that closes it. The
// invalid value is null unless given: -1 for the handles that CreateFile,
// FindFirstFile and the like return on failure (INVALID_HANDLE_VALUE).
template <typename T, auto Close, std::intptr_t InvalidValue = 0>
class UniqueAny {
public:
    UniqueAny() = default;
    explicit UniqueAny(T value) : m_value(value) {}
    ~UniqueAny() { reset(); }

    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    UniqueAny(UniqueAny&& other) noexcept : m_value(other.release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept
    {
        reset(other.release());
        return *this;
    }

    T get() const { return m_value; }
    explicit operator bool() const { return m_value != Invalid(); }

    void reset(T value = Invalid())
    {
        if (m_value != Invalid())
            Close(m_value);
        m_value = value;
    }

    // The caller takes over the handle and closes it.
    T release() { return std::exchange(m_value, Invalid()); }

private:
    static T Invalid() { return reinterpret_cast<T>(InvalidValue); }

    T m_value = Invalid();
};

using UniqueHandle = UniqueAny<HANDLE, CloseHandle>;
using UniqueFileHandle = UniqueAny<HANDLE, CloseHandle, -1>; // CreateFile, CreateToolhelp32Snapshot
using UniqueFont = UniqueAny<HFONT, DeleteObject>;
