// The keys come from the preview's own table (VisitUiTexts), so a key added
// there is known here at once.
#include "vmdkeys.h"

#include <ctype.h>
#include <algorithm>
#include "uistrings.h"
#include "vmd.h"

static std::vector<std::string> TranslatableKeys()
{
    std::vector<std::string> keys;
    VisitUiTexts(
        [](void *pContext, const char *pszKey, UiChar *) {
            static_cast<std::vector<std::string> *>(pContext)->push_back(pszKey);
        },
        &keys);
    return keys;
}

static bool IsZoomKey(const std::string &strKey)
{
    for (const UiZoomEntry *p = g_aUiZoomList; p->szKey[0] != 0; ++p) {
        if (VmdNamesEqual(p->szKey, strKey.c_str()))
            return true;
    }
    return false;
}

// Levenshtein distance, ignoring ASCII letter case as the loader does.
static size_t EditDistance(const std::string &a, const std::string &b)
{
    // A single-row table: before the pass for character i, row[j] holds the distance from a's
    // first i-1 characters to b's first j, and diagonal keeps the old row[j-1] that the update
    // overwrote. For example, "SAV" against "save" ends with row[4] = 1, for the one inserted 'e'.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            bool fSame = tolower(static_cast<unsigned char>(a[i - 1])) ==
                         tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (fSame ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The known key nearest to strKey, if at most half of it has to change.
static std::string NearestKey(const std::string &strKey, const std::vector<std::string> &known)
{
    // nBest starts at SIZE_MAX, so the first known key within reach is always taken.
    std::string strBest;
    size_t nBest = SIZE_MAX;
    for (const std::string &strKnown : known) {
        size_t n = EditDistance(strKey, strKnown);
        // The limit is half the known key's length, not the given key's. For example, "Cancle"
        // against "Cancel" is 2 edits, and 4 <= 6, so it is suggested. Only a strictly smaller
        // distance replaces the best, so on a tie the earlier key in table order wins. An empty
        // result means no key was close enough.
        if (2 * n <= strKnown.size() && n < nBest) {
            nBest = n;
            strBest = strKnown;
        }
    }
    return strBest;
}

static std::string UnknownKey(const std::string &strKey, const std::vector<std::string> &known)
{
    std::string strWhere = "key '" + strKey + "' in [" + g_szUiSection + "]";
    // Zoom keys are checked before the nearest-key search, so they get their own message and no
    // suggestion.
    if (IsZoomKey(strKey))
        return strWhere + " names a zoom box entry, which the preview never translates";
    std::string strNearest = NearestKey(strKey, known);
    return strWhere + " is not one the preview reads" +
           (strNearest.empty() ? std::string() : "; did you mean '" + strNearest + "'?");
}

static void CheckSection(const VmdSourceSection &section, std::vector<std::string> *pMessages)
{
    // The table is visited afresh on each call, so keys added to it are checked at once.
    const std::vector<std::string> known = TranslatableKeys();
    std::string strMissing;
    for (const std::string &strKnown : known) {
        bool fGiven = std::any_of(section.entries.begin(), section.entries.end(),
                                  [&](const VmdSourceEntry &entry) {
                                      // An entry whose text is empty counts as not given, so a key
                                      // written with nothing after '=' is still listed as missing.
                                      return !entry.strText.empty() &&
                                             VmdNamesEqual(entry.strKey.c_str(), strKnown.c_str());
                                  });
        if (!fGiven)
            strMissing += (strMissing.empty() ? "" : ", ") + strKnown;
    }
    // Each unknown entry gets its own message, so a repeated unknown key is reported once per
    // entry.
    for (const VmdSourceEntry &entry : section.entries) {
        bool fKnown = std::any_of(known.begin(), known.end(), [&](const std::string &strKnown) {
            return VmdNamesEqual(entry.strKey.c_str(), strKnown.c_str());
        });
        if (!fKnown)
            pMessages->push_back(UnknownKey(entry.strKey, known));
    }
    if (!strMissing.empty())
        pMessages->push_back(std::string("[") + g_szUiSection + "] gives no text for " +
                             strMissing + ": the preview shows them in English");
}

// The preview finds the first section of its name and reads no other.
std::vector<std::string> CheckTranslation(const VmdSource &source)
{
    std::vector<std::string> messages;
    bool fFound = false;
    for (const VmdSourceSection &section : source.sections) {
        // Only the first section whose name matches is checked. A later section of the same name
        // gets the "not read" message like any other section.
        if (!fFound && VmdNamesEqual(section.strName.c_str(), g_szUiSection)) {
            fFound = true;
            CheckSection(section, &messages);
        } else {
            messages.push_back("section [" + section.strName +
                               "] is not read by the preview, which reads only [" + g_szUiSection +
                               "]");
        }
    }
    if (!fFound)
        messages.push_back(std::string("no section [") + g_szUiSection +
                           "]: the preview shows all its texts in English");
    return messages;
}
