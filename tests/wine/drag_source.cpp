// A drag source in a process of its own, as the shell is one to Brimwell:
//
//   drag_source X Y EFFECTS KEYS KIND [ITEM...]
//
// puts the cursor at the screen point X,Y, drags data offering the allowed
// EFFECTS (a DROPEFFECT mask) with the left button and the KEYS (an MK_SHIFT,
// MK_CONTROL, MK_ALT mask) held, and drops it there. KIND is what it drags:
//   files    a CF_HDROP list of the ITEMs (none: an empty list)
//   text     the ITEMs as plain CF_UNICODETEXT
//   block    a CF_HDROP block of exactly the bytes that the one ITEM spells
//            in hexadecimal, whatever they say
//   fails, null, stream
//            offers a CF_HDROP list of the ITEMs and then, asked for it,
//            fails with E_UNEXPECTED, hands over a null memory block, or
//            hands it over as a stream
// The exit code tells what happened:
//   bits 0-3  the effect the target reported at the drop
//   bits 4-7  the effect the target last showed while the data was dragged
//   0x100     DoDragDrop did not end in a drop
//   0x200     bad arguments or a failed call here
#include "drag.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kFailed = 0x200;
constexpr int kRounds = 5; // the target sees the data dragged over it before the drop

std::vector<BYTE> FromHex(const std::wstring& hex)
{
    std::vector<BYTE> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 6)
        return kFailed;
    const int x = _wtoi(argv[1]);
    const int y = _wtoi(argv[2]);
    const DWORD allowed = static_cast<DWORD>(wcstoul(argv[3], nullptr, 0));
    const DWORD keys = static_cast<DWORD>(wcstoul(argv[4], nullptr, 0));
    const std::wstring kind = argv[5];
    const std::vector<std::wstring> items(argv + 6, argv + argc);
    const std::map<std::wstring, drag::Handover> handovers = {
        {L"files", drag::Handover::Global}, {L"text", drag::Handover::Global},
        {L"block", drag::Handover::Global}, {L"fails", drag::Handover::Fails},
        {L"null", drag::Handover::NullGlobal}, {L"stream", drag::Handover::Stream},
    };
    const auto handover = handovers.find(kind);
    if (handover == handovers.end() || (kind == L"block" && items.size() != 1))
        return kFailed;

    if (FAILED(OleInitialize(nullptr)))
        return kFailed;
    int result = kFailed;
    {
        const bool text = kind == L"text";
        std::vector<BYTE> bytes = text ? drag::Text(items) : kind == L"block" ? FromHex(items[0]) : drag::FileList(items);
        drag::DataObject data(text ? CF_UNICODETEXT : CF_HDROP, std::move(bytes), handover->second);
        drag::DropSource source(kRounds);
        DWORD effect = DROPEFFECT_NONE;
        const HRESULT hr = drag::DragAndDrop({x, y}, data, source, allowed, keys, effect);
        result = static_cast<int>((effect & 0xF) | (source.Shown() & 0xF) << 4);
        if (hr != DRAGDROP_S_DROP)
            result |= 0x100;
    }
    OleUninitialize();
    return result;
}
