// The zoom combo box in the toolbar's IDM_ZOOMBOX slot.
#include "zoombox.h"

#include <commctrl.h>
#include <wchar.h>

#include "module.h"
#include "resource.h"
#include "screendpi.h"
#include "uistrings.h"

enum { ZOOMBOX_SLOT_WIDTH = 80, ZOOMBOX_LIST_HEIGHT = 200 };

// Makes the slot a separator cx pixels wide; returns its rectangle.
static BOOL MakeZoomBoxSlot(HWND hwndToolbar, int cx, RECT *prcSlot)
{
    LRESULT nIndex = SendMessageW(hwndToolbar, TB_COMMANDTOINDEX, IDM_ZOOMBOX, 0);
    if (nIndex < 0)
        return FALSE;
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STYLE | TBIF_SIZE;
    SendMessageW(hwndToolbar, TB_GETBUTTONINFOW, IDM_ZOOMBOX, (LPARAM)&info);
    info.fsStyle = TBSTYLE_SEP;
    info.cx = (WORD)cx;
    SendMessageW(hwndToolbar, TB_SETBUTTONINFOW, IDM_ZOOMBOX, (LPARAM)&info);
    return (BOOL)SendMessageW(hwndToolbar, TB_GETITEMRECT, nIndex, (LPARAM)prcSlot);
}

// The box's width that shows its longest entry whole: the widest text in the
// box's font plus all that the box puts around its edit field's text area
// (borders, margins, the drop-down button), as measured on the box itself.
static int NeededWidth(HWND hwndZoomBox)
{
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    RECT rcText, rcBox;
    if (!GetComboBoxInfo(hwndZoomBox, &info) || !GetWindowRect(hwndZoomBox, &rcBox))
        return 0;
    SendMessageW(info.hwndItem, EM_GETRECT, 0, (LPARAM)&rcText);
    HDC hdc = GetDC(hwndZoomBox);
    HGDIOBJ hOld = SelectObject(hdc, (HGDIOBJ)SendMessageW(hwndZoomBox, WM_GETFONT, 0, 0));
    int cxText = 0;
    for (UiZoomEntry *pEntry = g_aUiZoomList; pEntry->szKey[0]; ++pEntry) {
        SIZE size = {};
        GetTextExtentPoint32W(hdc, pEntry->szText, (int)wcslen(pEntry->szText), &size);
        cxText = size.cx > cxText ? size.cx : cxText;
    }
    SelectObject(hdc, hOld);
    ReleaseDC(hwndZoomBox, hdc);
    return cxText + (rcBox.right - rcBox.left) - (rcText.right - rcText.left);
}

static void FillZoomBox(HWND hwndZoomBox)
{
    for (UiZoomEntry *pEntry = g_aUiZoomList; pEntry->szKey[0]; ++pEntry) {
        LRESULT nItem = SendMessageW(hwndZoomBox, CB_ADDSTRING, 0, (LPARAM)pEntry->szText);
        SendMessageW(hwndZoomBox, CB_SETITEMDATA, nItem, (LPARAM)pEntry);
    }
}

void BuildZoomBox(CheckFcsState *pState)
{
    RECT rcSlot;
    if (!MakeZoomBoxSlot(pState->hwndToolbar, ZOOMBOX_SLOT_WIDTH, &rcSlot))
        return;
    // The dropped list shows as many entries at any DPI.
    const int cyList = MulDiv(ZOOMBOX_LIST_HEIGHT, ScreenDpi(pState->hwndToolbar), BASE_DPI);
    HWND hwnd =
        CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN,
                        rcSlot.left, rcSlot.top, rcSlot.right - rcSlot.left, cyList,
                        pState->hwndToolbar, (HMENU)(INT_PTR)IDC_ZOOMBOX, g_hInstance, nullptr);
    pState->hwndZoomBox = hwnd;
    if (!hwnd)
        return;
    SendMessageW(hwnd, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), TRUE);
    FillZoomBox(hwnd);
    // Above 96 DPI the texts may not fit the 80-pixel slot; then the slot and
    // the box grow to what the box needs.
    const int cxNeeded = NeededWidth(hwnd);
    if (cxNeeded > ZOOMBOX_SLOT_WIDTH && MakeZoomBoxSlot(pState->hwndToolbar, cxNeeded, &rcSlot))
        MoveWindow(hwnd, rcSlot.left, rcSlot.top, rcSlot.right - rcSlot.left, cyList, TRUE);
}
