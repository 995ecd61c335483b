#include "engine/store/key_value_store.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/pending_writes.h"
#include "engine/store/damaged_file.h"

namespace engine {

namespace {

std::unique_ptr<KeyValueStore>& sharedStore() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

ValueCheck& sharedValueCheck() {
  static ValueCheck check;
  return check;
}

// After a large batch the set keeps its buckets; clearing them on every later
// single write would cost more than the write's bookkeeping.
constexpr std::size_t kBucketsKeptAfterWrite = 1024;

// SQLite's files on this platform take paths below this many bytes; the
// longest name the store makes is its file's with "-journal" appended.
constexpr std::size_t kPathLimit = 512;
constexpr std::size_t kLongestSuffix = sizeof "-journal" - 1;

// Keys named in a log line about values that did not reach the file.
constexpr std::size_t kKeysNamed = 3;

const char* kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

// A key as a log line can show it: bytes outside printable ASCII escaped, long ones cut.
std::string printable(const std::string& key) {
  constexpr std::size_t kShown = 64;
  std::string shown;
  for (std::size_t i = 0; i < key.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    }
  }
  if (key.size() > kShown) shown += "...";
  return shown;
}

std::string someKeys(const std::unordered_set<std::string>& keys) {
  std::string named;
  std::size_t count = 0;
  for (const std::string& key : keys) {
    if (count++ == kKeysNamed) {
      named += ", ...";
      break;
    }
    if (!named.empty()) named += ", ";
    named += '"' + printable(key) + '"';
  }
  return named;
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
  auto& store = sharedStore();
  if (!store) {
    // Made first, so that it outlives the store, whose closing waits for it.
    PendingWrites::instance();
    store = std::make_unique<KeyValueStore>(Files::instance().writableDirectory() + kFileName,
                                            sharedValueCheck());
  }
  return *store;
}

void KeyValueStore::closeShared() { sharedStore().reset(); }

void KeyValueStore::setSharedValueCheck(ValueCheck check) { sharedValueCheck() = std::move(check); }

bool KeyValueStore::fitsIn(const std::string& directory, std::string& why) {
  std::error_code error;
  const std::string path =
      (std::filesystem::absolute(directory, error) / kFileName).lexically_normal().string();
  if (path.size() + kLongestSuffix < kPathLimit) return true;
  why = "its path is too long for the save store (" + std::to_string(path.size() - std::strlen(kFileName)) +
        " bytes; at most " + std::to_string(kPathLimit - 1 - kLongestSuffix - std::strlen(kFileName)) + ")";
  return false;
}

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open(const std::string& path) {
  close();
  path_ = path;
  setAsideAs_.clear();
  setAsideIfForeign(path);
  if (!setAsideAs_.empty() && setAsideAs_ == path) {
    // Something that is not our file is still at the name: opening it could hang or write elsewhere.
    setAsideAs_.clear();
    writeFailureReported_ = true;
    return false;
  }
  StoreFile::OpenResult result = file_.open(path);
  if (result == StoreFile::OpenResult::Damaged) {
    const std::string reason = file_.lastError();
    std::string error;
    const std::string aside = moveDamagedFileAside(path, error);
    if (aside.empty()) {
      log("save store: %s is damaged (%s) and cannot be moved aside (%s); values are kept in memory only",
          path.c_str(), reason.c_str(), error.c_str());
      writeFailureReported_ = true;
      return false;
    }
    log("save store: %s was damaged (%s); kept as %s, starting a fresh store", path.c_str(), reason.c_str(),
        aside.c_str());
    setAsideAs_ = aside;
    result = file_.open(path);
  }
  if (result != StoreFile::OpenResult::Opened) {
    log("save store: cannot open %s (%s); values are kept in memory only", path.c_str(),
        file_.lastError().c_str());
    writeFailureReported_ = true;
    return false;
  }
  fileHadRows_ = file_.hasRows();
  if (file_.isReadOnly()) {
    log("save store: %s can only be read (%s); its values are answered, but saves will not last",
        path.c_str(), file_.lastError().c_str());
    writeFailureReported_ = true;
  }
  return true;
}

// A link would have the store written wherever it points, and a FIFO would
// hang the first read: neither is opened. Its journals are checked as well.
void KeyValueStore::setAsideIfForeign(const std::string& path) {
  std::string found;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat info {};
    const std::string name = path + suffix;
    if (::lstat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      found = name + " is " + kindOf(info.st_mode);
      break;
    }
  }
  if (found.empty()) return;
  std::string error;
  const std::string aside = moveDamagedFileAside(path, error);
  if (aside.empty()) {
    log("save store: %s and cannot be moved aside (%s); values are kept in memory only", found.c_str(),
        error.c_str());
    setAsideAs_ = path;
    return;
  }
  log("save store: %s, not a file of its own; kept as %s, starting a fresh store", found.c_str(),
      aside.c_str());
  setAsideAs_ = aside;
}

void KeyValueStore::close() {
  if (deferred_) {
    // This thread may hold the captures of the awaited files: it runs them
    // itself instead of waiting for a frame that will not come.
    for (const std::string& file : deferred_->awaitedFiles()) PendingWrites::waitFor(file);
    deferred_->drain();
    collectDeferredFailures();
  }
  unsaved_.insert(withNextWrite_.begin(), withNextWrite_.end());
  withNextWrite_.clear();
  writeUnsaved();
  if (!unsaved_.empty() && !path_.empty())
    log("save store: %zu values could not be saved to %s and are lost: %s", unsaved_.size(), path_.c_str(),
        someKeys(unsaved_).c_str());
  deferred_.reset();
  file_.close();
  values_.clear();
  unsaved_.clear();
  typeMismatchReported_.clear();
  unusableReported_ = 0;
  writeFailureReported_ = false;
  batchAwaits_.clear();
}

bool KeyValueStore::hasUnsavedValues() const {
  return !unsaved_.empty() || (deferred_ && (deferred_->busy() || deferred_->hasFailures()));
}

bool KeyValueStore::flush() {
  if (deferred_) {
    for (const std::string& file : deferred_->awaitedFiles()) PendingWrites::waitFor(file);
    deferred_->drain();
  }
  writeUnsaved();
  return !hasUnsavedValues();
}

std::int32_t KeyValueStore::getInteger(const std::string& key) const {
  return get<std::int32_t>(key, StoredType::Integer);
}
float KeyValueStore::getFloat(const std::string& key) const { return get<float>(key, StoredType::Float); }
std::string KeyValueStore::getText(const std::string& key) const {
  return get<std::string>(key, StoredType::Text);
}
bool KeyValueStore::getBoolean(const std::string& key) const { return get<bool>(key, StoredType::Boolean); }

const StoredValue* KeyValueStore::find(const std::string& key) const {
  auto found = values_.find(key);
  if (found == values_.end()) found = values_.emplace(key, fetch(key)).first;
  return found->second ? &*found->second : nullptr;
}

std::optional<StoredValue> KeyValueStore::fetch(const std::string& key) const {
  // Nothing is saved under the empty key; a row there is not one of ours. A
  // file empty at opening holds only what was written since, all of it here.
  if (!file_.isOpen() || !fileHadRows_ || key.empty()) return std::nullopt;
  StoredValue value;
  std::string why;
  switch (file_.lookup(key, value, why)) {
    case StoreFile::Lookup::Found:
      if (!check_ || check_(key, value)) return value;
      reportUnusable(key, "holds a value no save could have written");
      return std::nullopt;
    case StoreFile::Lookup::Unreadable:
      reportUnusable(key, "is unreadable");
      return std::nullopt;
    case StoreFile::Lookup::Failed:
      reportUnusable(key, ("cannot be read: " + why).c_str());
      return std::nullopt;
    case StoreFile::Lookup::Absent:
      break;
  }
  return std::nullopt;
}

// Each such key is read once per opening; past the first few, one line says more follow.
void KeyValueStore::reportUnusable(const std::string& key, const char* what) const {
  if (++unusableReported_ <= kKeysNamed)
    log("save store: the entry \"%s\" %s; it reads as absent", printable(key).c_str(), what);
  else if (unusableReported_ == kKeysNamed + 1)
    log("save store: more entries read as absent for the same reasons; they are not named");
}

std::size_t KeyValueStore::size() const {
  if (!file_.isOpen()) {
    std::size_t held = 0;
    for (const auto& [key, value] : values_) held += value.has_value();
    return held;
  }
  std::size_t count = file_.rowCount();
  StoredValue ignored;
  std::string why;
  for (const std::string& key : unsaved_)
    if (file_.lookup(key, ignored, why) == StoreFile::Lookup::Absent) ++count;
  return count;
}

template <class T>
T KeyValueStore::get(const std::string& key, StoredType type) const {
  const StoredValue* stored = find(key);
  if (!stored) return T{};
  if (const T* value = std::get_if<T>(stored)) return *value;
  if (typeMismatchReported_.insert(key).second)
    log("save store: \"%s\" holds a %s value and was read as %s; answering the zero %s", key.c_str(),
        typeName(typeOf(*stored)), typeName(type), typeName(type));
  return T{};
}

bool KeyValueStore::set(const std::string& key, StoredValue value) {
  if (key.empty()) {
    log("save store: a %s value under the empty key is refused", typeName(typeOf(value)));
    return false;
  }
  if (const auto* text = std::get_if<std::string>(&value); text && text->size() > StoreFile::kMaxTextBytes) {
    log("save store: the %zu-byte text for \"%s\" is refused: at most %zu bytes are stored", text->size(),
        key.substr(0, 64).c_str(), StoreFile::kMaxTextBytes);
    return false;
  }
  // The same value of the same type is already held (and saved, or waiting to be): nothing to write.
  if (const StoredValue* held = find(key); held && *held == value) return true;
  values_.insert_or_assign(key, std::move(value));
  withNextWrite_.erase(key);
  unsaved_.insert(key);
  if (batchDepth_ == 0) writeUnsaved();
  return true;
}

bool KeyValueStore::setFloatWithNextWrite(const std::string& key, float value) {
  if (key.empty()) return set(key, value);
  values_.insert_or_assign(key, StoredValue(value));
  if (!unsaved_.count(key)) withNextWrite_.insert(key);
  return true;
}

void KeyValueStore::endBatch() {
  if (batchDepth_ > 0 && --batchDepth_ == 0) {
    writeUnsaved();
    batchAwaits_.clear();
  }
}

void KeyValueStore::collectDeferredFailures() {
  if (!deferred_) return;
  std::string why;
  const std::vector<std::string> failed = deferred_->takeFailures(why);
  if (failed.empty()) return;
  for (const std::string& key : failed)
    if (const auto entry = values_.find(key); entry != values_.end() && entry->second) unsaved_.insert(key);
  if (!writeFailureReported_)
    log("save store: cannot write %s (%s); values are kept in memory and saved with the next write that "
        "succeeds",
        path_.c_str(), why.c_str());
  writeFailureReported_ = true;
}

void KeyValueStore::writeUnsaved() {
  collectDeferredFailures();
  if (unsaved_.empty()) return;
  unsaved_.insert(withNextWrite_.begin(), withNextWrite_.end());
  withNextWrite_.clear();
  const bool waitsForFile = !batchAwaits_.empty() && PendingWrites::instance().isPending(batchAwaits_);
  if (waitsForFile || (deferred_ && deferred_->busy())) {
    if (!deferred_)
      deferred_ = std::make_unique<DeferredCommits>(
          [this](const DeferredCommits::Entries& entries, std::string& why) {
            std::vector<std::pair<const std::string*, const StoredValue*>> view;
            view.reserve(entries.size());
            for (const auto& [key, value] : entries) view.emplace_back(&key, &value);
            if (file_.write(view)) return true;
            why = file_.lastError();
            return false;
          });
    DeferredCommits::Entries entries;
    entries.reserve(unsaved_.size());
    for (const std::string& key : unsaved_) entries.emplace_back(key, *values_.at(key));
    ++fileWrites_;
    deferred_->hand(waitsForFile ? batchAwaits_ : std::string(), std::move(entries));
    unsaved_.clear();
    return;
  }
  pendingWrite_.clear();
  for (const std::string& key : unsaved_) {
    const auto entry = values_.find(key);
    pendingWrite_.emplace_back(&entry->first, &*entry->second);
  }
  ++fileWrites_;
  const bool written = file_.write(pendingWrite_);
  pendingWrite_.clear();
  if (!written) {
    if (!writeFailureReported_)
      log("save store: cannot write %s (%s); values are kept in memory and saved with the next write that "
          "succeeds",
          path_.c_str(), file_.lastError().c_str());
    writeFailureReported_ = true;
    return;
  }
  if (writeFailureReported_ && isPersistent())
    log("save store: writing to %s works again; %zu values saved", path_.c_str(), unsaved_.size());
  writeFailureReported_ = false;
  if (unsaved_.bucket_count() > kBucketsKeptAfterWrite)
    std::unordered_set<std::string>().swap(unsaved_);
  else
    unsaved_.clear();
}

}  // namespace engine
