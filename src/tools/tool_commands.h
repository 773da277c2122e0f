#pragma once

// Each takes the arguments after its command word; returns the exit status.
int perft_tool(int argc, char** argv, bool divide);
int eval_tool(int argc, char** argv);
int bench_tool(int argc, char** argv);
