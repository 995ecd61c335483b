/*
 * Keeps all values in a map that answers reads, and sends changes to the file through StoreFile. A
 * set changes the map and marks the key in unsaved_; writeUnsaved() then writes the marked keys in
 * one transaction, at once or when the outermost batch ends. Keys stay marked until a write
 * succeeds, so a failed write is retried together with the next one. writeFailureReported_ limits
 * the log to one line per run of failures.
 */
#include "engine/store/key_value_store.h"

#include <memory>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/store/damaged_file.h"

namespace engine {

namespace {

// Held by pointer so that closeShared() can destroy the store and a later shared() can build a new
// one.
std::unique_ptr<KeyValueStore>& sharedStore() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

// After a large batch the set keeps its buckets; clearing them on every later
// single write would cost more than the write's bookkeeping.
constexpr std::size_t kBucketsKeptAfterWrite = 1024;

}  // namespace

KeyValueStore& KeyValueStore::shared() {
  auto& store = sharedStore();
  if (!store) store = std::make_unique<KeyValueStore>(Files::instance().writableDirectory() + kFileName);
  return *store;
}

void KeyValueStore::closeShared() { sharedStore().reset(); }

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open(const std::string& path) {
  close();
  path_ = path;
  StoreFile::OpenResult result = file_.open(path, values_);
  if (result == StoreFile::OpenResult::Damaged) {
    const std::string reason = file_.lastError();
    std::string error;
    const std::string aside = moveDamagedFileAside(path, error);
    if (aside.empty()) {
      log("save store: %s is damaged (%s) and cannot be moved aside (%s); values are kept in memory only",
          path.c_str(), reason.c_str(), error.c_str());
      // The log line above has told of the failure, so later failing writes stay quiet.
      writeFailureReported_ = true;
      return false;
    }
    log("save store: %s was damaged (%s); kept as %s, starting a fresh store", path.c_str(), reason.c_str(),
        aside.c_str());
    result = file_.open(path, values_);
  }
  if (result != StoreFile::OpenResult::Opened) {
    log("save store: cannot open %s (%s); values are kept in memory only", path.c_str(),
        file_.lastError().c_str());
    writeFailureReported_ = true;
    return false;
  }
  if (file_.isReadOnly()) {
    log("save store: %s can only be read (%s); its %zu values are answered, but saves will not last",
        path.c_str(), file_.lastError().c_str(), values_.size());
    writeFailureReported_ = true;
  }
  return true;
}

// The last write attempt must come first, as it needs both the open file and the values cleared
// below. batchDepth_ is left alone: a batch still open goes on holding back writes after a reopen.
void KeyValueStore::close() {
  writeUnsaved();
  file_.close();
  values_.clear();
  unsaved_.clear();
  typeMismatchReported_.clear();
  writeFailureReported_ = false;
}

std::int32_t KeyValueStore::getInteger(const std::string& key) const {
  return get<std::int32_t>(key, StoredType::Integer);
}
float KeyValueStore::getFloat(const std::string& key) const { return get<float>(key, StoredType::Float); }
std::string KeyValueStore::getText(const std::string& key) const {
  return get<std::string>(key, StoredType::Text);
}
bool KeyValueStore::getBoolean(const std::string& key) const { return get<bool>(key, StoredType::Boolean); }

// `type` serves only the log line; T decides what is read, so the two must name the same type.
template <class T>
T KeyValueStore::get(const std::string& key, StoredType type) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return T{};
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  // insert() reports true only for a key not yet in the set, so each key is logged once until the
  // store closes.
  if (typeMismatchReported_.insert(key).second)
    log("save store: \"%s\" holds a %s value and was read as %s; answering the zero %s", key.c_str(),
        typeName(typeOf(found->second)), typeName(type), typeName(type));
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
  // The same value of the same type is already held (and saved, or waiting in unsaved_): nothing to write.
  if (const auto held = values_.find(key); held != values_.end() && held->second == value) return true;
  // A NaN differs even from itself, so setting NaN again gets past the check above and is written
  // again.
  values_.insert_or_assign(key, std::move(value));
  unsaved_.insert(key);
  if (batchDepth_ == 0) writeUnsaved();
  return true;
}

// With two nested batches the inner end takes the depth from 2 to 1 and writes nothing; the outer
// takes it to 0 and writes. The first test keeps an unmatched call from going below 0.
void KeyValueStore::endBatch() {
  if (batchDepth_ > 0 && --batchDepth_ == 0) writeUnsaved();
}

void KeyValueStore::writeUnsaved() {
  if (unsaved_.empty()) return;
  pendingWrite_.clear();
  for (const std::string& key : unsaved_) {
    const auto entry = values_.find(key);
    // Pointers into values_ spare copying each value; they hold because the map is not changed
    // before the write returns. The key is found, since set() stores the value before marking the
    // key.
    pendingWrite_.emplace_back(&entry->first, &entry->second);
  }
  // Counts attempts, so a write that fails is included.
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
