#pragma once

#include <jni.h>

#include <string>

#include "engine/host/host.h"

namespace engine {

// The host on Android: static Java methods of the host activity class and of
// its helper class, reached through the JVM.
//
// A method the host lacks is skipped silently; so is an exception a method
// throws, which is logged and cleared. Strings are copied out of Java and every
// local reference made for a call is released before it returns. An address
// that classifyAddress refuses is logged and never reaches Java.
class JniHost : public Host {
 public:
  static constexpr const char* kActivityClass = "com/tenarai/writing/WritingActivity";
  static constexpr const char* kHelperClass = "com/tenarai/writing/HostHelper";

  // Resolves the two classes now, so construct it where the application's
  // classes are visible to FindClass (JNI_OnLoad, or a call from Java).
  explicit JniHost(JavaVM* vm, std::string activityClass = kActivityClass,
                   std::string helperClass = kHelperClass);
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;
  ~JniHost() override;

  std::string packageId() override;
  std::string version() override;
  void setBannerVisible(bool visible) override;
  void prepareInterstitial(bool enabled) override;
  void showInterstitial(bool enabled) override;
  bool openAddress(const std::string& address) override;

 private:
  JNIEnv* environment();
  jclass resolve(JNIEnv* env, const std::string& name);
  std::string callString(jclass owner, const char* method);
  void callWithFlag(jclass owner, const char* method, bool flag);

  JavaVM* vm_;
  std::string activityName_;
  std::string helperName_;
  jclass activity_ = nullptr;
  jclass helper_ = nullptr;
};

}  // namespace engine
