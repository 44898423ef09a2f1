// The vmdtool command line, callable from tests.
#ifndef TOOLS_VMDTOOL_VMDTOOL_CLI_H
#define TOOLS_VMDTOOL_VMDTOOL_CLI_H

#include <stdio.h>

//   vmdtool pack [--strict] SOURCE.txt -o FILE.VMD
//   vmdtool dump [--strict] FILE.VMD
// Returns the exit status: 0 done, 1 failed (with --strict also on
// warnings), 2 wrong usage.
int RunVmdTool(int argc, char **argv, FILE *pOut, FILE *pErr);

#endif
