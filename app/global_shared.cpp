#include "app/global_shared.h"

namespace globalShared {

int goodCounter = 0;

}  // namespace globalShared
