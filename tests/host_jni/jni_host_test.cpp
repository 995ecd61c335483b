/*
 * Runs the JNI host against a real JVM with small Java classes, and reads back from their static
 * fields which calls arrived. The tests go from a pair of classes that answers every call, through
 * a pair that answers only some and throws in one, to class names that do not exist. The JVM is
 * shared by the whole process, so recorded calls and the probe's counts are cleared before each
 * test. The last two tests count strings that are still reachable, to find local references the
 * host forgot to release.
 */
#include "engine/host/jni_host.h"

#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/host/utf16.h"
#include "engine/platform/log.h"

namespace {

// Written with slashes instead of dots, the form FindClass takes.
constexpr const char* kFullActivity = "tenarai/hosttest/FullActivity";
constexpr const char* kFullHelper = "tenarai/hosttest/FullHelper";
constexpr const char* kPartialActivity = "tenarai/hosttest/PartialActivity";
constexpr const char* kPartialHelper = "tenarai/hosttest/PartialHelper";

// One JVM for the whole process, as a JVM cannot be created twice. Checked JNI
// makes the JVM report misuse (calls with an exception pending, local
// references beyond the frame's capacity) on its standard output.
JavaVM* javaVm() {
  // The initialiser runs once. If creation fails, null is stored and not tried again, and SetUp
  // then skips the tests.
  static JavaVM* vm = [] {
    // The JVM options hold only a pointer to this text, so the string has to live until
    // JNI_CreateJavaVM has returned.
    std::string classPath = std::string("-Djava.class.path=") + TENARAI_TEST_CLASSES;
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr}};
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    // Has to match the length of the options array.
    arguments.nOptions = 2;
    arguments.options = options;
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    return JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &arguments) == JNI_OK ? created
                                                                                            : nullptr;
  }();
  return vm;
}

// GetEnv yields an environment only on a thread attached to the JVM. The thread that created the
// JVM is attached, and the helpers here run on it. The JVM must exist, as the pointer is used
// without a check.
JNIEnv* environment() {
  JNIEnv* env = nullptr;
  javaVm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
  return env;
}

// Reading back what the Java side recorded; the test's own references are released too.
jclass findClass(const char* name) {
  // Returns a local reference that the caller has to delete. A missing class is reported, but the
  // null is still returned.
  jclass found = environment()->FindClass(name);
  EXPECT_NE(found, nullptr) << name;
  return found;
}

std::string staticString(const char* className, const char* field) {
  JNIEnv* env = environment();
  jclass owner = findClass(className);
  const jfieldID id = env->GetStaticFieldID(owner, field, "Ljava/lang/String;");
  auto value = static_cast<jstring>(env->GetStaticObjectField(owner, id));
  // The text is read as UTF-16 units because JNI's own UTF-8 form writes characters such as 🎌
  // differently from the standard one, so they would not equal the literals in the tests. The
  // length counts units, two for 🎌. A null field gives an empty string.
  std::u16string units(static_cast<std::size_t>(value ? env->GetStringLength(value) : 0), u'\0');
  if (value)
    env->GetStringRegion(value, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
  env->DeleteLocalRef(value);
  env->DeleteLocalRef(owner);
  return engine::utf16ToUtf8(units);
}

void resetCalls(const char* className) {
  JNIEnv* env = environment();
  jclass owner = findClass(className);
  jstring empty = env->NewStringUTF("");
  // The Java side appends to this field, so without the reset a test would also see the calls of
  // the one before it.
  env->SetStaticObjectField(owner, env->GetStaticFieldID(owner, "calls", "Ljava/lang/String;"), empty);
  env->DeleteLocalRef(empty);
  env->DeleteLocalRef(owner);
}

int probe(const char* method) {
  JNIEnv* env = environment();
  jclass owner = findClass("tenarai/hosttest/Probe");
  // "()I" is the JNI signature for a method without arguments that returns an int, so only such
  // methods of Probe can be named here.
  const int result = env->CallStaticIntMethod(owner, env->GetStaticMethodID(owner, method, "()I"));
  EXPECT_FALSE(env->ExceptionCheck());
  env->DeleteLocalRef(owner);
  return result;
}

void resetProbe() {
  JNIEnv* env = environment();
  jclass owner = findClass("tenarai/hosttest/Probe");
  env->CallStaticVoidMethod(owner, env->GetStaticMethodID(owner, "reset", "()V"));
  EXPECT_FALSE(env->ExceptionCheck());
  env->DeleteLocalRef(owner);
}

// What the JVM writes on standard output while `action` runs.
template <class Action>
std::string jvmOutputDuring(Action action) {
  // Text still buffered from before is flushed to the real output first. The second flush, after
  // the action, puts its text into the file before the old descriptor is restored.
  std::fflush(stdout);
  char path[] = "/tmp/jni_host_test_XXXXXX";
  // mkstemp replaces the X characters with the name it chose, which is why path is a writable
  // array.
  const int file = ::mkstemp(path);
  // The descriptor itself is redirected, so that output is caught whichever library writes it. The
  // duplicate is needed to bring the old output back.
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(file, STDOUT_FILENO);
  action();
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  ::close(file);
  std::ifstream in(path);
  std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ::unlink(path);
  return output;
}

class JniHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so the resets below are not reached without a JVM.
    if (!javaVm()) GTEST_SKIP() << "no JVM could be created; install a JDK with ./scripts/install-deps";
    resetCalls(kFullActivity);
    resetCalls(kPartialActivity);
    resetProbe();
    engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override { engine::setLogSink({}); }

  void expectNoPendingException() { EXPECT_FALSE(environment()->ExceptionCheck()); }

  std::vector<std::string> log_;
};

TEST_F(JniHostTest, EveryCallReachesTheHostMethodsWithItsArguments) {
  engine::JniHost host(javaVm(), kFullActivity, kFullHelper);
  EXPECT_EQ(host.packageId(), "com.example.full");
  EXPECT_EQ(host.version(), "2.5 版 🎌");
  host.setBannerVisible(true);
  host.setBannerVisible(false);
  host.prepareInterstitial(true);
  host.showInterstitial(true);
  const std::string address = "market://details?id=com.example.other&name=てならい🎌";
  EXPECT_TRUE(host.openAddress(address));
  expectNoPendingException();
  // The record shows the order and the flags, but only the name of openUri, so the address is
  // compared separately through lastUri. Both it and the version contain characters outside ASCII,
  // which have to survive the conversion in either direction.
  EXPECT_EQ(
      staticString(kFullActivity, "calls"),
      "getAppId;getAppVersion;showAd(true);showAd(false);createInterAd(true);showInterAd(true);openUri;");
  EXPECT_EQ(staticString(kFullHelper, "lastUri"), address);
  EXPECT_TRUE(log_.empty());
}

TEST_F(JniHostTest, RefusedAddressesNeverReachJava) {
  engine::JniHost host(javaVm(), kFullActivity, kFullHelper);
  // The third address contains a web address but does not begin with one, so the scheme has to be
  // matched at the start of the text.
  for (const std::string address :
       {"file:///etc/passwd", "https:///etc/passwd", "see https://example.invalid"})
    EXPECT_FALSE(host.openAddress(address)) << address;
  EXPECT_EQ(staticString(kFullActivity, "calls"), "");
  EXPECT_EQ(log_.size(), 3u);
  EXPECT_TRUE(host.openAddress("HTTPS://example.invalid/"));
  // Exactly one entry, which shows that none of the three refused addresses added one.
  EXPECT_EQ(staticString(kFullActivity, "calls"), "openUri;");
  EXPECT_EQ(staticString(kFullHelper, "lastUri"), "HTTPS://example.invalid/");
}

TEST_F(JniHostTest, MissingMethodsAreSkippedSilentlyAndAThrownExceptionIsCleared) {
  engine::JniHost host(javaVm(), kPartialActivity, kPartialHelper);
  // The result is empty although the record below shows that getAppId did run.
  EXPECT_EQ(host.packageId(), "");
  // Asked after every call, because with an exception pending most JNI functions must not be
  // called, and the next host call would be the one to suffer.
  expectNoPendingException();
  EXPECT_EQ(host.version(), "");
  expectNoPendingException();
  host.setBannerVisible(true);
  expectNoPendingException();
  host.prepareInterstitial(true);
  expectNoPendingException();
  host.showInterstitial(true);
  expectNoPendingException();
  EXPECT_FALSE(host.openAddress("market://details?id=x"));
  expectNoPendingException();
  EXPECT_EQ(staticString(kPartialActivity, "calls"), "getAppId;createInterAd(true);");
  // Only the exception is logged. The calls missing from the Java record leave no line.
  EXPECT_EQ(log_, std::vector<std::string>{"host: createInterAd threw an exception"});
}

TEST_F(JniHostTest, MissingClassesAreLoggedOnceAndEveryCallIsSkipped) {
  engine::JniHost host(javaVm(), "tenarai/hosttest/NoActivity", "tenarai/hosttest/NoHelper");
  // A failed FindClass leaves an exception pending, so it has to be cleared by the time the host
  // is constructed.
  expectNoPendingException();
  EXPECT_EQ(host.packageId(), "");
  EXPECT_EQ(host.version(), "");
  host.setBannerVisible(true);
  host.prepareInterstitial(true);
  host.showInterstitial(true);
  EXPECT_FALSE(host.openAddress("https://example.invalid/"));
  expectNoPendingException();
  // Six calls follow, yet there are two lines: a missing class is reported once and not for each
  // call.
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "host: class tenarai/hosttest/NoActivity not found; its calls are skipped",
                      "host: class tenarai/hosttest/NoHelper not found; its calls are skipped"}));
}

// Calls made from a native thread never return to Java, so a local reference
// they forget lives as long as the thread: the strings stay reachable, which
// the probe sees. Checked JNI also reports misuse on standard output (some
// JDK 17 updates add a warning about the frame's capacity, later ones do not).
TEST_F(JniHostTest, CallsReleaseEveryLocalReferenceTheyMake) {
  engine::JniHost full(javaVm(), kFullActivity, kFullHelper);
  engine::JniHost partial(javaVm(), kPartialActivity, kPartialHelper);
  const std::string output = jvmOutputDuring([&] {
    // Creates and drops a host each time, so references taken while constructing one are covered
    // as well as those taken by the calls.
    for (int made = 0; made < 20; ++made) engine::JniHost(javaVm(), kFullActivity, kFullHelper).version();
    for (int round = 0; round < 100; ++round) {
      for (engine::JniHost* host : {&full, &partial}) {
        host->packageId();
        host->version();
        host->setBannerVisible(round % 2 == 0);
        host->prepareInterstitial(true);
        host->showInterstitial(true);
        host->openAddress("market://details?id=" + std::to_string(round));
      }
    }
  });
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
  // Finding none alive would mean little if no string had been tracked, so the number seen is
  // fixed too.
  EXPECT_EQ(probe("tracked"), 320);
  EXPECT_EQ(probe("alive"), 0);
}

// The probe above does see a leak.
TEST_F(JniHostTest, LeakDetectorsSeeAForgottenReference) {
  JNIEnv* env = environment();
  jclass activity = findClass(kFullActivity);
  const jmethodID getAppId = env->GetStaticMethodID(activity, "getAppId", "()Ljava/lang/String;");
  std::vector<jobject> leaked;
  // Each call returns a new local reference, and keeping all 64 imitates a host that forgets to
  // release them.
  for (int i = 0; i < 64; ++i) {
    leaked.push_back(env->CallStaticObjectMethod(activity, getAppId));
    // Checked JNI warns when a call into Java is followed by another JNI call without asking for
    // an exception.
    env->ExceptionCheck();
  }
  // Together with the 0 after the deletes, this shows that the probe's answer follows the
  // references and is not simply 0 at all times.
  EXPECT_EQ(probe("alive"), 64);
  for (jobject reference : leaked) env->DeleteLocalRef(reference);
  env->DeleteLocalRef(activity);
  EXPECT_EQ(probe("alive"), 0);
}

}  // namespace
