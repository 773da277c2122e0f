// Tarsk's consistency messages in a transcript.
#pragma once
#include <string>
#include <vector>

// The first line of a search transcript that reports an inconsistency, or "" when
// there is none. The root's score message in an iteration that was stopped (no
// progress line follows it before "bestmove") is not one: the cut-short root
// keeps scoring zeros, and deepening drops that iteration.
std::string first_fault_line(const std::vector<std::string>& lines);
