#include "support/engine_faults.h"

namespace {

bool reports_fault(const std::string& line) {
    return line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos ||
           line.find("white test_") != std::string::npos;
}

bool is_root_score_message(const std::string& line) {
    return line == "ERROR white value (search_root)" || line == "ERROR black value (search_root)";
}

}  // namespace

std::string first_fault_line(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!reports_fault(lines[i])) continue;
        if (is_root_score_message(lines[i])) {
            size_t next = i + 1;
            while (next < lines.size() && lines[next].rfind("info  depth ", 0) != 0 &&
                   lines[next].rfind("bestmove ", 0) != 0)
                ++next;
            if (next < lines.size() && lines[next].rfind("bestmove ", 0) == 0) continue;
        }
        return lines[i];
    }
    return "";
}
