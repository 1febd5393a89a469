#pragma once

#include "core/status.h"

#include <fstream>
#include <string>

// Opens the file at path for reading, or fails with a reason that names it and says why
// ("cannot open 'x.arf': No such file or directory").
Status openInputFile(const std::string& path, std::ifstream& in);
