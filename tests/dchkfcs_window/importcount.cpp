/*
 * Routes calls that a loaded module makes to user32, gdi32 and comctl32 through counting wrappers,
 * by rewriting the module's import address table in place, and tallies objects created and
 * released per kind. The constructor walks the import descriptors, stores each wrapped import's
 * original address in its s_ pointer before pointing the slot at the wrapper, and lists
 * creating-looking imports that have no wrapper. Every wrapper writes into the one static Tally
 * that the constructor allocates and the destructor frees, so a second ImportCounter would replace
 * it. Counts first settles windows that vanished with their parent, and Live lists the handles and
 * saved DC states still outstanding.
 */
#include "importcount.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {

// One handle that has been handed out and not yet released: the kind it was created as, and how
// many handouts are still open.
struct LiveObject {
    const char *pszKind;
    int nRefs;  // a cached DC may be handed out again before it is released
};

// What the wrappers saw; plain data because the wrappers are plain routines.
struct Tally {
    // Created and released totals, keyed by the kind string.
    std::map<std::string, ObjectCount> counts;
    // Keyed by the handle's numeric value, so handles of different types share one map.
    std::map<UINT_PTR, LiveObject> live;
    std::map<HDC, std::vector<int>> savedStates;       // SaveDC levels per DC
    std::map<HDC, std::map<DWORD, HGDIOBJ>> selected;  // objects selected into each DC, by type
};
// Allocated by the constructor and freed by the destructor; the wrappers dereference it unchecked,
// so they may only run while a counter exists.
Tally *s_pTally;

// Kinds are compared by pointer (pszKind == KIND_WINDOW), so callers must pass these arrays
// themselves, not equal strings.
const char KIND_WINDOW[] = "window", KIND_PEN[] = "pen", KIND_DC[] = "device context (GetDC)",
           KIND_PAINT_DC[] = "device context (BeginPaint)", KIND_STATE[] = "saved DC state",
           KIND_ACCEL[] = "accelerator table", KIND_BITMAP[] = "bitmap",
           KIND_MEMORY_DC[] = "device context (CreateCompatibleDC)";

// A null handle means the creation failed and is not counted.
void Created(const char *pszKind, const void *h)
{
    if (!h)
        return;
    ++s_pTally->counts[pszKind].nCreated;
    LiveObject &object = s_pTally->live[reinterpret_cast<UINT_PTR>(h)];
    // A live window whose value comes back from a creator was destroyed unseen, so it counts as
    // released and nRefs stays 1: window 0x1234 created, gone with its parent, and 0x1234 handed
    // out again gives created 2, released 1.
    if (object.nRefs > 0 && object.pszKind == KIND_WINDOW)
        ++s_pTally->counts[KIND_WINDOW].nReleased;  // a handle value reused: its window is gone
    else
        ++object.nRefs;
    // Overwritten, so a reused value takes the kind of its latest creation.
    object.pszKind = pszKind;
}

// Handles that were never recorded, such as those made before patching or by unwrapped imports,
// are ignored.
void Released(const void *h)
{
    auto it = s_pTally->live.find(reinterpret_cast<UINT_PTR>(h));
    if (it == s_pTally->live.end())
        return;
    // Counted against the kind recorded at creation; the entry goes only when every handout is
    // released, so a DC returned twice by GetDC needs two ReleaseDC calls.
    ++s_pTally->counts[it->second.pszKind].nReleased;
    if (--it->second.nRefs == 0)
        s_pTally->live.erase(it);
}

// Looks only at the last object of each type that CountSelectObject recorded per DC.
bool IsSelected(HGDIOBJ h)
{
    for (const auto &dc : s_pTally->selected)
        for (const auto &object : dc.second)
            if (object.second == h)
                return true;
    return false;
}

// ---- the wrappers: each calls the original and counts ---------------------

decltype(&CreateWindowExW) s_CreateWindowExW;
// Each s_ pointer holds the import's original address, filled in by the constructor; calls go
// through these inside the wrappers.
decltype(&CreateDialogParamW) s_CreateDialogParamW;
decltype(&CreateToolbarEx) s_CreateToolbarEx;
decltype(&DestroyWindow) s_DestroyWindow;
decltype(&CreatePen) s_CreatePen;
decltype(&DeleteObject) s_DeleteObject;
decltype(&SelectObject) s_SelectObject;
decltype(&GetDC) s_GetDC;
decltype(&ReleaseDC) s_ReleaseDC;
decltype(&BeginPaint) s_BeginPaint;
decltype(&EndPaint) s_EndPaint;
decltype(&SaveDC) s_SaveDC;
decltype(&RestoreDC) s_RestoreDC;
decltype(&LoadAcceleratorsW) s_LoadAcceleratorsW;
decltype(&DestroyAcceleratorTable) s_DestroyAcceleratorTable;
decltype(&CreateMappedBitmap) s_CreateMappedBitmap;
decltype(&CreateCompatibleBitmap) s_CreateCompatibleBitmap;
decltype(&CreateCompatibleDC) s_CreateCompatibleDC;
decltype(&DeleteDC) s_DeleteDC;

// Wrappers of imports that return a new object, and of imports that
// release their one argument; one instance per import.
template <typename Fn, Fn *ppfnOriginal, const char *pszKind>
struct Creator;
// Matches a WINAPI function-pointer type and forwards the arguments unchanged. The template
// argument is the address of the s_ variable, read at call time, so the constructor can fill it in
// after the instantiation exists.
template <typename R, typename... A, R(WINAPI **ppfnOriginal)(A...), const char *pszKind>
struct Creator<R(WINAPI *)(A...), ppfnOriginal, pszKind> {
    static R WINAPI Call(A... args)
    {
        R result = (*ppfnOriginal)(args...);
        Created(pszKind, result);
        return result;
    }
};

template <typename Fn, Fn *ppfnOriginal>
struct Releaser;
// Only for one-argument imports returning BOOL; a failed call, such as DestroyWindow returning
// FALSE, leaves the handle live.
template <typename H, BOOL(WINAPI **ppfnOriginal)(H)>
struct Releaser<BOOL(WINAPI *)(H), ppfnOriginal> {
    static BOOL WINAPI Call(H h)
    {
        BOOL bOk = (*ppfnOriginal)(h);
        if (bOk)
            Released(h);
        return bOk;
    }
};

// An object still selected into a DC cannot be deleted on Windows (Wine
// only defers it): that counts as not released.
BOOL WINAPI CountDeleteObject(HGDIOBJ h)
{
    // Checked before the delete, on the selections recorded before this call.
    bool bSelected = IsSelected(h);
    BOOL bOk = s_DeleteObject(h);
    if (bOk && !bSelected)
        Released(h);
    return bOk;
}

HGDIOBJ WINAPI CountSelectObject(HDC hdc, HGDIOBJ h)
{
    HGDIOBJ hOld = s_SelectObject(hdc, h);
    // A null result means the selection failed, so nothing is recorded.
    if (hOld)
        s_pTally->selected[hdc][GetObjectType(h)] = h;
    return hOld;
}

int WINAPI CountReleaseDC(HWND hwnd, HDC hdc)
{
    int nOk = s_ReleaseDC(hwnd, hdc);
    if (nOk) {
        Released(hdc);
        // The DC's selections are forgotten, so objects still selected in it no longer stop their
        // deletion from counting.
        s_pTally->selected.erase(hdc);
    }
    return nOk;
}

// Settles BeginPaint DCs the way CountReleaseDC settles GetDC ones.
BOOL WINAPI CountEndPaint(HWND hwnd, const PAINTSTRUCT *pps)
{
    HDC hdc = pps->hdc;
    BOOL bOk = s_EndPaint(hwnd, pps);
    if (bOk) {
        Released(hdc);
        s_pTally->selected.erase(hdc);
    }
    return bOk;
}

int WINAPI CountSaveDC(HDC hdc)
{
    int nLevel = s_SaveDC(hdc);
    // SaveDC returns the new level, or 0 on failure; levels are kept per DC in the order saved.
    if (nLevel) {
        s_pTally->savedStates[hdc].push_back(nLevel);
        ++s_pTally->counts[KIND_STATE].nCreated;
    }
    return nLevel;
}

// RestoreDC(hdc, n) drops every state from level n up; n < 0 the last -n.
BOOL WINAPI CountRestoreDC(HDC hdc, int nLevel)
{
    BOOL bOk = s_RestoreDC(hdc, nLevel);
    std::vector<int> &levels = s_pTally->savedStates[hdc];
    // With levels {1, 2, 3}, RestoreDC(hdc, 2) pops 3 and 2, leaving {1}; RestoreDC(hdc, -1) pops
    // 3 once, since nLevel++ turns -1 into 0 and the next test 0 < 0 stops the loop.
    while (bOk && !levels.empty() && (nLevel < 0 ? nLevel++ < 0 : levels.back() >= nLevel)) {
        levels.pop_back();
        ++s_pTally->counts[KIND_STATE].nReleased;
    }
    return bOk;
}

// The import name to match, its replacement routine, and the s_ variable that receives the
// original address.
struct Wrapper {
    const char *pszName;
    void *pfnWrapper;
    void **ppfnOriginal;
};

// For the hand-written Count##name wrappers above.
#define WRAP(name)                                                                                 \
    {                                                                                              \
#name, reinterpret_cast < void *>(Count##name), reinterpret_cast < void **>(&s_##name)     \
    }
#define ORIGINAL(name) decltype(s_##name), &s_##name
// Instantiates Creator with the type and address of the s_ variable.
#define CREATOR(name, kind)                                                                        \
    {                                                                                              \
#name, reinterpret_cast < void *>(&Creator <ORIGINAL(name), kind>::Call),                  \
            reinterpret_cast < void **>(&s_##name)                                                 \
    }
#define RELEASER(name)                                                                             \
    {                                                                                              \
#name, reinterpret_cast < void *>(&Releaser <ORIGINAL(name)>::Call),                       \
            reinterpret_cast < void **>(&s_##name)                                                 \
    }
// Names are compared exactly with import names, so only the variants listed here are wrapped.
const Wrapper s_aWrappers[] = {
    CREATOR(CreateWindowExW, KIND_WINDOW),
    CREATOR(CreateDialogParamW, KIND_WINDOW),
    CREATOR(CreateToolbarEx, KIND_WINDOW),
    RELEASER(DestroyWindow),
    CREATOR(CreatePen, KIND_PEN),
    WRAP(DeleteObject),
    WRAP(SelectObject),
    CREATOR(GetDC, KIND_DC),
    WRAP(ReleaseDC),
    CREATOR(BeginPaint, KIND_PAINT_DC),
    WRAP(EndPaint),
    WRAP(SaveDC),
    WRAP(RestoreDC),
    CREATOR(LoadAcceleratorsW, KIND_ACCEL),
    RELEASER(DestroyAcceleratorTable),
    CREATOR(CreateMappedBitmap, KIND_BITMAP),
    CREATOR(CreateCompatibleBitmap, KIND_BITMAP),
    CREATOR(CreateCompatibleDC, KIND_MEMORY_DC),
    RELEASER(DeleteDC),
};
#undef RELEASER
#undef CREATOR
#undef ORIGINAL
#undef WRAP

// Imports that hand out shared or system objects, which nobody releases:
// resource icons and cursors, stock objects and system colour brushes, the
// frame's own menu (destroyed with the frame), and window classes, which are
// registered on every call and stay registered by design.
const char *const s_apszShared[] = {"LoadIconW",        "LoadCursorW", "GetStockObject",
                                    "GetSysColorBrush", "GetMenu",     "GetSubMenu",
                                    "RegisterClassW"};

// Prefixes match the start of a name and the second list matches whole names only, so a name that
// merely begins with GetDC is not taken.
bool LooksCreating(const char *pszName)
{
    for (const char *pszPrefix : {"Create", "Load", "Copy", "ImageList_", "Register", "SetTimer",
                                  "SetWindowsHook", "BeginPaint", "SaveDC"})
        if (strncmp(pszName, pszPrefix, strlen(pszPrefix)) == 0)
            return true;
    for (const char *psz : {"GetDC", "GetDCEx", "GetWindowDC", "GetStockObject", "GetSysColorBrush",
                            "GetMenu", "GetSubMenu", "GetSystemMenu"})
        if (strcmp(pszName, psz) == 0)
            return true;
    return false;
}

bool IsUiLibrary(const char *pszDll)
{
    // Case is ignored when matching the DLL name.
    for (const char *psz : {"user32.dll", "gdi32.dll", "comctl32.dll"})
        if (_stricmp(pszDll, psz) == 0)
            return true;
    return false;
}

// Turns an RVA into a pointer into the mapped image, with no bounds check.
template <typename T>
T *At(HMODULE hModule, DWORD rva)
{
    return reinterpret_cast<T *>(reinterpret_cast<BYTE *>(hModule) + rva);
}

}  // namespace

void ImportCounter::Redirect(void **ppSlot, void *pTarget)
{
    DWORD dwOld = 0;
    // The slot's page is made writable for the one write and its previous protection is put back
    // afterwards.
    VirtualProtect(ppSlot, sizeof(void *), PAGE_READWRITE, &dwOld);
    *ppSlot = pTarget;
    VirtualProtect(ppSlot, sizeof(void *), dwOld, &dwOld);
}

ImportCounter::ImportCounter(HMODULE hModule) : m_hModule(hModule)
{
    // Allocated before any slot is redirected, since a redirected import may be called at once.
    s_pTally = new Tally;
    const IMAGE_NT_HEADERS *pNt =
        At<IMAGE_NT_HEADERS>(hModule, At<IMAGE_DOS_HEADER>(hModule, 0)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &dir =
        pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The descriptor list ends with an entry whose Name is zero.
    for (auto *pImport = At<IMAGE_IMPORT_DESCRIPTOR>(hModule, dir.VirtualAddress); pImport->Name;
         ++pImport) {
        const char *pszDll = At<char>(hModule, pImport->Name);
        // OriginalFirstThunk holds the import names and FirstThunk the bound addresses, walked in
        // step.
        auto *pName = At<IMAGE_THUNK_DATA>(hModule, pImport->OriginalFirstThunk);
        auto *pSlot = At<IMAGE_THUNK_DATA>(hModule, pImport->FirstThunk);
        for (; pName->u1.AddressOfData; ++pName, ++pSlot) {
            // Ordinal imports have no name, so they are neither wrapped nor reported.
            if (IMAGE_SNAP_BY_ORDINAL(pName->u1.Ordinal))
                continue;
            const char *pszName =
                At<IMAGE_IMPORT_BY_NAME>(hModule, DWORD(pName->u1.AddressOfData))->Name;
            void **ppSlot = reinterpret_cast<void **>(&pSlot->u1.Function);
            bool bCounted = false;
            for (const Wrapper &w : s_aWrappers) {
                if (strcmp(pszName, w.pszName) == 0) {
                    *w.ppfnOriginal = *ppSlot;
                    m_patches.push_back({ppSlot, *ppSlot});
                    Redirect(ppSlot, w.pfnWrapper);
                    bCounted = true;
                }
            }
            bool bShared = false;
            for (const char *psz : s_apszShared)
                bShared |= strcmp(pszName, psz) == 0;
            // Reported only if the import comes from a UI library, looks creating, and is neither
            // wrapped nor shared; CreateFontW from gdi32, for example, would be listed.
            if (IsUiLibrary(pszDll) && LooksCreating(pszName) && !bCounted && !bShared)
                m_uncounted.push_back(pszName);
        }
    }
}

ImportCounter::~ImportCounter()
{
    // Slots go back before the tally is freed, so later calls through the module no longer reach
    // the wrappers.
    for (const Patch &p : m_patches)
        Redirect(p.ppSlot, p.pOriginal);
    delete s_pTally;
    s_pTally = nullptr;
}

std::map<std::string, ObjectCount> ImportCounter::Counts()
{
    for (auto it = s_pTally->live.begin(); it != s_pTally->live.end();) {
        // Child windows destroyed along with their parent never pass through DestroyWindow; a live
        // window handle that IsWindow rejects is counted as released here.
        bool bGoneWithParent =
            it->second.pszKind == KIND_WINDOW && !IsWindow(reinterpret_cast<HWND>(it->first));
        if (bGoneWithParent)
            ++s_pTally->counts[KIND_WINDOW].nReleased;
        // The entry is erased, so a second call to Counts does not count that window twice.
        it = bGoneWithParent ? s_pTally->live.erase(it) : std::next(it);
    }
    return s_pTally->counts;
}

std::vector<std::string> ImportCounter::Live()
{
    // Called for its side effect: windows that are already gone are dropped before listing.
    Counts();
    std::vector<std::string> live;
    char sz[64];
    for (const auto &object : s_pTally->live) {
        // %#llx gives a 0x prefix, so an entry reads as the kind followed by its hex handle.
        snprintf(sz, sizeof sz, " %#llx", static_cast<unsigned long long>(object.first));
        live.push_back(object.second.pszKind + std::string(sz));
    }
    for (const auto &dc : s_pTally->savedStates)
        for (int nLevel : dc.second)
            live.push_back(std::string(KIND_STATE) + " " + std::to_string(nLevel));
    return live;
}
