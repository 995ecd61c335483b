/*
 * Returns values the build supplies as macros; linkedAppId answers an index outside 0 to 2 with an
 * empty text rather than null.
 */
#include "app/build_info.h"

namespace build_info {

const char* appId() { return TENARAI_APP_ID; }
const char* appVersion() { return TENARAI_APP_VERSION; }
const char* versionLine() { return "tenarai " TENARAI_APP_VERSION; }

const char* infoHost() { return TENARAI_INFO_HOST; }

const char* linkedAppId(int index) {
  static constexpr const char* kIds[] = {TENARAI_LINKED_APP_1, TENARAI_LINKED_APP_2, TENARAI_LINKED_APP_3};
  return index >= 0 && index < 3 ? kIds[index] : "";
}

}  // namespace build_info
