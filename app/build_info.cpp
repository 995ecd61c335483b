#include "app/build_info.h"

namespace build_info {

const char* appId() { return TENARAI_APP_ID; }
const char* appVersion() { return TENARAI_APP_VERSION; }

}  // namespace build_info
