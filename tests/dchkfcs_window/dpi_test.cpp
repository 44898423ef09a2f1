// The toolbar and the zoom box at the screen's DPI, measured on screen: the
// button images are the strip's art enlarged pixel for pixel by the whole
// factor nearest DPI / 96, and the zoom box's longest entry is drawn whole.
// CTest runs these at 96 DPI with the rest and again at 120, 144 and 192 DPI,
// each in a Wine prefix of its own (run_at_dpi.sh).
#include <iostream>

#include "previewtest.h"

#include <commctrl.h>

static int ScreenDpi()
{
    HDC hdc = GetDC(nullptr);
    const int nDpi = GetDeviceCaps(hdc, LOGPIXELSY);
    ReleaseDC(nullptr, hdc);
    return nDpi;
}

// 144 DPI is 1.5 times 96, and a half rounds up.
static int ExpectedScale(int nDpi)
{
    return nDpi >= 240 ? 3 : nDpi >= 144 ? 2 : 1;
}

// The pixels of a bitmap, top row first.
static Capture BitmapPixels(HBITMAP hbm)
{
    BITMAP bm = {};
    GetObjectW(hbm, sizeof(bm), &bm);
    Capture pixels;
    pixels.cx = bm.bmWidth;
    pixels.cy = bm.bmHeight;
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(bmi.bmiHeader), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB};
    std::vector<DWORD> bgra(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC hdc = GetDC(nullptr);
    GetDIBits(hdc, hbm, 0, bm.bmHeight, bgra.data(), &bmi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, hdc);
    for (DWORD v : bgra)
        pixels.pixels.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    return pixels;
}

// Whether the art of a 20-pixel cell, enlarged nScale times, is in the
// rectangle somewhere. The art's red background is not compared, nor its
// button-face pixels, which the toolbar masks (a checked button shows its
// pattern there).
static bool ArtIsIn(const Capture &art, int nCell, int nScale, const Capture &screen, RECT rc)
{
    const int cx = 20 * nScale;
    for (int top = rc.top; top + cx <= rc.bottom; ++top) {
        for (int left = rc.left; left + cx <= rc.right; ++left) {
            bool bAll = true;
            for (int y = 0; y < cx && bAll; ++y) {
                for (int x = 0; x < cx && bAll; ++x) {
                    const COLORREF c = art.At(nCell * 20 + x / nScale, y / nScale);
                    bAll = c == RGB(255, 0, 0) || c == GetSysColor(COLOR_BTNFACE) ||
                           c == screen.At(left + x, top + y);
                }
            }
            if (bAll)
                return true;
        }
    }
    return false;
}

TEST_F(PreviewTest, DpiToolbarImagesAreTheArtEnlarged)
{
    const int nDpi = ScreenDpi(), nScale = ExpectedScale(nDpi);
    std::cout << "screen at " << nDpi << " DPI, toolbar images enlarged " << nScale << " times\n";
    // The strip with its greys and black mapped to the system colours, as the
    // toolbar loads it.
    HBITMAP hbmStrip = CreateMappedBitmap(lib.hModule, 101, 0, nullptr, 0);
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
              UpdateWindow(w.toolbar);
              const Capture bar = CaptureClient(w.toolbar);
              const struct {
                  int nButton, nCell;
              } aImages[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}};
              for (const auto &image : aImages) {
                  RECT rc = {};
                  SendMessageW(w.toolbar, TB_GETITEMRECT, image.nButton,
                               reinterpret_cast<LPARAM>(&rc));
                  std::cout << "button " << image.nButton << ": " << rc.right - rc.left << " x "
                            << rc.bottom - rc.top << " pixels\n";
                  EXPECT_TRUE(ArtIsIn(art, image.nCell, nScale, bar, rc)) << "cell " << image.nCell;
              }
              PostMessageW(w.frame, WM_CLOSE, 0, 0);
          }}});
    ExpectClosed(nResult);
}

// The columns from the first to the last one of dark (text) pixels in a
// rectangle, or 0.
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

// "500%", the widest entry, shown in the box: as many columns of ink as the
// same text drawn in the box's font on a white bitmap, all left of the
// drop-down button; the box within the toolbar's height.
TEST_F(PreviewTest, DpiZoomBoxShowsItsLongestEntryWhole)
{
    const int nResult = RunPreview(
        lib, parent, sheet, 0, 0,
        {{50, [&](const PreviewWindows &w) {
              Pick(w, LIST_500);
              COMBOBOXINFO info = {};
              info.cbSize = sizeof(info);
              ASSERT_TRUE(GetComboBoxInfo(w.zoomBox, &info));
              const RECT rcBox = WindowRectIn(w.zoomBox, w.toolbar);
              EXPECT_LE(rcBox.bottom, ClientRect(w.toolbar).bottom);

              HDC hdcBox = GetDC(w.zoomBox);
              HDC hdc = CreateCompatibleDC(hdcBox);
              HBITMAP hbm = CreateCompatibleBitmap(hdcBox, 200, 100);
              ReleaseDC(w.zoomBox, hdcBox);
              HGDIOBJ hOldBitmap = SelectObject(hdc, hbm);
              HGDIOBJ hOldFont = SelectObject(
                  hdc, reinterpret_cast<HGDIOBJ>(SendMessageW(w.zoomBox, WM_GETFONT, 0, 0)));
              RECT rcAll = {0, 0, 200, 100};
              FillRect(hdc, &rcAll, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
              SIZE size = {};
              GetTextExtentPoint32W(hdc, L"500%", 4, &size);
              TextOutW(hdc, 10, 10, L"500%", 4);
              SelectObject(hdc, hOldFont);
              SelectObject(hdc, hOldBitmap);
              DeleteDC(hdc);
              const Capture drawn = BitmapPixels(hbm);
              DeleteObject(hbm);

              UpdateWindow(w.zoomBox);
              const Capture box = CaptureClient(w.zoomBox);
              const int cxShown = InkWidth(box, info.rcItem);
              const int cxDrawn = InkWidth(drawn, rcAll);
              std::cout << "zoom box " << rcBox.right - rcBox.left << " pixels wide, text area "
                        << info.rcItem.right - info.rcItem.left << ", \"500%\" extent " << size.cx
                        << ", ink " << cxShown << " shown / " << cxDrawn << " drawn\n";
              EXPECT_GT(cxDrawn, 0);
              EXPECT_EQ(cxDrawn, cxShown);
              EXPECT_GE(info.rcItem.right - info.rcItem.left, size.cx);
              PostMessageW(w.frame, WM_CLOSE, 0, 0);
          }}});
    ExpectClosed(nResult);
}
