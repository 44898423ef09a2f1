// The toolbar and the zoom box at the screen's DPI, measured on screen. CTest
// runs this at 96 DPI with the rest and at 120, 144 and 192 DPI, each in a
// Wine prefix of its own (run_at_dpi.sh).
#include <iostream>

#include "previewtest.h"

#include <commctrl.h>

// The pixels of a bitmap, top row first.
static Capture BitmapPixels(HBITMAP hbm)
{
    BITMAP bm = {};
    GetObjectW(hbm, sizeof(bm), &bm);
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(bmi.bmiHeader), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB};
    std::vector<DWORD> bgra(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC hdc = GetDC(nullptr);
    GetDIBits(hdc, hbm, 0, bm.bmHeight, bgra.data(), &bmi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, hdc);
    Capture pixels;
    pixels.cx = bm.bmWidth;
    pixels.cy = bm.bmHeight;
    for (DWORD v : bgra)
        pixels.pixels.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    return pixels;
}

// Whether cell nCell of the strip, enlarged nScale times, is somewhere in rc.
// The red background and the button face, which the toolbar masks, are not
// compared (a checked button shows its pattern there).
static bool ArtIsIn(const Capture &art, int nCell, int nScale, const Capture &screen, RECT rc)
{
    const int cx = 20 * nScale;
    for (int top = rc.top; top + cx <= rc.bottom; ++top) {
        for (int left = rc.left; left + cx <= rc.right; ++left) {
            bool bAll = true;
            for (int i = 0; i < cx * cx && bAll; ++i) {
                const COLORREF c = art.At(nCell * 20 + i % cx / nScale, i / cx / nScale);
                bAll = c == RGB(255, 0, 0) || c == GetSysColor(COLOR_BTNFACE) ||
                       c == screen.At(left + i % cx, top + i / cx);
            }
            if (bAll)
                return true;
        }
    }
    return false;
}

// The columns from the first to the last dark pixel in rc, or 0.
static int InkWidth(const Capture &c, RECT rc)
{
    int first = -1, last = -1;
    for (int x = rc.left; x < rc.right; ++x) {
        for (int y = rc.top; y < rc.bottom; ++y) {
            if (GetRValue(c.At(x, y)) + GetGValue(c.At(x, y)) + GetBValue(c.At(x, y)) < 3 * 128) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// Text in a font, black on white.
static Capture DrawnText(HFONT hFont, const WCHAR *pszText, SIZE *pExtent)
{
    HDC hdcScreen = GetDC(nullptr), hdc = CreateCompatibleDC(hdcScreen);
    HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, 200, 100);
    ReleaseDC(nullptr, hdcScreen);
    HGDIOBJ hOldBitmap = SelectObject(hdc, hbm), hOldFont = SelectObject(hdc, hFont);
    PatBlt(hdc, 0, 0, 200, 100, WHITENESS);
    GetTextExtentPoint32W(hdc, pszText, lstrlenW(pszText), pExtent);
    TextOutW(hdc, 10, 10, pszText, lstrlenW(pszText));
    SelectObject(hdc, hOldFont);
    SelectObject(hdc, hOldBitmap);
    DeleteDC(hdc);
    Capture drawn = BitmapPixels(hbm);
    DeleteObject(hbm);
    return drawn;
}

// The button images are the strip's art, enlarged pixel for pixel by the
// whole factor nearest DPI / 96 (144 DPI, a half, rounds up). "500%", the
// widest entry, shows in the zoom box as much ink as it has drawn apart in
// the box's font, and the box stays within the toolbar's height.
TEST_F(PreviewTest, DpiToolbarImagesAndZoomBoxFitTheScreen)
{
    HDC hdcScreen = GetDC(nullptr);
    const int nDpi = GetDeviceCaps(hdcScreen, LOGPIXELSY);
    ReleaseDC(nullptr, hdcScreen);
    const int nScale = nDpi >= 240 ? 3 : nDpi >= 144 ? 2 : 1;
    HBITMAP hbmStrip = CreateMappedBitmap(lib.hModule, 101, 0, nullptr, 0);  // as the toolbar does
    ASSERT_NE(nullptr, hbmStrip);
    const Capture art = BitmapPixels(hbmStrip);
    DeleteObject(hbmStrip);
    const int nResult = RunPreview(
        lib, parent, sheet, 0, 0,
        {{50, [&](const PreviewWindows &w) {
              int cxImage = 0, cyImage = 0;
              ImageList_GetIconSize(
                  reinterpret_cast<HIMAGELIST>(SendMessageW(w.toolbar, TB_GETIMAGELIST, 0, 0)),
                  &cxImage, &cyImage);
              EXPECT_EQ(20 * nScale, cxImage);
              EXPECT_EQ(20 * nScale, cyImage);
              Pick(w, LIST_500);
              RedrawWindow(w.toolbar, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
              const Capture bar = CaptureClient(w.toolbar), box = CaptureClient(w.zoomBox);
              for (const int nButton : {0, 1, 3, 4}) {  // button 2 is a separator
                  RECT rc = {};
                  SendMessageW(w.toolbar, TB_GETITEMRECT, nButton, reinterpret_cast<LPARAM>(&rc));
                  EXPECT_TRUE(ArtIsIn(art, nButton - nButton / 3, nScale, bar, rc)) << nButton;
              }

              COMBOBOXINFO info = {sizeof(info)};
              ASSERT_TRUE(GetComboBoxInfo(w.zoomBox, &info));
              const RECT rcBox = WindowRectIn(w.zoomBox, w.toolbar);
              EXPECT_LE(rcBox.bottom, ClientRect(w.toolbar).bottom);
              SIZE extent = {};
              const Capture drawn =
                  DrawnText(reinterpret_cast<HFONT>(SendMessageW(w.zoomBox, WM_GETFONT, 0, 0)),
                            L"500%", &extent);
              const int cxShown = InkWidth(box, info.rcItem);
              EXPECT_GT(cxShown, 0);
              EXPECT_EQ(InkWidth(drawn, {0, 0, drawn.cx, drawn.cy}), cxShown);
              std::cout << nDpi << " DPI: images " << cxImage << " pixels, zoom box "
                        << rcBox.right - rcBox.left << " wide, its text area "
                        << info.rcItem.right - info.rcItem.left << ", \"500%\" " << extent.cx
                        << " wide with " << cxShown << " columns of ink\n";
              PostMessageW(w.frame, WM_CLOSE, 0, 0);
          }}});
    ExpectClosed(nResult);
}
