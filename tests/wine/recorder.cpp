// Stands in for regsvr32.exe in a test prefix: writes its own path, a line
// break and the command line it was started with, exactly, as UTF-16 into a
// new file in the folder named by BRIMWELL_RECORD_DIR. It then stays running
// for BRIMWELL_RECORD_LINGER_MS milliseconds, if set, as a slow utility would.
#include <windows.h>

#include <string>

namespace {

std::wstring Environment(const wchar_t* name)
{
    wchar_t value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(value, length);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring folder = Environment(L"BRIMWELL_RECORD_DIR");
    if (folder.empty())
        return 2;
    wchar_t program[MAX_PATH];
    const DWORD programLength = GetModuleFileNameW(nullptr, program, MAX_PATH);
    const std::wstring record = std::wstring(program, programLength) + L"\n" + GetCommandLineW();

    const std::wstring name = folder + L"\\" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &written,
                              nullptr);
    CloseHandle(file);
    // Renamed only when complete, so a reader never sees half a record.
    const std::wstring done = name.substr(0, name.size() - 4) + L".txt";
    if (!ok || !MoveFileW(name.c_str(), done.c_str()))
        return 4;

    const std::wstring linger = Environment(L"BRIMWELL_RECORD_LINGER_MS");
    if (!linger.empty())
        Sleep(static_cast<DWORD>(std::stoul(linger)));
    return 0;
}
