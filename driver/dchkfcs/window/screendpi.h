// The DPI the preview's windows are drawn at, against the 96 DPI its fixed
// pixel sizes were made for.
#ifndef DRIVER_DCHKFCS_WINDOW_SCREENDPI_H
#define DRIVER_DCHKFCS_WINDOW_SCREENDPI_H

#include <windows.h>

enum { BASE_DPI = 96 };

// The vertical DPI of hwnd's device context, or BASE_DPI without one.
int ScreenDpi(HWND hwnd);

#endif
