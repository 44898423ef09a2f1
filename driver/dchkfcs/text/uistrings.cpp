// The UI string table with its built-in English texts, and the walk over
// the entries that LoadUiStrings (uiload.cpp) may overwrite. The table lives
// in writable static data for the life of the library.
#include "uistrings.h"

#include "resource.h"

// The zoom list is never localised.
UiZoomEntry g_aUiZoomList[UI_ZOOM_LIST_COUNT] = {
    {"TBD_500", 500, UI_STR("500%")},
    {"TBD_200", 200, UI_STR("200%")},
    {"TBD_150", 150, UI_STR("150%")},
    {"TBD_100", 100, UI_STR("100%")},
    {"TBD_75", 75, UI_STR("75%")},
    {"TBD_50", 50, UI_STR("50%")},
    {"TBD_25", 25, UI_STR("25%")},
    {"TBD_10", 10, UI_STR("10%")},
    {"", 0, UI_STR("")},
};

UiTextEntry g_UiWindowTitle = {"Dlg_CheckFAXCoverSheet", UI_STR("Check On FAX Cover Sheet")};

// Id 0 names the popup itself.
UiMenuTextEntry g_aUiZoomMenu[UI_ZOOM_MENU_COUNT] = {
    {0, "CfcZoom", UI_STR("Zoom")},
    {IDM_ZOOMIN, "Cfcz_ZoomIn", UI_STR("Zoom In")},
    {IDM_ZOOMOUT, "Cfcz_ZoomOut", UI_STR("Zoom Out")},
    {IDM_WHOLEPAGE, "Cfcz_ViewWholePage", UI_STR("View Whole Page")},
    {IDM_WHOLEWIDTH, "Cfcz_ViewWholeWidth", UI_STR("View Whole Width")},
    {-1, "", UI_STR("")},
};

UiMenuTextEntry g_aUiHelpMenu[UI_HELP_MENU_COUNT] = {
    {0, "CfcHelp", UI_STR("Help")},
    {IDHELP, "Cfch_Help", UI_STR("Help")},
    {-1, "", UI_STR("")},
};

UiTextEntry g_aUiImagePosition[UI_IMAGE_POSITION_COUNT] = {
    {"CfcImagePosition", UI_STR("Image Position")},
    {"CfcImagePositionX", UI_STR("X")},
    {"CfcImagePositionY", UI_STR("Y")},
    {"", UI_STR("")},
};

UiTextEntry g_UiClose = {"CfcClose", UI_STR("Close")};

const char g_szUiSection[] = "Dlg_CheckFAXCoverSheet";
static void VisitMenuGroup(UiMenuTextEntry *pEntry, UiTextVisitor pfnVisit, void *pContext)
{
    for (; pEntry->szKey[0] != 0; ++pEntry)
        pfnVisit(pContext, pEntry->szKey, pEntry->szText);
}

static void VisitTextGroup(UiTextEntry *pEntry, UiTextVisitor pfnVisit, void *pContext)
{
    for (; pEntry->szKey[0] != 0; ++pEntry)
        pfnVisit(pContext, pEntry->szKey, pEntry->szText);
}

// The zoom list is not visited: it is never localised.
void VisitUiTexts(UiTextVisitor pfnVisit, void *pContext)
{
    pfnVisit(pContext, g_UiWindowTitle.szKey, g_UiWindowTitle.szText);
    VisitMenuGroup(g_aUiZoomMenu, pfnVisit, pContext);
    VisitMenuGroup(g_aUiHelpMenu, pfnVisit, pContext);
    VisitTextGroup(g_aUiImagePosition, pfnVisit, pContext);
    pfnVisit(pContext, g_UiClose.szKey, g_UiClose.szText);
}
