// A minimal COM server for the registration tests: registering it writes one
// registry key naming its own file and the process it was registered in,
// unregistering removes that key. What regsvr32.exe does with it is what the
// tests check. Built as a 32-bit and as a 64-bit DLL.
#include <windows.h>

#include <olectl.h>

#include <string>

namespace {

constexpr const wchar_t* kKey = L"Software\\Brimwell Tests\\TestServer";
HMODULE g_module = nullptr;

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}

namespace {

LSTATUS SetString(HKEY key, const wchar_t* name, const std::wstring& value)
{
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

std::wstring ModulePath(HMODULE module)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    return std::wstring(path, length);
}

} // namespace

// "Host" tells the process that registered it: "64-bit C:\...\regsvr32.exe".
extern "C" __declspec(dllexport) HRESULT WINAPI DllRegisterServer()
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    const std::wstring host = std::to_wstring(sizeof(void*) * 8) + L"-bit " + ModulePath(nullptr);
    const bool written = SetString(key, L"Host", host) == ERROR_SUCCESS &&
                         SetString(key, L"Path", ModulePath(g_module)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written ? S_OK : SELFREG_E_CLASS;
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllUnregisterServer()
{
    const LSTATUS status = RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}
