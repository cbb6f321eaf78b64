// The version resource. Nothing on Linux shows it; it is kept as data.
#include "res/resource_parts.h"

#include <iterator>

#include "res/version_texts.h"

namespace veldrin_res {
namespace {

const VersionString kVersionStrings[] = {
    {"CompanyName", "Veldrin developers"},
    {"FileDescription", "Veldrin MFC Application"},
    {"FileVersion", VELDRIN_VERSION_TEXT},
    {"InternalName", "Veldrin"},
    {"LegalCopyright", "Copyright (C) 2026 the Veldrin developers"},
    {"OriginalFilename", "Veldrin.EXE"},
    {"ProductName", "Veldrin Application"},
    {"ProductVersion", VELDRIN_VERSION_TEXT},
    {"Comments", "Shows the readable text inside any file."},
};

}  // namespace

// The fixed file and product versions stay 1.0.0.1, whatever the texts say.
const VersionResource kVersion = {
    {1, 0, 0, 1},
    {1, 0, 0, 1},
    "application",
    "32-bit Windows",
    0x0409,  // U.S. English
    1200,    // Unicode
    kVersionStrings,
    static_cast<int>(std::size(kVersionStrings)),
};

}  // namespace veldrin_res
