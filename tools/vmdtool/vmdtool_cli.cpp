// vmdtool: packs translators' sources into VMD files and dumps VMD files.
#include <fstream>
#include <iterator>
#include <string.h>
#include <string>
#include <vector>
#include "vmddump.h"
#include "vmdkeys.h"
#include "vmdsource.h"
#include "vmdtool_cli.h"
#include "vmdwriter.h"

// Prints both command forms to pErr and returns 2, the status RunVmdTool uses for wrong usage.
static int Usage(FILE *pErr)
{
    fputs("usage: vmdtool pack [--strict] SOURCE.txt -o FILE.VMD\n"
          "       vmdtool dump [--strict] FILE.VMD\n"
          "--strict: warnings fail like errors (exit 1); pack then writes nothing\n",
          pErr);
    return 2;
}

static bool ReadWholeFile(const char *pszPath, std::string *pText)
{
    // Binary mode hands the bytes to the parser unchanged, line endings included.
    std::ifstream in(pszPath, std::ios::binary);
    if (!in)
        return false;
    pText->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Only a bad stream counts as a failed read; reaching end of file does not.
    return !in.bad();
}

// With --strict, warnings fail the command so that a build can gate on it.
static int Verdict(int nWarnings, bool fStrict, FILE *pErr)
{
    // Without --strict, warnings never change the status: 3 warnings give 0 without it, and 1 with
    // it after printing "3 warnings".
    if (nWarnings == 0 || !fStrict)
        return 0;
    fprintf(pErr, "vmdtool: %d warning%s with --strict\n", nWarnings, nWarnings == 1 ? "" : "s");
    return 1;
}

static int Pack(const char *pszSource, const char *pszOutput, bool fStrict, FILE *pErr)
{
    std::string strText, strError;
    VmdSource source;
    if (!ReadWholeFile(pszSource, &strText)) {
        fprintf(pErr, "vmdtool: cannot read %s\n", pszSource);
        return 1;
    }
    if (!ParseVmdSource(strText, &source, &strError)) {
        fprintf(pErr, "vmdtool: %s: %s\n", pszSource, strError.c_str());
        return 1;
    }
    std::vector<std::string> warnings = CheckTranslation(source);
    for (const std::string &strWarning : warnings)
        fprintf(pErr, "warning: %s\n", strWarning.c_str());
    // The check runs before the output is opened, so a strict failure leaves any existing FILE.VMD
    // untouched.
    if (Verdict(int(warnings.size()), fStrict, pErr) != 0)
        return 1;
    std::vector<uint8_t> image = BuildVmdImage(source);
    // trunc replaces an existing file, and the stream state tested after close covers open, write
    // and close failures together.
    std::ofstream out(pszOutput, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
    out.close();
    if (!out) {
        fprintf(pErr, "vmdtool: cannot write %s\n", pszOutput);
        return 1;
    }
    return 0;
}

static int DumpFile(const char *pszPath, bool fStrict, FILE *pOut, FILE *pErr)
{
    std::u16string strPath;
    // A failed conversion or a length of VMD_PATH_LEN units or more is rejected before VmdOpen is
    // tried.
    if (!Utf8ToUtf16(pszPath, &strPath) || strPath.size() >= VMD_PATH_LEN) {
        fprintf(pErr, "vmdtool: %s: the path must be UTF-8 of fewer than 260 UTF-16 units\n",
                pszPath);
        return 1;
    }
    // UiChar is char16_t natively and the same-sized wchar_t on Windows.
    VmdFile *pFile = VmdOpen(reinterpret_cast<const UiChar *>(strPath.c_str()));
    if (!pFile) {
        fprintf(pErr, "vmdtool: cannot open %s\n", pszPath);
        return 1;
    }
    VmdDumpResult result = DumpVmdFile(pFile, pOut, pErr);
    // Closing happens before the verdict, so every path after a successful open releases the file.
    VmdClose(pFile);
    // Dump errors fail whatever --strict says; warnings matter only through Verdict.
    return result.nErrors != 0 ? 1 : Verdict(result.nWarnings, fStrict, pErr);
}

int RunVmdTool(int argc, char **argv, FILE *pOut, FILE *pErr)
{
    std::vector<const char *> args;
    bool fStrict = false;
    for (int i = 1; i < argc; ++i) {
        // --strict counts only as argv[2]: "pack --strict a.txt -o b.VMD" leaves pack, a.txt, -o,
        // b.VMD. Anywhere else it stays positional and the count check then falls to usage.
        if (i == 2 && strcmp(argv[i], "--strict") == 0)
            fStrict = true;
        else
            args.push_back(argv[i]);
    }
    if (args.size() == 4 && strcmp(args[0], "pack") == 0 && strcmp(args[2], "-o") == 0)
        return Pack(args[1], args[3], fStrict, pErr);
    if (args.size() == 2 && strcmp(args[0], "dump") == 0)
        return DumpFile(args[1], fStrict, pOut, pErr);
    return Usage(pErr);
}
