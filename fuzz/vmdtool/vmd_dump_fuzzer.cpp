// Arbitrary bytes as a VMD file for "vmdtool dump", read once with the
// whole file in memory and once in fallback mode. The dump must end
// (libFuzzer's timeout), fail exactly when it reports an error, print the
// same in both modes, and print only section and entry lines of valid
// UTF-8, with one line per warning or error.
#include <stdio.h>
#include <stdlib.h>
#include "dumpcapture.h"
#include "vmdsource.h"

static void Check(bool fOk, const char *pszWhat)
{
    if (!fOk) {
        fprintf(stderr, "contract broken: %s\n", pszWhat);
        abort();
    }
}

static bool IsDumpLine(const std::string &strLine)
{
    std::u16string strWide;
    if (!Utf8ToUtf16(strLine, &strWide))
        return false;
    if (!strLine.empty() && strLine[0] == '[')
        return strLine.back() == ']';
    return strLine.find(" =") != std::string::npos;
}

static bool AllLines(const std::string &strText, bool (*pfnLine)(const std::string &))
{
    size_t pos = 0, end;
    while ((end = strText.find('\n', pos)) != std::string::npos) {
        if (!pfnLine(strText.substr(pos, end - pos)))
            return false;
        pos = end + 1;
    }
    return pos == strText.size();
}

static bool IsErrorLine(const std::string &strLine)
{
    return strLine.compare(0, 7, "error: ") == 0;
}

static bool IsWarningLine(const std::string &strLine)
{
    return strLine.compare(0, 9, "warning: ") == 0 || IsErrorLine(strLine);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t cbData)
{
    Bytes bytes(pData, pData + cbData);
    DumpResult buffered = DumpBytes(bytes);
    DumpResult fallback;
    {
        ScopedFileOps ops(FileOps::FallbackSize);
        fallback = DumpBytes(bytes);
    }
    bool fError =
        IsErrorLine(buffered.strWarn) || buffered.strWarn.find("\nerror: ") != std::string::npos;
    Check(buffered.nStatus == (fError ? 1 : 0), "the exit status does not match the errors");
    Check(buffered == fallback, "buffer and fallback mode dump differently");
    Check(AllLines(buffered.strOut, IsDumpLine), "a dump line that is no section or entry");
    Check(AllLines(buffered.strWarn, IsWarningLine), "a warning line without its prefix");
    return 0;
}
