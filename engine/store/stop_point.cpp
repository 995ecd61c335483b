/*
 * Reads the environment afresh at each call and raises the signal on an exact name match.
 */
#include "engine/store/stop_point.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace engine {

void stopPoint(const char* name) {
  const char* wanted = std::getenv("TENARAI_STOP_AT");
  if (wanted && std::strcmp(wanted, name) == 0) std::raise(SIGSTOP);
}

}  // namespace engine
