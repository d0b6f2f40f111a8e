// Screen capture: the pixels a person sees where a window is, and the whole
// screen saved as a PNG file for a person to look at.
#include "harness.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <stdexcept>

namespace harness {
namespace {

// Both public functions get their pixels from CaptureScreen, which copies a rectangle of the
// screen into a bitmap in memory and reads it out as 32-bit pixels. ScreenPixels turns them into
// COLORREFs, while SaveScreenshot passes the same bytes to the Windows Imaging Component's PNG
// encoder. The two kinds of device context need separate wrapper types: one from GetDC goes back
// through ReleaseDC, one from CreateCompatibleDC is destroyed by DeleteDC.
void ReleaseScreen(HDC screen)
{
    ReleaseDC(nullptr, screen);
}

using UniqueScreenDc = UniqueAny<HDC, ReleaseScreen>;
using UniqueMemoryDc = UniqueAny<HDC, DeleteDC>;
using UniqueBitmap = UniqueAny<HBITMAP, DeleteObject>;

// What the screen shows in a rectangle, top row first.
std::vector<RGBQUAD> CaptureScreen(const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const UniqueScreenDc screen(GetDC(nullptr));
    const UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
    // Made from the screen's context, since a new memory context holds a monochrome bitmap and one
    // compatible with it would lose the colours.
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
    if (!screen || !memory || !bitmap)
        throw std::runtime_error("screen capture: no device context or bitmap");
    const HGDIOBJ previous = SelectObject(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), rect.left, rect.top, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a context, so the previous one goes
    // back before the read.
    SelectObject(memory.get(), previous);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding, so the pixel (x, y) is at y * width + x: in a capture
    // 100 wide, (5, 2) is at 205.
    std::vector<RGBQUAD> pixels(static_cast<size_t>(width) * height);
    GetDIBits(memory.get(), bitmap.get(), 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

} // namespace

// The pixels come from the screen, so anything lying over the window is in the result too.
std::vector<COLORREF> ScreenPixels(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    std::vector<COLORREF> pixels;
    // RGBQUAD stores blue first and COLORREF red first, so the channels are picked by name;
    // copying the bytes would swap red and blue.
    for (const RGBQUAD& bit : CaptureScreen(rect))
        pixels.push_back(RGB(bit.rgbRed, bit.rgbGreen, bit.rgbBlue));
    return pixels;
}

void SaveScreenshot(const std::wstring& pngPath)
{
    // These metrics are the primary monitor's, whose top left corner is (0, 0).
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<RGBQUAD> pixels = CaptureScreen({0, 0, width, height});

    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        using Microsoft::WRL::ComPtr;
        // The inner block ends the life of these pointers before CoUninitialize, as COM objects
        // must be released while COM is still up.
        ComPtr<IWICImagingFactory> factory;
        ComPtr<IWICStream> stream;
        ComPtr<IWICBitmapEncoder> encoder;
        ComPtr<IWICBitmapFrameEncode> frame;
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
        auto check = [](HRESULT hr, const char* what) {
            if (FAILED(hr))
                throw std::runtime_error(std::string("screenshot: ") + what + " failed");
        };
        check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)),
              "CoCreateInstance");
        check(factory->CreateStream(&stream), "CreateStream");
        check(stream->InitializeFromFilename(pngPath.c_str(), GENERIC_WRITE), "InitializeFromFilename");
        check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder), "CreateEncoder");
        check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "Initialize");
        check(encoder->CreateNewFrame(&frame, nullptr), "CreateNewFrame");
        check(frame->Initialize(nullptr), "frame Initialize");
        check(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), "SetSize");
        check(frame->SetPixelFormat(&format), "SetPixelFormat");
        // The second argument is the stride in bytes: a screen of 1920 x 1080 has rows of 7680
        // bytes and a buffer of 8294400.
        check(frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(width) * sizeof(RGBQUAD),
                                 static_cast<UINT>(pixels.size() * sizeof(RGBQUAD)),
                                 reinterpret_cast<BYTE*>(pixels.data())),
              "WritePixels");
        // The frame has to be committed before the encoder, whose own commit finishes the file.
        check(frame->Commit(), "frame Commit");
        check(encoder->Commit(), "Commit");
    }
    // S_FALSE, for a thread where COM was already initialised, counts as success and needs its
    // CoUninitialize as well; a failed call must not be paired with one.
    if (SUCCEEDED(com))
        CoUninitialize();
}

} // namespace harness
