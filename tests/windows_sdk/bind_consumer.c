/* A C host that binds both exports at run time through the headers'
 * function pointer types. Returns 0 when each answers as documented. */
#include <velmoraj.h>
#include <velmoraz.h>

#include "consumer.h"

int CheckBinding(void)
{
    HMODULE hJpeg = LoadLibraryA("VELMORAJ.dll"), hPreview = LoadLibraryA("VELMORAZ.dll");
    PFN_Jpeg_EncodeStart pfnEncode;
    PFN_DispCheckFcsWindow pfnShow;
    int result = 1;
    if (hJpeg && hPreview) {
        pfnEncode = (PFN_Jpeg_EncodeStart)GetProcAddress(hJpeg, "Jpeg_EncodeStart");
        pfnShow = (PFN_DispCheckFcsWindow)GetProcAddress(hPreview, "DispCheckFcsWindow");
        result = !pfnEncode || !pfnShow || pfnEncode(NULL, JPEG_MODE_MEASURE) != 0x2F00 ||
                 pfnShow(NULL, NULL, 0, 0, 0) != 0;
    }
    if (hJpeg)
        FreeLibrary(hJpeg);
    if (hPreview)
        FreeLibrary(hPreview);
    return result;
}
