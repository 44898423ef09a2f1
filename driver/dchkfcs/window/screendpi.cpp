#include "screendpi.h"

int ScreenDpi(HWND hwnd)
{
    HDC hdc = GetDC(hwnd);
    const int nDpi = hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : BASE_DPI;
    ReleaseDC(hwnd, hdc);
    return nDpi;
}
