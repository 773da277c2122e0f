/*
 * Scans a transcript in order and returns the first line that contains one of three case-sensitive
 * markers at any position.
 */
#include "support/engine_faults.h"

namespace {

bool reports_fault(const std::string& line) {
    return line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos ||
           line.find("white test_") != std::string::npos;
}

}  // namespace

std::string first_fault_line(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (reports_fault(line)) return line;
    return "";
}
