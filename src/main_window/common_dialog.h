// diaPath: the window's open-file dialog component. Its settings are set as
// properties before a showing; ShowOpen shows the system's dialog, modal to
// the owner, and FileName is the chosen file afterwards. The component keeps
// FileName for as long as it lives and starts every showing with it.
#pragma once

#include <windows.h>

#include <string>

class CommonDialog {
public:
    // Cancelling fails with this number, as the common-dialog control does.
    static constexpr unsigned long kCancelError = 32755;
    // Room for the chosen path and its NUL, the classic path limit: a longer
    // choice fails with FNERR_BUFFERTOOSMALL rather than being cut short.
    static constexpr DWORD kFileNameCapacity = MAX_PATH;

    bool CancelError = false; // cancelling makes ShowOpen fail rather than return
    DWORD Flags = 0;          // OPENFILENAME flags, passed on as they are
    std::wstring DialogTitle; // empty: the system's own title
    std::wstring Filter;      // "description|pattern|...", empty: no filter

    // Shows the open-file dialog and returns once the user has confirmed a
    // file. Throws Failure when the dialog fails (the number is its
    // CommDlgExtendedError code) and, with CancelError, when it is cancelled;
    // FileName then keeps its value.
    void ShowOpen(HWND owner);

    // Full path of the file confirmed last; empty until the first one.
    const std::wstring& FileName() const { return m_fileName; }

private:
    std::wstring m_fileName;
};
