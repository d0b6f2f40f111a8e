#include "main_window/failure_report.h"

#include <string>

namespace {

// Win32 error codes read best in decimal, HRESULTs in hexadecimal.
std::wstring NumberText(unsigned long number)
{
    wchar_t text[16];
    wsprintfW(text, number <= 0xFFFF ? L"%lu" : L"0x%08lX", number);
    return text;
}

} // namespace

void ShowFailureReport(HWND owner, const Failure& failure)
{
    const std::wstring text = L"程序发生错误，即将退出。\n\n错误号：" + NumberText(failure.Number()) +
                              L"\n错误描述：" + failure.Description();
    // A quit already asked for (the window's end at a failed start posts one)
    // would be taken by the box's own loop and close it at once.
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    MessageBoxW(owner, text.c_str(), L"Brimwell 错误", MB_OK | MB_ICONERROR);
}
