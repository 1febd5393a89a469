#pragma once

#include "core/status.h"

#include <string>
#include <string_view>

// Replaces the file at path with bytes as one step: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the target. A failure at any point
// leaves an existing file exactly as it was and no temporary file behind. An existing file keeps
// its permissions; a new one gets the usual permissions for a new file. A device or a pipe at
// path (say /dev/null) is written in place, since renaming a file over it would replace it.
Status writeFileAtomically(const std::string& path, std::string_view bytes);
