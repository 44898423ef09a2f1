// Toolbar construction.
#include "toolbar.h"

#include <commctrl.h>

#include "module.h"
#include "resource.h"
#include "screendpi.h"
#include "zoombox.h"

enum { TOOLBAR_IMAGE_COUNT = 4, TOOLBAR_IMAGE_SIZE = 20 };

static const TBBUTTON s_aButtons[] = {
    {0, IDM_ZOOMIN, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0}, 0, 0},
    {1, IDM_ZOOMOUT, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0}, 0, 0},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0}, 0, 0},
    {2, IDM_WHOLEPAGE, TBSTATE_ENABLED, TBSTYLE_CHECK, {0}, 0, 0},
    {3, IDM_WHOLEWIDTH, TBSTATE_ENABLED, TBSTYLE_CHECK, {0}, 0, 0},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0}, 0, 0},
    {0, IDM_ZOOMBOX, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0}, 0, 0},
};

// How many times the 20-pixel images are enlarged at a screen's DPI: the whole
// factor nearest DPI / 96, a half rounded up (1 up to 143 DPI, 2 from 144 to
// 239, 3 from 240), never less than 1.
static int ToolbarImageScale(int nDpi)
{
    const int nScale = (nDpi + BASE_DPI / 2) / BASE_DPI;
    return nScale > 1 ? nScale : 1;
}

// The strip of bitmap 101, colour-mapped as the toolbar maps it when it loads
// the resource itself, enlarged nScale times pixel by pixel.
static HBITMAP LoadScaledStrip(HWND hwnd, int nScale)
{
    HBITMAP hbmStrip = CreateMappedBitmap(g_hInstance, IDB_TOOLBAR, 0, nullptr, 0);
    BITMAP bm;
    if (!hbmStrip || !GetObjectW(hbmStrip, sizeof bm, &bm)) {
        DeleteObject(hbmStrip);
        return nullptr;
    }
    HDC hdcScreen = GetDC(hwnd);
    HBITMAP hbmScaled =
        CreateCompatibleBitmap(hdcScreen, bm.bmWidth * nScale, bm.bmHeight * nScale);
    HDC hdcFrom = CreateCompatibleDC(hdcScreen), hdcTo = CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOldFrom = SelectObject(hdcFrom, hbmStrip), hOldTo = SelectObject(hdcTo, hbmScaled);
    SetStretchBltMode(hdcTo, COLORONCOLOR);
    StretchBlt(hdcTo, 0, 0, bm.bmWidth * nScale, bm.bmHeight * nScale, hdcFrom, 0, 0, bm.bmWidth,
               bm.bmHeight, SRCCOPY);
    SelectObject(hdcFrom, hOldFrom);
    SelectObject(hdcTo, hOldTo);
    DeleteDC(hdcFrom);
    DeleteDC(hdcTo);
    ReleaseDC(hwnd, hdcScreen);
    DeleteObject(hbmStrip);
    return hbmScaled;
}

// At 96 DPI the toolbar takes the images straight from the resource; above
// that from an enlarged copy, which the state keeps until the frame is gone.
static HWND CreateToolbar(CheckFcsState *pState)
{
    int nScale = ToolbarImageScale(ScreenDpi(pState->hwndFrame));
    if (nScale > 1)
        pState->hbmToolbar = LoadScaledStrip(pState->hwndFrame, nScale);
    HINSTANCE hImages = g_hInstance;
    UINT_PTR idImages = IDB_TOOLBAR;
    if (pState->hbmToolbar) {
        hImages = nullptr;  // idImages is then a bitmap handle
        idImages = reinterpret_cast<UINT_PTR>(pState->hbmToolbar);
    } else {
        nScale = 1;
    }
    const int cxImage = TOOLBAR_IMAGE_SIZE * nScale;
    return CreateToolbarEx(pState->hwndFrame, WS_CHILD, IDC_TOOLBAR, TOOLBAR_IMAGE_COUNT, hImages,
                           idImages, s_aButtons, (int)(sizeof s_aButtons / sizeof s_aButtons[0]), 0,
                           0, cxImage, cxImage, sizeof(TBBUTTON));
}

void BuildToolbar(CheckFcsState *pState)
{
    HWND hwnd = CreateToolbar(pState);
    pState->hwndToolbar = hwnd;
    if (hwnd) {
        LONG_PTR nStyle = GetWindowLongPtrW(hwnd, GWL_STYLE);
        SetWindowLongPtrW(hwnd, GWL_STYLE, nStyle & ~(LONG_PTR)TBSTYLE_TRANSPARENT);
        BuildZoomBox(pState);
    }
    // Both calls accept a missing window and then do nothing.
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
}
