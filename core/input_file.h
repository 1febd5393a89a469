#pragma once

#include "core/result.h"

#include <cstddef>
#include <istream>
#include <string>

// The most bytes any reader takes from one input. A real coordinate file holds well under
// 100 KB; anything larger is refused as soon as it is seen, before it is read into memory.
inline constexpr std::size_t kMaxInputBytes = std::size_t{16} << 20;

// The bytes of the whole file at path, or fails with a reason that names it and says why
// ("Cannot open 'x.arf': No such file or directory"). A regular file larger than kMaxInputBytes
// is refused before anything is read; any other input (a pipe, a device) is read up to one byte
// more than kMaxInputBytes and then refused. A pipe with no writer yet waits for one, as cat
// does.
Result<std::string> readInputFile(const std::string& path);

// Reads standard input the same way; name is the name used in a refusal.
Result<std::string> readStandardInput(const std::string& name);

// Reads what is left of a stream the same way; the refusal carries no name.
Result<std::string> readInputStream(std::istream& in);

// Succeeds only for a regular file (or a symbolic link to one) at path, without opening it: a
// window must never wait on a pipe that nobody writes to or on a device.
Status requireRegularFile(const std::string& path);
