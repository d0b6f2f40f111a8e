// The window keeps its proportions at other resolutions: Brimwell is started
// afresh at each DPI setting, and its client area and controls are compared
// with the layout table converted at that resolution.
//
// Usage: dpi_test BRIMWELL_EXE [gtest options]. It changes the DPI setting
// of the current user, so it runs only in a throwaway Wine prefix.
#include "main_window/layout.h"
#include "main_window/main_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::wstring g_brimwell; // Brimwell.exe, as a Windows path

// CTest passes Linux paths; Wine reaches them through drive Z:.
std::wstring WindowsPath(const char* path)
{
    std::wstring result;
    if (path[0] == '/')
        result = L"Z:";
    for (const char* c = path; *c; ++c)
        result += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return result;
}

// The resolution that programs started from now on take as the system's.
void SetSystemDpi(DWORD dpi)
{
    struct Setting {
        HKEY root;
        const wchar_t* key;
    };
    const Setting settings[] = {
        {HKEY_CURRENT_USER, L"Control Panel\\Desktop"},
        {HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts"},
    };
    for (const Setting& setting : settings)
        ASSERT_EQ(RegSetKeyValueW(setting.root, setting.key, L"LogPixels", REG_DWORD, &dpi, sizeof dpi),
                  ERROR_SUCCESS);
}

// One run of Brimwell, ended when the test is done with it.
class Brimwell {
public:
    Brimwell()
    {
        std::wstring commandLine = L"\"" + g_brimwell + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(g_brimwell.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &m_process))
            ADD_FAILURE() << "cannot start " << std::string(g_brimwell.begin(), g_brimwell.end())
                          << ", error " << GetLastError();
    }
    ~Brimwell()
    {
        if (!m_process.hProcess)
            return;
        if (m_window)
            PostMessageW(m_window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(m_process.hProcess, 10000) != WAIT_OBJECT_0)
            TerminateProcess(m_process.hProcess, 1);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    Brimwell(const Brimwell&) = delete;
    Brimwell& operator=(const Brimwell&) = delete;

    // The main window once it is shown with all its controls, or null.
    HWND Window()
    {
        for (int i = 0; m_process.hProcess && !m_window && i < 300; ++i) {
            HWND found = FindWindowW(MainWindow::kClassName, MainWindow::kCaption);
            DWORD owner = 0;
            if (found)
                GetWindowThreadProcessId(found, &owner);
            if (owner == m_process.dwProcessId && IsWindowVisible(found))
                m_window = found;
            else
                Sleep(100);
        }
        return m_window;
    }

private:
    PROCESS_INFORMATION m_process{};
    HWND m_window = nullptr;
};

PixelRect ClientRectOf(HWND control, HWND window)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

class Dpi : public testing::TestWithParam<int> {};

TEST_P(Dpi, ClientAreaAndControlsFollowTheTable)
{
    const int dpi = GetParam();
    SetSystemDpi(static_cast<DWORD>(dpi));
    Brimwell brimwell;
    HWND window = brimwell.Window();
    ASSERT_TRUE(window) << "no Brimwell window";

    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, TwipsToPixels(kClientWidth, dpi));
    EXPECT_EQ(client.bottom, TwipsToPixels(kClientHeight, dpi));

    for (const ControlLayout& control : kControls) {
        SCOPED_TRACE(static_cast<int>(control.id));
        HWND hwnd = GetDlgItem(window, static_cast<int>(control.id));
        ASSERT_TRUE(hwnd);
        const PixelRect actual = ClientRectOf(hwnd, window);
        const PixelRect expected = ControlRect(control, dpi);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        if (control.id == ControlId::Label1) {
            // Sized to its text: the text grows with the resolution, as the table does.
            EXPECT_NEAR(actual.height, expected.height, expected.height / 3);
            continue;
        }
        EXPECT_EQ(actual.width, expected.width);
        EXPECT_EQ(actual.height, expected.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, Dpi, testing::Values(96, 120, 144, 192),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: dpi_test BRIMWELL_EXE\n");
        return 2;
    }
    g_brimwell = WindowsPath(argv[1]);
    // Window rectangles of another program in real pixels, not mapped to this one's resolution.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    return RUN_ALL_TESTS();
}
