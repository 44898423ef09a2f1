// vmdtool: the source format's errors, and pack then dump round trips
// through the preview's own reader.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include "text_test_util.h"
#include "vmdtool_cli.h"

namespace {

// What one run of the tool gave back: its exit status and everything it wrote to each of its two
// streams.
struct ToolRun {
    int nStatus;
    std::string strOut;
    std::string strErr;
};

// Rewinds the temporary file the tool wrote into, reads it byte by byte up to EOF and closes it,
// so each captured stream can be read only once.
std::string ReadBack(FILE *pFile)
{
    std::string str;
    rewind(pFile);
    for (int ch; (ch = fgetc(pFile)) != EOF;)
        str.push_back(char(ch));
    fclose(pFile);
    return str;
}

// Takes the arguments by value so it can put "vmdtool" in front as argv[0]; argv points into these
// strings, which stay alive and unchanged for the whole call.
ToolRun RunTool(std::vector<std::string> args)
{
    args.insert(args.begin(), "vmdtool");
    std::vector<char *> argv;
    // &arg[0] gives the writable char pointer that argv needs; the pointers stay valid because
    // args is not resized after this loop.
    for (std::string &arg : args)
        argv.push_back(&arg[0]);
    // Output and errors each go to their own anonymous temporary file, so the test can compare
    // them separately without touching the real stdout or stderr.
    FILE *pOut = tmpfile(), *pErr = tmpfile();
    int nStatus = RunVmdTool(int(argv.size()), argv.data(), pOut, pErr);
    return ToolRun{nStatus, ReadBack(pOut), ReadBack(pErr)};
}

// Each test gets a fresh temporary folder; m_strVmd is declared after m_temp, so it is built from
// the folder's path only once that folder exists.
class VmdTool : public testing::Test {
protected:
    TempFolder m_temp;
    std::string m_strVmd = (m_temp.path / "out.vmd").string();

    // Writes the source as src.txt, replacing any earlier one, and packs it into m_strVmd.
    ToolRun Pack(const std::string &strText)
    {
        return RunTool({"pack",
                        m_temp.Write("src.txt", Bytes(strText.begin(), strText.end())).string(),
                        "-o", m_strVmd});
    }
    // The whole packed file as binary bytes; an empty string if the file is missing, since the
    // failed stream yields no characters.
    std::string PackedBytes()
    {
        std::ifstream in(m_strVmd, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Writes the image as in.vmd and dumps that copy, so the image may be any bytes, including
    // ones pack would never produce.
    ToolRun Dump(const Bytes &image)
    {
        return RunTool({"dump", m_temp.Write("in.vmd", image).string()});
    }
};

TEST_F(VmdTool, SourceErrorsNameTheLine)
{
    // Each four-byte sequence is one surrogate pair, 62 UTF-16 units in all; the two three-byte
    // sequences added below are one unit each, making 64, one more than the 63 that fit.
    std::string str31Pairs;
    for (int i = 0; i < 31; ++i)
        str31Pairs += "\xF0\x9F\x98\x80";
    const struct {
        std::string strSource;
        const char *pszError;
    } aCases[] = {
        {"[S]\nK\xC3\xA9y = x\n", "line 2: key 'K\xC3\xA9y' must be ASCII"},
        {"# c\n[Dlg]\n\n[dlg]\n", "line 4: section 'dlg' already began on line 2"},
        {"[S]\nk = " + str31Pairs + "\xE3\x81\x82\xE3\x81\x82\n",
         "line 2: text of 'k' is 64 UTF-16 units; at most 63 fit"},
        {"k = v\n", "line 1: entry before the first [Section] line"},
        {"[S]\nk = a\nK = b\n", "line 3: key 'K' already given on line 2"},
        {"[S]\njust text\n", "line 2: expected '[Section]' or 'key = text'"},
        {"[S]\nk = \xFF\n", "line 2: text of 'k' is not valid UTF-8"},
        {"[S]\nk = \xED\xA0\x80\n", "line 2: text of 'k' is not valid UTF-8"},  // a surrogate
        {"[S]\nk = \xC0\xAF\n", "line 2: text of 'k' is not valid UTF-8"},      // overlong
        {"[S\n", "line 1: section line must end with ']'"},
        {"[ ]\n", "line 1: empty section name"},
        {"[12345678901234567890123456789012]\n",
         "line 1: section name '12345678901234567890123456789012' is longer"},
        {"[S]\n = v\n", "line 2: empty key"},
    };
    for (const auto &c : aCases) {
        ToolRun run = Pack(c.strSource);
        EXPECT_EQ(run.nStatus, 1) << c.strSource;
        EXPECT_NE(run.strErr.find(c.pszError), std::string::npos) << run.strErr;
        // The folder is fresh and every case here fails, so any file at m_strVmd would have to
        // come from a failed pack.
        EXPECT_FALSE(std::filesystem::exists(m_strVmd)) << c.strSource;
    }
}

// The dump is the source again (comments and BOM aside) and packs to the
// same bytes; 31 surrogate pairs and one unit are the longest text.
TEST_F(VmdTool, PackThenDumpGivesTheSourceBack)
{
    // One unit plus 31 pairs gives 1 + 62 = 63 units, exactly the limit.
    std::string strLongest = "a";
    for (int i = 0; i < 31; ++i)
        strLongest += "\xF0\x9F\x98\x80";
    std::string strSource = "[Dlg_CheckFAXCoverSheet]\n"
                            "Dlg_CheckFAXCoverSheet = FAX \xE9\x80\x81\xE4\xBB\x98\n"
                            "CfcZoom = " +
                            strLongest +
                            "\n"
                            "CfcClose =\n"
                            "[Empty]\n"
                            "[Other]\n"
                            "odd.key-1 = a = b\n";
    // The BOM and the comment line with its CRLF ending must leave no trace: the dump is compared
    // with strSource alone.
    ToolRun pack = Pack("\xEF\xBB\xBF# translators' comment\r\n" + strSource);
    ASSERT_EQ(pack.nStatus, 0);
    std::string strFirst = PackedBytes();
    // Dumps the packed file itself rather than a copy made through Dump.
    ToolRun dump = RunTool({"dump", m_strVmd});
    EXPECT_EQ(dump.nStatus, 0);
    EXPECT_EQ(dump.strOut, strSource);
    EXPECT_EQ(dump.strErr, pack.strErr);  // the translation's warnings, as pack gave them
    // Packing the dump again must give identical bytes, so pack then dump then pack is stable.
    ASSERT_EQ(Pack(dump.strOut).nStatus, 0);
    EXPECT_EQ(PackedBytes(), strFirst);
}

#ifdef VELMORA_JA_VMD
// The build's Japanese file comes from the native packer in cross builds:
// this build's packer must give the same bytes on every architecture.
TEST_F(VmdTool, PacksTheJapaneseSourceToTheBuildsFile)
{
    // Compares this build's packing of the Japanese source with the file the build ships.
    ASSERT_EQ(RunTool({"pack", VELMORA_JA_SOURCE, "-o", m_strVmd}).nStatus, 0);
    std::ifstream in(VELMORA_JA_VMD, std::ios::binary);
    EXPECT_EQ(PackedBytes(),
              std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}
#endif

TEST_F(VmdTool, DumpWarnsAboutWhatThePreviewWouldMiss)
{
    // The patches below edit the packed image in place at byte offsets of its layout; the dump
    // must still succeed (status 0) and only warn.
    Bytes image = PackSource("[A]\nk = v\nl = w\n[B]\n[C]\n");
    PutU32(image, 72 + 48, 8);  // B leads back to A
    PutU32(image, 8 + 52, 5);   // A claims 5 entries, has 2
    // AppendText adds a 70-unit text at the image's end and returns its offset, which then
    // replaces the offset of k's text; 70 is above the preview's 63.
    PutU32(image, 200 + 8, AppendText(image, std::u16string(70, u'x')));
    ToolRun dump = Dump(image);
    EXPECT_EQ(dump.nStatus, 0);
    for (const char *pszWarning :
         {"warning: the section chain loops back to offset ",
          "warning: entries of 'A' reach offset 0 after 2 of 5 entries: the header is read as an "
          "entry\n",
          "warning: entries of 'A' loop back (a loop of 1 entries): ",
          "warning: text of 'k' is 70 UTF-16 units; the preview cuts it to 63\n"})
        EXPECT_NE(dump.strErr.find(pszWarning), std::string::npos) << dump.strErr;
    // With B leading back to A, the chain never reaches C, so C is not printed.
    EXPECT_EQ(dump.strOut.find("[C]"), std::string::npos);

    image = PackSource("[A]\n[B]\n");
    // Setting the header's section limit to 60 puts the second section, at offset 72, outside it.
    PutU32(image, 4, 60);  // B lies beyond the limit
    dump = Dump(image);
    EXPECT_NE(
        dump.strErr.find("the section chain goes on at offset 72, beyond the section limit 60"),
        std::string::npos)
        << dump.strErr;

    // What a source cannot hold is escaped, so the dump stays UTF-8 lines.
    // What a source cannot hold is escaped or skipped, so that the dump
    // stays lines of UTF-8 that read back as what they show.
    image = PackSource("[Ab]\nk = v\nl = w\n");
    // The first section name starts at offset 8, so byte 9 is its second character, which becomes
    // 0xFF.
    image[9] = '\xFF';
    PutU32(image, 72 + 8, AppendText(image, u"two\nlines"));
    PutU32(image, 88, uint32_t(image.size()));  // the second key, "l", becomes "[l"
    // The length 3 includes the terminating NUL, so the new key reads as exactly "[l".
    PutBytes(image, image.size(), std::string("[l", 3));
    dump = Dump(image);
    // The key "[l" is skipped, so k is the only entry printed, its line break escaped as \n.
    EXPECT_EQ(dump.strOut, "[A\\xFF]\nk = two\\nlines\n");
    for (const char *pszWarning :
         {"warning: section name 'A\\xFF' at offset 8 is empty or not printable ASCII\n",
          "warning: text of 'k' holds line breaks, shown as \\n: a source cannot hold them\n",
          "key '[l' starts with '[' or '#' or holds '=', which a source cannot: skipped\n"})
        EXPECT_NE(dump.strErr.find(pszWarning), std::string::npos) << dump.strErr;
}

// Keys come from the preview's table: a misspelt one is named with the
// nearest known key, missing and empty ones are listed; pack and dump say
// the same, and --strict fails on it.
TEST_F(VmdTool, WarnsAboutTranslatorsMistakes)
{
    const std::string strSection = "[Dlg_CheckFAXCoverSheet]\n";
    std::string strComplete = strSection;
    // The callback appends "key = t" to strComplete for each key the preview's table visits, so
    // the source names every key once and pack must warn about nothing.
    VisitUiTexts(
        [](void *pContext, const char *pszKey, UiChar *) {
            *static_cast<std::string *>(pContext) += std::string(pszKey) + " = t\n";
        },
        &strComplete);
    ToolRun run = Pack(strComplete);
    EXPECT_EQ(run.nStatus, 0);
    EXPECT_EQ(run.strErr, "");
    // With no warnings, --strict still succeeds.
    EXPECT_EQ(RunTool({"dump", "--strict", m_strVmd}).nStatus, 0);

    std::string strFaulty = strSection + "Dlg_CheckFAXCoverSheet = t\nCfcClos = t\nCfcHelp =\n" +
                            "TBD_100 = t\nWholly = t\n[Extra]\n";
    const std::string strWarnings =
        "warning: key 'CfcClos' in [Dlg_CheckFAXCoverSheet] is not one the preview reads; did "
        "you mean 'CfcClose'?\n"
        "warning: key 'TBD_100' in [Dlg_CheckFAXCoverSheet] names a zoom box entry, which the "
        "preview never translates\n"
        "warning: key 'Wholly' in [Dlg_CheckFAXCoverSheet] is not one the preview reads\n"
        "warning: [Dlg_CheckFAXCoverSheet] gives no text for CfcZoom, Cfcz_ZoomIn, Cfcz_ZoomOut, "
        "Cfcz_ViewWholePage, Cfcz_ViewWholeWidth, CfcHelp, Cfch_Help, CfcImagePosition, "
        "CfcImagePositionX, CfcImagePositionY, CfcClose: the preview shows them in English\n"
        "warning: section [Extra] is not read by the preview, which reads only "
        "[Dlg_CheckFAXCoverSheet]\n";
    run = Pack(strFaulty);
    EXPECT_EQ(run.nStatus, 0);
    EXPECT_EQ(run.strErr, strWarnings);
    // The dump re-derives the same warnings from the packed file, so they do not depend on the
    // source text.
    EXPECT_EQ(RunTool({"dump", m_strVmd}).strErr, strWarnings);
    run = RunTool({"dump", "--strict", m_strVmd});
    EXPECT_EQ(run.nStatus, 1);
    // Under --strict each warning is counted and the run fails with status 1 after printing them
    // all.
    EXPECT_EQ(run.strErr, strWarnings + "vmdtool: 5 warnings with --strict\n");

    // Removed so that the check at the end sees only what the strict pack below leaves.
    std::filesystem::remove(m_strVmd);
    // A source of two spaces has no sections at all.
    run = RunTool(
        {"pack", "--strict", m_temp.Write("s.txt", Bytes(2, ' ')).string(), "-o", m_strVmd});
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_EQ(run.strErr, "warning: no section [Dlg_CheckFAXCoverSheet]: the preview shows all its "
                          "texts in English\nvmdtool: 1 warning with --strict\n");
    EXPECT_FALSE(std::filesystem::exists(m_strVmd));
}

// A file the preview would not read as it was written fails the dump: too
// short, a text file, and a packed file cut at every length.
TEST_F(VmdTool, DumpRefusesWhatIsNoWholeVmdFile)
{
    const std::string strSource =
        "[Dlg_CheckFAXCoverSheet]\nCfcZoom = z\nCfcClose = \xE9\x96\x89\n";
    const Bytes image = PackSource(strSource);
    // Every truncated length from 0 up to one byte short of the whole image must fail with an
    // error.
    for (size_t cb = 0; cb < image.size(); ++cb) {
        ToolRun run = Dump(Bytes(image.begin(), image.begin() + cb));
        EXPECT_EQ(run.nStatus, 1) << cb;
        EXPECT_NE(run.strErr.find("error: "), std::string::npos) << cb;
    }
    EXPECT_EQ(Dump(image).nStatus, 0);
    EXPECT_EQ(
        Dump({}).strErr,
        "error: the file has 0 bytes: too short for a VMD file, whose header alone takes 8\n");
    // The source text, fed to dump as if it were packed, has its first bytes read as a section
    // limit far beyond the file's size.
    EXPECT_EQ(Dump(Bytes(strSource.begin(), strSource.end())).strErr,
              "error: the header's section limit 1701331807 lies beyond the end of the file: a "
              "truncated file, or no VMD file\n");
}

TEST_F(VmdTool, UsageAndFileErrors)
{
    // Wrong usage returns 2; a missing input file returns 1 with a message.
    EXPECT_EQ(RunTool({}).nStatus, 2);
    EXPECT_EQ(RunTool({"pack", "a.txt"}).nStatus, 2);
    EXPECT_EQ(RunTool({"pack", "a.txt", "-x", "b"}).nStatus, 2);
    ToolRun run = RunTool({"dump", (m_temp.path / "missing.vmd").string()});
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_NE(run.strErr.find("cannot open"), std::string::npos);
    run = RunTool({"pack", (m_temp.path / "missing.txt").string(), "-o", m_strVmd});
    EXPECT_EQ(run.nStatus, 1);
    EXPECT_NE(run.strErr.find("cannot read"), std::string::npos);
}

}  // namespace
