// Tarsk's consistency messages in a transcript.
#pragma once
#include <string>
#include <vector>

// The first line of a search transcript that reports an inconsistency, or "" when
// there is none. A stopped search writes none either: its root stays silent.
std::string first_fault_line(const std::vector<std::string>& lines);
