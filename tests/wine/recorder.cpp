// Stands in for regsvr32.exe in a test prefix: writes the command line it was
// started with, exactly, as UTF-16 into a new file in the folder named by
// BRIMWELL_RECORD_DIR, then ends.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t folder[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"BRIMWELL_RECORD_DIR", folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 2;
    const std::wstring name = std::wstring(folder) + L"\\" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    const wchar_t* line = GetCommandLineW();
    DWORD written = 0;
    const BOOL ok = WriteFile(file, line, static_cast<DWORD>(lstrlenW(line) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    // Renamed only when complete, so a reader never sees half a line.
    const std::wstring done = name.substr(0, name.size() - 4) + L".txt";
    return ok && MoveFileW(name.c_str(), done.c_str()) ? 0 : 4;
}
