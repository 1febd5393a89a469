#pragma once

// The formats tavelo-respace writes, in one table: the name -f takes, the extension that names
// a file of the format, and how the new points are written in it. The options, the help, the
// batch's output names and a single run's choice by OUTPUT's name all come from this table.

#include "core/result.h"
#include "respacing/respace.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

enum class Format { Arf, Dat };

struct OutputFormat {
    Format format;
    std::string_view name;      // as -f takes it
    std::string_view extension; // of an output written in it, in lower case
    std::string_view what;      // its words in the help, after the name
    Result<std::string> (*write)(const Respacing& respacing);
};

// Every format written, the default of a batch first.
std::span<const OutputFormat> outputFormats();

const OutputFormat& outputFormat(Format format);

// The format -f names, or nothing.
std::optional<Format> formatNamed(std::string_view name);

// The format whose extension ends the file name, in any case ("OUT.DAT" is a Selig file), or
// nothing for a name without a known extension.
std::optional<Format> formatOfName(std::string_view name);

// The names -f takes, for the help and the messages: formatNames(", ", " or ") is "arf or dat",
// formatNames("|", "|") is "arf|dat".
std::string formatNames(std::string_view separator, std::string_view last);

} // namespace cli
