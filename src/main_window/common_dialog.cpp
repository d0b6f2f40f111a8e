#include "main_window/common_dialog.h"

#include "common/failure.h"
#include "common/system_library.h"
#include "main_window/dialog_filter.h"

#include <commdlg.h>

#include <vector>

void CommonDialog::ShowOpen(HWND owner)
{
    // The dialog writes into a buffer of its own: a failure can leave bytes
    // there (the size it wanted), and FileName changes only on a confirmed choice.
    std::vector<wchar_t> file(kFileNameCapacity, L'\0');
    m_fileName.copy(file.data(), file.size() - 1);
    const std::wstring filter = DialogFilter(Filter);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = kFileNameCapacity;
    dialog.lpstrTitle = DialogTitle.empty() ? nullptr : DialogTitle.c_str();
    dialog.Flags = Flags;
    static auto* const getOpenFileName =
        SystemFunction<decltype(GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    static auto* const extendedError =
        SystemFunction<decltype(CommDlgExtendedError)>(L"comdlg32.dll", "CommDlgExtendedError");
    if (getOpenFileName(&dialog)) {
        m_fileName = file.data();
        return;
    }
    const DWORD error = extendedError();
    if (error != 0)
        throw Failure(error, L"打开文件对话框失败。");
    if (CancelError)
        throw Failure(kCancelError, L"已选择“取消”。");
}
