// Brimwell: registers and unregisters COM servers by starting the system's
// regsvr32.exe on a path that the user types, picks or drops.
#include "common/failure.h"
#include "main_window/failure_report.h"
#include "main_window/main_window.h"

#include <ole2.h>
#include <windows.h>

namespace {

// The thread as a single-threaded OLE apartment, for the open-file dialog
// and for drag and drop; uninitialised only if initialising succeeded.
class OleApartment {
public:
    OleApartment() { ThrowIfFailed(OleInitialize(nullptr)); }
    ~OleApartment() { OleUninitialize(); }
    OleApartment(const OleApartment&) = delete;
    OleApartment& operator=(const OleApartment&) = delete;
};

} // namespace

// The command line is not read: a path given there, or a file dropped onto
// the program's icon, is ignored.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    try {
        OleApartment apartment;
        MainWindow window(instance);
        window.Create(show);
        return window.RunMessageLoop();
    } catch (...) {
        ShowFailureReport(nullptr, CurrentFailure());
        return kExitAfterFailure;
    }
}
