// Paths and files: Wine's view of Linux paths, the test program's folders,
// the executable under test and the system folder's utility.
#include "harness.h"

#include <stdexcept>

namespace harness {
namespace {

std::wstring g_brimwellExe;

std::wstring Folder(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

} // namespace

[[noreturn]] void ThrowLastError(const std::string& what)
{
    throw std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

std::wstring WindowsPath(const std::string& unixPath)
{
    if (unixPath.empty() || unixPath[0] != '/')
        return std::wstring(unixPath.begin(), unixPath.end());
    std::wstring path = L"Z:";
    const int length = MultiByteToWideChar(CP_UTF8, 0, unixPath.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, unixPath.c_str(), -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length) - 1);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return path + wide;
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return Folder(path);
}

std::wstring NewTempFolder(const std::wstring& name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"brimwell-" + name + L"-" + std::to_wstring(GetTickCount());
    if (!CreateDirectoryW(folder.c_str(), nullptr))
        ThrowLastError("CreateDirectory");
    return folder;
}

std::wstring BrimwellExe()
{
    return g_brimwellExe;
}

void SetBrimwellExe(const std::wstring& path)
{
    g_brimwellExe = path;
}

std::wstring FaultyBrimwellExe()
{
    // Each build of Brimwell has its fault-point copy beside it, made by the
    // same compiler.
    return Folder(BrimwellExe()) + L"\\brimwell_faults.exe";
}

bool UnderWow64()
{
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::wstring SystemUtility()
{
    // Under WoW64 the system folder that a 32-bit program names is
    // redirected to SysWOW64, and that is the file's path as it runs.
    wchar_t folder[MAX_PATH];
    if (UnderWow64() ? !GetSystemWow64DirectoryW(folder, MAX_PATH) : !GetSystemDirectoryW(folder, MAX_PATH))
        ThrowLastError("GetSystemDirectory");
    return std::wstring(folder) + L"\\regsvr32.exe";
}

void CopyOrThrow(const std::wstring& from, const std::wstring& to)
{
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE))
        ThrowLastError("CopyFile");
}

namespace {

std::wstring TestServerValue(const wchar_t* name)
{
    wchar_t value[2 * MAX_PATH] = L"";
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Brimwell Tests\\TestServer", name, RRF_RT_REG_SZ, nullptr,
                     value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

} // namespace

std::wstring RegisteredTestServer()
{
    return TestServerValue(L"Path");
}

std::wstring TestServerHost()
{
    return TestServerValue(L"Host");
}

} // namespace harness
