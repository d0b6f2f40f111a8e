// A drop from another program, made as the shell makes one: a list of files
// in the CF_HDROP form, dragged with DoDragDrop and let go at once wherever
// the cursor is.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace harness {

// Moves the cursor to the point on the screen and drops the files there;
// returns DoDragDrop's result. The calling thread must have initialised OLE.
HRESULT DropFiles(POINT point, const std::vector<std::wstring>& paths);

} // namespace harness
