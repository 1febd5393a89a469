#pragma once

// File names as the tool shows them in its lines and compares them in a folder.

#include <string>
#include <string_view>

namespace cli {

// name as it stands in a message or a report line: as it is, unless it holds a control
// character (a line feed would split the line) or begins with a double quote. Such a name is
// written between double quotes with C's escapes (\n, \t, \r, \", \\, and \xHH for the other
// control characters), so that every line stays one line and a quoted name is always told
// from a plain one.
std::string shownName(std::string_view name);

// text with every occurrence of name, as the reasons of the readers and the safe save quote it
// ('name') or give it, replaced by shownName(name).
std::string withShownName(std::string text, std::string_view name);

// name with its letters in lower case, for comparing the names of a folder that does not tell
// case apart (FAT, exFAT, NTFS, the usual macOS and Windows folders): A to Z and, in UTF-8, the
// letters of Latin-1 and Latin Extended-A (Turkish Ç Ğ Ö Ş Ü among them), Greek and Cyrillic,
// each by its simple case folding. Other bytes are kept.
std::string foldedName(std::string_view name);

} // namespace cli
