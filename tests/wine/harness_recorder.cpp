// The registration utility's stand-in and the log of its starts.
#include "harness.h"

#include <algorithm>

namespace harness {
namespace {

using UniqueFind = UniqueAny<HANDLE, FindClose, -1>;

} // namespace

Recorder::Recorder() : m_folder(NewTempFolder(L"recorded"))
{
    // The test's environment lets the copy in the system folder run instead of
    // Wine's built-in utility (regsvr32.exe=n,b in WINEDLLOVERRIDES); under
    // WoW64 Wine runs the file there whatever the override says.
    CopyOrThrow(SystemUtility(), m_folder + L"\\regsvr32.exe.real");
    CopyOrThrow(ProgramFolder() + L"\\recorder.exe", SystemUtility());
    SetEnvironmentVariableW(L"BRIMWELL_RECORD_DIR", m_folder.c_str());
}

// Wine's own utility back in its place, for the tests that need it.
Recorder::~Recorder()
{
    CopyFileW((m_folder + L"\\regsvr32.exe.real").c_str(), SystemUtility().c_str(), FALSE);
}

void Recorder::Linger(std::chrono::milliseconds time) const
{
    SetEnvironmentVariableW(L"BRIMWELL_RECORD_LINGER_MS", std::to_wstring(time.count()).c_str());
}

// The recorder names each finished record after its process id, "<id>.txt".
std::vector<std::wstring> Recorder::Records() const
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const UniqueFind search(FindFirstFileW((m_folder + L"\\*.txt").c_str(), &found));
    if (!search)
        return names;
    do
        names.push_back(found.cFileName);
    while (FindNextFileW(search.get(), &found));
    return names;
}

size_t Recorder::Count() const
{
    return Records().size();
}

std::vector<RecordedStart> Recorder::Starts(size_t count, std::chrono::milliseconds timeout) const
{
    WaitUntil([&] { return Count() >= count; }, timeout);
    std::vector<RecordedStart> starts;
    for (const std::wstring& name : Records()) {
        const UniqueFileHandle file(CreateFileW((m_folder + L"\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file)
            ThrowLastError("CreateFile");
        std::wstring record(GetFileSize(file.get(), nullptr) / sizeof(wchar_t), L'\0');
        DWORD read = 0;
        ReadFile(file.get(), record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &read, nullptr);
        const size_t lineBreak = record.find(L'\n');
        starts.push_back({static_cast<DWORD>(std::stoul(name)), record.substr(0, lineBreak),
                          record.substr(lineBreak + 1)});
    }
    return starts;
}

std::vector<std::wstring> Recorder::Lines(size_t count, std::chrono::milliseconds timeout) const
{
    std::vector<std::wstring> lines;
    for (const RecordedStart& start : Starts(count, timeout))
        lines.push_back(start.commandLine);
    std::sort(lines.begin(), lines.end());
    return lines;
}

void Recorder::Clear() const
{
    for (const std::wstring& name : Records())
        DeleteFileW((m_folder + L"\\" + name).c_str());
}

} // namespace harness
