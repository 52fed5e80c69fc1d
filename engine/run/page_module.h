#pragma once
// The page module (pages/, built beside the programs and installed with them), opened
// with dlopen the first time a job asks for pages: a job for a text printer never loads
// it, nor cairo and the font libraries it brings.
#include <string>

#include "engine/run/page_abi.h"

/// The module's calls; null when it cannot be loaded, with the reason in why.
const tavu_page_calls* page_module(std::string& why);

/// Where the module is looked for: from the program's own folder, in ../lib/tavu/modules/ (as
/// the build tree and an installed prefix both have it), unless TAVU_PAGES_MODULE names
/// another file.
std::string page_module_path();
