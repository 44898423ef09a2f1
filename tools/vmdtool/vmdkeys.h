// Checks a translation against what the preview reads: its one section,
// and in it the keys of the library's UI string table.
#ifndef TOOLS_VMDTOOL_VMDKEYS_H
#define TOOLS_VMDTOOL_VMDKEYS_H

#include <string>
#include <vector>
#include "vmdsource.h"

// One message per mistake: unknown keys (with the nearest known key), keys
// left without a text, sections the preview never reads. pack and dump
// give the same messages for the same sections, keys and texts.
std::vector<std::string> CheckTranslation(const VmdSource &source);

#endif
