#pragma once

#include <cstddef>
#include <cstdint>

// Each fuzz target defines this: it feeds one input to one parser and must
// neither crash, hang nor leak, whatever the bytes. libFuzzer calls it when the
// targets are built for fuzzing; corpus_replay.cpp calls it for every file of
// the target's corpus in the ordinary test run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
