#pragma once

namespace engine {

// Stops the process (SIGSTOP) when the environment variable TENARAI_STOP_AT
// names this point, so that a test can wait for it and kill the process at
// exactly that moment. Does nothing otherwise.
void stopPoint(const char* name);

}  // namespace engine
