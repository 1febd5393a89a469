/*
 * Turns a refused index into an IndexError that names the table, the index and the highest index
 * allowed.
 */
#include "respacing/along_x/table.h"

#include "core/number_format.h"

namespace table_detail {
void throwIndexError(const char* name, double index, std::size_t upper) {
    throw IndexError("Index " + formatGeneral(index) + " is outside the table " + name + " (0 to " +
                     std::to_string(upper) + ")");
}
} // namespace table_detail
