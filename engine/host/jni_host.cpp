/*
 * Turns each request into a call of a static Java method. The constructor looks up both classes
 * once and holds them; after that a request fetches the JNIEnv of the calling thread, looks up the
 * method by name and signature, calls it and clears what it threw. A null at any of these steps
 * ends the request early with an empty string, false or nothing, so a missing class or method
 * needs no special case in the callers.
 */
#include "engine/host/jni_host.h"

#include <utility>

#include "engine/host/address_policy.h"
#include "engine/host/utf16.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Null when the class does not have it; the lookup's exception is cleared.
jmethodID staticMethod(JNIEnv* env, jclass owner, const char* name, const char* signature) {
  if (!owner) return nullptr;
  const jmethodID method = env->GetStaticMethodID(owner, name, signature);
  // A failed lookup leaves NoSuchMethodError pending, which would make the next JNI calls illegal.
  if (!method) env->ExceptionClear();
  return method;
}

// True when the call threw.
bool clearThrown(JNIEnv* env, const char* method) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  log("host: %s threw an exception", method);
  return true;
}

// Copies the UTF-16 units into a buffer of our own, so there is nothing to release afterwards.
// JNI's own UTF-8 functions use a modified form that writes characters above U+FFFF as two encoded
// surrogates; converting here gives standard UTF-8. Null gives an empty string.
std::string copyString(JNIEnv* env, jstring text) {
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return utf16ToUtf8(units);
}

}  // namespace

JniHost::JniHost(JavaVM* vm, std::string activityClass, std::string helperClass)
    : vm_(vm), activityName_(std::move(activityClass)), helperName_(std::move(helperClass)) {
  JNIEnv* env = environment();
  if (!env) return;
  activity_ = resolve(env, activityName_);
  helper_ = resolve(env, helperName_);
}

JniHost::~JniHost() {
  JNIEnv* env = environment();
  if (!env) return;
  if (activity_) env->DeleteGlobalRef(activity_);
  if (helper_) env->DeleteGlobalRef(helper_);
}

JNIEnv* JniHost::environment() {
  if (!vm_) return nullptr;
  JNIEnv* env = nullptr;
  const jint status = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (status == JNI_OK) return env;
  // A thread the JVM does not know yet is attached; any other status, such as an unsupported
  // version, gives null.
  if (status != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
  // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**.
  const jint attached = vm_->AttachCurrentThread(&env, nullptr);
#else
  const jint attached = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
  return attached == JNI_OK ? env : nullptr;
}

jclass JniHost::resolve(JNIEnv* env, const std::string& name) {
  const jclass local = env->FindClass(name.c_str());
  if (!local) {
    env->ExceptionClear();
    log("host: class %s not found; its calls are skipped", name.c_str());
    return nullptr;
  }
  // FindClass gives a local reference, which ends when the native call returns to Java; the global
  // one keeps the class usable until the destructor deletes it.
  const auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

std::string JniHost::callString(jclass owner, const char* method) {
  JNIEnv* env = environment();
  if (!env) return {};
  const jmethodID id = staticMethod(env, owner, method, "()Ljava/lang/String;");
  if (!id) return {};
  const auto result = static_cast<jstring>(env->CallStaticObjectMethod(owner, id));
  // Must come before copyString, whose JNI calls are not allowed while an exception is pending.
  clearThrown(env, method);
  std::string text = copyString(env, result);
  if (result) env->DeleteLocalRef(result);
  return text;
}

void JniHost::callWithFlag(jclass owner, const char* method, bool flag) {
  JNIEnv* env = environment();
  if (!env) return;
  const jmethodID id = staticMethod(env, owner, method, "(Z)V");
  if (!id) return;
  env->CallStaticVoidMethod(owner, id, static_cast<jboolean>(flag ? JNI_TRUE : JNI_FALSE));
  clearThrown(env, method);
}

std::string JniHost::packageId() { return callString(activity_, "getAppId"); }
std::string JniHost::version() { return callString(activity_, "getAppVersion"); }
void JniHost::setBannerVisible(bool visible) { callWithFlag(activity_, "showAd", visible); }
void JniHost::prepareInterstitial(bool enabled) { callWithFlag(activity_, "createInterAd", enabled); }
void JniHost::showInterstitial(bool enabled) { callWithFlag(activity_, "showInterAd", enabled); }

bool JniHost::openAddress(const std::string& address) {
  // What the desktop host and the page widget would not open, the platform is not asked to either.
  if (classifyAddress(address) == AddressKind::Refused) {
    log("host: refusing to open an address that is neither a web page nor a store page (%zu bytes)",
        address.size());
    return false;
  }
  JNIEnv* env = environment();
  if (!env) return false;
  const jmethodID id = staticMethod(env, helper_, "openUri", "(Ljava/lang/String;)V");
  if (!id) return false;
  const std::u16string units = utf8ToUtf16(address);
  const jstring text =
      env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  // Null means the JVM could not make the string and has an exception pending.
  if (!text) {
    clearThrown(env, "NewString");
    return false;
  }
  env->CallStaticVoidMethod(helper_, id, text);
  const bool thrown = clearThrown(env, "openUri");
  env->DeleteLocalRef(text);
  // True means only that openUri returned without throwing, not that a page was shown.
  return !thrown;
}

}  // namespace engine
