// Small stand-ins for three pieces of GCC's C++ library (libstdc++), linked
// into the program in their place, because the library's own pieces pull in
// most of a statically linked executable while doing nothing this GUI
// program can use:
// - the error paths of std::wstring and its kin (std::__throw_length_error
//   and the rest of the library's functexcept.cc) build a std::logic_error,
//   whose message string is the old copy-on-write std::string, which brings
//   narrow strings and even std::random_device along (about 86 KB);
// - the default terminate handler prints the type of the exception to a
//   standard error that this program does not have, through a demangler
//   that brings MinGW's printf (about 76 KB), and so does the report of a
//   failed library assertion (_GLIBCXX_ASSERTIONS).
// Behaviour is kept where it reaches the user: what the library would throw
// arrives at the failure boundary as the same report, with the number that
// CurrentFailure gives the library's own exception (failure.h). An
// allocation that cannot be made is still std::bad_alloc; the other errors
// are thrown as that Failure directly, since the library's exception types
// would bring back the strings above. The library's message text is lost,
// as it is in the report anyway. A broken precondition and std::terminate
// end the process at once, as the library's own do after their message.
//
// The linker takes a symbol from the library's archive only while it is
// undefined, so with every function of functexcept.cc defined here that
// object file is never pulled in. Should the library ever need it for a
// function not defined here, the link fails on the duplicates, loudly.
// Built with MinGW, and empty unless the library is libstdc++ (with GCC or
// clang): other libraries have their own pieces, untouched.
#include "common/failure.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <typeinfo>

#if defined(__GLIBCXX__)

namespace {

[[noreturn]] void ThrowFailure(unsigned long number)
{
    throw Failure::FromCode(number);
}

} // namespace

namespace __gnu_cxx {

void __verbose_terminate_handler()
{
    std::abort();
}

} // namespace __gnu_cxx

namespace std {

void __glibcxx_assert_fail(const char*, int, const char*, const char*) noexcept
{
    std::abort();
}

void __throw_bad_alloc()
{
    throw std::bad_alloc();
}

void __throw_bad_array_new_length()
{
    throw std::bad_array_new_length();
}

void __throw_bad_exception()
{
    throw std::bad_exception();
}

void __throw_bad_cast()
{
    throw std::bad_cast();
}

void __throw_bad_typeid()
{
    throw std::bad_typeid();
}

// A text or list longer than the library can hold cannot be allocated.
void __throw_length_error(const char*)
{
    ThrowFailure(kOutOfMemoryNumber);
}

void __throw_out_of_range(const char*)
{
    ThrowFailure(kOutOfRangeNumber);
}

void __throw_out_of_range_fmt(const char*, ...)
{
    ThrowFailure(kOutOfRangeNumber);
}

void __throw_logic_error(const char*)
{
    ThrowFailure(kInternalErrorNumber);
}

void __throw_domain_error(const char*)
{
    ThrowFailure(kInternalErrorNumber);
}

void __throw_invalid_argument(const char*)
{
    ThrowFailure(kInternalErrorNumber);
}

void __throw_runtime_error(const char*)
{
    ThrowFailure(kInternalErrorNumber);
}

void __throw_range_error(const char*)
{
    ThrowFailure(kInternalErrorNumber);
}

void __throw_overflow_error(const char*)
{
    ThrowFailure(kInternalErrorNumber);
}

void __throw_underflow_error(const char*)
{
    ThrowFailure(kInternalErrorNumber);
}

} // namespace std

#endif
