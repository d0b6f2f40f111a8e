/*
 * Places controls in client pixels from the layout table's twips: a control inside the frame is
 * first shifted by the frame's own position, then its edges are converted.
 */
#include "main_window/layout.h"

#include <cstdlib>

int TwipsToPixels(int twips, int dpi)
{
    const long long product = static_cast<long long>(twips) * dpi;
    // Half the divisor is added to the magnitude before the truncating division, so at 96 dpi 8
    // twips give 1 pixel and -8 give -1.
    const long long half = kTwipsPerInch / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kTwipsPerInch
                                         : -((-product + half) / kTwipsPerInch));
}

const ControlLayout& FindControl(ControlId id)
{
    for (const ControlLayout& control : kControls)
        if (control.id == id)
            return control;
    std::abort(); // every id has its row
}

PixelRect ControlRect(const ControlLayout& control, int dpi)
{
    int left = control.left;
    int top = control.top;
    if (control.inFrame) {
        const ControlLayout& frame = FindControl(ControlId::Frame1);
        left += frame.left;
        top += frame.top;
    }
    const int x = TwipsToPixels(left, dpi);
    const int y = TwipsToPixels(top, dpi);
    return {x, y, TwipsToPixels(left + control.width, dpi) - x, TwipsToPixels(top + control.height, dpi) - y};
}
