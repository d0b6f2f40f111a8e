// Owns one handle of the platform and closes it when it goes out of scope,
// so that every path out of a function, a failure included, releases it.
#pragma once

#include <windows.h>

#include <utility>

template <typename T, auto Close>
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
    explicit operator bool() const { return m_value != T{}; }

    void reset(T value = T{})
    {
        if (m_value != T{})
            Close(m_value);
        m_value = value;
    }

    // The caller takes over the handle and closes it.
    T release() { return std::exchange(m_value, T{}); }

private:
    T m_value{};
};

using UniqueHandle = UniqueAny<HANDLE, CloseHandle>;
using UniqueFont = UniqueAny<HFONT, DeleteObject>;
using UniqueIcon = UniqueAny<HICON, DestroyIcon>;
