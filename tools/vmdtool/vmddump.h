// Prints a VMD file as the preview's reader sees it, in the source format,
// warns about what the reader would stumble over and about translators'
// mistakes, and reports files that are no VMD file or are cut short.
#ifndef TOOLS_VMDTOOL_VMDDUMP_H
#define TOOLS_VMDTOOL_VMDDUMP_H

#include <stdio.h>
#include "vmd.h"

struct VmdDumpResult {
    int nWarnings;
    int nErrors;  // the preview would not read the file as it was written
};

// Sections and entries go to pOut, warnings and errors to pWarn.
VmdDumpResult DumpVmdFile(VmdFile *pFile, FILE *pOut, FILE *pWarn);

#endif
